#include "game/ScreenGame.h"

#include <GL/gl.h>

#include <cstdio>

#include "base/Error.h"
#include "game/GameHost.h"
#include "game/MIDIFailureBoxes.h"
#include "midi/MIDIDevices.h"
#include "platform/AsyncKeyState.h"
#include "platform/KeyCodes.h"
#include "platform/Registry.h"
#include "render/OutlineFont.h"

std::atomic<BG_ScreenGame*> gCurrentGame{nullptr};

namespace {

constexpr u32 kKeyI = 0x49;
constexpr u32 kKeyA = 0x41;
constexpr u32 kKeyX = 0x58;
// Device names are kept in 32-byte settings values.
constexpr u32 kDeviceNameBytes = 32;
// How often the kept values are compared with those written last: a few
// writes a second at most, however fast the learner presses.
constexpr u32 kSettingsCheckMs = 500;

}  // namespace

BG_ScreenGame::BG_ScreenGame(BG_GameHost& host)
    : mHost(host), mClock(host.FrameClockSource()), mInput(host.FrameClockSource())
{
}

BG_ScreenGame::~BG_ScreenGame()
{
    try {
        CloseMIDIDevices();
    } catch (...) {
        BG_RecordClosingError(std::current_exception());
    }
    gMIDIDevices.Clear();
}

void BG_ScreenGame::CollectSettings(std::vector<BG_SettingsChange>& values)
{
    if (mLetterNoteNamesLoaded) {
        values.push_back({"ABC", BG_SettingsValue::Number(mLetterNoteNames == 1 ? 1 : 0)});
    }
}

void BG_ScreenGame::SaveSettings()
{
    BG_Registry* settings = mHost.Settings();
    if (settings == nullptr || !mSettingsSaver.Started()) {
        return;
    }
    std::vector<BG_SettingsChange> values;
    CollectSettings(values);
    mSettingsSaver.Write(*settings, values);
}

bool BG_ScreenGame::HasUnsavedSettings()
{
    std::vector<BG_SettingsChange> values;
    CollectSettings(values);
    return mSettingsSaver.Started() && !mSettingsSaver.Changed(values).empty();
}

void BG_ScreenGame::SaveChangedSettings()
{
    BG_Registry* settings = mHost.Settings();
    const u32 now = mClock.Now();
    if (settings == nullptr || !mSettingsSaver.Started() || now - mSettingsCheckedAt < kSettingsCheckMs) {
        return;
    }
    mSettingsCheckedAt = now;
    // Open: a start reading it or a closing writing it, which see to it.
    if (settings->mOpen != 0) {
        return;
    }
    std::vector<BG_SettingsChange> values;
    CollectSettings(values);
    std::vector<BG_SettingsChange> changes = mSettingsSaver.Changed(values);
    if (changes.empty() || changes == mRefusedSettings) {
        return;
    }
    struct CloseStore {
        ~CloseStore() { mStore.Close(); }
        BG_Registry& mStore;
    } close{*settings};
    try {
        settings->OpenForWriting();
        mSettingsSaver.Write(*settings, changes);
        mRefusedSettings.clear();
    } catch (const BG_Error& error) {
        // The closing tries once more and shows what it cannot save.
        std::fprintf(stderr, "Clavorune: the settings cannot be saved now: %s\n", error.c_str());
        mRefusedSettings = std::move(changes);
    }
}

namespace {
std::exception_ptr gClosingError;
}

void BG_RecordClosingError(std::exception_ptr error)
{
    if (!gClosingError) {
        gClosingError = error;
    }
}

void BG_DeleteGame(BG_ScreenGame* game)
{
    if (game != nullptr) {
        if (game->mActive != 0) {
            try {
                game->SetActive(0);
            } catch (...) {
                BG_RecordClosingError(std::current_exception());
            }
        }
        // Deactivating stopped the input; should a subclass have kept it
        // running, it stops here, before any part of the game is destroyed.
        game->CloseMIDIDevices();
        if (BG_CurrentMIDINoteReceiver() == game) {
            BG_SetMIDINoteReceiver(nullptr);
        }
    }
    delete game;
    std::exception_ptr error = gClosingError;
    gClosingError = nullptr;
    if (error) {
        std::rethrow_exception(error);
    }
}

