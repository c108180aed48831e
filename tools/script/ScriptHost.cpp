#include "tools/script/ScriptHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "base/Error.h"
#include "game/ScreenGame.h"
#include "midi/MIDI.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "render/OutlineFont.h"
#include "tools/snapshot/PngFile.h"

namespace {

constexpr u32 kNoteOn = 0x90;
constexpr u32 kNoteOff = 0x80;
constexpr u32 kF10 = BG_VK::F1 + 9;

}  // namespace

bool BG_ScriptQueue::TakeMessage(BG_WindowMessage& message)
{
    if (mWaiting.empty()) {
        return false;
    }
    message = mWaiting.front();
    mWaiting.pop_front();
    return true;
}

BG_ScriptHost::BG_ScriptHost(BG_ScriptGame& game, const BG_ScriptOptions& options, std::ostream& out)
    : mGame(game), mOptions(options), mOut(out)
{
    BG_MIDI::SetBackends(&mOutput, &mPiano);
    // Like the program's boxes, each also goes to standard error.
    BG_SetMessageBoxSink([this](const std::string& caption, const std::string& text, BG_BoxIcon) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        std::lock_guard<std::mutex> guard(mBoxLock);
        mBoxes.push_back({caption, text});
    });
}

BG_ScriptHost::~BG_ScriptHost()
{
    BG_SetMessageBoxSink(nullptr);
    BG_MIDI::ResetState();
    BG_MIDI::SetBackends(nullptr, nullptr);
}

BG_ScreenGame& BG_ScriptHost::Game()
{
    BG_ScreenGame* game = gCurrentGame.load();
    if (game == nullptr) {
        throw BG_Error("No game to run");
    }
    return *game;
}

void BG_ScriptHost::Start()
{
    mContext = std::make_unique<BG_OffscreenGL>(static_cast<int>(mOptions.mWidth), static_cast<int>(mOptions.mHeight));
    mWindow.mWidth = mOptions.mWidth;
    mWindow.mHeight = mOptions.mHeight;
    mRegistry.OpenForReading();
    mRegistry.mOwnerWindow = &mWindow;
    mRunning = true;
    BG_StartGame(mGame.Make(mGameHost), mRegistry);
    if (!mOptions.mSong.empty()) {
        mGame.OpenSong(Game(), mOptions.mSong);
    }
}

void BG_ScriptHost::Close()
{
    mRunning = false;
    mRegistry.mOwnerWindow = nullptr;
    if (mContext) {
        gOutlineFont.Clear();
    }
    BG_CloseGame(mRegistry);
}

bool BG_ScriptHost::Frame()
{
    BG_WindowMessage message;
    if (mShell.PumpMessage(message) == 0) {
        return false;
    }
    BG_ScreenGame& game = Game();
    mCounter.Advance(mOptions.mFrameMs);
    return game.Frame() != 0;
}

bool BG_ScriptHost::Run(const BG_ScriptCommand& command)
{
    if (!mRunning) {
        return false;
    }
    u32 frames = 0;
    switch (command.mVerb) {
    case BG_ScriptVerb::Frames:
        frames = command.mFirst;
        break;
    case BG_ScriptVerb::Run:
        frames = command.mFirst / mOptions.mFrameMs + (command.mFirst % mOptions.mFrameMs != 0 ? 1 : 0);
        break;
    case BG_ScriptVerb::On:
        mPiano.Deliver(BG_PackShortMessage(kNoteOn, command.mFirst, command.mSecond));
        break;
    case BG_ScriptVerb::Off:
        mPiano.Deliver(BG_PackShortMessage(kNoteOff, command.mFirst, 0));
        break;
    case BG_ScriptVerb::Press:
        SetKeys(command.mKeys, true);
        mRunning = Frame();
        if (mRunning) {
            SetKeys(command.mKeys, false);
            mRunning = Frame();
        }
        break;
    case BG_ScriptVerb::Down:
        SetKeys(command.mKeys, true);
        break;
    case BG_ScriptVerb::Up:
        SetKeys(command.mKeys, false);
        break;
    case BG_ScriptVerb::Resize:
        // The surface cannot be empty; the game still hears of a zero side.
        mContext->Resize(static_cast<int>(std::max(command.mFirst, 1u)), static_cast<int>(std::max(command.mSecond, 1u)));
        mShell.WindowProc({BG_MessageType::Size, 0, command.mFirst, command.mSecond});
        break;
    case BG_ScriptVerb::Activate:
        // Gaining the focus resumes the game at the next pass, as in the program.
        mShell.WindowProc({BG_MessageType::ActivateApp, command.mFirst, 0, 0});
        break;
    case BG_ScriptVerb::Snapshot:
        Snapshot(command.mFile);
        break;
    case BG_ScriptVerb::State:
        ReportState();
        break;
    case BG_ScriptVerb::Quit:
        mRunning = false;
        break;
    }
    for (u32 i = 0; i < frames && mRunning; ++i) {
        mRunning = Frame();
    }
    return mRunning;
}

void BG_ScriptHost::SetKeys(const std::vector<BG_ScriptKey>& keys, bool down)
{
    // Down in the order written, up in the reverse one.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const BG_ScriptKey& key = keys[down ? i : keys.size() - 1 - i];
        if (down) {
            mKeys.Press(key.mVirtualKey);
        }
        // The desktop keeps keys pressed with Alt, and F10, for itself: they
        // give no key message, and the game sees them only as held keys.
        const bool systemKey = mKeys.Held(BG_VK::Menu) || key.mVirtualKey == kF10;
        if (!down) {
            mKeys.Release(key.mVirtualKey);
        }
        if (!systemKey) {
            mShell.WindowProc({down ? BG_MessageType::KeyDown : BG_MessageType::KeyUp, key.mVirtualKey, 0, 0});
        }
    }
}

void BG_ScriptHost::Snapshot(const std::string& file)
{
    // The game as it stands: drawn once more, no time passes.
    BG_ScreenGame& game = Game();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    game.Draw();
    game.DrawHelp();
    BG_WritePng(std::filesystem::absolute(file).string(), mContext->Width(), mContext->Height(),
                mContext->ReadPixels());
}

void BG_ScriptHost::ReportState()
{
    BG_ScriptReport report;
    mGame.ReadState(Game(), report.mGame);
    report.mClock = mCounter.Now();
    for (u32 message : mOutput.TakeSent()) {
        report.mMidi.push_back({message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF});
    }
    {
        std::lock_guard<std::mutex> guard(mBoxLock);
        report.mBoxes.swap(mBoxes);
    }
    mOut << BG_ScriptReportJson(report) << '\n' << std::flush;
}
