#include "tuning/TuningSheet.h"

#include <cstdio>

namespace {

// Spacing in pixels, close to the proportions of the pages' original
// dialog units at GTK's default font.
constexpr int kPageMargin = 8;
constexpr int kGroupPadding = 10;
constexpr int kLabelIndent = 6;
constexpr int kModeIndent = 48;
constexpr int kPageWidth = 400;

GtkWidget* Label(const char* text)
{
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    return label;
}

GtkWidget* Column(int spacing)
{
    return gtk_box_new(GTK_ORIENTATION_VERTICAL, spacing);
}

// A group box with its caption centred on the top edge.
GtkWidget* GroupBox(const char* caption, GtkWidget* content)
{
    GtkWidget* frame = gtk_frame_new(caption);
    gtk_frame_set_label_align(GTK_FRAME(frame), 0.5f, 0.5f);
    g_object_set(content, "margin", kGroupPadding, nullptr);
    gtk_container_add(GTK_CONTAINER(frame), content);
    return frame;
}

GtkWidget* PageBox()
{
    GtkWidget* page = Column(16);
    g_object_set(page, "margin", kPageMargin, nullptr);
    gtk_widget_set_size_request(page, kPageWidth, -1);
    return page;
}

GtkComboBoxText* Combo()
{
    GtkWidget* combo = gtk_combo_box_text_new();
    gtk_widget_set_hexpand(combo, TRUE);
    return GTK_COMBO_BOX_TEXT(combo);
}

}  // namespace

BG_TuningSheet::BG_TuningSheet(BG_TuningStore& store, BG_TuningMIDIDevices& devices, BG_DisplayModeSource& modes,
                               HelpHook help, const std::filesystem::path& iconFile)
    : mHelp(std::move(help))
{
    mDialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(mDialog), "Clavorune Tuning");
    gtk_window_set_modal(GTK_WINDOW(mDialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(mDialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(mDialog), GTK_WIN_POS_CENTER);
    GError* error = nullptr;
    if (!gtk_window_set_icon_from_file(GTK_WINDOW(mDialog), iconFile.c_str(), &error)) {
        std::fprintf(stderr, "Clavorune Tuning: no icon: %s\n", error->message);
        g_error_free(error);
    }

    GtkWidget* helpButton = gtk_dialog_add_button(GTK_DIALOG(mDialog), "_Help", GTK_RESPONSE_HELP);
    GtkWidget* cancel = gtk_dialog_add_button(GTK_DIALOG(mDialog), "_Cancel", GTK_RESPONSE_CANCEL);
    GtkWidget* ok = gtk_dialog_add_button(GTK_DIALOG(mDialog), "_OK", GTK_RESPONSE_OK);
    GtkWidget* buttons = gtk_widget_get_parent(helpButton);
    gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(buttons), helpButton, TRUE);
    g_object_set(buttons, "margin-start", kPageMargin, "margin-end", kPageMargin, "margin-bottom", kPageMargin,
                 nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(mDialog), GTK_RESPONSE_OK);
    mActionButtons[0] = helpButton;
    mActionButtons[1] = cancel;
    mActionButtons[2] = ok;

    mNotebook = GTK_NOTEBOOK(gtk_notebook_new());
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(mDialog));
    g_object_set(GTK_WIDGET(mNotebook), "margin", kPageMargin, nullptr);
    gtk_box_pack_start(GTK_BOX(content), GTK_WIDGET(mNotebook), TRUE, TRUE, 0);

    GtkWidget* soundPage = BuildSoundPage();
    GtkWidget* inputPage = BuildInputPage();
    GtkWidget* screenPage = BuildScreenPage();
    AddPage(0, new BG_PageSoundAndMIDI(store, devices, *mOutput, *mOutputPiano), soundPage);
    AddPage(1, new BG_PageMIDIInput(store, devices, *mInput, *mTolerance), inputPage);
    AddPage(2,
            new BG_PageScreenResolution(store, modes,
                                        {*mCurrentResolution, *mChangeResolution, *mModes, *mFullScreen}),
            screenPage);
    // Connected after the pages are in: adding the first page switches to it.
    g_signal_connect(mNotebook, "switch-page", G_CALLBACK(OnSwitchPage), this);
    g_signal_connect(mDialog, "key-press-event", G_CALLBACK(OnKeyPress), this);
}

BG_TuningSheet::~BG_TuningSheet()
{
    gtk_widget_destroy(mDialog);
    if (mHiddenRadio) {
        gtk_widget_destroy(GTK_WIDGET(mHiddenRadio));
        g_object_unref(mHiddenRadio);
    }
}

GtkWidget* BG_TuningSheet::BuildSoundPage()
{
    GtkComboBoxText* output = Combo();
    GtkComboBoxText* outputPiano = Combo();
    mOutput = std::make_unique<BG_GtkCombo>(output);
    mOutputPiano = std::make_unique<BG_GtkCombo>(outputPiano);

    GtkWidget* group = Column(4);
    GtkWidget* first = Label("MIDI playback device for computer games");
    GtkWidget* second = Label("MIDI playback device for computer+piano games");
    gtk_widget_set_margin_start(first, kLabelIndent);
    gtk_widget_set_margin_start(second, kLabelIndent);
    gtk_widget_set_margin_top(second, 14);
    gtk_box_pack_start(GTK_BOX(group), first, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(group), GTK_WIDGET(output), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(group), second, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(group), GTK_WIDGET(outputPiano), FALSE, FALSE, 0);

    GtkWidget* page = PageBox();
    gtk_box_pack_start(GTK_BOX(page), GroupBox("MIDI Sound Playback", group), FALSE, FALSE, 0);
    return page;
}

