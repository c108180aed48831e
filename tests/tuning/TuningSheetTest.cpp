// The settings sheet on the test's X server, with a store, devices and
// display modes of the test's own. Writes a picture of each page
// (tuning-page-N.png in the test's folder).
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/FakeDisplayModes.h"
#include "midi/FakeMIDISystem.h"
#include "platform/MessageBox.h"
#include "tuning/FakeTuning.h"
#include "platform/Registry.h"
#include "tuning/TuningApp.h"
#include "tuning/TuningMIDIDevices.h"
#include "tuning/TuningSheet.h"

namespace {

using namespace std::chrono_literals;

// Runs GTK's loop until done() holds; false after a generous deadline.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        gtk_main_iteration_do(FALSE);
    }
    return true;
}

void Collect(GtkWidget* widget, std::vector<GtkWidget*>& widgets)
{
    widgets.push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child; child = child->next) {
            Collect(GTK_WIDGET(child->data), widgets);
        }
        g_list_free(children);
    }
}

std::string Text(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget)) {
        return gtk_label_get_text(GTK_LABEL(widget));
    }
    if (GTK_IS_FRAME(widget)) {
        return gtk_frame_get_label(GTK_FRAME(widget));
    }
    return {};
}

class TuningSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!BG_InitGtk()) {
            GTEST_SKIP() << "needs a display";
        }
        // Pictures of the final states, not of a transition on its way.
        g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
        mMIDI.mOutput.mDevices = {{"Digital Piano MIDI 1", BG_MIDITechnology::MidiPort},
                                  {"Clavorune Synthesizer", BG_MIDITechnology::SoftwareSynth}};
        mMIDI.mInput.mDevices = {{"Digital Piano MIDI 1", BG_MIDITechnology::MidiPort}};
        mModes.mModes = {{800, 600, 60, 32}, {1024, 768, 60, 32}, {1280, 1024, 75, 32}};
        mStore.SetString("MIDI Out", "Clavorune Synthesizer");
        mStore.SetString("MIDI Out Piano", "Clavorune Synthesizer");
        mStore.SetString("MIDI In", "Digital Piano MIDI 1");
        mStore.SetNumber("Change Resolution", 1);
        mStore.SetNumber("Display Mode", 1);
        mStore.SetNumber("Full Screen", 0);
        mDevices.EnumerateDevices();
        mSheet = std::make_unique<BG_TuningSheet>(
            mStore, mDevices, mModes, [this](GtkWindow*, u32 context) { mHelpContexts.push_back(context); },
            std::string(std::getenv("CLAVORUNE_STAGE_DIR")) + "/icons/clavorune-tuning-48.png");
        g_signal_connect(mSheet->Window(), "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer drawn) {
                             *static_cast<int*>(drawn) += 1;
                             return FALSE;
                         }),
                         &mDraws);
    }

    // Shows page `index` and waits until it has been drawn.
    void ShowPage(int index)
    {
        gtk_notebook_set_current_page(mSheet->Notebook(), index);
        const int before = mDraws;
        gtk_widget_queue_draw(GTK_WIDGET(mSheet->Window()));
        ASSERT_TRUE(PumpUntil([&] { return mDraws > before && !gtk_events_pending(); }));
    }

    FakeMIDISystem mMIDI;
    FakeTuningStore mStore;
    BG_TuningMIDIDevices mDevices;
    BG_FakeDisplayModes mModes;
    std::unique_ptr<BG_TuningSheet> mSheet;
    std::vector<u32> mHelpContexts;
    int mDraws = 0;
};

