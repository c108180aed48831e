// The controls of the settings pages as the pages' logic sees them: GTK
// widgets in the program, plain objects in tests.
#pragma once

#include <string>

#include "base/Types.h"

// A drop-down list of texts; positions count from 0, -1 is no selection.
class BG_ComboControl {
public:
    virtual ~BG_ComboControl() = default;
    virtual void AddString(const std::string& text) = 0;
    virtual i32 GetCount() const = 0;
    // A position outside the list selects nothing.
    virtual void SetCurSel(i32 position) = 0;
    virtual i32 GetCurSel() const = 0;
    virtual std::string GetText(i32 position) const = 0;
};

// A check box or one radio button. A radio group may have no button
// checked, as before the page has set it.
class BG_CheckControl {
public:
    virtual ~BG_CheckControl() = default;
    virtual void SetCheck(bool checked) = 0;
    virtual bool GetCheck() const = 0;
    // Whether the page or the user has given the control a state.
    virtual bool WasSet() const = 0;
};
