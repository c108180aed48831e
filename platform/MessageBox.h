// Modal message boxes with an icon and an OK button.
#pragma once

#include <functional>
#include <string>

enum class BG_BoxIcon {
    Exclamation,  // shown as a warning
    Stop,         // shown as an error
    Information,
};

// Shows the box and returns when it is dismissed. The caption and text also
// go to standard error, which is all there is where no box can be shown.
void BG_MessageBox(const std::string& caption, const std::string& text, BG_BoxIcon icon);
// The same box kept above its owner, a GtkWindow of the calling program
// (null: no owner).
void BG_MessageBox(const std::string& caption, const std::string& text, BG_BoxIcon icon, void* gtkOwner);

// Starts GTK once for the process, on the main thread, without changing the
// program's locale (numbers in files are read in "C"). False when there is
// no display. Programs with GTK windows of their own start it here too.
bool BG_InitGtk();

// Tests replace the boxes with a sink of their own; an empty function
// restores the real boxes.
using BG_MessageBoxSink = std::function<void(const std::string& caption, const std::string& text, BG_BoxIcon icon)>;
void BG_SetMessageBoxSink(BG_MessageBoxSink sink);
