#include "platform/MessageBox.h"

#include <SDL.h>
#include <gtk/gtk.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace {

std::mutex gSinkLock;
BG_MessageBoxSink gSink;

Uint32 SdlFlags(BG_BoxIcon icon)
{
    switch (icon) {
    case BG_BoxIcon::Exclamation: return SDL_MESSAGEBOX_WARNING;
    case BG_BoxIcon::Stop: return SDL_MESSAGEBOX_ERROR;
    case BG_BoxIcon::Information: break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

GtkMessageType GtkType(BG_BoxIcon icon)
{
    switch (icon) {
    case BG_BoxIcon::Exclamation: return GTK_MESSAGE_WARNING;
    case BG_BoxIcon::Stop: return GTK_MESSAGE_ERROR;
    case BG_BoxIcon::Information: break;
    }
    return GTK_MESSAGE_INFO;
}

bool OnMainThread()
{
    return syscall(SYS_gettid) == getpid();
}

// GTK draws the boxes where it can: SDL's own box needs zenity or X core
// fonts that a fresh desktop may lack. GTK belongs to the main thread, and
// it must not change the program's locale (numbers in files are read in "C").
bool ShowGtkBox(const std::string& caption, const std::string& text, BG_BoxIcon icon, void* owner)
{
    if (!BG_InitGtk()) {
        return false;
    }
    GtkWidget* box = gtk_message_dialog_new(owner ? GTK_WINDOW(owner) : nullptr, GTK_DIALOG_MODAL, GtkType(icon), GTK_BUTTONS_OK, "%s",
                                            text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    return true;
}

}  // namespace

bool BG_InitGtk()
{
    static bool ready = [] {
        gtk_disable_setlocale();
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return ready;
}

void BG_SetMessageBoxSink(BG_MessageBoxSink sink)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    gSink = std::move(sink);
}

void BG_MessageBox(const std::string& caption, const std::string& text, BG_BoxIcon icon)
{
    BG_MessageBox(caption, text, icon, nullptr);
}

void BG_MessageBox(const std::string& caption, const std::string& text, BG_BoxIcon icon, void* gtkOwner)
{
    {
        std::lock_guard<std::mutex> guard(gSinkLock);
        if (gSink) {
            gSink(caption, text, icon);
            return;
        }
    }
    // Standard error keeps a record of every box (the desktop's journal);
    // it is also the only trace where no box can be shown.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    static std::mutex boxLock;  // one box at a time
    std::lock_guard<std::mutex> guard(boxLock);
    if (OnMainThread() && ShowGtkBox(caption, text, icon, gtkOwner)) {
        return;
    }
    SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), nullptr);
}
