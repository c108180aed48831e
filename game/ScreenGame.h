// The root of the game class chain: the contract between the frame loop and
// the concrete game (initialisation order, one Frame per pass, resize,
// activation), the input queue that each frame empties, and what every
// game on this screen shares: the MIDI devices chosen from the settings, the
// pictures the staffs draw with, the note names, the outline font, the help
// panel and the model of the learner's piano.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <vector>

#include "base/Types.h"
#include "game/InputQueue.h"
#include "game/SettingsSaver.h"
#include "midi/MIDI.h"
#include "play/Keyboard.h"
#include "render/Bitmap.h"
#include "render/KeptFrame.h"
#include "render/SharedBitmaps.h"
#include "render/StringHelp.h"
#include "render/StringImage.h"
#include "time/Clock.h"
#include "time/FrameFriquencyCounter.h"

class BG_GameHost;

// The MIDI input thread plays into the game through NoteOn and NoteOff; the
// window procedure calls KeyDown and KeyUp. Both only queue what came in:
// Frame hands it to the game in order.
class BG_ScreenGame : public BG_MIDINoteReceiver {
public:
    // The host outlives the game.
    explicit BG_ScreenGame(BG_GameHost& host);
    // Closes the MIDI devices and clears the device table; saves nothing.
    ~BG_ScreenGame() override;
    BG_ScreenGame(const BG_ScreenGame&) = delete;
    BG_ScreenGame& operator=(const BG_ScreenGame&) = delete;

    // The hooks, in slot order.
    // The MIDI devices by their stored names (not opened), the shared
    // pictures, the particle, the note names, "ABC", "Piano Key Sound", the
    // outline font and the help label. A missing picture or setting raises.
    virtual void LoadResources();
    virtual void LoadGameResources() {}
    virtual void InitGL();
    virtual void StartGame() {}
    virtual void InitObjects() {}
    virtual void InitHelp() {}
    virtual void ResizeObjects(u32 /*width*/, u32 /*height*/) {}
    // Once for each key press, in the order pressed; KeyPressedOnce answers
    // for that press.
    virtual void ProcessKeys();
    virtual u32 Update(u32 elapsedMs) = 0;
    virtual void Draw() = 0;
    virtual void DrawHelp() {}
    virtual void DrawHelpLabel();
    virtual void ShowHelp() {}
    // From the MIDI input thread. A game that plays passes them on with
    // QueuePianoKeyDown and QueuePianoKeyUp.
    void NoteOn(u32 /*note*/, u32 /*velocity*/) override {}
    void NoteOff(u32 /*note*/) override {}
    // A game whose computer keyboard can play notes takes the key here, in
    // its place in the queue (a key down is never the keyboard's repeat); a
    // key taken is no command. Answers whether it took it.
    virtual bool PlayKeyAsNote(u32 /*virtualKey*/, bool /*down*/) { return false; }
    // Queue the key for the next frame.
    virtual void KeyDown(u32 virtualKey);
    virtual void KeyUp(u32 virtualKey);
    // Takes in the keys that came while the game was away without acting on
    // them: a key still held acts only when it is pressed again.
    virtual void Activate();
    virtual void Deactivate() {}

    // InitGL, LoadResources, LoadGameResources, StartGame, InitObjects,
    // InitHelp, then Resize to the drawable's size.
    void Initialize();
    void SetActive(u32 flag);
    // 0 while the window is hidden or minimised: the game runs on (the
    // song plays, the keys are judged) but nothing is drawn or swapped.
    void SetVisible(u32 flag);
    // One pass of the game: the whole input queue in order (notes to the
    // keyboard model, each key press to F1 and ProcessKeys), then Update,
    // and while the window is visible Draw and the swap. 0 ends the program.
    u32 Frame();
    void Resize(u32 width, u32 height);
    // 1 exactly once per press of the key. Within ProcessKeys it answers for
    // the press being handed; in the rest of the frame (Update) for the
    // frame's first press of the key that nothing has taken yet.
    u32 KeyPressedOnce(u32 virtualKey);
    // Whether the key is held at this moment (Ctrl, Shift).
    bool KeyHeld(u32 virtualKey);
    // The presses of this frame handed so far count as taken (a stage that
    // opens takes no answer pressed before it).
    void ForgetKeyPresses();

    void SelectLetterNoteNames();
    void SelectItalianNoteNames();

