#include "platform/DataFolder.h"

#include "platform/SettingsFile.h"

namespace {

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
