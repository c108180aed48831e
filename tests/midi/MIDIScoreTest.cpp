// The events of a timed score, and the exported file as an independent
// reader (Debian's python3-mido) sees it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "midi/MIDIEventList.h"
#include "midi/MIDIFile.h"
#include "score/StaffObjectArray.h"
#include "songfile/ErrorOf.h"
#include "common/TempFolder.h"
#include "songfile/TextStaffObjectFile.h"

namespace {

// A prepared score from a text song.
void Load(BG_StaffObjectArray& score, const std::string& text)
{
    BG_TextStaffObjectFile file;
    file.ReadText("s.msc", text, score);
    score.Rebuild();
    score.ArrangeObjects();
}

// "time status pitch" for each note event, "time FF type" for meta events.
std::vector<std::string> Events(const BG_MIDIEventList& list)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const BG_MIDIEvent& event = list[i];
        char line[64];
        const BG_MIDIMessageData* data = event.mMessage.mData.get();
        if (auto* note = dynamic_cast<const BG_MIDIMessageDataNote*>(data))
            std::snprintf(line, sizeof line, "%u %02X %u", event.mTime, event.mMessage.mStatus, note->mPitch);
        else if (auto* meta = dynamic_cast<const BG_MIDIMessageDataMeta*>(data))
            std::snprintf(line, sizeof line, "%u FF %02X %s", event.mTime, meta->mMetaType, meta->mBytes.c_str());
        else
            std::snprintf(line, sizeof line, "%u %02X", event.mTime, event.mMessage.mStatus);
        lines.push_back(line);
    }
    return lines;
}

// TEMPO 120 with a beat of 16 gives 31 ms per unit.
const std::string kHeader = "TITLE B\nAUTHOR A\nTEMPO 120\n";

TEST(MIDIScore, OneNoteGivesNoticeNameProgramNoteAndEnd)
{
    BG_StaffObjectArray score;
    Load(score, kHeader + "NOTE 60 0 16 0\n");  // life 16 x 31 = 496
    BG_MIDIEventList list;
    list.ReadScore(score);
    std::vector<std::string> expected = {"0 FF 02 A", "0 FF 03 A, B", "0 C0", "0 90 60", "495 80 60", "496 FF 2F "};
    EXPECT_EQ(Events(list), expected);
}

TEST(MIDIScore, TiedNotesSoundAsOneAndAnUnendedTieIsClosed)
{
    BG_StaffObjectArray score;
    Load(score, kHeader +
                    "NOTE 60) 0 16 0\n"
                    "NOTE 60} 0 16 16\n"
                    "NOTE 60] 0 16 32\n"     // a chain of three
                    "NOTE 64) 0 16 0\n"      // a tie that never ends
                    "NOTE 67] 0 16 48\n");   // a tie end with nothing before it still sounds
    BG_MIDIEventList list;
    list.ReadScore(score);
    std::vector<std::string> expected = {
        "0 FF 02 A", "0 FF 03 A, B", "0 C0", "0 90 60", "0 90 64",
        "495 80 64",                         // closed where its note ends
        "1487 80 60",                        // 48 x 31 - 1
        "1488 90 67", "1983 80 67", "1984 FF 2F "};
    EXPECT_EQ(Events(list), expected);
}

TEST(MIDIScore, ALifeOfOneIsNotShortened)
{
    BG_StaffObjectArray score;
    Load(score, "TEMPO 5000\nNOTE 60 0 1 0\n");  // 1 ms per unit
    BG_MIDIEventList list;
    list.ReadScore(score);
    const std::vector<std::string> events = Events(list);
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[3], "0 90 60");
    EXPECT_EQ(events[4], "1 80 60");
}

TEST(MIDIScore, AnEmptyScoreIsRefusedBeforeAnyFileIsTouched)
{
    TempFolder folder;
    std::string path = folder.Path("song.mid");
    TempFolder::Write(path, "precious");
    BG_StaffObjectArray score;
    BG_MIDIFile file;
    EXPECT_EQ(ErrorOf([&] { file.WriteScore(path, score); }), "Empty staff object list to read MIDI events");
    EXPECT_EQ(TempFolder::Read(path), "precious");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"song.mid"});
}

std::string OutputOf(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) output.append(buffer.data(), got);
    return output;
}

TEST(MIDIScore, AnIndependentReaderSeesTheNotesNameAndEnd)
{
    if (system("/usr/bin/python3 -c 'import mido' 2>/dev/null") != 0) GTEST_SKIP() << "python3-mido is not installed";
    TempFolder folder;
    BG_StaffObjectArray score;
    Load(score, kHeader +
                    "NOTE 60) 0 16 0\n"
                    "NOTE 60] 0 16 16\n"
                    "CHORD 48+55 1 32 0\n"
                    "TRIPLET RIGHT UP 3 24 40 16 32\n"
                    "NOTE 62 0 8 0\nNOTE 64 0 8 8\nNOTE 65 0 8 16\n"
                    "TRIPLET_END RIGHT\n");
    BG_MIDIFile file;
    file.WriteScore(folder.Path("s.mid"), score);
    const char* root = getenv("CLAVORUNE_SOURCE_DIR");
    if (!root) GTEST_SKIP() << "CLAVORUNE_SOURCE_DIR is not set (run the tests through ctest)";
    std::string script = std::string(root) + "/tests/midi/dump_midi.py";
    std::string dump = OutputOf("/usr/bin/python3 '" + script + "' '" + folder.Path("s.mid") + "'");
    // The triplet's 496 ms are 20.67 ms per inner unit: its notes start at
    // 992 + 0, 165 and 330; the last one lasts to the triplet's end.
    EXPECT_EQ(dump,
              "type 0 tracks 1 division 496\n"
              "0 copyright A\n"
              "0 track_name A, B\n"
              "0 program_change 0 0\n"
              "0 note_on 0 60 64\n"
              "0 note_on 0 48 64\n"
              "0 note_on 0 55 64\n"
              "991 note_off 0 48 64\n"
              "991 note_off 0 55 64\n"
              "991 note_off 0 60 64\n"  // the tie's end, added after the chord
              "992 note_on 0 62 64\n"
              "1156 note_off 0 62 64\n"
              "1157 note_on 0 64 64\n"
              "1321 note_off 0 64 64\n"
              "1322 note_on 0 65 64\n"
              "1487 note_off 0 65 64\n"
              "1488 end_of_track\n");
}

}  // namespace
