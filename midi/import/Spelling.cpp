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
    std::vector<BG_SpelledNote> spelled;
    for (u8 pitch : pitches) {
        u32 flat = FlatFor(pitch, sharps);
        if (takenLines.count(BG_Note::LineOf(pitch, flat)) && BG_Note::IsBlackKey(pitch)) flat = 1 - flat;
        const u32 line = BG_Note::LineOf(pitch, flat);
        if (takenLines.count(line)) continue;
        takenLines.insert(line);
        spelled.push_back({pitch, flat});
    }
    return spelled;
}