TEST_F(TuningSheetTest, ThreePagesInTabOrderEachInitialisedWhenFirstShownAndNothingClipped)
{
    EXPECT_STREQ(gtk_window_get_title(mSheet->Window()), "Clavorune Tuning");
    EXPECT_NE(gtk_window_get_icon(mSheet->Window()), nullptr);
    ASSERT_EQ(gtk_notebook_get_n_pages(mSheet->Notebook()), 3);
    const char* titles[] = {"Sound Playback", "MIDI Input", "Screen Mode"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_STREQ(gtk_notebook_get_tab_label_text(mSheet->Notebook(), mSheet->PageWidget(k)), titles[k]);
        EXPECT_FALSE(mSheet->Page(k).Shown());
    }
    mSheet->Present();
    EXPECT_TRUE(mSheet->Page(0).Shown());
    EXPECT_FALSE(mSheet->Page(1).Shown());
    EXPECT_FALSE(mSheet->Page(2).Shown());
    EXPECT_EQ(mStore.mOpens, 1);

    const std::vector<std::vector<std::string>> texts = {
        {"MIDI Sound Playback", "MIDI playback device for computer games",
         "MIDI playback device for computer+piano games"},
        {"MIDI input device to connect with piano keyboard",
         "Early key tolerance: how long before its note a key of the next note may come"},
        {"Screen Resolution", "Use current screen resolution ", "Change screen resolution to:", "Program window mode",
         "Use full screen mode"}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(titles[k]);
        ShowPage(k);
        EXPECT_TRUE(mSheet->Page(k).Shown());
        std::vector<GtkWidget*> widgets;
        Collect(mSheet->PageWidget(k), widgets);
        std::vector<std::string> found;
        for (GtkWidget* widget : widgets) {
            const std::string text = Text(widget);
            if (!text.empty() && std::find(found.begin(), found.end(), text) == found.end()) {
                found.push_back(text);
            }
            if (!gtk_widget_get_visible(widget) || GTK_IS_FRAME(widget)) {
                continue;
            }
            // Nothing gets less room than it asks for.
            int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0;
            gtk_widget_get_preferred_width(widget, &minimumWidth, &naturalWidth);
            gtk_widget_get_preferred_height(widget, &minimumHeight, &naturalHeight);
            // (The sizes asked for include the margins, the room does not.)
            GtkAllocation room;
            gtk_widget_get_allocation(widget, &room);
            room.width += gtk_widget_get_margin_start(widget) + gtk_widget_get_margin_end(widget);
            room.height += gtk_widget_get_margin_top(widget) + gtk_widget_get_margin_bottom(widget);
            EXPECT_GE(room.width, GTK_IS_LABEL(widget) ? naturalWidth : minimumWidth)
                << G_OBJECT_TYPE_NAME(widget) << " " << Text(widget);
            EXPECT_GE(room.height, minimumHeight) << G_OBJECT_TYPE_NAME(widget) << " " << Text(widget);
        }
        EXPECT_EQ(found, texts[k]);

        GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(mSheet->Window()));
        GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                        gdk_window_get_height(window));
        ASSERT_NE(picture, nullptr);
        const std::string file = "tuning-page-" + std::to_string(k + 1) + ".png";
        EXPECT_TRUE(gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr)) << file;
        g_object_unref(picture);
    }
    // The pages show the stored choices.
    std::vector<GtkWidget*> screen;
    Collect(mSheet->PageWidget(2), screen);
    for (GtkWidget* widget : screen) {
        if (GTK_IS_COMBO_BOX(widget)) {
            EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(widget)), 1);
        }
        if (GTK_IS_RADIO_BUTTON(widget)) {
            const bool change = std::string(gtk_button_get_label(GTK_BUTTON(widget))) == "Change screen resolution to:";
            EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != FALSE, change);
        }
    }
    EXPECT_TRUE(mMIDI.Boxes().empty());
}

