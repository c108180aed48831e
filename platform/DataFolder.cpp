#include "platform/DataFolder.h"

#include "platform/FileIO.h"
#include "platform/SettingsFile.h"

namespace {

const char kLearnerReadme[] =
    "Your own Clavorune songs\n"
    "\n"
    "Put your songs here, one folder for each song book:\n"
    "\n"
    "    My Book/\n"
    "        My Song.kvs\n"
    "        A Song from the Web.mid\n"
    "        Another Song.msc\n"
    "\n"
    "Clavorune lists these books together with the books it comes with; a book\n"
    "of the same name in both shows the songs of both. Binary songs (.kvs) are\n"
    "played as they are, MIDI files (.mid) are imported when you open them. A\n"
    "text song (.msc) is turned into a binary song and a MIDI file beside it,\n"
    "here in this folder, by \"clavorune-song convert\" (see\n"
    "\"man clavorune-song\").\n"
    "\n"
    "Files directly in this folder, like this one, are not songs.\n";

bool HoldsData(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_directory(folder / "Data", error);
}

}  // namespace

std::filesystem::path FindDataFolder(const std::filesystem::path& programFolder, std::string_view folderName)
{
    if (programFolder.empty()) {
        return {};
    }
    if (HoldsData(programFolder)) {
        return programFolder;
    }
    const std::filesystem::path shared = (programFolder / ".." / "share" / folderName).lexically_normal();
    if (HoldsData(shared)) {
        return shared;
    }
    return {};
}

std::filesystem::path ProgramDataFolder(std::string_view folderName)
{
    const std::filesystem::path program = ProgramFolder();
    const std::filesystem::path data = FindDataFolder(program, folderName);
    return data.empty() ? program : data;
}

bool EnterDataFolder(std::string_view folderName, std::string& complaint)
{
    const std::filesystem::path program = ProgramFolder();
    const std::filesystem::path data = FindDataFolder(program, folderName);
    if (data.empty()) {
        complaint = "no Data folder beside " + program.string() + " nor in " +
                    (program / ".." / "share" / folderName).lexically_normal().string();
        return false;
    }
    std::error_code error;
    std::filesystem::current_path(data, error);
    if (error) {
        complaint = "cannot enter " + data.string() + ": " + error.message();
        return false;
    }
    return true;
}

std::filesystem::path LearnerSongsFolder()
{
    const std::filesystem::path data = UserDataFolder();
    return data.empty() ? data : data / "Tarnwickhold" / "Clavorune" / "Songs";
}

bool PrepareLearnerSongsFolder(const std::filesystem::path& folder, std::string& complaint)
{
    if (folder.empty()) {
        complaint = "no home folder to keep your own songs in";
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    if (!std::filesystem::create_directories(folder, error) || error) {
        complaint = "cannot create " + folder.string() + ": " + (error ? error.message() : "it is not a folder");
        return false;
    }
    BG_AtomicFile readme;
    std::string why;
    if (!readme.Begin((folder / "README.txt").string(), &why) || !readme.Commit(kLearnerReadme, &why)) {
        complaint = "cannot write " + (folder / "README.txt").string() + ": " + why;
        return false;
    }
    return true;
}
