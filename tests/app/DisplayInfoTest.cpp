#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/DisplaySwitch.h"
#include "base/Error.h"
#include "app/FakeDisplayModes.h"
#include "platform/MessageBox.h"

namespace {

// The system's enumeration: mixed depths, two refresh rates of one size,
// sizes out of order.
std::vector<BG_DisplayMode> MixedModes()
{
    return {
        {1024, 768, 60, 32},  // 0
        {800, 600, 60, 16},   // 1
        {640, 480, 0, 16},    // 2
        {800, 600, 75, 16},   // 3
        {1024, 768, 1, 16},   // 4
        {800, 480, 60, 16},   // 5
        {640, 480, 60, 32},   // 6
        {1024, 768, 85, 16},  // 7
    };
}

std::vector<std::string> Descriptions(const BG_DisplayInfoList& list)
{
    std::vector<std::string> texts;
    for (const BG_DisplayInfo& info : list.Entries()) {
        texts.push_back(info.mDescription + " #" + std::to_string(info.mModeNumber));
    }
    return texts;
}

TEST(DisplayInfoList, KeepsTheWantedDepthSortedBySizeInTheSystemsOrder)
{
    BG_FakeDisplayModes modes;
    modes.mModes = MixedModes();
    BG_DisplayInfoList list;
    list.BuildDisplayInfoList(modes, 16);
    std::vector<std::string> expected = {
        "640 x 480 #2",           "800 x 480, 60 Hz #5", "800 x 600, 60 Hz #1",
        "800 x 600, 75 Hz #3",    "1024 x 768 #4",       "1024 x 768, 85 Hz #7",
    };
    EXPECT_EQ(Descriptions(list), expected);

    list.BuildDisplayInfoList(modes, 32);  // rebuilding starts afresh
    EXPECT_EQ(Descriptions(list), (std::vector<std::string>{"640 x 480, 60 Hz #6", "1024 x 768, 60 Hz #0"}));
    modes.mDesktop.mBitsPerPixel = 16;
    list.BuildDesktopDisplayInfoList(modes);  // the settings program's list
    EXPECT_EQ(list.Count(), 6u);
}

TEST(DisplayInfoList, PositionsAndLookUps)
{
    BG_FakeDisplayModes modes;
    modes.mModes = MixedModes();
    BG_DisplayInfoList list;
    EXPECT_THROW(
        {
            try {
                list.DisplayInfoAt(0);
            } catch (const BG_Error& error) {
                EXPECT_EQ(error, "Empty display info list");
                throw;
            }
        },
        BG_Error);
    EXPECT_EQ(list.FindDisplayInfo(640, 480), nullptr);

    list.BuildDisplayInfoList(modes, 16);
    ASSERT_NE(list.DisplayInfoAt(0), nullptr);
    EXPECT_EQ(list.DisplayInfoAt(0)->mModeNumber, 2u);
    EXPECT_EQ(list.DisplayInfoAt(5)->mModeNumber, 7u);
    EXPECT_EQ(list.DisplayInfoAt(6), nullptr);
    EXPECT_EQ(list.DisplayInfoAt(-1), nullptr);
    EXPECT_EQ(list.FindDisplayInfo(800, 600)->mModeNumber, 3u);  // the last match
    EXPECT_EQ(list.FindDisplayInfo(800, 601), nullptr);

    list.ClearDisplayInfoList();
    EXPECT_EQ(list.Count(), 0u);
}

TEST(DisplayInfoList, NoModesOfTheWantedDepthGiveAnEmptyList)
{
    BG_FakeDisplayModes modes;
    modes.mModes = {{1024, 768, 60, 32}, {640, 480, 60, 24}};
    BG_DisplayInfoList list;
    list.BuildDisplayInfoList(modes, 16);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list.DisplayInfoAt(0), BG_Error);
}

struct ChoiceCase {
    const char* name;
    BG_DisplayMode desktop;
    u32 changeResolution;
    i32 modeIndex;
    std::optional<u32> modeNumber;  // the system's number of the chosen mode
};

