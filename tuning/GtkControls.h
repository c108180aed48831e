// The pages' controls on GTK 3 widgets.
#pragma once

#include <gtk/gtk.h>

#include "tuning/TuningControls.h"

class BG_GtkCombo : public BG_ComboControl {
public:
    explicit BG_GtkCombo(GtkComboBoxText* combo) : mCombo(combo) {}

    void AddString(const std::string& text) override;
    i32 GetCount() const override;
    void SetCurSel(i32 position) override;
    i32 GetCurSel() const override;
    std::string GetText(i32 position) const override;

    GtkComboBoxText* Widget() const { return mCombo; }

private:
    GtkComboBoxText* mCombo;
};

// A check box, or a radio button whose group holds a hidden button that is
// checked while no visible one is (GTK radio groups always have one checked).
class BG_GtkCheck : public BG_CheckControl {
public:
    BG_GtkCheck(GtkToggleButton* button, GtkToggleButton* hiddenRadio = nullptr);

    void SetCheck(bool checked) override;
    bool GetCheck() const override;
    bool WasSet() const override { return mWasSet; }

    GtkToggleButton* Widget() const { return mButton; }

private:
    static void OnToggled(GtkToggleButton* button, gpointer self);

    GtkToggleButton* mButton;
    GtkToggleButton* mHiddenRadio;
    bool mWasSet = false;
};
