// The piano game's practice tools: the playing speed (- and =, kept per
// song), the metronome (M) with a count-in of one measure, and the line of
// results written each time a song is played through.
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
// Room for the speeds of every kept song with the longest names.
constexpr u32 kSpeedsBytes = 64 * 1024;

constexpr u32 kMinusKey = 0xBD;
constexpr u32 kEqualsKey = 0xBB;
constexpr u32 kKeypadMinusKey = 0x6D;
constexpr u32 kKeypadPlusKey = 0x6B;

const char* HandsName(u32 handMode)
{
    switch (handMode) {
    case 1: return "left";
    case 2: return "right";
    default: return "both";
    }
}

bool IsEmpty(const BG_StaffObjectArray& score)
{
    const BG_StaffObjectList& objects = score;
    return objects.begin() == objects.end();
}

}  // namespace

void BG_ZuveDiradGame::LoadPracticeSettings()
{
    // An unreadable record shows no best results.
    std::string why;
    if (!mResultsLog.Read(mResults, &why)) {
        std::fprintf(stderr, "Clavorune: the results cannot be read: %s\n", why.c_str());
    }
    ShowBestResults();
    BG_Registry* settings = mHost.Settings();
    if (settings == nullptr) {
        return;
    }
    // A broken value must not stop the start: the tools begin as shipped.
    try {
        if (settings->HasValue(kMetronomeName)) {
            mPracticeMetronome.SetOn(settings->ReadFlag(kMetronomeName));
        }
    } catch (const BG_Error&) {
    }
    try {
        if (settings->HasValue(kSpeedsName)) {
            std::string buffer(kSpeedsBytes, '\0');
            settings->ReadString(kSpeedsName, buffer.data(), kSpeedsBytes);
            mSpeeds.Parse(buffer.c_str());
        }
    } catch (const BG_Error&) {
    }
}

void BG_ZuveDiradGame::ShowBestResults()
{
    BG_SongLibraryImage::SongNotes notes;
    for (const auto& [song, best] : BG_BestResults(mResults)) {
        notes.emplace(song, BG_BestResultText(best));
    }
    mLibraryImage.SetSongNotes(std::move(notes));
}

void BG_ZuveDiradGame::SavePracticeSettings()
{
    // Only what the learner changed is written.
    BG_Registry* settings = mHost.Settings();
    if (settings == nullptr) {
        return;
    }
    if (mMetronomeChanged != 0) {
        settings->WriteFlag(kMetronomeName, mPracticeMetronome.On());
    }
    if (mSpeedsChanged != 0) {
        settings->WriteString(kSpeedsName, mSpeeds.Serialize().c_str());
    }
}

void BG_ZuveDiradGame::ApplySongSpeed()
{
    BG_StaffObjectArray& score = mStaffObjectArray;
    mSongCompression = score.mTimeCompression;
    mSpeed = BG_PracticeSpeed::kNormal;
    const u32 kept = mSpeeds.SongSpeed(mLoadedBook, mLoadedTitle);
    if (!IsEmpty(score) && kept != mSpeed) {
        try {
            BG_PracticeSpeed::Retime(score, BG_PracticeSpeed::Compression(mSongCompression, kept));
            mSpeed = kept;
        } catch (const BG_Error& error) {
            std::fprintf(stderr, "Clavorune: the song stays at its own tempo: %s\n", error.c_str());
        }
    }
    ShowSpeed();
}

void BG_ZuveDiradGame::ChangeSpeed(int direction)
{
    BG_StaffObjectArray& score = mStaffObjectArray;
    const u32 next = BG_PracticeSpeed::Step(mSpeed, direction);
    if (IsEmpty(score) || next == mSpeed) {
        return;
    }
    try {
        BG_PracticeSpeed::Retime(score, BG_PracticeSpeed::Compression(mSongCompression, next));
    } catch (const BG_Error& error) {
        // Too slow for the song's length: it stays at the speed it has.
        std::fprintf(stderr, "Clavorune: the speed stays at %u%%: %s\n", mSpeed, error.c_str());
        ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
        ResetPlay();
        return;
    }
    mSpeed = next;
    mSpeeds.SetSongSpeed(mLoadedBook, mLoadedTitle, next);
    mSpeedsChanged = 1;
    // The state lengths and the notes' speed on the page follow the tempo.
    ResizeObjects(mHost.DrawableWidth(), mHost.DrawableHeight());
    ResetPlay();
    ShowTotal();
    ShowSpeed();
}

