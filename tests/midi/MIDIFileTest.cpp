// The MIDI file writer: variable-length quantities, the event order, the
// chunk layout, and the file as an independent reader sees it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "midi/MIDIEventList.h"
#include "midi/MIDIFile.h"
#include "songfile/ErrorOf.h"
#include "common/TempFolder.h"

namespace {

std::string Hex(const std::string& bytes)
{
    std::string text;
    char part[4];
    for (unsigned char c : bytes) {
        std::snprintf(part, sizeof part, "%02X ", c);
        text += part;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

std::string VarLenBytes(u32 value)
{
    TempFolder folder;
    BG_MIDIFile file;
    file.OpenForWriting(folder.Path("v.mid"));
    file.WriteVarLen(value);
    file.Save();
    return Hex(TempFolder::Read(folder.Path("v.mid")));
}

TEST(MIDIVarLen, QuantitiesOfTheStandard)
{
    EXPECT_EQ(VarLenBytes(0), "00");
    EXPECT_EQ(VarLenBytes(127), "7F");
    EXPECT_EQ(VarLenBytes(128), "81 00");
    EXPECT_EQ(VarLenBytes(499), "83 73");
    EXPECT_EQ(VarLenBytes(0x3FFF), "FF 7F");
    EXPECT_EQ(VarLenBytes(0x4000), "81 80 00");
    EXPECT_EQ(VarLenBytes(0x0FFFFFFF), "FF FF FF 7F");
}

TEST(MIDIVarLen, BeyondTheLimitIsRefusedAndReadingTakesAtMostFourBytes)
{
    BG_MIDIFile file;
    TempFolder folder;
    file.OpenForWriting(folder.Path("v.mid"));
    EXPECT_EQ(ErrorOf([&] { file.WriteVarLen(0x10000000); }),
              "BG_MIDIFile::WriteVarLen: value 268435456 exceeds the variable-length limit 0x0FFFFFFF");
    file.Close();

    file.OpenForReadingBytes("mem", std::string("\x81\x00\xFF\xFF\xFF\x7F\xFF\xFF\xFF\xFF\x7F", 11));
    EXPECT_EQ(file.ReadVarLen(), 128u);
    EXPECT_EQ(file.ReadVarLen(), 0x0FFFFFFFu);
    EXPECT_EQ(ErrorOf([&] { file.ReadVarLen(); }),
              "BG_MIDIFile::ReadVarLen: variable-length quantity longer than 4 bytes");
    EXPECT_EQ(file.ReadChar(), 0x7F);
    EXPECT_EQ(ErrorOf([&] { file.ReadChar(); }), "BG_MIDIFile::ReadChar: Error to read MIDI char");
}

TEST(MIDIFileStreams, OperationsOnAClosedFileFail)
{
    BG_MIDIFile file;
    u8 bytes[2];
    EXPECT_EQ(ErrorOf([&] { file.WriteChar(1); }), "BG_MIDIFile::WriteChar: Stream is not open");
    EXPECT_EQ(ErrorOf([&] { file.ReadChar(); }), "BG_MIDIFile::ReadChar: Stream is not open");
    EXPECT_EQ(ErrorOf([&] { file.WriteString(bytes, 2); }), "BG_MIDIFile::WriteString: Stream is not open");
    EXPECT_EQ(ErrorOf([&] { file.ReadString(bytes, 2); }), "BG_MIDIFile::ReadString: Stream is not open");
    EXPECT_EQ(ErrorOf([&] { file.OpenForWriting("/nonexistent-folder/x.mid"); }),
              "Error to open MIDI file /nonexistent-folder/x.mid for writing ");
}

TEST(MIDIEventList, EventsOfOneTimeKeepTheirOrder)
{
    BG_MIDIEventList list;
    list.AddNoteOff(10, 60, 64);
    list.AddNoteOn(0, 60, 64);
    list.AddNoteOn(10, 62, 64);
    list.AddProgramChange(0, 0);
    list.AddEndOfTrack(11);
    list.AddNoteOn(5, 64, 64);
    std::vector<std::pair<u32, u8>> order;
    for (std::size_t i = 0; i < list.Size(); ++i) order.push_back({list[i].mTime, list[i].mMessage.mStatus});
    std::vector<std::pair<u32, u8>> expected = {{0, 0x90}, {0, 0xC0}, {5, 0x90}, {10, 0x80}, {10, 0x90}, {11, 0xFF}};
    EXPECT_EQ(order, expected);
}

TEST(MIDIEventList, PrintedMessages)
{
    std::ostringstream text;
    BG_MIDIMessageDataNote(1, 60, 64).Print(text);
    text << '|';
    BG_MIDIMessageDataNote(0, 61, 0).Print(text);
    text << '|';
    BG_MIDIMessageDataMeta(0x03, "A, B").Print(text);
    EXPECT_EQ(text.str(), "NOTE ON 60 64|NOTE OFF 61 0|MetaType=0x03 String=A, B");
}

TEST(MIDIFileLayout, ChunkLengthCountsTheEventBytesAndAnEmptyListIsRefused)
{
    TempFolder folder;
    std::string path = folder.Path("t.mid");
    BG_MIDIEventList list;
    BG_MIDIFile file;
    EXPECT_EQ(ErrorOf([&] { file.WriteEvents(path, list); }), "No MIDI events to write");
    EXPECT_TRUE(folder.Entries().empty());

    list.AddTrackName(0, "A, B");
    list.AddNoteOn(0, 60, 64);
    list.AddNoteOff(499, 60, 64);
    list.AddEndOfTrack(500);
    file.WriteEvents(path, list);
    EXPECT_EQ(Hex(TempFolder::Read(path)),
              "4D 54 68 64 00 00 00 06 00 00 00 01 01 F0 "  // MThd, 6, format 0, 1 track, 496
              "4D 54 72 6B 00 00 00 15 "                    // MTrk, 21 bytes follow
              "00 FF 03 04 41 2C 20 42 "                    // track name "A, B"
              "00 90 3C 40 83 73 80 3C 40 "                 // note on at 0, off at 499
              "01 FF 2F 00");                               // end of track at 500
}

TEST(MIDIFileLayout, AFailedWriteLeavesAnExistingFileUntouched)
{
    TempFolder folder;
    std::string path = folder.Path("t.mid");
    TempFolder::Write(path, "old");
    BG_MIDIEventList list;
    list.AddNoteOn(0, 60, 64);
    list.AddNoteOff(0x10000000, 60, 64);  // a delta beyond the limit
    BG_MIDIFile file;
    EXPECT_EQ(ErrorOf([&] { file.WriteEvents(path, list); }),
              "Error write MIDI file after event 1 :\n "
              "BG_MIDIFile::WriteVarLen: value 268435456 exceeds the variable-length limit 0x0FFFFFFF");
    EXPECT_EQ(TempFolder::Read(path), "old");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"t.mid"});
}

}  // namespace
