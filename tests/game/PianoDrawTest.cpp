// What the piano game draws, read back from the driver's snapshots: the staff
// grey outside the played range, the page in play in level 6, the spiders at
// a wrong key, the shadow of a later clef change, the limit icons, the
// colours of a staff under the other clef, the help panel's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/PngReader.h"
#include "common/ScriptRun.h"
#include "score/StaffObjectArray.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

namespace fs = std::filesystem;

namespace {

constexpr u32 kWidth = 1280;
constexpr u32 kHeight = 720;

// A rectangle of pixels, rows from the top.
struct Area {
    u32 mLeft;
    u32 mTop;
    u32 mRight;
    u32 mBottom;
};

u32 Red(uint32_t pixel) { return pixel >> 24; }
u32 Green(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
u32 Blue(uint32_t pixel) { return (pixel >> 8) & 0xFF; }

u32 Count(const BG_Png& png, const Area& area, const std::function<bool(uint32_t)>& wanted)
{
    u32 count = 0;
    for (u32 y = area.mTop; y < area.mBottom; ++y) {
        for (u32 x = area.mLeft; x < area.mRight; ++x) {
            count += wanted(png.Pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

double Share(const BG_Png& png, const Area& area, const std::function<bool(uint32_t)>& wanted)
{
    const double size = double(area.mRight - area.mLeft) * double(area.mBottom - area.mTop);
    return Count(png, area, wanted) / size;
}

bool IsWhite(uint32_t pixel) { return pixel == 0xFFFFFFFFu; }
bool IsYellow(uint32_t pixel) { return Red(pixel) > 200 && Green(pixel) > 200 && Blue(pixel) < 100; }
bool IsLimitRed(uint32_t pixel) { return Red(pixel) > 150 && Green(pixel) < 60 && Blue(pixel) < 60; }
// The staff lines of the coloured levels.
bool IsLineGreen(uint32_t pixel) { return Red(pixel) == 0 && Green(pixel) == 178 && Blue(pixel) == 0; }
bool IsLineBrown(uint32_t pixel) { return Red(pixel) == 128 && Green(pixel) == 102 && Blue(pixel) == 0; }
bool IsMidGrey(uint32_t pixel)
{
    const u32 r = Red(pixel);
    return r > 100 && r < 200 && Green(pixel) == r && Blue(pixel) == r;
}

// The page at 1280x720 (the page spans 0.92 of the width from 0.07, below a
// header strip and above the counters), a little inside its edges.
constexpr Area kPage{100, 70, 1260, 670};
// With two pages: the main page above, the second below.
constexpr Area kMainPage{100, 70, 1260, 360};
constexpr Area kSecondPage{100, 380, 1260, 670};

// The pointer's column: the middle of the yellow pixels of a page row.
u32 PointerColumn(const BG_Png& png)
{
    std::vector<u32> columns;
    for (u32 x = kPage.mLeft; x < kPage.mRight; ++x) {
        if (IsYellow(png.Pixel(x, 330))) {
            columns.push_back(x);
        }
    }
    return columns.empty() ? 0 : columns[columns.size() / 2];
}

class PianoDraw : public ::testing::Test {
protected:
    // A song from the text notation as a binary song file.
    std::string Song(const std::string& name, const std::string& records)
    {
        const std::string text = "TITLE " + name +
                                 "\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 100\nKEY 0\n" + records;
        BG_StaffObjectArray score;
        BG_TextStaffObjectFile reader;
        reader.ReadText(name + ".msc", text, score);
        const std::string path = (mFolder.Path() / (name + ".kvs")).string();
        BG_BinStaffObjectFile writer;
        writer.Write(path, score);
        return path;
    }

    // Runs the script (each snapshot line names a picture of the test) and
    // reads the pictures back in order.
    BG_ScriptResult Run(const std::string& script, std::vector<BG_Png>& pictures, const std::string& song = "")
    {
        std::string lines;
        std::vector<fs::path> files;
        std::size_t start = 0;
        while (start < script.size()) {
            std::size_t end = script.find('\n', start);
            end = end == std::string::npos ? script.size() : end;
            std::string line = script.substr(start, end - start);
            if (line == "snapshot") {
                files.push_back(mFolder.Path() / ("shot" + std::to_string(files.size()) + ".png"));
                line += " " + files.back().string();
            }
            lines += line + "\n";
            start = end + 1;
        }
        std::string arguments = "--size " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
        if (!song.empty()) {
            arguments += " --song " + BG_ScriptRunner::Quote(song);
        }
        BG_ScriptResult result = mRunner.Run(lines, arguments);
        pictures.clear();
        for (const fs::path& file : files) {
            BG_Png png;
            EXPECT_TRUE(BG_ReadPng(file.string(), png)) << file;
            pictures.push_back(png);
        }
        return result;
    }

    BG_ScriptRunner mRunner;
    TempFolder mFolder;
};

TEST_F(PianoDraw, TheStaffIsGreyBeforeThePlayedRangeAndWhiteOnceTheTimeReachesIt)
{
    std::vector<BG_Png> shots;
    const BG_ScriptResult result = Run("press 5\npress Down\npress Ctrl+Return\npress Home\nframes 1\nstate\n"
                                       "snapshot\npress Ctrl+Home\nframes 1\nstate\nsnapshot\n",
                                       shots);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(shots.size(), 2u);
    ASSERT_EQ(result.mStates.size(), 2u);
    EXPECT_LT(result.mStates[0]["time"], result.mStates[0]["start"]);
    EXPECT_EQ(result.mStates[1]["time"], result.mStates[1]["start"]);
    EXPECT_LT(Share(shots[0], kPage, IsWhite), 0.02) << "grey before the range";
    EXPECT_GT(Share(shots[1], kPage, IsWhite), 0.5) << "white in it";
}

TEST_F(PianoDraw, InLevelSixThePageInPlayIsWhiteAndTheOtherGreyTillHalfTheSpanIsPassed)
{
    std::vector<BG_Png> shots;
    const BG_ScriptResult result = Run("press 6\nframes 2\nsnapshot\npress Down\nframes 1\nstate\nsnapshot\n", shots);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_GT(result.mStates[0]["time"], 0);
    EXPECT_GT(Share(shots[0], kMainPage, IsWhite), 0.5);
    EXPECT_LT(Share(shots[0], kSecondPage, IsWhite), 0.02);
    EXPECT_LT(Share(shots[1], kMainPage, IsWhite), 0.02);
    EXPECT_GT(Share(shots[1], kSecondPage, IsWhite), 0.5);
}

// D4 (62) is written on both staffs' ranges of the built-in song: just below
// the treble staff and above the bass staff. What a wrong key adds to the
// frame is the spiders, at the pointer, on both staffs; in listen mode none.
TEST_F(PianoDraw, AWrongKeyShowsASpiderOnEachStaffWhereItsLineFitsAndNoneInListenMode)
{
    for (const std::string hand : {"P", "S"}) {
        SCOPED_TRACE(hand);
        std::vector<BG_Png> plain;
        std::vector<BG_Png> wrong;
        const std::string start = "press 5\npress " + hand + "\nframes 5\n";
        ASSERT_EQ(Run(start + "frames 3\nsnapshot\n", plain).mStatus, 0);
        const BG_ScriptResult result = Run(start + "on 62\nframes 3\nstate\nsnapshot\n", wrong);
        ASSERT_EQ(result.mStatus, 0) << result.mErrors;
        ASSERT_EQ(plain.size(), 1u);
        ASSERT_EQ(wrong.size(), 1u);
        if (hand == "S") {
            EXPECT_EQ(wrong[0].mRgba, plain[0].mRgba);
            continue;
        }
        EXPECT_EQ(result.mStates[0]["failures"], 1);
        const u32 pointer = PointerColumn(plain[0]);
        ASSERT_GT(pointer, 0u);
        // The changed pixels, above and below the gap between the staffs.
        u32 upper = 0;
        u32 lower = 0;
        u32 away = 0;
        for (u32 y = kPage.mTop; y < kPage.mBottom; ++y) {
            for (u32 x = kPage.mLeft; x < kPage.mRight; ++x) {
                if (wrong[0].Pixel(x, y) == plain[0].Pixel(x, y)) {
                    continue;
                }
                if (x + 40 < pointer || x > pointer + 40) {
                    ++away;
                } else if (y < 320) {
                    ++upper;
                } else {
                    ++lower;
                }
            }
        }
        EXPECT_GT(upper, 100u) << "the spider on the treble staff";
        EXPECT_GT(lower, 100u) << "the spider on the bass staff";
        EXPECT_EQ(away, 0u);
    }
}

bool IsDark(uint32_t pixel) { return Red(pixel) < 60 && Green(pixel) < 60 && Blue(pixel) < 60; }

// A wrong key a line from the note to play: in levels 5 and 6 its spider
// stands beside the note, and no pixel of a notehead (dark in a run at least
// seven wide, unlike a stem or a staff line) is covered.
TEST_F(PianoDraw, ASpiderStandsBesideTheNoteToPlayNeverOnItsHead)
{
    const std::string song = Song("Beside", "NOTE 64 0 16 0\nNOTE 62 0 16 16\nNOTE 60 0 32 32\n");
    for (const std::string level : {"5", "6"}) {
        SCOPED_TRACE("level " + level);
        std::vector<BG_Png> plain;
        std::vector<BG_Png> wrong;
        const std::string start = "press " + level + "\npress P\nframes 5\n";
        ASSERT_EQ(Run(start + "frames 3\nsnapshot\n", plain, song).mStatus, 0);
        ASSERT_EQ(Run(start + "on 65\nframes 3\nsnapshot\n", wrong, song).mStatus, 0);
        ASSERT_EQ(plain.size(), 1u);
        ASSERT_EQ(wrong.size(), 1u);
        u32 spider = 0;
        u32 covered = 0;
        for (u32 y = kPage.mTop; y < kPage.mBottom; ++y) {
            for (u32 x = kPage.mLeft + 3; x + 3 < kPage.mRight; ++x) {
                if (wrong[0].Pixel(x, y) == plain[0].Pixel(x, y)) {
                    continue;
                }
                ++spider;
                bool head = true;
                for (u32 dx = x - 3; dx <= x + 3 && head; ++dx) {
                    head = IsDark(plain[0].Pixel(dx, y));
                }
                covered += head ? 1 : 0;
            }
        }
        EXPECT_GT(spider, 200u) << "the spider is drawn";
        EXPECT_EQ(covered, 0u) << "no notehead under it";
    }
}

// Playing one hand, the other hand's notes (the game plays them) are drawn
// see-through: the bass staff's whole note has no dark pixel left.
TEST_F(PianoDraw, WithOneHandTheOtherHandsNotesAreDrawnDimmed)
{
    const std::string song = Song("Dimmed", "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\nNOTE 48 1 64 0\n");
    constexpr Area kBassStaff{300, 400, 1260, 670};
    constexpr Area kTrebleStaff{300, 70, 1260, 330};
    for (const std::string level : {"5", "6"}) {
        SCOPED_TRACE("level " + level);
        std::vector<BG_Png> shots;
        ASSERT_EQ(Run("press " + level + "\npress P\nframes 5\nsnapshot\npress R\nframes 5\nsnapshot\n", shots, song)
                      .mStatus,
                  0);
        ASSERT_EQ(shots.size(), 2u);
        // Level 6: the main page's staffs, right of the time signature.
        const Area bass = level == "6" ? Area{165, 262, 1250, 345} : kBassStaff;
        const Area treble = level == "6" ? Area{165, 95, 1250, 250} : kTrebleStaff;
        EXPECT_GT(Count(shots[0], bass, IsDark), 30u) << "both hands: the left hand's note in black";
        EXPECT_EQ(Count(shots[1], bass, IsDark), 0u) << "right hand: the left hand's note dimmed";
        EXPECT_EQ(Count(shots[1], treble, IsDark), Count(shots[0], treble, IsDark)) << "the learner's notes as before";
    }
}

// A song for the right hand only, with or without a clef change of the bass
// staff: the bass staff's clef and lines show what is in force there.
class PianoDrawClefs : public PianoDraw {
protected:
    std::string Melody(const std::string& name, const std::string& clef)
    {
        std::string records = clef;
        for (u32 location = 0; location < 256; location += 16) {
            records += "NOTE " + std::to_string(67 + (location / 16) % 5) + " 0 16 " + std::to_string(location) + "\n";
        }
        return Song(name, records);
    }
};

TEST_F(PianoDrawClefs, AClefChangeAtTheStartDrawsNoShadowALaterOneItsShadowAtItsPlace)
{
    std::vector<BG_Png> none;
    std::vector<BG_Png> atStart;
    std::vector<BG_Png> later;
    const std::string script = "press 5\nframes 2\nsnapshot\n";
    ASSERT_EQ(Run(script, none, Melody("plain", "")).mStatus, 0);
    ASSERT_EQ(Run(script, atStart, Melody("at start", "CLEF LEFT 0\n")).mStatus, 0);
    ASSERT_EQ(Run(script, later, Melody("later", "CLEF LEFT 32\n")).mStatus, 0);
    ASSERT_EQ(none.size(), 1u);
    ASSERT_EQ(atStart.size(), 1u);
    ASSERT_EQ(later.size(), 1u);
    // The bass staff from the pointer on, right of its clef and key.
    const u32 pointer = PointerColumn(none[0]);
    ASSERT_GT(pointer, 100u);
    const Area bassStaff{pointer - 60, 400, kPage.mRight, kPage.mBottom};
    const auto changed = [&bassStaff](const BG_Png& a, const BG_Png& b) {
        u32 count = 0;
        for (u32 y = bassStaff.mTop; y < bassStaff.mBottom; ++y) {
            for (u32 x = bassStaff.mLeft; x < bassStaff.mRight; ++x) {
                count += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(changed(none[0], atStart[0]), 0u);
    EXPECT_GT(changed(none[0], later[0]), 500u);
    // The shadow is see-through grey, not the black of a clef in force.
    EXPECT_GT(Count(later[0], bassStaff, IsMidGrey), Count(none[0], bassStaff, IsMidGrey) + 300);
}

TEST_F(PianoDrawClefs, InColouredLevelsTheBassStaffTurnsGreenUnderATrebleClefAtThePointer)
{
    std::vector<BG_Png> plain;
    std::vector<BG_Png> switched;
    const std::string script = "press 3\nframes 2\nsnapshot\n";
    ASSERT_EQ(Run(script, plain, Melody("plain", "")).mStatus, 0);
    ASSERT_EQ(Run(script, switched, Melody("switched", "CLEF LEFT 0\n")).mStatus, 0);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(switched.size(), 1u);
    // Lying staffs: the treble staff above the middle, the bass staff below.
    const Area treble{kPage.mLeft, kPage.mTop, kPage.mRight, 360};
    const Area bass{kPage.mLeft, 360, kPage.mRight, kPage.mBottom};
    EXPECT_GT(Count(plain[0], treble, IsLineGreen), 1000u);
    EXPECT_GT(Count(plain[0], bass, IsLineBrown), 1000u);
    EXPECT_EQ(Count(plain[0], bass, IsLineGreen), 0u);
    EXPECT_GT(Count(switched[0], bass, IsLineGreen), 1000u);
    EXPECT_EQ(Count(switched[0], bass, IsLineBrown), 0u);
    EXPECT_GT(Count(switched[0], treble, IsLineGreen), 1000u);
}

// The end of the range at the second measure, seen from the start: its icons
// stand ahead of the pointer, none at the start (at 0); Ctrl+Space removes it.
TEST_F(PianoDraw, NoEndLimitIconOnceTheRangeIsRemovedAndNoStartIconAtZero)
{
    std::vector<BG_Png> shots;
    const BG_ScriptResult result = Run("press 5\npress Down\npress Ctrl+Backspace\npress Home\nframes 1\nstate\n"
                                       "snapshot\npress Ctrl+Space\nframes 1\nstate\nsnapshot\n",
                                       shots);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(result.mStates[0]["start"], 0);
    EXPECT_LT(result.mStates[0]["end"], 0xFFFFFFFFu);
    EXPECT_GT(result.mStates[1]["end"], result.mStates[0]["end"]) << "the song's end again";
    const u32 pointer = PointerColumn(shots[0]);
    ASSERT_GT(pointer, 0u);
    const Area nearStart{kPage.mLeft, kPage.mTop, pointer + 100, kPage.mBottom};
    const Area ahead{pointer + 100, kPage.mTop, kPage.mRight, kPage.mBottom};
    EXPECT_EQ(Count(shots[0], nearStart, IsLimitRed), 0u);
    EXPECT_GT(Count(shots[0], ahead, IsLimitRed), 200u) << "four end icons";
    EXPECT_EQ(Count(shots[1], kPage, IsLimitRed), 0u);
}

// The panel fills the height of a 1280x720 window (scaled to 0.75): its first
// row (dark red) 2 string heights below its top, its last key (blue) 48.
TEST_F(PianoDraw, TheHelpPanelsFirstAndLastRowsStandWhereTheTableSays)
{
    std::vector<BG_Png> shots;
    const BG_ScriptResult result = Run("press 5\npress F1\nframes 2\nsnapshot\npress Esc\nframes 2\nstate\nsnapshot\n", shots);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(shots.size(), 2u);
    const double unit = 0.015 * 0.75 * kWidth;  // one string height in pixels
    const auto rows = [&](const BG_Png& png, const std::function<bool(uint32_t)>& wanted, u32 right) {
        std::vector<u32> found;
        for (u32 y = 0; y < kHeight; ++y) {
            for (u32 x = 160; x < right; ++x) {
                if (wanted(png.Pixel(x, y))) {
                    found.push_back(y);
                    break;
                }
            }
        }
        return found;
    };
    const auto darkRed = [](uint32_t p) { return Red(p) > 100 && Red(p) < 160 && Green(p) < 40 && Blue(p) < 40; };
    const auto blue = [](uint32_t p) { return Red(p) < 60 && Green(p) < 60 && Blue(p) > 200; };
    const std::vector<u32> first = rows(shots[0], darkRed, 1120);
    ASSERT_FALSE(first.empty());
    EXPECT_NEAR((first.front() + first.back()) / 2.0, 2 * unit, unit);
    const std::vector<u32> keys = rows(shots[0], blue, 400);
    ASSERT_FALSE(keys.empty());
    EXPECT_NEAR(keys.back(), 48 * unit, unit);
    EXPECT_NEAR(keys.front(), 16 * unit, unit);
    // Esc closed it: the staff page of true notes again, nothing dark red.
    EXPECT_EQ(result.mStates[0]["help"], false);
    EXPECT_TRUE(rows(shots[1], darkRed, 1120).empty());
}

// The built-in song begins with the left hand's G2 D3 G3 and the right hand's
// G4. With K the keys stand where the page's foot was; the due keys are lit
// by hand, and a held one turns green.
TEST_F(PianoDraw, TheKeyboardOnScreenStandsUnderThePageWithTheDueKeysLitByHand)
{
    std::vector<BG_Png> shots;
    const BG_ScriptResult result = Run("press 5\nframes 2\nsnapshot\npress K\nframes 2\nsnapshot\n"
                                       "on 67\nframes 2\nsnapshot\n",
                                       shots);
    ASSERT_EQ(result.mStatus, 0) << result.mErrors;
    ASSERT_EQ(shots.size(), 3u);
    const Area keys{100, 560, 1260, 675};
    const auto rightBlue = [](uint32_t p) { return Red(p) == 140 && Green(p) == 184 && Blue(p) == 255; };
    const auto leftOrange = [](uint32_t p) { return Red(p) == 255 && Green(p) == 199 && Blue(p) == 107; };
    const auto heldGreen = [](uint32_t p) { return Red(p) == 115 && Green(p) == 224 && Blue(p) == 115; };
    EXPECT_GT(Share(shots[0], keys, IsWhite), 0.5) << "the page reaches down there without the keys";
    EXPECT_EQ(Count(shots[0], keys, rightBlue), 0u);
    // Three left-hand keys, one right-hand key, each a white key's width.
    EXPECT_GT(Count(shots[1], keys, leftOrange), 3u * 2000u);
    EXPECT_GT(Count(shots[1], keys, rightBlue), 2000u);
    EXPECT_EQ(Count(shots[1], keys, heldGreen), 0u);
    EXPECT_EQ(Count(shots[2], keys, rightBlue), 0u) << "G4 held";
    EXPECT_GT(Count(shots[2], keys, heldGreen), 2000u);
    // The black keys reach up to where the page ended.
    const Area keysTop{100, 545, 1260, 560};
    const auto blackKey = [](uint32_t p) { return Red(p) >= 24 && Red(p) <= 27 && Green(p) == Red(p) && Blue(p) == Red(p); };
    EXPECT_LT(Count(shots[0], keysTop, blackKey), 100u);
    EXPECT_GT(Count(shots[1], keysTop, blackKey), 20u * 15u * 10u) << "twenty black keys";
}

}  // namespace
