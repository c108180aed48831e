#include "midi/import/NoteList.h"

#include <algorithm>

#include "base/Format.h"

namespace {

const char* const kPitchClassNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

}  // namespace

const char* BG_PitchClassName(u32 pitchClass) { return kPitchClassNames[pitchClass % 12]; }

std::string BG_PitchName(u32 pitch) { return BG_Format("%s%d", BG_PitchClassName(pitch), int(pitch / 12) - 1); }

std::string BG_FitSongText(std::string text)
{
    if (text.size() <= 255) return text;
    std::size_t cut = 255;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::pair<i64, i64> BG_ImportMeter::Window(i64 position) const
{
    const i64 measure = MeasureStart(position);
    const i64 start = measure + (position - measure) / kBeatWindow * kBeatWindow;
    return {start, std::min(kBeatWindow, measure + mMeasure - start)};
}

i64 BG_NoteList::StepAt(i64 position, u32 hand) const
{
    auto found = mSteps[hand].find(mMeter.Window(position).first);
    return found == mSteps[hand].end() ? kSixteenthStep : found->second;
}

u32 BG_NoteList::KeptNotes() const
{
    return static_cast<u32>(
        std::count_if(mNotes.begin(), mNotes.end(), [](const BG_ImportNote& note) { return !note.mDropped; }));
}
