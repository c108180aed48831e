#include "platform/Registry.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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

// The reason behind an error text, for whoever reads standard error.
void Explain(const std::string& reason)
{
    std::fprintf(stderr, "Clavorune settings: %s\n", reason.c_str());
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

bool BG_Registry::LoadLayers(bool needOne)
{
    BG_SettingsText user;
    BG_SettingsText installation;
    const BG_SettingsLoad userLoad = LoadSettingsFile(mUserFile, user);
    const BG_SettingsLoad installationLoad = LoadSettingsFile(mInstallationFile, installation);
    bool loaded = true;
    for (const BG_SettingsLoad* load : {&userLoad, &installationLoad}) {
        if (load->mResult == BG_SettingsLoad::Result::Failed) {
            Explain(load->mComplaint);
            loaded = false;
        }
    }
    if (loaded && needOne && userLoad.mResult == BG_SettingsLoad::Result::Missing &&
        installationLoad.mResult == BG_SettingsLoad::Result::Missing) {
        Explain("neither " + mUserFile.string() + " nor " + mInstallationFile.string() + " exists");
        loaded = false;
    }
    if (loaded) {
        mUser = std::move(user);
        mInstallation = std::move(installation);
    }
    return loaded;
}

bool BG_Registry::PrepareUserFolder()
{
    if (mUserFile.empty()) {
        Explain("no home folder to keep the settings in");
        return false;
    }
    const std::filesystem::path folder = mUserFile.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Explain("cannot create " + folder.string() + ": " + error.message());
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        Explain("cannot write in " + folder.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

void BG_Registry::OpenForReading()
{
    if (mOpen) {
        if (mMode == 0 || mMode == 2) {
            return;
        }
        throw BG_Error("Wrong registry access for reading");
    }
    if (!LoadLayers(true)) {
        throw BG_Error(kOpenForReading);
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
    if (!PrepareUserFolder() || !LoadLayers(false)) {
        throw BG_Error(kOpenForWriting);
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
    if (!LoadLayers(true) || !PrepareUserFolder()) {
        throw BG_Error(kOpenForReadingAndWriting);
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
        Explain(complaint);
        throw BG_Error(kFlush);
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

void BG_Registry::Write(const char* name, const BG_SettingsValue& value, const char* wrongAccess)
{
    if (mWriteDisabled) {
        return;
    }
    if (mMode != 1 && mMode != 2) {
        throw BG_Error(wrongAccess);
    }
    if (!mOpen) {
        throw BG_Error("Attempt to Write " + Quoted(name) + "  to Closed Registery");
    }
    std::string complaint;
    if (!UpdateSettingsFile(mUserFile, name, value, mUser, complaint)) {
        Explain(complaint);
        throw BG_Error("Error to Write Registry Value " + Quoted(name));
    }
}

void BG_Registry::WriteString(const char* name, const char* text)
{
    Write(name, BG_SettingsValue::String(text), "Wrong access for writing a string");
}

void BG_Registry::WriteNumber(const char* name, u32 value)
{
    Write(name, BG_SettingsValue::Number(value), "Wrong access for writing a number");
}

void BG_Registry::WriteFlag(const char* name, u32 value)
{
    WriteNumber(name, value == 1 ? 1 : 0);
}