void BG_ZuveDiradGame::ShowSpeed()
{
    char text[32];
    std::snprintf(text, sizeof text, "Speed %u%%", mSpeed);
    mSpeedLabel = text;
}

void BG_ZuveDiradGame::PlaceSpeedLabel()
{
    mSpeedLabel.SetCharSize(mHelpLabel.mWidth);
    mSpeedLabel.mAlign = 2;
    mSpeedLabel.SetPosition(mHelpLabel.mX - mHelpLabel.TextWidth() - 3.0f * mHelpLabel.mWidth, mHelpLabel.mY);
}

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
        mPracticeMetronome.SetOn(mPracticeMetronome.On() == 0 ? 1 : 0);
        mMetronomeChanged = 1;
        // Switched on, it ticks from where the score stands.
        mMetronomeRearm = 1;
    }
}

u32 BG_ZuveDiradGame::PracticeFrame(u32& elapsedMs)
{
    BG_StaffObjectArray& score = mStaffObjectArray;
    if (mPlayReset != 0) {
        mPlayBegin = score.mTime;
    }
    if (mPlayReset != 0 || mMetronomeRearm != 0) {
        const u64 beat = static_cast<u64>(score.mBitDuration) * score.mTimeCompression;
        mPracticeMetronome.SetBeat(static_cast<u32>(std::min<u64>(beat, 0xFFFFFFFF)), score.mTaktBitNumber);
        if (mMetronomeRearm != 0 && mCountInRequested == 0) {
            mPracticeMetronome.ArmAfter(score.mTime);
        } else {
            mPracticeMetronome.Arm(score.mTime, mCountInRequested);
        }
        mPlayReset = 0;
        mMetronomeRearm = 0;
        mCountInRequested = 0;
    }
    if (mPracticeMetronome.CountingIn() != 0) {
        elapsedMs = mPracticeMetronome.CountIn(elapsedMs);
        return mPracticeMetronome.CountingIn();
    }
    return 0;
}

void BG_ZuveDiradGame::RecordResult()
{
    const BG_StaffObjectArray& score = mStaffObjectArray;
    // Only a play through the whole played range is a result; listening is not.
    if (mPlayReset != 0 || mPlayBegin > score.StartTime() || score.mHandMode == 0 || score.mPlayableNotes == 0) {
        return;
    }
    BG_PracticeResult result;
    result.mWhen = BG_ResultsLog::Now();
    result.mBook = mLoadedBook;
    result.mTitle = score.mTitle;
    result.mHands = HandsName(score.mHandMode);
    result.mLevel = mLevel + 1;
    result.mSpeed = mSpeed;
    const u32 start = score.mStartLimit.mLocation;
    const u32 end = score.mEndLimit.mLocation;
    const u64 measure = std::max<u64>(static_cast<u64>(score.mTaktBitNumber) * score.mBitDuration, 1);
    if (start == 0 && (end == 0xFFFFFFFF || end >= score.mSongEnd)) {
        result.mRange = "all";
    } else {
        const u64 last = end == 0xFFFFFFFF ? score.mSongEnd : end;
        result.mRange = std::to_string(start / measure + 1) + "-" +
                        std::to_string((std::max<u64>(last, start + 1) - 1) / measure + 1);
    }
    result.mRight = Successes();
    result.mFailures = Failures();
    result.mTotal = score.mPlayableNotes;
    result.mWaitSeconds = WatchSeconds();
    std::string why;
    if (mResultsLog.Append(result, &why)) {
        mResults.push_back(std::move(result));
        ShowBestResults();
        return;
    }
    // Told once a run; later failures go to standard error only.
    if (mResultsErrorShown == 0) {
        mResultsErrorShown = 1;
        mHost.ShowMessage("ERROR WRITE RESULTS", "The result of this song could not be kept:\n" + why,
                      BG_BoxIcon::Information);
    } else {
        std::fprintf(stderr, "ERROR WRITE RESULTS: %s\n", why.c_str());
    }
}
