// The piano game's side of the learner's keyboards: the computer keyboard
// played as a piano (its notes take the piano's road: the echo, then the
// keyboard model, judged in the same frame as a piano's), the keyboard on
// screen (key K), the piano's keys from the settings, the piano taken when it
// is switched on and let go when it goes, and the panel under the staffs kept
// up to date.
#include <algorithm>
#include <cstdio>

#include "base/Error.h"
#include "game/GameHost.h"
#include "game/ZuveDiradGame.h"
#include "midi/MIDI.h"
#include "midi/import/NoteList.h"
#include "platform/KeyCodes.h"
#include "platform/Registry.h"

namespace {

constexpr const char* kComputerPianoName = "Computer Piano";
constexpr const char* kOnscreenKeyboardName = "Onscreen Keyboard";
constexpr const char* kLowestKeyName = "Piano Lowest Key";
constexpr const char* kHighestKeyName = "Piano Highest Key";
constexpr u32 kLowestPianoKey = 21;
constexpr u32 kHighestPianoKey = 108;
constexpr u32 kFollowComputerPiano = 2;
// Device names are kept in 32-byte settings values.
constexpr u32 kDeviceNameBytes = 32;

// A stored number, or `otherwise` when it is missing or cannot be read: a
// broken value must not stop the start.
u32 ReadStoredNumber(BG_Registry& settings, const char* name, u32 otherwise)
{
    try {
        if (settings.HasValue(name)) {
            return settings.ReadNumber(name);
        }
    } catch (const BG_Error&) {
    }
    return otherwise;
}

}  // namespace

void BG_ZuveDiradGame::LoadKeyboardSettings()
{
    BG_Registry* settings = mHost.Settings();
    if (settings == nullptr) {
        return;
    }
    mComputerPiano.SetOn(ReadStoredNumber(*settings, kComputerPianoName, 0) == 1);
    mOnscreenKeyboard = std::min(ReadStoredNumber(*settings, kOnscreenKeyboardName, kFollowComputerPiano),
                                 kFollowComputerPiano);
    u32 lowest = ReadStoredNumber(*settings, kLowestKeyName, kLowestPianoKey);
    u32 highest = ReadStoredNumber(*settings, kHighestKeyName, kHighestPianoKey);
    // A range that names no key of MIDI is no piano's: the whole piano then.
    if (lowest > highest || highest > 127) {
        lowest = kLowestPianoKey;
        highest = kHighestPianoKey;
    }
    mStaffObjectArray.SetKeyRange(lowest, highest);
    char piano[kDeviceNameBytes] = {};
    try {
        settings->ReadString("MIDI In", piano, kDeviceNameBytes);
    } catch (const BG_Error&) {
    }
    mPianoWatch.SetWantedName(piano);
}

void BG_ZuveDiradGame::OpenDevicesOnActivation()
{
    if (!mPianoWatch.Begun()) {
        OpenMIDIDevices();
        mPianoWatch.Begin();
        return;
    }
    OpenMIDIOutput();
    TellPianoChange(mPianoWatch.Reopen());
}

void BG_ZuveDiradGame::TellPianoChange(const BG_PianoWatch::Change& change)
{
    if (!change.mProblem.empty()) {
        std::fprintf(stderr, "Clavorune: the piano %s\n", change.mProblem.c_str());
    }
    if (change.mKind == BG_PianoWatch::Change::None) {
        return;
    }
    // The keys of a piano that went are never let go by it: all go now.
    mComputerPiano.ReleaseAll();
    mKeyboard.ResetKeys();
    const std::string notice =
        change.mKind == BG_PianoWatch::Change::Connected ? "Piano connected: " + change.mName : "Piano disconnected";
    // Also in the log, where a box would be.
    std::fprintf(stderr, "Clavorune: %s\n", notice.c_str());
    mKeyboardPanel.ShowNotice(notice);
    UpdateKeyboardPanel();
}

