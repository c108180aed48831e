// Crash-safe writing and the binary file's lower operations.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include "base/Error.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/ErrorOf.h"
#include "common/TempFolder.h"

namespace {

// Writes bytes through a binary song file and saves them.
void WriteThrough(BG_BinStaffObjectFile& file, const std::string& name, const std::string& bytes)
{
    file.OpenForWriting(name);
    for (char c : bytes) file.WriteByte(static_cast<u8>(c), "write");
    file.Save();
}

TEST(AtomicWrite, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    std::string target = folder.Path("song.kvs");
    TempFolder::Write(target, "old contents");
    BG_BinStaffObjectFile file;
    WriteThrough(file, target, "new");
    EXPECT_EQ(TempFolder::Read(target), "new");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"song.kvs"});
}

TEST(AtomicWrite, ClosingWithoutSavingLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder folder;
    std::string target = folder.Path("song.kvs");
    TempFolder::Write(target, "old contents");
    {
        BG_BinStaffObjectFile file;
        file.OpenForWriting(target);
        file.WriteByte(1, "write");
        EXPECT_EQ(folder.Entries().size(), 2u);  // the temporary file exists while writing
        file.Close();
    }
    EXPECT_EQ(TempFolder::Read(target), "old contents");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"song.kvs"});
}

TEST(AtomicWrite, AFailureThatShowsOnlyWhenSavingLeavesTheTargetUntouched)
{
    TempFolder folder;
    std::string target = folder.Path("song.kvs");
    TempFolder::Write(target, "old contents");
    // A file-size limit makes the write to disk fail (EFBIG), as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    BG_BinStaffObjectFile file;
    std::string error = ErrorOf([&] { WriteThrough(file, target, std::string(4096, 'x')); });
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(error, "Error to save file " + target + ": File too large");
    EXPECT_EQ(TempFolder::Read(target), "old contents");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"song.kvs"});
}

TEST(AtomicWrite, NewFileGetsOrdinaryPermissionsAndAReplacementKeepsTheOld)
{
    TempFolder folder;
    std::string fresh = folder.Path("fresh.kvs");
    mode_t mask = umask(022);
    BG_BinStaffObjectFile file;
    WriteThrough(file, fresh, "a");
    umask(mask);
    EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms(0644));
    std::filesystem::permissions(fresh, std::filesystem::perms(0600));
    WriteThrough(file, fresh, "b");
    EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms(0600));
}

TEST(AtomicWrite, FilesPreparedTogetherChangeNothingWhenOneFails)
{
    TempFolder folder;
    std::string first = folder.Path("song.kvs");
    TempFolder::Write(first, "old song");
    {
        BG_BinStaffObjectFile song;
        song.DeferPublishing();
        WriteThrough(song, first, "new song");
        EXPECT_EQ(TempFolder::Read(first), "old song");  // complete, but not yet in place
        BG_BinStaffObjectFile other;
        EXPECT_NE(ErrorOf([&] { other.OpenForWriting(folder.Path("missing/song.mid")); }), "(no error)");
    }  // the prepared file goes with its object
    EXPECT_EQ(TempFolder::Read(first), "old song");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"song.kvs"});

    BG_BinStaffObjectFile song;
    song.DeferPublishing();
    WriteThrough(song, first, "new song");
    song.Publish();
    EXPECT_EQ(TempFolder::Read(first), "new song");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"song.kvs"});
}

