#include "platform/Registry.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/Error.h"

namespace {

const char kOpenForReading[] =
    "Error to Open Application Registry\nfor Reading.\nPlease check Registry access permission setting";
const char kOpenForWriting[] =
    "Error to Open Application Registry\nfor Writing.\nPlease check Registry access permission setting";
const char kOpenForReadingAndWriting[] =
    "Error to Open Application Registry\nfor Reading and Writing.\nPlease check Registry access permission setting";
const char kFlush[] = "Error to Flush Application Registry\nPlease check Registry access permission setting";

std::string Quoted(const char* name)
{
    return std::string("\"") + name + "\"";
}

// The fixed text of a failure with its reason on a line of its own: the
// file, the line and what is wrong, so that the user can mend it.
BG_Error Failure(const std::string& text, const std::string& reason)
{
    return BG_Error(reason.empty() ? text : text + "\n" + reason);
}

std::filesystem::path UserFileUnder(const std::filesystem::path& root, const std::string& keyPath)
{
    if (root.empty()) {
        return {};
    }
    return root / keyPath / kSettingsFileName;
}

}  // namespace

std::filesystem::path FindInstallationSettings(const std::filesystem::path& programFolder,
                                               const std::string& productName)
{
    std::string folderName = productName;
    std::transform(folderName.begin(), folderName.end(), folderName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::filesystem::path beside = programFolder / kSettingsFileName;
    const std::filesystem::path shared = programFolder / ".." / "share" / folderName / kSettingsFileName;
    std::error_code error;
    if (!std::filesystem::exists(beside, error) && std::filesystem::exists(shared, error)) {
        return shared.lexically_normal();
    }
    return beside;
}

BG_Registry::BG_Registry(std::string productName)
    : BG_Registry(productName, UserConfigFolder(), FindInstallationSettings(ProgramFolder(), productName))
{
}

BG_Registry::BG_Registry(std::string productName, std::filesystem::path userRoot,
                         std::filesystem::path installationFile)
    : mMode(2),
      mKeyPath("Tarnwickhold/" + productName + "/2"),
      mOpen(0),
      mWriteDisabled(0),
      mOwnerWindow(nullptr),
      mUserFile(UserFileUnder(userRoot, mKeyPath)),
      mInstallationFile(std::move(installationFile))
{
}

BG_Registry::~BG_Registry()
{
    Close();
}

bool BG_Registry::LoadLayers(bool needOne, std::string& complaint)
{
    BG_SettingsText user;
    BG_SettingsText installation;
    const BG_SettingsLoad userLoad = LoadSettingsFile(mUserFile, user);
    const BG_SettingsLoad installationLoad = LoadSettingsFile(mInstallationFile, installation);
    for (const BG_SettingsLoad* load : {&userLoad, &installationLoad}) {
        if (load->mResult == BG_SettingsLoad::Result::Failed) {
            complaint += (complaint.empty() ? "" : "\n") + load->mComplaint;
        }
    }
    if (complaint.empty() && needOne && userLoad.mResult == BG_SettingsLoad::Result::Missing &&
        installationLoad.mResult == BG_SettingsLoad::Result::Missing) {
        complaint = "neither " + mUserFile.string() + " nor " + mInstallationFile.string() + " exists";
    }
    if (!complaint.empty()) {
        return false;
    }
    mUser = std::move(user);
    mInstallation = std::move(installation);
    return true;
}

bool BG_Registry::PrepareUserFolder(std::string& complaint)
{
    if (mUserFile.empty()) {
        complaint = "no home folder to keep the settings in";
        return false;
    }
    const std::filesystem::path folder = mUserFile.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        complaint = "cannot create " + folder.string() + ": " + error.message();
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        complaint = "cannot write in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    complaint = SettingsFileWriteRefusal(mUserFile);
    return complaint.empty();
}

void BG_Registry::RemoveAbandonedFiles()
{
    // What a write killed half-way left behind.
    RemoveAbandonedSettingsFiles(mUserFile);
}

void BG_Registry::OpenForReading()
{
    if (mOpen) {
        if (mMode == 0 || mMode == 2) {
            return;
        }
        throw BG_Error("Wrong registry access for reading");
    }
    RemoveAbandonedFiles();
    std::string complaint;
    if (!LoadLayers(true, complaint)) {
        throw Failure(kOpenForReading, complaint);
    }
    mOpen = 1;
    mMode = 0;
}

void BG_Registry::OpenForWriting()
{
    if (mOpen) {
        if (mMode == 1 || mMode == 2) {
            return;
        }
        throw BG_Error("Wrong registry access for reading");
    }
    // A user file that does not parse is never written over, so it fails
    // the open as it would fail every write.
    std::string complaint;
    if (!PrepareUserFolder(complaint) || !LoadLayers(false, complaint)) {
        throw Failure(kOpenForWriting, complaint);
    }
    mOpen = 1;
    mMode = 1;
}

void BG_Registry::OpenForReadingAndWriting()
{
    if (mOpen) {
        if (mMode == 2) {
            return;
        }
        throw BG_Error("Wrong registry access for reading and writing");
    }
    RemoveAbandonedFiles();
    std::string complaint;
    if (!LoadLayers(true, complaint) || !PrepareUserFolder(complaint)) {
        throw Failure(kOpenForReadingAndWriting, complaint);
    }
    mOpen = 1;
    mMode = 2;
}

void BG_Registry::Close()
{
    if (mOpen) {
        mOpen = 0;
        mUser = {};
        mInstallation = {};
    }
}

void BG_Registry::Flush()
{
    if (!mOpen || mMode == 0) {
        return;
    }
    std::string complaint;
    if (!SyncSettingsFile(mUserFile, complaint)) {
        throw Failure(kFlush, complaint);
    }
}

const BG_SettingsValue* BG_Registry::Find(const char* name) const
{
    if (const BG_SettingsValue* value = mUser.Find(name)) {
        return value;
    }
    return mInstallation.Find(name);
}

bool BG_Registry::HasValue(const char* name) const
{
    return mOpen && Find(name) != nullptr;
}

u32 BG_Registry::ReadString(const char* name, char* buffer, u32 size)
{
    if (size > 0) {
        buffer[0] = '\0';
    }
    if (mMode != 0 && mMode != 2) {
        throw BG_Error("Wrong access for reading a string");
    }
    if (!mOpen) {
        throw BG_Error("Attempt to Read " + Quoted(name) + "  from Closed Registery");
    }
    const BG_SettingsValue* value = Find(name);
    if (!value) {
        throw BG_Error("Error to Read Registery " + Quoted(name));
    }
    if (value->mType != BG_SettingsValue::Type::String) {
        throw BG_Error("Wrong Type of Registry Value " + Quoted(name));
    }
    const size_t bytes = value->mText.size() + 1;
    if (bytes > size) {
        throw BG_Error("Registery " + Quoted(name) + " is Too Long to Read");
    }
    std::memcpy(buffer, value->mText.data(), bytes - 1);
    buffer[bytes - 1] = '\0';
    return static_cast<u32>(bytes);
}

u32 BG_Registry::ReadNumber(const char* name)
{
    if (mMode != 0 && mMode != 2) {
        throw BG_Error("Wrong access for reading a number");
    }
    if (!mOpen) {
        throw BG_Error("Attempt to Read " + Quoted(name) + "  from Closed Registery");
    }
    const BG_SettingsValue* value = Find(name);
    if (!value) {
        throw BG_Error("Error to Read Registery " + Quoted(name));
    }
    if (value->mType != BG_SettingsValue::Type::Number) {
        throw BG_Error("Wrong Type of Registry Value " + Quoted(name));
    }
    return value->mNumber;
}

u32 BG_Registry::ReadFlag(const char* name)
{
    return ReadNumber(name) != 0 ? 1 : 0;
}

void BG_Registry::WriteValues(const std::vector<BG_SettingsChange>& changes)
{
    if (mWriteDisabled || changes.empty()) {
        return;
    }
    const BG_SettingsChange& first = changes.front();
    if (mMode != 1 && mMode != 2) {
        throw BG_Error(first.mValue.mType == BG_SettingsValue::Type::String ? "Wrong access for writing a string"
                                                                            : "Wrong access for writing a number");
    }
    if (!mOpen) {
        throw BG_Error("Attempt to Write " + Quoted(first.mName.c_str()) + "  to Closed Registery");
    }
    std::string complaint;
    if (!UpdateSettingsFile(mUserFile, changes, mUser, complaint)) {
        throw Failure("Error to Write Registry Value " + Quoted(first.mName.c_str()), complaint);
    }
}

void BG_Registry::WriteString(const char* name, const char* text)
{
    WriteValues({{name, BG_SettingsValue::String(text)}});
}

void BG_Registry::WriteNumber(const char* name, u32 value)
{
    WriteValues({{name, BG_SettingsValue::Number(value)}});
}

void BG_Registry::WriteFlag(const char* name, u32 value)
{
    WriteNumber(name, value == 1 ? 1 : 0);
}
