#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
    const char* mName;
    std::vector<const char*> mFolders;  // made under the root
    std::vector<const char*> mFiles;
    const char* mExpected;  // relative to the root; "" for none
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.mName;
}

class FindDataFolderTest : public ::testing::TestWithParam<Layout> {};

TEST_P(FindDataFolderTest, PicksTheFolderThatHoldsData)
{
    const Layout& layout = GetParam();
    TempFolder root;
    fs::create_directories(root.Path() / "prefix/bin");
    for (const char* folder : layout.mFolders) {
        fs::create_directories(root.Path() / folder);
    }
    for (const char* file : layout.mFiles) {
        TempFolder::Write(root.Path() / file, "not a folder");
    }
    const fs::path found = FindDataFolder(root.Path() / "prefix/bin", "clavorune");
    if (layout.mExpected[0] == '\0') {
        EXPECT_TRUE(found.empty()) << found;
    } else {
        EXPECT_EQ(found, root.Path() / layout.mExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FindDataFolderTest,
    ::testing::Values(
        Layout{"Stage", {"prefix/bin/Data"}, {}, "prefix/bin"},
        Layout{"Installed", {"prefix/share/clavorune/Data"}, {}, "prefix/share/clavorune"},
        Layout{"BesideWinsOverInstalled", {"prefix/bin/Data", "prefix/share/clavorune/Data"}, {}, "prefix/bin"},
        Layout{"Neither", {}, {}, ""},
        Layout{"SharedFolderWithoutData", {"prefix/share/clavorune/Songs"}, {}, ""},
        Layout{"OtherProductsData", {"prefix/share/other/Data"}, {}, ""},
        Layout{"DataThatIsAFile", {}, {"prefix/bin/Data", "prefix/share/clavorune/Data"}, ""}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.mName); });

TEST(FindDataFolder, NoProgramFolderFindsNothing)
{
    EXPECT_TRUE(FindDataFolder({}, "clavorune").empty());
}

TEST(EnterDataFolder, WithoutDataBesideTheTestItLeavesTheWorkingFolderAndSaysWhy)
{
    // The test program lives in build/tests/, which has no Data/ and no
    // share/ beside it.
    ASSERT_TRUE(FindDataFolder(ProgramFolder(), "clavorune-test-absent").empty());
    WorkingFolder work;
    std::string complaint;
    EXPECT_FALSE(EnterDataFolder("clavorune-test-absent", complaint));
    EXPECT_EQ(fs::current_path(), work.Path());
    EXPECT_NE(complaint.find("no Data folder beside"), std::string::npos) << complaint;
    EXPECT_NE(complaint.find("share/clavorune-test-absent"), std::string::npos) << complaint;
}

TEST(LearnerSongsFolder, LivesInTheUsersDataFolder)
{
    EXPECT_EQ(LearnerSongsFolder(), UserDataFolder() / "Tarnwickhold/Clavorune/Songs");
}

TEST(PrepareLearnerSongsFolder, MakesTheFolderWithItsReadmeOnce)
{
    TempFolder data;
    const fs::path songs = data.Path() / "Tarnwickhold/Clavorune/Songs";
    std::string complaint;
    ASSERT_TRUE(PrepareLearnerSongsFolder(songs, complaint)) << complaint;
    EXPECT_EQ(TempFolder::Names(songs), std::set<std::string>{"README.txt"}) << "no temporary file is left";
    const std::string readme = TempFolder::Read(songs / "README.txt");
    EXPECT_NE(readme.find("one folder for each song book"), std::string::npos) << readme;

    // A learner's folder is never touched again: a README they removed stays
    // removed, their books stay as they are.
    fs::remove(songs / "README.txt");
    fs::create_directories(songs / "My Book");
    ASSERT_TRUE(PrepareLearnerSongsFolder(songs, complaint)) << complaint;
    EXPECT_EQ(TempFolder::Names(songs), std::set<std::string>{"My Book"});
}

TEST(PrepareLearnerSongsFolder, SaysWhyWhenTheFolderCannotBeMade)
{
    TempFolder data;
    TempFolder::Write(data.Path() / "Tarnwickhold", "a file where the folder would go");
    std::string complaint;
    EXPECT_FALSE(PrepareLearnerSongsFolder(data.Path() / "Tarnwickhold/Clavorune/Songs", complaint));
    EXPECT_NE(complaint.find("cannot create " + (data.Path() / "Tarnwickhold/Clavorune/Songs").string()),
              std::string::npos)
        << complaint;
    EXPECT_EQ(TempFolder::Read(data.Path() / "Tarnwickhold"), "a file where the folder would go");

    EXPECT_FALSE(PrepareLearnerSongsFolder({}, complaint));
    EXPECT_NE(complaint.find("no home folder"), std::string::npos) << complaint;
}

}  // namespace