TEST(AtomicWrite, OpeningInAMissingFolderFailsWithTheOpenText)
{
    TempFolder folder;
    std::string target = folder.Path("missing/song.kvs");
    BG_BinStaffObjectFile file;
    EXPECT_EQ(ErrorOf([&] { file.OpenForWriting(target); }),
              "Error to open binary music file " + target + " for writing ");
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(BinaryReading, OpeningAMissingFileOrAFolderFails)
{
    TempFolder folder;
    BG_BinStaffObjectFile file;
    std::string missing = folder.Path("none.kvs");
    EXPECT_EQ(ErrorOf([&] { file.OpenForReading(missing); }), "Error to open music file " + missing);
    EXPECT_EQ(ErrorOf([&] { file.OpenForReading(folder.Folder()); }), "Error to open music file " + folder.Folder());
}

TEST(BinaryLowerOperations, UnsignedValuesAreLittleEndianAndACutValueFails)
{
    BG_BinStaffObjectFile file;
    file.OpenForReadingBytes("mem", std::string("\x78\x56\x34\x12\xFF\xFF\xFF\xFF\x01\x02", 10));
    EXPECT_EQ(file.ReadUnsigned(), 0x12345678u);
    EXPECT_EQ(file.ReadUnsigned(), 0xFFFFFFFFu);
    EXPECT_EQ(ErrorOf([&] { file.ReadUnsigned(); }), "Error to read unsigned value");
}

TEST(BinaryLowerOperations, StringsOfUpTo255BytesRoundTrip)
{
    TempFolder folder;
    std::string path = folder.Path("s.bin");
    BG_BinStaffObjectFile file;
    file.OpenForWriting(path);
    file.WriteString(std::string(255, 'a'));
    file.WriteString("");
    file.WriteUnsigned(0x01020304);
    EXPECT_EQ(ErrorOf([&] { file.WriteString(std::string(256, 'b')); }), "String length is more than 255");
    EXPECT_EQ(ErrorOf([&] { file.WriteTitle(std::string(256, 'b')); }),
              "Error to write title:\nString length is more than 255");
    file.Save();

    std::string bytes = TempFolder::Read(path);
    ASSERT_EQ(bytes.size(), 1u + 255u + 1u + 4u);
    EXPECT_EQ(static_cast<u8>(bytes[0]), 255);
    EXPECT_EQ(bytes.substr(257), std::string("\x04\x03\x02\x01", 4));

    file.OpenForReading(path);
    std::string text;
    file.ReadString(text);
    EXPECT_EQ(text, std::string(255, 'a'));
    file.ReadString(text);
    EXPECT_EQ(text, "");
}

TEST(BinaryLowerOperations, CutStringsFailWithTheirTexts)
{
    struct Case {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"", "Error to read title:\nError to read string length"},
        {std::string("\x05" "abc", 4), "Error to read title:\nError to read title"},
    };
    for (const Case& c : cases) {
        BG_BinStaffObjectFile file;
        file.OpenForReadingBytes("mem", c.bytes);
        std::string title;
        EXPECT_EQ(ErrorOf([&] { file.ReadTitle(title); }), c.error);
    }
}

TEST(BinaryHeader, HeaderTextIsTwentyTwoBytesAndIgnoredOnReading)
{
    EXPECT_EQ(std::string(BG_BinStaffObjectFile::kHeaderText).size(), BG_BinStaffObjectFile::kHeaderLength);
    BG_BinStaffObjectFile file;
    file.OpenForReadingBytes("mem", std::string(22, '?') + "\x07");
    file.ReadHeader();
    EXPECT_EQ(file.mVersion, 7u);
    file.OpenForReadingBytes("mem", std::string(21, '?'));
    EXPECT_EQ(ErrorOf([&] { file.ReadHeader(); }), "Error to read copyright string");
    file.OpenForReadingBytes("mem", std::string(22, '?'));
    EXPECT_EQ(ErrorOf([&] { file.ReadHeader(); }), "Error to read version");
}

TEST(BinaryHeader, ByteFieldsRefuseZeroOnReadingAndValuesAbove255OnWriting)
{
    BG_BinStaffObjectFile file;
    file.OpenForReadingBytes("mem", std::string("\0\0\0", 3));
    EXPECT_EQ(ErrorOf([&] { file.ReadTaktBitNumber(); }), "Read zero takt bits number");
    EXPECT_EQ(ErrorOf([&] { file.ReadBitDuration(); }), "Read zero bit duration");
    EXPECT_EQ(ErrorOf([&] { file.ReadShowTactNumber(); }), "Read zero show tact number");
    EXPECT_EQ(ErrorOf([&] { file.ReadTaktBitNumber(); }), "Error to read measure bit number");

    TempFolder folder;
    file.OpenForWriting(folder.Path("h.bin"));
    EXPECT_EQ(ErrorOf([&] { file.WriteTaktBitNumber(256); }), "Measure bit number 256 is more than 255");
    EXPECT_EQ(ErrorOf([&] { file.WriteBitDuration(300); }), "Measure bit duration 300 is more than 255");
    EXPECT_EQ(ErrorOf([&] { file.WriteShowTactNumber(512); }), "Half of show tact number 256 is more than 255");
    file.WriteTaktBitNumber(255);
    file.WriteShowTactNumber(3);  // written as 1, read back as 2
    file.WriteShowTactNumber(1);
    file.Save();
    file.OpenForReading(folder.Path("h.bin"));
    EXPECT_EQ(file.ReadTaktBitNumber(), 255u);
    EXPECT_EQ(file.ReadShowTactNumber(), 2u);
    EXPECT_EQ(file.ReadShowTactNumber(), 2u);
}

TEST(BinaryHeader, KeyByteCarriesCountFlagsAndFlats)
{
    TempFolder folder;
    BG_BinStaffObjectFile file;
    file.OpenForWriting(folder.Path("k.bin"));
    file.WriteKeyFlags(1, 1, 1, 1);  // what 0x91 reads as: one flat, compact stems, close staffs
    file.WriteKeyFlags(3, 0, 1, 0);
    file.WriteKeyFlags(7, 1, 0, 0);
    EXPECT_EQ(ErrorOf([&] { file.WriteKeyFlags(8, 0, 0, 0); }), "More than 7 key alterations");
    file.Save();
    EXPECT_EQ(TempFolder::Read(folder.Path("k.bin")), std::string("\x99\x0B\x87", 3));
}

}  // namespace
