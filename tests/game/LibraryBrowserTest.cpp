// The piano game's library browser without a window: its keys over a song
// library on disk, and what Enter on a song asks of the game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/LibraryFolder.h"
#include "game/LibraryBrowser.h"
#include "platform/KeyCodes.h"

namespace {

struct Owner : BG_LibraryBrowser::Owner {
    u32 LoadSongFromLibrary() override
    {
        mCalls.push_back("load");
        return mAnswer;
    }
    u32 ConvertTextSong() override
    {
        mCalls.push_back("convert");
        return mAnswer;
    }
    void StartLoadedSong() override { mCalls.push_back("start"); }
    u32 mAnswer = 1;
    std::vector<std::string> mCalls;
};

class LibraryBrowser : public ::testing::Test {
protected:
    LibraryBrowser()
    {
        mDisk.Song("Book", "song.kvs", "Song", "A");
        mDisk.File("Book", "tune.msc", "TITLE Tune\n");
    }
    // One frame in which these keys were pressed.
    void Press(std::set<u32> keys)
    {
        mBrowser.ProcessKeys([&keys](u32 key) { return keys.erase(key) != 0; });
    }

    BG_LibraryFolder mDisk;
    BG_SongLibraryImage mLibrary{mDisk.Library()};
    Owner mOwner;
    BG_LibraryBrowser mBrowser{mLibrary, mOwner};
};

TEST_F(LibraryBrowser, EnterOnASongHasTheGameLoadOrConvertItAndStartItWhenThereWasOne)
{
    struct Case {
        const char* mName;
        bool mText;
        u32 mAnswer;
        std::vector<std::string> mCalls;
    };
    const Case cases[] = {
        {"a binary song is loaded and started", false, 1, {"load", "start"}},
        {"a text song is converted and started", true, 1, {"convert", "start"}},
        {"no song to load starts nothing", false, 0, {"load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mOwner = Owner();
        mOwner.mAnswer = c.mAnswer;
        c.mText ? mBrowser.OpenTextLibrary() : mBrowser.OpenLibrary();
        EXPECT_EQ(mBrowser.mLibraryOpen, 1u);
        EXPECT_EQ(mBrowser.mBinaryLibrary, c.mText ? 0u : 1u);
        EXPECT_EQ(mLibrary.mExtension, c.mText ? "msc" : "kvs");
        mLibrary.SetMode(0);
        Press({BG_VK::Return});
        ASSERT_EQ(mLibrary.mMode, 1u) << "Enter on a book opens its songs";
        EXPECT_TRUE(mOwner.mCalls.empty());
        Press({BG_VK::Return});
        EXPECT_EQ(mOwner.mCalls, c.mCalls);
        EXPECT_EQ(mBrowser.mLibraryOpen, 0u) << "closed in either case";
    }
}

TEST_F(LibraryBrowser, EscClosesItAndSpaceGoesBackToTheBooks)
{
    mBrowser.OpenLibrary();
    Press({BG_VK::Return});
    ASSERT_EQ(mLibrary.mMode, 1u);
    Press({BG_VK::Space});
    EXPECT_EQ(mLibrary.mMode, 0u);
    Press({BG_VK::Escape, BG_VK::Return});
    EXPECT_EQ(mBrowser.mLibraryOpen, 0u);
    EXPECT_EQ(mLibrary.mMode, 0u) << "Esc acts alone";
    EXPECT_TRUE(mOwner.mCalls.empty());
}

}  // namespace
