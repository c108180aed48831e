#include "tuning/TuningApp.h"

#include <system_error>

#include "base/Error.h"
#include "platform/Registry.h"
#include "platform/MessageBox.h"
#include "tuning/HelpTopics.h"
#include "tuning/TuningMIDIDevices.h"
#include "tuning/TuningSheet.h"
#include "tuning/TuningStore.h"

namespace {

const char kErrorCaption[] = "Clavorune Tuning Error";

}  // namespace

BG_TuningApp::BG_TuningApp(BG_Registry& registry, BG_TuningMIDIDevices& devices, BG_DisplayModeSource& modes,
                           std::filesystem::path programFolder)
    : mRegistry(registry), mDevices(devices), mModes(modes), mProgramFolder(std::move(programFolder))
{
}

bool BG_TuningApp::InitInstance()
{
    BG_RegistryTuningStore store(mRegistry);
    BG_TuningSheet sheet(
        store, mDevices, mModes, [this](GtkWindow* owner, u32 contextId) { WinHelp(owner, contextId); },
        mProgramFolder / "icons" / "clavorune-tuning-48.png");
    try {
        mRegistry.OpenForReadingAndWriting();
        mDevices.EnumerateDevices();
        sheet.DoModal();
        mRegistry.Flush();
        mRegistry.Close();
    } catch (const BG_Error& error) {
        BG_MessageBox(kErrorCaption, error, BG_BoxIcon::Information);
        mExitCode = 1;
    } catch (...) {
        BG_MessageBox(kErrorCaption, "Uknown error", BG_BoxIcon::Information);
        mExitCode = 1;
    }
    return false;
}

void BG_TuningApp::WinHelp(GtkWindow* owner, u32 contextId)
{
    const std::filesystem::path page =
        BG_FindHelpFolder(mProgramFolder) / BG_HelpFileFor(BG_HelpTopicFor(contextId));
    std::error_code missing;
    if (!std::filesystem::is_regular_file(page, missing)) {
        BG_MessageBox(kErrorCaption, "Failure to find the help page\n" + page.string(), BG_BoxIcon::Information,
                      owner);
        return;
    }
    gchar* uri = g_filename_to_uri(page.c_str(), nullptr, nullptr);
    GError* error = nullptr;
    if (uri == nullptr || !gtk_show_uri_on_window(owner, uri, GDK_CURRENT_TIME, &error)) {
        BG_MessageBox(kErrorCaption,
                      "Failure to open the help page\n" + page.string() + "\n" + (error ? error->message : ""),
                      BG_BoxIcon::Information, owner);
    }
    if (error) {
        g_error_free(error);
    }
    g_free(uri);
}
