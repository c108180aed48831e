#include "tuning/GtkControls.h"

void BG_GtkCombo::AddString(const std::string& text)
{
    gtk_combo_box_text_append_text(mCombo, text.c_str());
}

i32 BG_GtkCombo::GetCount() const
{
    return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(GTK_COMBO_BOX(mCombo)), nullptr);
}

void BG_GtkCombo::SetCurSel(i32 position)
{
    gtk_combo_box_set_active(GTK_COMBO_BOX(mCombo), position >= 0 && position < GetCount() ? position : -1);
}

i32 BG_GtkCombo::GetCurSel() const
{
    return gtk_combo_box_get_active(GTK_COMBO_BOX(mCombo));
}

std::string BG_GtkCombo::GetText(i32 position) const
{
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(mCombo));
    GtkTreeIter row;
    if (position < 0 || !gtk_tree_model_iter_nth_child(model, &row, nullptr, position)) {
        return {};
    }
    gchar* text = nullptr;
    gtk_tree_model_get(model, &row, 0, &text, -1);  // GtkComboBoxText keeps its texts in column 0
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

BG_GtkCheck::BG_GtkCheck(GtkToggleButton* button, GtkToggleButton* hiddenRadio)
    : mButton(button), mHiddenRadio(hiddenRadio)
{
    // A click by the user gives the control a state just as the page does.
    g_signal_connect(mButton, "toggled", G_CALLBACK(OnToggled), this);
}

void BG_GtkCheck::OnToggled(GtkToggleButton*, gpointer self)
{
    static_cast<BG_GtkCheck*>(self)->mWasSet = true;
}

void BG_GtkCheck::SetCheck(bool checked)
{
    if (!checked && mHiddenRadio && gtk_toggle_button_get_active(mButton)) {
        gtk_toggle_button_set_active(mHiddenRadio, TRUE);
    } else {
        gtk_toggle_button_set_active(mButton, checked ? TRUE : FALSE);
    }
    mWasSet = true;
}

bool BG_GtkCheck::GetCheck() const
{
    return gtk_toggle_button_get_active(mButton) != FALSE;
}
