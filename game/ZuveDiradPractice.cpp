// The piano game's side of the practice tools: the stored choices (the
// speed kept per song, the metronome), the record of measures, and the keys
// - , = , M, Ctrl+L (the loop) and T (the trouble loop). The tools
// themselves are the lesson's, their labels the view's.
#include <algorithm>
#include <cstdio>

#include "base/Error.h"
#include "game/GameHost.h"
#include "platform/Registry.h"
#include "game/ZuveDiradGame.h"
#include "platform/KeyCodes.h"

namespace {

constexpr const char* kSpeedsName = "Practice Speeds";
constexpr const char* kMetronomeName = "Metronome";
constexpr const char* kEarlyKeyToleranceName = "Early Key Tolerance";
// A window longer than this would take keys meant as mistakes.
constexpr u32 kLongestEarlyKeyTolerance = 1000;
// Room for the speeds of every kept song with the longest names.
constexpr u32 kSpeedsBytes = 64 * 1024;

constexpr u32 kMinusKey = 0xBD;
constexpr u32 kEqualsKey = 0xBB;
constexpr u32 kKeypadMinusKey = 0x6D;
constexpr u32 kKeypadPlusKey = 0x6B;

}  // namespace

void BG_ZuveDiradGame::LoadPracticeSettings()
{
    // An unreadable record shows no best results.
    std::string why;
    if (!mLesson.ReadResults(&why)) {
        std::fprintf(stderr, "Clavorune: the results cannot be read: %s\n", why.c_str());
    }
    if (!mLesson.ReadMeasures(&why)) {
        std::fprintf(stderr, "Clavorune: the measures played cannot be read: %s\n", why.c_str());
    }
    mBrowser.ShowBestResults(mLesson.Results());
    mBrowser.ShowTroubleMeasures(mLesson.MeasurePlays());
    BG_Registry* settings = mHost.Settings();
    if (settings == nullptr) {
        return;
    }
    // A broken value must not stop the start: the tools begin as shipped.
    try {
        if (settings->HasValue(kMetronomeName)) {
            mLesson.SetMetronomeOn(settings->ReadFlag(kMetronomeName));
        }
    } catch (const BG_Error&) {
    }
    try {
        if (settings->HasValue(kEarlyKeyToleranceName)) {
            mLesson.SetEarlyKeyTolerance(
                std::min(settings->ReadNumber(kEarlyKeyToleranceName), kLongestEarlyKeyTolerance));
        }
    } catch (const BG_Error&) {
    }
    try {
        if (settings->HasValue(kSpeedsName)) {
            std::string buffer(kSpeedsBytes, '\0');
            settings->ReadString(kSpeedsName, buffer.data(), kSpeedsBytes);
            mLesson.Speeds().Parse(buffer.c_str());
        }
    } catch (const BG_Error&) {
    }
}

void BG_ZuveDiradGame::CollectPracticeSettings(std::vector<BG_SettingsChange>& values)
{
    // Only what the learner has used is kept.
    if (mLesson.MetronomeChanged() != 0) {
        values.push_back({kMetronomeName, BG_SettingsValue::Number(mLesson.MetronomeOn() == 1 ? 1 : 0)});
    }
    if (mLesson.SpeedsChanged() != 0) {
        values.push_back({kSpeedsName, BG_SettingsValue::String(mLesson.Speeds().Serialize())});
    }
}

void BG_ZuveDiradGame::ApplySongSpeed()
{
    mLesson.ApplySongSpeed();
    mView.ShowSpeed();
}

void BG_ZuveDiradGame::ChangeSpeed(int direction)
{
    const BG_Lesson::SpeedChange change = mLesson.ChangeSpeed(direction);
    if (change == BG_Lesson::SpeedChange::None) {
        return;
    }
    // The state lengths and the notes' speed on the page follow the tempo.
    if (change == BG_Lesson::SpeedChange::Changed) {
        ShowNewSpeed();
    } else {
        ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
    }
    ResetPlay();
}

void BG_ZuveDiradGame::ShowNewSpeed()
{
    ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
    mView.ShowTotal();
    mView.ShowSpeed();
}

void BG_ZuveDiradGame::OnSpeedChanged() { ShowNewSpeed(); }

void BG_ZuveDiradGame::OnMeasuresKept()
{
    const BG_MeasurePlay& play = mLesson.LastPlay();
    mBrowser.ShowTroubleMeasures(mLesson.MeasurePlays(), play.mBook, play.mTitle);
}

void BG_ZuveDiradGame::OnPracticeNotice(const std::string& text) { mKeyboardPanel.ShowNotice(text); }

void BG_ZuveDiradGame::ProcessPracticeKeys()
{
    const auto pressed = [this](u32 key) { return KeyPressedOnce(key) != 0; };
    // Both keys of a pair are read, so that neither press waits for later.
    const bool slower = pressed(kMinusKey) | pressed(kKeypadMinusKey);
    const bool faster = pressed(kEqualsKey) | pressed(kKeypadPlusKey);
    if (slower != faster) {
        ChangeSpeed(faster ? 1 : -1);
    }
    if (pressed('M')) {
        mLesson.ToggleMetronome();
        mView.ShowSpeed();
    }
    // Ctrl+L is read with L, which without Ctrl is the left hand.
    if (pressed('T')) {
        mLesson.PracticeTrouble();
        mView.ShowTotal();
    }
}