GtkWidget* BG_TuningSheet::BuildInputPage()
{
    GtkComboBoxText* input = Combo();
    mInput = std::make_unique<BG_GtkCombo>(input);

    GtkWidget* column = Column(4);
    gtk_widget_set_margin_top(column, 14);
    gtk_widget_set_margin_start(column, 2);
    gtk_widget_set_margin_end(column, 2);
    gtk_box_pack_start(GTK_BOX(column), Label("MIDI input device to connect with piano keyboard"), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(input), FALSE, FALSE, 0);

    GtkComboBoxText* tolerance = Combo();
    mTolerance = std::make_unique<BG_GtkCombo>(tolerance);
    GtkWidget* toleranceLabel = Label("Early key tolerance: how long before its note a key of the next note may come");
    gtk_widget_set_margin_top(toleranceLabel, 14);
    gtk_box_pack_start(GTK_BOX(column), toleranceLabel, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(tolerance), FALSE, FALSE, 0);

    GtkWidget* page = PageBox();
    gtk_box_pack_start(GTK_BOX(page), column, FALSE, FALSE, 0);
    return page;
}

GtkWidget* BG_TuningSheet::BuildScreenPage()
{
    // The hidden first member of the radio group is checked while neither
    // choice is, as before the page has read the stored choice.
    GtkWidget* hidden = gtk_radio_button_new(nullptr);
    mHiddenRadio = GTK_TOGGLE_BUTTON(g_object_ref_sink(hidden));
    GtkWidget* current = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(hidden),
                                                                     "Use current screen resolution ");
    GtkWidget* change =
        gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(hidden), "Change screen resolution to:");
    GtkComboBoxText* modes = Combo();
    GtkWidget* fullScreen = gtk_check_button_new_with_label("Use full screen mode");
    mCurrentResolution = std::make_unique<BG_GtkCheck>(GTK_TOGGLE_BUTTON(current), mHiddenRadio);
    mChangeResolution = std::make_unique<BG_GtkCheck>(GTK_TOGGLE_BUTTON(change), mHiddenRadio);
    mModes = std::make_unique<BG_GtkCombo>(modes);
    mFullScreen = std::make_unique<BG_GtkCheck>(GTK_TOGGLE_BUTTON(fullScreen));

    GtkWidget* resolution = Column(6);
    gtk_widget_set_margin_start(GTK_WIDGET(modes), kModeIndent);
    gtk_box_pack_start(GTK_BOX(resolution), current, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(resolution), change, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(resolution), GTK_WIDGET(modes), FALSE, FALSE, 0);

    GtkWidget* window = Column(0);
    gtk_box_pack_start(GTK_BOX(window), fullScreen, FALSE, FALSE, 0);

    GtkWidget* page = PageBox();
    gtk_box_pack_start(GTK_BOX(page), GroupBox("Screen Resolution", resolution), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page), GroupBox("Program window mode", window), FALSE, FALSE, 0);
    return page;
}

void BG_TuningSheet::AddPage(int index, BG_TuningPage* page, GtkWidget* widget)
{
    mPages[index].reset(page);
    mPageWidgets[index] = widget;
    page->SetOwnerWindow(mDialog);
    gtk_notebook_append_page(mNotebook, widget, gtk_label_new(page->Title()));
}

void BG_TuningSheet::OnSwitchPage(GtkNotebook*, GtkWidget*, guint number, gpointer self)
{
    auto* sheet = static_cast<BG_TuningSheet*>(self);
    if (number < kPageCount) {
        sheet->mPages[number]->Show();
    }
}

// Enter presses OK wherever the focus is, except on a button of the sheet
// itself, which Enter presses; F1 is Help.
gboolean BG_TuningSheet::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* sheet = static_cast<BG_TuningSheet*>(self);
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if (modifiers != 0) {
        return FALSE;
    }
    if (event->keyval == GDK_KEY_F1) {
        gtk_dialog_response(GTK_DIALOG(sheet->mDialog), GTK_RESPONSE_HELP);
        return TRUE;
    }
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter) {
        return FALSE;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(sheet->mDialog));
    for (GtkWidget* button : sheet->mActionButtons) {
        if (focus == button) {
            return FALSE;
        }
    }
    gtk_dialog_response(GTK_DIALOG(sheet->mDialog), GTK_RESPONSE_OK);
    return TRUE;
}

void BG_TuningSheet::Present()
{
    gtk_widget_show_all(mDialog);
    gtk_window_present(GTK_WINDOW(mDialog));
    mPages[gtk_notebook_get_current_page(mNotebook)]->Show();
}

void BG_TuningSheet::Help()
{
    const int current = gtk_notebook_get_current_page(mNotebook);
    if (mHelp && current >= 0 && current < kPageCount) {
        mHelp(GTK_WINDOW(mDialog), mPages[current]->HelpContextId());
    }
}

void BG_TuningSheet::End(bool ok)
{
    if (ok) {
        for (const auto& page : mPages) {
            page->OK();
        }
    }
    gtk_widget_hide(mDialog);
}

bool BG_TuningSheet::DoModal()
{
    Present();
    int response;
    while ((response = gtk_dialog_run(GTK_DIALOG(mDialog))) == GTK_RESPONSE_HELP) {
        Help();
    }
    // Escape and the window's close button count as Cancel.
    const bool ok = response == GTK_RESPONSE_OK;
    End(ok);
    return ok;
}