    // What activating and deactivating a game that plays does with the
    // selected devices: open the output and the input and start the input;
    // stop and close them. Each failure the port hands back is shown (once:
    // the device is then given up).
    void OpenMIDIDevices();
    void CloseMIDIDevices();
    // The output alone, as OpenMIDIDevices opens it.
    void OpenMIDIOutput();
    // The boxes of a device failure, through the host.
    void ShowMIDIFailure(const BG_MIDIFailure& failure);

    // The values the game keeps for its next start, as they are now ("ABC"
    // once it was read at start). Subclasses add their own and call this one.
    virtual void CollectSettings(std::vector<BG_SettingsChange>& values);
    // The closing step, run by the entry routine with the settings store open
    // for writing and before the game is deleted, so that a refused write is
    // reported: every kept value in one write. A start that did not finish
    // writes nothing. Raises the store's error.
    virtual void SaveSettings();
    // Whether kept values differ from what is stored: what a closing that
    // could not open the store loses.
    bool HasUnsavedSettings();

    BG_Bitmap mParticleTexture;
    BG_StringHelp mHelp;
    BG_StringImage mHelpLabel;
    BG_Keyboard mKeyboard;
    BG_GameHost& mHost;
    BG_Clock mClock;
    BG_InputQueue mInput;
    // 1 while a computer key is held, as the queued key messages say.
    std::array<u32, 256> mKeyDown{};
    u32 mActive = 1;
    u32 mVisible = 1;
    BG_FrameFriquencyCounter mFrameCounter;
    float mViewLeft = -0.5f;
    float mViewBottom = -0.5f;
    float mViewRight = 0.5f;
    float mViewTop = 0.5f;
    // Draw and DrawHelp go through it: a frame is drawn only where it
    // differs from the last one when the host keeps the last frame. Its
    // Invalidate() is the one call that makes the next frame whole.
    BG_KeptFrame mKeptFrame;
    // Owns the eight shared pictures and both sets of seven note names
    // (do to ti, C to B); gSharedBitmaps points into it while the game lives.
    BG_SharedBitmapSet mSharedBitmaps;
    // 1: letter note names, 0: Italian ones; stored as "ABC".
    u32 mLetterNoteNames = 0;

protected:
    // For NoteOn and NoteOff of a game that plays: the key is echoed at once
    // on this (the input) thread, and reaches the keyboard model in the next
    // frame.
    void QueuePianoKeyDown(u32 note, u32 velocity);
    void QueuePianoKeyUp(u32 note);

private:
    struct KeyPress {
        u32 mKey;
        bool mTaken;
    };
    static constexpr std::size_t kNoPress = static_cast<std::size_t>(-1);

    // One queued event on the frame loop; 0 when it ends the program.
    u32 HandleInput(const BG_InputEvent& event);
    void HandKeyPress(u32 virtualKey);
    // The key states of what was queued; presses and notes are dropped.
    void TakeInQueuedKeys();
    // Each frame: the kept values that changed since they were last stored
    // are written, together, at most once every kSettingsCheckMs, so that a
    // crash loses at most the last moment's choices.
    void SaveChangedSettings();

    std::vector<BG_InputEvent> mEvents;
    // The key presses of the current frame, and the one being handed.
    std::vector<KeyPress> mPresses;
    std::size_t mHandedPress = kNoPress;
    // "ABC" was read at start, so writing it back cannot clobber the stored
    // choice with a value the learner never saw.
    bool mLetterNoteNamesLoaded = false;
    BG_SettingsSaver mSettingsSaver;
    u32 mSettingsCheckedAt = 0;
    // A write the store refused, tried again only once something else changed.
    std::vector<BG_SettingsChange> mRefusedSettings;
};

// The one game, null before it exists and after it is deleted. The MIDI
// input thread reads it, so it is atomic.
extern std::atomic<BG_ScreenGame*> gCurrentGame;

// Destructors must not throw, so a game's destructors record a refused
// settings write here and BG_DeleteGame raises it once the game is gone
// (the entry routine shows it as an error at closing). The first one counts.
void BG_RecordClosingError(std::exception_ptr error);
// Deactivates an active game (its MIDI devices close, so no note arrives any
// more), takes it off the MIDI input, and deletes it.
void BG_DeleteGame(BG_ScreenGame* game);
