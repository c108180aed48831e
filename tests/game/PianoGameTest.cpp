// The piano game played through its real classes: start, judging, hands,
// levels, moving through the song, the layout, and the closing step.
#include <cmath>
#include <cstdlib>

#include "game/PianoGameHost.h"
#include "tools/snapshot/PngFile.h"

namespace {

constexpr u32 kC4 = 60;
constexpr u32 kD4 = 62;
constexpr u32 kE4 = 64;

// Quarter notes at 60 beats a minute: 1000 ms each, 62.5 ms a unit.
const char* const kThreeQuarters =
    "TITLE Three Quarters\nAUTHOR Test\nBEATS_PER_MEASURE 4\nBEAT 16\nTEMPO 60\nKEY 0\n"
    "NOTE 60 0 16 0\nNOTE 62 0 16 16\nNOTE 64 0 16 32\n";

class PianoGame : public PianoGameHost {
protected:
    // Writes the frame as a picture when PIANO_GAME_PICTURES names a folder.
    void Picture(const std::string& name)
    {
        const std::vector<u8> pixels = Pixels();
        if (const char* folder = std::getenv("PIANO_GAME_PICTURES")) {
            BG_WritePng(std::string(folder) + "/" + name + ".png", kWidth, kHeight, pixels);
        }
        // Something of the song is drawn: the page is not one colour.
        const u8* first = &pixels[(kHeight / 2 * kWidth + kWidth / 2) * 4];
        bool varied = false;
        for (std::size_t i = 0; i + 4 <= pixels.size() && !varied; i += 4) {
            varied = pixels[i] != first[0] || pixels[i + 1] != first[1] || pixels[i + 2] != first[2];
        }
        EXPECT_TRUE(varied) << name << " is blank";
    }
};

TEST_F(PianoGame, FirstStartOpensTheBuiltInSongAtLevelOneWithBothHands)
{
    BG_ZuveDiradGame& game = Start();
    EXPECT_EQ(game.SongTitle(), "French Song Demo");
    EXPECT_EQ(game.mTitleLabel, "French Song Demo");
    EXPECT_EQ(game.mLevel, 0u);
    EXPECT_EQ(game.HandMode(), 3u);
    EXPECT_EQ(game.TotalText(), std::to_string(game.mStaffObjectArray.mPlayableNotes));
    EXPECT_GT(game.mStaffObjectArray.mPlayableNotes, 0u);
    EXPECT_TRUE(mMIDI.Boxes().empty());
    for (u32 level = 0; level < 6; ++level) {
        Press('1' + level);
        EXPECT_EQ(game.mLevel, level);
        Run(1500);
        Picture("level" + std::to_string(level + 1));
    }
}

}  // namespace