void BG_ScreenGame::LoadResources()
{
    BG_Registry* settings = mHost.Settings();
    if (settings == nullptr) {
        throw BG_Error("BG_ScreenGame::LoadResources:\nNo settings store to read");
    }
    char outputName[kDeviceNameBytes];
    char inputName[kDeviceNameBytes];
    gMIDIDevices.EnumerateDevices();
    settings->ReadString("MIDI Out", outputName, kDeviceNameBytes);
    gMIDIDevices.SelectOutput(outputName);
    settings->ReadString("MIDI In", inputName, kDeviceNameBytes);
    gMIDIDevices.SelectInput(inputName);

    mSharedBitmaps.LoadSharedTextures();
    mParticleTexture.LoadMaskImage("Data/particle_mask.bmp", "Data/particle_image.bmp");
    mSharedBitmaps.LoadNoteNames();

    mLetterNoteNames = settings->ReadFlag("ABC");
    mLetterNoteNamesLoaded = true;
    if (mLetterNoteNames == 1) {
        SelectLetterNoteNames();
    } else {
        SelectItalianNoteNames();
    }
    mKeyboard.mKeySound = settings->ReadFlag("Piano Key Sound");

    // The font is the process's and outlives a game; a later game reuses it.
    if (gOutlineFont.mListBase == 0) {
        gOutlineFont.Build("Courier New");
    }
    mHelpLabel.SetCharSize(0.016f);
    mHelpLabel.SetColor(0.0f, 0.0f, 1.0f);
    mHelpLabel.mAlign = 2;
    mHelpLabel = "F1 - Help";
}

void BG_ScreenGame::DrawHelpLabel()
{
    mHelpLabel.Draw();
}

void BG_ScreenGame::ShowMIDIFailure(const BG_MIDIFailure& failure)
{
    for (const BG_MIDIBox& box : BG_MIDIFailureBoxes(failure)) {
        mHost.ShowMessage(box.mCaption, box.mText, BG_BoxIcon::Exclamation);
    }
}

void BG_ScreenGame::OpenMIDIOutput()
{
    ShowMIDIFailure(BG_MIDI::Output().Open(gMIDIDevices.mOutputDevice));
}

void BG_ScreenGame::OpenMIDIDevices()
{
    BG_MIDIInput& input = BG_MIDI::Input();
    OpenMIDIOutput();
    ShowMIDIFailure(input.Open(gMIDIDevices.mInputDevice));
    if (input.IsOpen()) {
        ShowMIDIFailure(input.Start());
    }
}

void BG_ScreenGame::CloseMIDIDevices()
{
    BG_MIDIInput& input = BG_MIDI::Input();
    ShowMIDIFailure(BG_MIDI::Output().Close());
    // Stopped first, so no note arrives once the input is closed.
    if (input.IsOpen()) {
        ShowMIDIFailure(input.Stop());
        ShowMIDIFailure(input.Close());
    }
}

void BG_ScreenGame::InitGL()
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
}

void BG_ScreenGame::ProcessKeys()
{
    if (KeyPressedOnce(kKeyI) != 0) {
        SelectItalianNoteNames();
    }
    if (KeyPressedOnce(kKeyA) != 0) {
        SelectLetterNoteNames();
    }
}

void BG_ScreenGame::SelectLetterNoteNames()
{
    mLetterNoteNames = 1;
    mSharedBitmaps.SelectLetterNames();
}

void BG_ScreenGame::SelectItalianNoteNames()
{
    mLetterNoteNames = 0;
    mSharedBitmaps.SelectItalianNames();
}

void BG_ScreenGame::KeyDown(u32 virtualKey)
{
    if (virtualKey < mKeyDown.size()) {
        mInput.Push(BG_InputKind::KeyDown, virtualKey);
    }
}

void BG_ScreenGame::KeyUp(u32 virtualKey)
{
    if (virtualKey < mKeyDown.size()) {
        mInput.Push(BG_InputKind::KeyUp, virtualKey);
    }
}

void BG_ScreenGame::QueuePianoKeyDown(u32 note, u32 velocity)
{
    // The echo does not wait for a frame: the learner hears the key now.
    mKeyboard.EchoKeyDown(note, velocity);
    mInput.Push(BG_InputKind::NoteOn, note, velocity);
}

void BG_ScreenGame::QueuePianoKeyUp(u32 note)
{
    mKeyboard.EchoKeyUp(note);
    mInput.Push(BG_InputKind::NoteOff, note);
}

void BG_ScreenGame::Activate()
{
    // Presses made while the game was away are not commands.
    TakeInQueuedKeys();
}

void BG_ScreenGame::TakeInQueuedKeys()
{
    mInput.TakeAll(mEvents);
    for (const BG_InputEvent& event : mEvents) {
        if (event.mKind == BG_InputKind::KeyDown || event.mKind == BG_InputKind::KeyUp) {
            mKeyDown[event.mCode] = event.mKind == BG_InputKind::KeyDown ? 1 : 0;
        }
    }
    mEvents.clear();
}

