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
    std::vector<BG_SpelledNote> spelled;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const u8 pitch = pitches[i];
        const BG_ImportSpelling spelling = i < spellings.size() ? spellings[i] : BG_ImportSpelling::ByKey;
        u32 flat = FlatFor(pitch, sharps);
        if (spelling != BG_ImportSpelling::ByKey && BG_Note::IsBlackKey(pitch))
            flat = spelling == BG_ImportSpelling::Flat ? 1 : 0;
        if (takenLines.count(BG_Note::LineOf(pitch, flat)) && BG_Note::IsBlackKey(pitch)) flat = 1 - flat;
        const u32 line = BG_Note::LineOf(pitch, flat);
        if (takenLines.count(line)) continue;
        takenLines.insert(line);
        spelled.push_back({pitch, flat});
    }
    return spelled;
}
