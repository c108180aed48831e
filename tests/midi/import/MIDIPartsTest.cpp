// The parts of a MIDI file: each channel of each track with notes, what is
// left out and why.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "midi/import/MIDIParts.h"
#include "songfile/ErrorOf.h"

namespace {

struct TrackCase {
    std::string name;
    std::vector<u8> channels;  // one note on each
    std::string channelTwoName = "";
};

BG_MIDISequence SequenceOf(const std::vector<TrackCase>& tracks)
{
    BG_MIDISequence sequence;
    for (const TrackCase& t : tracks) {
        BG_MIDITrack track;
        track.mName = t.name;
        track.mChannelNames[1] = t.channelTwoName;
        u64 at = 0;
        for (u8 channel : t.channels) {
            track.mNotes.push_back({at, at + 96, 60, 80, channel});
            at += 96;
        }
        sequence.mTracks.push_back(track);
    }
    return sequence;
}

TEST(MIDIParts, EveryChannelOfEveryTrackIsAPartOrLeftOutWithItsReason)
{
    struct Case {
        std::vector<TrackCase> tracks;
        std::string pickedTracks;
        std::vector<std::string> lines;  // the report's, "track/channel name: notes use"
        std::vector<std::string> parts;  // kept, "track/channel name: notes"
        std::map<std::string, u32> dropped;
    } cases[] = {
        {{{"Piano", {0, 1, 0}}}, "", {"1/1 Piano: 2 ", "1/2 Piano: 1 "}, {"0/0 Piano: 2", "0/1 Piano: 1"}, {}},
        {{{"Piano", {0}}, {"Drums", {9, 9}}},
         "",
         {"1/1 Piano: 1 ", "2/10 Drums: 2 left out: percussion"},
         {"0/0 Piano: 1"},
         {{"percussion (channel 10)", 2}}},
        // A channel named of its own is the part's name.
        {{{"Piano", {0, 1}, "Bass"}}, "", {"1/1 Piano: 1 ", "1/2 Bass: 1 "}, {"0/0 Piano: 1", "0/1 Bass: 1"}, {}},
        {{{"A", {0}}, {"B", {0, 0}}, {"C", {0}}},
         "2-3",
         {"1/1 A: 1 left out: not in --tracks", "2/1 B: 2 ", "3/1 C: 1 "},
         {"1/0 B: 2", "2/0 C: 1"},
         {{"tracks not picked with --tracks", 1}}},
        // A track without notes has no line.
        {{{"Conductor", {}}, {"Piano", {0}}}, "", {"2/1 Piano: 1 "}, {"1/0 Piano: 1"}, {}},
    };
    for (const Case& c : cases) {
        BG_MIDIImportOptions options;
        if (!c.pickedTracks.empty()) options.SetTracks(c.pickedTracks);
        BG_MIDIImportReport report;
        const BG_MIDISequence sequence = SequenceOf(c.tracks);
        const std::vector<BG_MIDIPart> parts = BG_CollectParts(sequence, options, report);
        std::vector<std::string> lines, kept;
        for (const BG_MIDIImportReport::Part& line : report.mParts)
            lines.push_back(BG_Format("%u/%u %s: %u %s", line.mTrack, line.mChannel, line.mName.c_str(), line.mNotes,
                                      line.mUse.c_str()));
        for (const BG_MIDIPart& part : parts) {
            kept.push_back(BG_Format("%u/%u %s: %zu", part.mTrack, unsigned(part.mChannel), part.mName.c_str(),
                                     part.mNotes.size()));
            // The part's report line is its own.
            EXPECT_EQ(report.mParts[part.mReportIndex].mTrack, part.mTrack + 1);
            EXPECT_EQ(report.mParts[part.mReportIndex].mChannel, part.mChannel + 1u);
        }
        EXPECT_EQ(lines, c.lines) << c.tracks[0].name;
        EXPECT_EQ(kept, c.parts) << c.tracks[0].name;
        EXPECT_EQ(report.mNotesDropped, c.dropped) << c.tracks[0].name;
    }
}

TEST(MIDIParts, APickedTrackTheFileDoesNotHaveIsAnError)
{
    BG_MIDIImportReport report;
    BG_MIDIImportOptions options;
    options.SetTracks("1,3");
    EXPECT_EQ(ErrorOf([&] { BG_CollectParts(SequenceOf({{"A", {0}}, {"B", {0}}}), options, report); }),
              "--tracks: the file has 2 tracks, there is no track 3");
    options.SetTracks("2");
    EXPECT_EQ(ErrorOf([&] { BG_CollectParts(SequenceOf({{"A", {0}}}), options, report); }),
              "--tracks: the file has 1 track, there is no track 2");
}

}  // namespace