void BG_ZuveDiradGame::CollectKeyboardSettings(std::vector<BG_SettingsChange>& values)
{
    if (mComputerPianoChanged != 0) {
        values.push_back({kComputerPianoName, BG_SettingsValue::Number(mComputerPiano.On() ? 1 : 0)});
    }
    if (mOnscreenKeyboardChanged != 0) {
        values.push_back({kOnscreenKeyboardName, BG_SettingsValue::Number(mOnscreenKeyboard)});
    }
}

void BG_ZuveDiradGame::ApplyPianoKeys()
{
    mStaffObjectArray.SetHandMode(mStaffObjectArray.mHandMode);
}

void BG_ZuveDiradGame::StrikeComputerNote(u32 pitch)
{
    mKeyboard.EchoKeyDown(pitch, BG_ComputerPiano::kVelocity);
    mKeyboard.RecordKeyDown(pitch, BG_ComputerPiano::kVelocity);
}

void BG_ZuveDiradGame::ReleaseComputerNote(u32 pitch)
{
    mKeyboard.EchoKeyUp(pitch);
    mKeyboard.RecordKeyUp(pitch);
}

bool BG_ZuveDiradGame::PlayKeyAsNote(u32 virtualKey, bool down)
{
    if (!down) {
        const BG_ComputerPiano::Answer answer = mComputerPiano.KeyUp(virtualKey);
        if (answer.mRelease != BG_ComputerPiano::kNoNote) {
            ReleaseComputerNote(answer.mRelease);
        }
        return answer.mTaken;
    }
    // The help and the browser keep their keys.
    if (HelpShown() != 0 || mBrowser.mLibraryOpen != 0) {
        return false;
    }
    const BG_ComputerPiano::Answer answer = mComputerPiano.KeyDown(virtualKey, mKeyDown[BG_VK::Control] != 0);
    // The end of a play offers its keys (F the library): a key that plays
    // no note keeps its command there.
    if (answer.mRests && EndPanelShown()) {
        return false;
    }
    if (answer.mRelease != BG_ComputerPiano::kNoNote) {
        ReleaseComputerNote(answer.mRelease);
    }
    if (answer.mStrike != BG_ComputerPiano::kNoNote) {
        StrikeComputerNote(answer.mStrike);
    }
    if (answer.mSwitched) {
        mComputerPianoChanged = 1;
        for (u32 pitch : mComputerPiano.ReleaseAll()) {
            ReleaseComputerNote(pitch);
        }
    }
    if (answer.mSwitched || answer.mMoved) {
        UpdateKeyboardPanel();
    }
    return answer.mTaken;
}

void BG_ZuveDiradGame::ProcessKeyboardKeys()
{
    if (KeyPressedOnce('K') != 0) {
        mOnscreenKeyboard = mKeyboardPanel.KeyboardShown() ? 0 : 1;
        mOnscreenKeyboardChanged = 1;
        UpdateKeyboardPanel();
    }
}

void BG_ZuveDiradGame::UpdateKeyboardPanel()
{
    const bool shown = mOnscreenKeyboard == 1 || (mOnscreenKeyboard == kFollowComputerPiano && mComputerPiano.On());
    std::string line;
    std::string brief;
    if (mComputerPiano.On()) {
        const std::string range =
            BG_PitchName(mComputerPiano.LowestPitch()) + " to " + BG_PitchName(mComputerPiano.HighestPitch());
        line = "Computer keyboard plays " + range + " (Z to / and Q to ])   PageDown/PageUp: octave   Tab or Esc: off";
        brief = "Computer keyboard: " + range + "   PageDown/Up: octave   Esc: off";
    } else if (!BG_MIDI::Input().IsOpen()) {
        line = "No piano found: press Tab to play with the computer keyboard";
        brief = "No piano: Tab plays the computer keyboard";
    }
    const bool roomChanged = shown != mKeyboardPanel.KeyboardShown() || line.empty() != mKeyboardPanel.Line().empty();
    mKeyboardPanel.ShowKeyboard(shown);
    mKeyboardPanel.SetLine(line, brief);
    if (roomChanged) {
        ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
    }
}