void BG_ScreenGame::Initialize()
{
    InitGL();
    LoadResources();
    LoadGameResources();
    StartGame();
    InitObjects();
    InitHelp();
    Resize(mHost.DrawableWidth(), mHost.DrawableHeight());
    // From here on what the learner changes is kept.
    std::vector<BG_SettingsChange> values;
    CollectSettings(values);
    mSettingsSaver.Start(values);
    mSettingsCheckedAt = mClock.Now();
}

void BG_ScreenGame::SetVisible(u32 flag)
{
    mVisible = flag != 0 ? 1 : 0;
    mKeptFrame.Invalidate();
}

void BG_ScreenGame::SetActive(u32 flag)
{
    if (flag == 1) {
        Activate();
        mActive = 1;
        mKeptFrame.Invalidate();
    } else {
        Deactivate();
        mActive = 0;
    }
}

u32 BG_ScreenGame::Frame()
{
    SaveChangedSettings();
    if (mActive == 0) {
        return 1;
    }
    // The presses live for one frame: what nothing took is gone at its end.
    struct EndOfFrame {
        ~EndOfFrame()
        {
            mGame.mPresses.clear();
            mGame.mHandedPress = kNoPress;
        }
        BG_ScreenGame& mGame;
    } endOfFrame{*this};
    mInput.TakeAll(mEvents);
    for (const BG_InputEvent& event : mEvents) {
        if (HandleInput(event) == 0) {
            return 0;
        }
    }
    u32 elapsed = mClock.Elapsed();
    if (Update(elapsed) == 0) {
        return 0;
    }
    if (mVisible == 0) {
        return 1;
    }
    mKeptFrame.Draw(mHost.DrawableWidth(), mHost.DrawableHeight(), mHost.KeepsLastFrame(), [this] {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Draw();
        DrawHelp();
    });
    mHost.SwapBuffers();
    return 1;
}

u32 BG_ScreenGame::HandleInput(const BG_InputEvent& event)
{
    switch (event.mKind) {
    case BG_InputKind::NoteOn:
        mKeyboard.RecordKeyDown(event.mCode, event.mVelocity);
        break;
    case BG_InputKind::NoteOff:
        mKeyboard.RecordKeyUp(event.mCode);
        break;
    case BG_InputKind::KeyUp:
        mKeyDown[event.mCode] = 0;
        PlayKeyAsNote(event.mCode, false);
        break;
    case BG_InputKind::KeyDown:
        // A key message for a key already down is the keyboard's repeat.
        if (mKeyDown[event.mCode] == 1) {
            break;
        }
        mKeyDown[event.mCode] = 1;
        if (mKeyDown[BG_VK::Control] == 1 && mKeyDown[kKeyX] == 1) {
            return 0;
        }
        if (!PlayKeyAsNote(event.mCode, true)) {
            HandKeyPress(event.mCode);
        }
        break;
    }
    return 1;
}

void BG_ScreenGame::HandKeyPress(u32 virtualKey)
{
    mPresses.push_back({virtualKey, false});
    mHandedPress = mPresses.size() - 1;
    if (KeyPressedOnce(BG_VK::F1) != 0) {
        ShowHelp();
    }
    ProcessKeys();
    mHandedPress = kNoPress;
}

void BG_ScreenGame::Resize(u32 width, u32 height)
{
    if (width == 0) {
        width = 1;
    }
    if (height == 0) {
        height = 1;
    }
    mKeptFrame.Invalidate();
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    float aspect = static_cast<float>(height) / static_cast<float>(width);
    mViewLeft = -0.5f;
    mViewRight = 0.5f;
    mViewBottom = -0.5f * aspect;
    mViewTop = 0.5f * aspect;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(mViewLeft, mViewRight, mViewBottom, mViewTop, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    mHelp.Resize(static_cast<int>(width), static_cast<int>(height));
    ResizeObjects(width, height);
}

u32 BG_ScreenGame::KeyPressedOnce(u32 virtualKey)
{
    const auto take = [virtualKey](KeyPress& press) {
        if (press.mKey != virtualKey || press.mTaken) {
            return false;
        }
        press.mTaken = true;
        return true;
    };
    if (mHandedPress != kNoPress) {
        return take(mPresses[mHandedPress]) ? 1 : 0;
    }
    for (KeyPress& press : mPresses) {
        if (take(press)) {
            return 1;
        }
    }
    return 0;
}

bool BG_ScreenGame::KeyHeld(u32 virtualKey)
{
    return mHost.Keys().KeyHeld(virtualKey);
}

void BG_ScreenGame::ForgetKeyPresses()
{
    const std::size_t handed = mHandedPress == kNoPress ? mPresses.size() : mHandedPress + 1;
    for (std::size_t i = 0; i < handed; ++i) {
        mPresses[i].mTaken = true;
    }
}
