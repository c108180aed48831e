#include "midi/import/Spelling.h"

#include "score/Note.h"

u32 BG_Spelling::FlatFor(u32 pitch, int sharps)
{
    if (!BG_Note::IsBlackKey(pitch)) return 0;
    if (sharps != 0) return sharps < 0 ? 1 : 0;
    const u32 pc = pitch % 12;
    return pc == 3 || pc == 10 ? 1 : 0;
}

std::vector<BG_SpelledNote> BG_Spelling::SpellChord(const std::vector<u8>& pitches, int sharps,
                                                    std::set<u32>& takenLines)
{
    return SpellChord(pitches, {}, sharps, takenLines);
}

std::vector<BG_SpelledNote> BG_Spelling::SpellChord(const std::vector<u8>& pitches,
                                                    const std::vector<BG_ImportSpelling>& spellings, int sharps,
                                                    std::set<u32>& takenLines)
{
    // White keys have one line only, so they take theirs first; a black key
    // then takes whichever of its two spellings finds a free line, the
    // file's (or else the key's) first.
    constexpr u32 kLeftOut = 2;
    std::vector<u32> flats(pitches.size(), kLeftOut);
    for (bool black : {false, true}) {
        for (std::size_t i = 0; i < pitches.size(); ++i) {
            if (BG_Note::IsBlackKey(pitches[i]) != black) continue;
            const BG_ImportSpelling spelling = i < spellings.size() ? spellings[i] : BG_ImportSpelling::ByKey;
            const u32 preferred = spelling == BG_ImportSpelling::ByKey ? FlatFor(pitches[i], sharps)
                                  : spelling == BG_ImportSpelling::Flat ? 1
                                                                         : 0;
            for (u32 flat : {preferred, 1 - preferred}) {
                if (takenLines.insert(BG_Note::LineOf(pitches[i], flat)).second) {
                    flats[i] = flat;
                    break;
                }
                if (!black) break;
            }
        }
    }
    std::vector<BG_SpelledNote> spelled;
    for (std::size_t i = 0; i < pitches.size(); ++i)
        if (flats[i] != kLeftOut) spelled.push_back({pitches[i], flats[i]});
    return spelled;
}
