#include "midi/import/MIDIParts.h"

#include <algorithm>
#include <array>

#include "base/Error.h"
#include "base/Format.h"

double BG_MIDIPart::MeanPitch() const
{
    double sum = 0;
    for (const BG_MIDINote* note : mNotes) sum += note->mPitch;
    return mNotes.empty() ? 0 : sum / double(mNotes.size());
}

namespace {

// A channel's program: its track's, else one set for the channel in another
// track (a file's first track often sets up every channel), else the
// program a General MIDI device starts with, the grand piano.
int ProgramOf(const BG_MIDISequence& sequence, u32 track, u8 channel)
{
    if (sequence.mTracks[track].mPrograms[channel] != BG_MIDITrack::kNoProgram)
        return sequence.mTracks[track].mPrograms[channel];
    for (const BG_MIDITrack& other : sequence.mTracks)
        if (other.mPrograms[channel] != BG_MIDITrack::kNoProgram) return other.mPrograms[channel];
    return 0;
}

}  // namespace

std::vector<BG_MIDIPart> BG_CollectParts(const BG_MIDISequence& sequence, const BG_MIDIImportOptions& options,
                                         BG_MIDIImportReport& report)
{
    const u32 trackCount = static_cast<u32>(sequence.mTracks.size());
    for (u32 number : options.mTracks)
        if (number == 0 || number > trackCount)
            throw BG_Error(BG_Format("--tracks: the file has %u track%s, there is no track %u", trackCount,
                                     trackCount == 1 ? "" : "s", number));
    std::vector<BG_MIDIPart> parts;
    for (u32 t = 0; t < trackCount; ++t) {
        const BG_MIDITrack& track = sequence.mTracks[t];
        std::array<std::vector<const BG_MIDINote*>, 16> byChannel;
        for (const BG_MIDINote& note : track.mNotes) byChannel[note.mChannel].push_back(&note);
        const bool picked = options.mTracks.empty() ||
                            std::find(options.mTracks.begin(), options.mTracks.end(), t + 1) != options.mTracks.end();
        for (u8 c = 0; c < 16; ++c) {
            if (byChannel[c].empty()) continue;
            BG_MIDIImportReport::Part line;
            line.mTrack = t + 1;
            line.mChannel = c + 1u;
            line.mName = track.mChannelNames[c].empty() ? track.mName : track.mChannelNames[c];
            line.mNotes = static_cast<u32>(byChannel[c].size());
            report.mParts.push_back(line);
            if (c == 9) {
                report.mParts.back().mUse = "left out: percussion";
                report.CountDropped("percussion (channel 10)", line.mNotes);
            } else if (!picked) {
                report.mParts.back().mUse = "left out: not in --tracks";
                report.CountDropped("tracks not picked with --tracks", line.mNotes);
            } else {
                parts.push_back({t, c, line.mName, std::move(byChannel[c]), report.mParts.size() - 1,
                                 ProgramOf(sequence, t, c)});
            }
        }
    }
    return parts;
}