TEST(ChooseDisplayMode, DecisionTableAtTheLiteralSixteenBits)
{
    const ChoiceCase cases[] = {
        {"32-bit desktop, no stored mode: the 16-bit mode of its size, the last one",
         {1024, 768, 60, 32}, 0, -1, 7u},
        {"32-bit desktop of a size without a 16-bit mode: no switch", {1280, 1024, 60, 32}, 0, -1, std::nullopt},
        {"16-bit desktop, no stored mode: nothing built, nothing switched", {800, 600, 60, 16}, 0, -1, std::nullopt},
        {"stored position 0: the smallest mode", {1024, 768, 60, 16}, 1, 0, 2u},
        {"stored position 3: the second 800 x 600", {1024, 768, 60, 32}, 1, 3, 3u},
        {"stored position out of range on a 16-bit desktop: no switch", {1024, 768, 60, 16}, 1, 40, std::nullopt},
        {"stored position out of range on a 32-bit desktop: its own size", {800, 600, 60, 32}, 1, 40, 3u},
        {"stored position -1 on a 32-bit desktop: its own size", {640, 480, 60, 32}, 1, -1, 2u},
    };
    for (const ChoiceCase& c : cases) {
        BG_FakeDisplayModes modes;
        modes.mModes = MixedModes();
        BG_DisplayInfoList list;
        std::optional<BG_DisplayInfo> chosen =
            BG_ChooseDisplayMode(list, modes, c.changeResolution, c.modeIndex, c.desktop, 16);
        ASSERT_EQ(chosen.has_value(), c.modeNumber.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(chosen->mModeNumber, *c.modeNumber) << c.name;
        }
        EXPECT_EQ(list.Count(), 0u) << c.name << ": the list is cleared again";
    }
}

TEST(ChooseDisplayMode, SixteenBitDesktopWithoutStoredModeAsksTheSystemNothing)
{
    BG_FakeDisplayModes modes;
    modes.mModes = MixedModes();
    BG_DisplayInfoList list;
    BG_ChooseDisplayMode(list, modes, 0, -1, {800, 600, 60, 16}, 16);
    EXPECT_EQ(modes.mQueries, 0);
}

TEST(ChooseDisplayMode, DesktopDepthAsWantedDepthNeverSwitchesWithoutAStoredMode)
{
    BG_FakeDisplayModes modes;
    modes.mModes = MixedModes();
    BG_DisplayInfoList list;
    BG_DisplayMode desktop{1024, 768, 60, 32};
    EXPECT_FALSE(BG_ChooseDisplayMode(list, modes, 0, -1, desktop, 32).has_value());
    std::optional<BG_DisplayInfo> stored = BG_ChooseDisplayMode(list, modes, 1, 0, desktop, 32);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->mModeNumber, 6u);
}

TEST(ChooseDisplayMode, StoredModeWithoutAnyModeOfTheDepthIsTheListError)
{
    BG_FakeDisplayModes modes;
    modes.mModes = {{1024, 768, 60, 32}};
    BG_DisplayInfoList list;
    EXPECT_THROW(BG_ChooseDisplayMode(list, modes, 1, 0, {1024, 768, 60, 32}, 16), BG_Error);
    EXPECT_EQ(list.Count(), 0u);
}

class SwitchDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        BG_SetMessageBoxSink([this](const std::string& caption, const std::string& text, BG_BoxIcon icon) {
            mBoxes.push_back(caption + "|" + text + "|" + std::to_string(static_cast<int>(icon)));
        });
    }
    void TearDown() override { BG_SetMessageBoxSink(nullptr); }
    std::vector<std::string> mBoxes;
};

TEST_F(SwitchDisplay, AcceptedModeBecomesTheDisplayInEffect)
{
    BG_FakeSwitcher switcher;
    BG_DisplayInfo mode({800, 600, 75, 16}, 3);
    BG_DisplayMode current{1024, 768, 60, 32};
    EXPECT_TRUE(BG_SwitchDisplay(switcher, mode, 16, current));
    EXPECT_EQ(switcher.mSwitchedTo, std::vector<u32>{3});
    EXPECT_EQ(switcher.mBits, 16u);
    EXPECT_EQ(current.mWidth, 800u);
    EXPECT_EQ(current.mHeight, 600u);
    EXPECT_EQ(current.mBitsPerPixel, 16u);
    EXPECT_TRUE(mBoxes.empty());
}

TEST_F(SwitchDisplay, RefusedModeShowsOneWarningAndKeepsTheDesktop)
{
    BG_FakeSwitcher switcher;
    switcher.mAccept = false;
    BG_DisplayInfo mode({800, 600, 75, 16}, 3);
    BG_DisplayMode current{1024, 768, 60, 32};
    EXPECT_FALSE(BG_SwitchDisplay(switcher, mode, 16, current));
    std::string stop = std::to_string(static_cast<int>(BG_BoxIcon::Stop));
    EXPECT_EQ(mBoxes, std::vector<std::string>{"WARNING|Failure to set display to 16 bit color|" + stop});
    EXPECT_EQ(current.mWidth, 1024u);
    EXPECT_EQ(current.mBitsPerPixel, 32u);
}

}  // namespace