// What the buttons do, pressed from inside the sheet's own loop.
TEST_F(TuningSheetTest, HelpOpensThePagesTopicAndOKWritesTheShownPages)
{
    struct Step {
        BG_TuningSheet* mSheet;
        int mStage = 0;
    } step{mSheet.get()};
    g_timeout_add(
        20,
        +[](gpointer data) -> gboolean {
            auto* step = static_cast<Step*>(data);
            GtkDialog* dialog = GTK_DIALOG(step->mSheet->Window());
            if (!gtk_widget_get_mapped(GTK_WIDGET(dialog))) {
                return TRUE;
            }
            switch (step->mStage++) {
            case 0: gtk_dialog_response(dialog, GTK_RESPONSE_HELP); return TRUE;
            case 1: gtk_notebook_set_current_page(step->mSheet->Notebook(), 2); return TRUE;
            case 2: gtk_dialog_response(dialog, GTK_RESPONSE_HELP); return TRUE;
            default: gtk_dialog_response(dialog, GTK_RESPONSE_OK); return FALSE;
            }
        },
        &step);
    EXPECT_TRUE(mSheet->DoModal());
    EXPECT_EQ(mHelpContexts, (std::vector<u32>{0x20081, 0x20082}));
    // The input page was never shown, so "MIDI In" is not written.
    EXPECT_EQ(mStore.mWrites,
              (std::vector<std::pair<std::string, BG_SettingsValue>>{
                  {"MIDI Out", BG_SettingsValue::String("Clavorune Synthesizer")},
                  {"MIDI Out Piano", BG_SettingsValue::String("Clavorune Synthesizer")},
                  {"Change Resolution", BG_SettingsValue::Number(1)},
                  {"Display Mode", BG_SettingsValue::Number(1)},
                  {"Full Screen", BG_SettingsValue::Number(0)}}));
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(mSheet->Window())));
}

TEST_F(TuningSheetTest, ClosingTheSheetWritesNothing)
{
    g_timeout_add(
        20,
        +[](gpointer data) -> gboolean {
            auto* sheet = static_cast<BG_TuningSheet*>(data);
            if (!gtk_widget_get_mapped(GTK_WIDGET(sheet->Window()))) {
                return TRUE;
            }
            gtk_notebook_set_current_page(sheet->Notebook(), 2);
            gtk_window_close(sheet->Window());
            return FALSE;
        },
        mSheet.get());
    EXPECT_FALSE(mSheet->DoModal());
    EXPECT_TRUE(mSheet->Page(2).Shown());
    EXPECT_TRUE(mStore.mWrites.empty());
}

// After a failed read neither choice is checked; the keyboard still reaches
// both, and choosing one is what OK then writes.
TEST_F(TuningSheetTest, WithNeitherResolutionChoiceCheckedTheKeyboardStillReachesThem)
{
    mStore.SetString("Change Resolution", "1");
    mSheet->Present();
    ShowPage(2);
    ASSERT_EQ(mMIDI.Boxes().size(), 1u);
    std::vector<GtkWidget*> widgets;
    Collect(mSheet->PageWidget(2), widgets);
    std::vector<GtkToggleButton*> radios;
    for (GtkWidget* widget : widgets) {
        if (GTK_IS_RADIO_BUTTON(widget)) {
            radios.push_back(GTK_TOGGLE_BUTTON(widget));
            EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)));
        }
    }
    ASSERT_EQ(radios.size(), 2u);
    gtk_window_set_focus(mSheet->Window(), nullptr);
    ASSERT_TRUE(gtk_widget_child_focus(mSheet->PageWidget(2), GTK_DIR_TAB_FORWARD));
    EXPECT_EQ(gtk_window_get_focus(mSheet->Window()), GTK_WIDGET(radios[0]));
    ASSERT_TRUE(gtk_widget_child_focus(mSheet->PageWidget(2), GTK_DIR_TAB_FORWARD));
    EXPECT_EQ(gtk_window_get_focus(mSheet->Window()), GTK_WIDGET(radios[1]));

    gtk_button_clicked(GTK_BUTTON(radios[0]));  // what Space on the focused choice ends in
    mSheet->End(true);
    EXPECT_EQ(mStore.mValues["Change Resolution"], BG_SettingsValue::Number(0));
    EXPECT_EQ(mStore.mValues["Full Screen"], BG_SettingsValue::Number(0)) << "stored before, left alone";
}

TEST_F(TuningSheetTest, HelpWithoutItsPageSaysWhichPageIsMissing)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "clavorune-no-help";
    BG_Registry registry("Clavorune", folder, folder / "settings.conf");
    BG_TuningApp app(registry, mDevices, mModes, folder);
    app.WinHelp(mSheet->Window(), 0x20082);
    const std::vector<CapturedBox> boxes = mMIDI.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].mCaption, "Clavorune Tuning Error");
    EXPECT_EQ(boxes[0].mText, "Failure to find the help page\n" + (folder / "help/screen-mode.html").string());
}

}  // namespace
