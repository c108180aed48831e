// Modal message boxes with an icon and an OK button.
#pragma once

#include <functional>
#include <string>

enum class BG_BoxIcon {
    Exclamation,  // shown as a warning
    Stop,         // shown as an error
    Information,
};

// Shows the box and returns when it is dismissed. Where no box can be shown
// (no display), the caption and text go to standard error.
void BG_MessageBox(const std::string& caption, const std::string& text, BG_BoxIcon icon);

// Tests replace the boxes with a sink of their own; an empty function
// restores the real boxes.
using BG_MessageBoxSink = std::function<void(const std::string& caption, const std::string& text, BG_BoxIcon icon)>;
void BG_SetMessageBoxSink(BG_MessageBoxSink sink);
