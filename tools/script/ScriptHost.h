// The program around one game without a window: an offscreen GL surface, a
// frame clock that moves only by whole frames, the recording MIDI output, the
// script's piano and keyboard, and message boxes recorded instead of shown.
// Start and Close are the program's own start-up and closing.
#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/GLWindow.h"
#include "app/Shell.h"
#include "app/WindowGameHost.h"
#include "platform/InProcessMIDI.h"
#include "platform/Registry.h"
#include "platform/OffscreenGL.h"
#include "platform/WindowMessage.h"
#include "tools/script/ScriptCommand.h"
#include "tools/script/ScriptDevices.h"
#include "tools/script/ScriptGame.h"

struct BG_ScriptOptions {
    u32 mWidth = 1280;
    u32 mHeight = 720;
    u32 mFrameMs = 16;
    std::string mSong;  // opened after the start when not empty
};

// The messages the window procedure posts to itself (resume, quit).
class BG_ScriptQueue : public BG_MessageQueue {
public:
    bool TakeMessage(BG_WindowMessage& message) override;
    void PostMessage(const BG_WindowMessage& message) override { mWaiting.push_back(message); }

private:
    std::deque<BG_WindowMessage> mWaiting;
};

// The program's host with the driver's clock and keyboard.
class BG_ScriptGameHost : public BG_WindowGameHost {
public:
    BG_ScriptGameHost(BG_GLWindow& window, BG_Registry& settings, BG_CounterSource& clock, BG_AsyncKeyState& keys)
        : BG_WindowGameHost(window, settings), mClock(clock), mKeys(keys)
    {
    }
    BG_CounterSource& FrameClockSource() override { return mClock; }
    BG_AsyncKeyState& Keys() override { return mKeys; }

private:
    BG_CounterSource& mClock;
    BG_AsyncKeyState& mKeys;
};

class BG_ScriptHost {
public:
    // Installs the devices and the box recorder; `out` gets the state lines.
    BG_ScriptHost(BG_ScriptGame& game, const BG_ScriptOptions& options, std::ostream& out);
    ~BG_ScriptHost();
    BG_ScriptHost(const BG_ScriptHost&) = delete;
    BG_ScriptHost& operator=(const BG_ScriptHost&) = delete;

    // The settings read, the game made, initialised and activated, then the
    // song opened. Raises what fails.
    void Start();
    // Answers false once the program has ended: quit, Ctrl+X, or a frame
    // that ends the game. Raises what fails.
    bool Run(const BG_ScriptCommand& command);
    // The closing: settings saved, game deleted. Raises what failed.
    void Close();

private:
    // One pass of the frame loop; false when it ended the program.
    bool Frame();
    void SetKeys(const std::vector<BG_ScriptKey>& keys, bool down);
    void Snapshot(const std::string& file);
    void ReportState();
    BG_ScreenGame& Game();

    BG_ScriptGame& mGame;
    BG_ScriptOptions mOptions;
    std::ostream& mOut;
    // The only devices: an output that records, a piano the script plays.
    BG_InProcessMIDIOutput mOutput{{{"Clavorune Script Output", BG_MIDITechnology::SoftwareSynth}}};
    BG_InProcessMIDIInput mPiano{{{"Clavorune Script Piano", BG_MIDITechnology::MidiPort}}};
    BG_ScriptKeyState mKeys;
    BG_ScriptClockSource mCounter;
    std::unique_ptr<BG_OffscreenGL> mContext;
    BG_GLWindow mWindow;
    BG_Registry mRegistry;
    BG_ScriptGameHost mGameHost{mWindow, mRegistry, mCounter, mKeys};
    BG_ScriptQueue mQueue;
    BG_Shell mShell{mWindow, mQueue};
    std::mutex mBoxLock;
    std::vector<BG_ScriptBox> mBoxes;
    bool mRunning = false;
};
