// Reading Standard MIDI Files: what the reader takes from well-formed files
// of both formats, and the offset and reason it gives for broken ones.
#include <gtest/gtest.h>

#include "midi/MIDIBytes.h"
#include "midi/MIDIFileReader.h"
#include "songfile/ErrorOf.h"
#include "common/TempFolder.h"

namespace {

std::string Notes(const BG_MIDITrack& track)
{
    std::string text;
    for (const BG_MIDINote& n : track.mNotes)
        text += std::to_string(n.mStart) + "-" + std::to_string(n.mEnd) + ":" + std::to_string(n.mPitch) + "/" +
                std::to_string(n.mChannel) + " ";
    return text;
}

TEST(MIDIFileReader, RunningStatusVelocityZeroMetaAndSysexAreRead)
{
    TrackBytes track;
    track.Name("Melody");
    track.Meta(0, 0x02, "(c) Us");
    track.Tempo(0, 600000);
    track.Event(0, {0xF0, 0x03, 0x43, 0x12, 0xF7});  // system exclusive, skipped
    track.Event(0, {0x90, 60, 80});
    track.Event(96, {62, 70});       // running status: a note-on
    track.Event(96, {60, 0});        // velocity 0 ends a note
    track.Meta(100, 0x7F, "\x01\x02");  // sequencer data, skipped
    track.Event(192, {0x80, 62, 0});
    track.Event(192, {0xB0, 64, 127});  // a controller: nothing to keep
    track.Event(200, {0xC0, 5});
    // The running status goes on across meta and system-exclusive events,
    // as real files expect: a note-on of channel 3 after a lyric and after
    // a system-exclusive message.
    track.Event(200, {0x92, 64, 90});
    track.Meta(210, 0x01, "");
    track.Event(220, {64, 0});
    track.Event(230, {0xF0, 0x01, 0xF7});
    track.Event(240, {65, 90});
    track.Meta(250, 0x05, "la");
    track.Event(260, {65, 0});
    BG_MIDISequence song = BG_MIDIFileReader::ReadBytes(MIDIFileOf(96, {track.Chunk()}));
    EXPECT_EQ(song.mFormat, 0u);
    EXPECT_EQ(song.mDivision, 96u);
    ASSERT_EQ(song.mTracks.size(), 1u);
    EXPECT_EQ(song.mTracks[0].mName, "Melody");
    EXPECT_EQ(song.mCopyright, "(c) Us");
    ASSERT_EQ(song.mTempos.size(), 1u);
    EXPECT_EQ(song.mTempos[0].mMicrosecondsPerQuarter, 600000u);
    EXPECT_EQ(Notes(song.mTracks[0]), "0-96:60/0 96-192:62/0 200-220:64/2 240-260:65/2 ");
}

TEST(MIDIFileReader, EachChannelKeepsTheProgramItsNotesSoundWith)
{
    TrackBytes track;
    track.Event(0, {0xC0, 7}).Event(0, {0xC0, 33});  // the last before the first note
    track.Event(0, {0x90, 40, 80}).Event(10, {0x80, 40, 0});
    track.Event(20, {0xC0, 1});                       // a later change: not its notes' program
    track.Event(20, {0x91, 70, 80}).Event(30, {0x81, 70, 0});
    track.Event(40, {0xC1, 73});                      // first set after the first note
    const BG_MIDITrack read = BG_MIDIFileReader::ReadBytes(MIDIFileOf(96, {track.Chunk()})).mTracks[0];
    EXPECT_EQ(read.mPrograms[0], 33);
    EXPECT_EQ(read.mPrograms[1], 73);
    EXPECT_EQ(read.mPrograms[2], BG_MIDITrack::kNoProgram);
}

TEST(MIDIFileReader, OverlappingNotesPairFirstInFirstOutAndUnendedNotesEndWithTheirTrack)
{
    TrackBytes track;
    track.Event(0, {0x91, 60, 80});
    track.Event(10, {0x91, 60, 80});  // the same key again while it sounds
    track.Event(20, {0x81, 60, 0});   // ends the first
    track.Event(30, {0x81, 60, 0});   // ends the second
    track.Event(40, {0x81, 61, 0});   // nothing sounding: ignored
    track.Event(50, {0x91, 64, 80});  // never ended
    track.Meta(80, 0x2F, "");
    track.mBytes += VarLen(0) + "\x91\x40\x50";  // after the end of track: ignored
    BG_MIDISequence song = BG_MIDIFileReader::ReadBytes(MIDIFileOf(96, {track.Chunk(false)}));
    EXPECT_EQ(Notes(song.mTracks[0]), "0-20:60/1 10-30:60/1 50-80:64/1 ");
    EXPECT_EQ(song.mTracks[0].mStrayNoteOffs, 1u);
    EXPECT_EQ(song.mTracks[0].mUnendedNotes, 1u);
}

TEST(MIDIFileReader, FormatOneTracksChannelNamesAndUnknownChunks)
{
    TrackBytes conductor;
    conductor.Name("Song").TimeSignature(0, 6, 3, 36).Key(0, -2, 1).Tempo(0, 500000).Tempo(960, 400000);
    TrackBytes piano;
    piano.Name("Piano");
    piano.Meta(0, 0x20, std::string(1, '\x01')).Meta(0, 0x04, "Left Hand");
    piano.Note(0, 48, 60).Note(0, 48, 48, 1);
    std::string alien = "XFIR" + U32(3) + "abc";
    BG_MIDISequence song = BG_MIDIFileReader::ReadBytes(
        MIDIHeader(1, 2, 96) + conductor.Chunk() + alien + piano.Chunk());
    ASSERT_EQ(song.mTracks.size(), 2u);
    EXPECT_EQ(song.mTracks[1].mName, "Piano");
    EXPECT_EQ(song.mTracks[1].mChannelNames[1], "Left Hand");
    EXPECT_EQ(Notes(song.mTracks[1]), "0-48:60/0 0-48:48/1 ");
    ASSERT_EQ(song.mTimeSignatures.size(), 1u);
    EXPECT_EQ(song.mTimeSignatures[0].mNumerator, 6u);
    EXPECT_EQ(song.mTimeSignatures[0].mClocksPerClick, 36u);
    ASSERT_EQ(song.mKeySignatures.size(), 1u);
    EXPECT_EQ(song.mKeySignatures[0].mSharps, -2);
    EXPECT_TRUE(song.mKeySignatures[0].mMinor);
    ASSERT_EQ(song.mTempos.size(), 2u);
    EXPECT_EQ(song.mTempos[1].mTick, 960u);
}

TEST(MIDIFileReader, BrokenFilesFailWithTheOffsetAndTheReason)
{
    TrackBytes good;
    good.Note(0, 96, 60);
    const std::string track = good.Chunk();
    const std::string header = MIDIHeader(0, 1, 96);
    auto withTrackBody = [&](const std::string& body) { return header + "MTrk" + U32(u32(body.size())) + body; };
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "at offset 0: not a Standard MIDI File (no MThd header)"},
        {"a song file", "Clavorune Song File v2", "at offset 0: not a Standard MIDI File (no MThd header)"},
        {"short header", "MThd" + U32(6) + U16(0), "at offset 4: header length 6 runs past the end of the file (10 bytes)"},
        {"1 GB header", "MThd" + U32(1u << 30) + U16(0) + U16(1) + U16(96),
         "at offset 4: header length 1073741824 runs past the end of the file (14 bytes)"},
        {"header below 6", "MThd" + U32(2) + U16(0), "at offset 4: header length 2 is below 6"},
        {"format 2", MIDIHeader(2, 1, 96) + track, "at offset 8: format 2 (independent sequences) is not supported"},
        {"format 7", MIDIHeader(7, 1, 96) + track, "at offset 8: unknown format 7"},
        {"time code", MIDIHeader(0, 1, 0xE728) + track, "at offset 12: time-code (SMPTE) division is not supported"},
        {"division 0", MIDIHeader(0, 1, 0) + track, "at offset 12: division of 0 ticks per quarter note"},
        {"no tracks", MIDIHeader(1, 0, 96), "at offset 10: no tracks"},
        {"format 0, two tracks", MIDIHeader(0, 2, 96) + track + track, "at offset 10: format 0 with 2 tracks instead of 1"},
        {"absurd track count", MIDIHeader(1, 65535, 96) + track, "at offset 10: 65535 tracks is more than 1024"},
        {"missing track", MIDIHeader(1, 3, 96) + track, "at offset 34: the file ends after 1 of 3 tracks"},
        {"chunk past the end", header + "MTrk" + U32(0x7FFFFFFF) + "\x00\x90", "at offset 18: chunk length 2147483647 "
                                                                              "runs past the end of the file (22 bytes)"},
        {"truncated event", withTrackBody(std::string("\x00\x90\x3C", 3)), "at offset 25: channel message runs past "
                                                                             "the end of track 1"},
        {"data without status", withTrackBody(std::string("\x00\x3C\x40", 3)),
         "at offset 23: data byte 0x3C without a running status"},
        {"data byte above 127", withTrackBody(std::string("\x00\x90\x3C\xC0", 4)),
         "at offset 25: data byte 0xC0 is out of range (above 127)"},
        {"long delta", withTrackBody(std::string("\xFF\xFF\xFF\xFF\x00", 5)), "at offset 22: delta time is longer "
                                                                               "than 4 bytes"},
        {"meta past the end", withTrackBody(std::string("\x00\xFF\x03\x7F" "abc", 7)),
         "at offset 26: meta event of 127 bytes runs past the end of track 1"},
        {"sysex past the end", withTrackBody(std::string("\x00\xF0\x81\x00\x01", 5)),
         "at offset 26: system-exclusive data of 128 bytes runs past the end of track 1"},
        {"bad tempo", withTrackBody(std::string("\x00\xFF\x51\x02\x07\xA1", 6)),
         "at offset 24: tempo event of 2 bytes instead of 3"},
        {"zero tempo", withTrackBody(std::string("\x00\xFF\x51\x03\x00\x00\x00", 7)),
         "at offset 26: tempo of 0 microseconds per quarter note"},
        {"key out of range", withTrackBody(std::string("\x00\xFF\x59\x02\x09\x00", 6)),
         "at offset 26: key signature 9 0 is out of range"},
        {"system common status", withTrackBody(std::string("\x00\xF2\x00\x00", 4)),
         "at offset 23: status 0xF2 does not belong in a MIDI file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { BG_MIDIFileReader::ReadBytes(c.bytes); }), c.error) << c.name;
}

TEST(MIDIFileReader, AFileIsNamedInItsErrors)
{
    TempFolder folder;
    const std::string path = folder.Path("broken.mid");
    TempFolder::Write(path, "MThd");
    EXPECT_EQ(ErrorOf([&] { BG_MIDIFileReader::ReadFile(path); }),
              "Error read MIDI file " + path + ":\n at offset 0: not a Standard MIDI File (no MThd header)");
    EXPECT_NE(ErrorOf([&] { BG_MIDIFileReader::ReadFile(folder.Path("missing.mid")); }).find("Error to open MIDI file"),
              std::string::npos);
}

}  // namespace
