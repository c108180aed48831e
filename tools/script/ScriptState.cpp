#include "tools/script/ScriptState.h"

#include <nlohmann/json.hpp>

std::string BG_ScriptReportJson(const BG_ScriptReport& report)
{
    const BG_ScriptGameState& game = report.mGame;
    nlohmann::ordered_json due = nlohmann::ordered_json::array();
    for (const BG_ScriptDueNote& note : game.mDue) {
        due.push_back({{"pitch", note.mPitch},
                       {"hand", note.mLeftHand ? "left" : "right"},
                       {"time", note.mTime},
                       {"pos", note.mPos},
                       {"hold", note.mHold},
                       {"done", note.mDone},
                       {"held", note.mHeld},
                       {"failed", note.mFailed},
                       {"automatic", note.mAutomatic},
                       {"visible", note.mVisible}});
    }
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    for (const BG_ScriptBox& box : report.mBoxes) {
        boxes.push_back({{"caption", box.mCaption}, {"text", box.mText}});
    }
    nlohmann::ordered_json panel = nullptr;
    if (game.mPanel) {
        const BG_ScriptPanel& shown = *game.mPanel;
        panel = {{"right", shown.mRight},
                 {"total", shown.mTotal},
                 {"failures", shown.mFailures},
                 {"accuracy", shown.mAccuracy},
                 {"best", shown.mBest ? nlohmann::ordered_json(*shown.mBest) : nlohmann::ordered_json(nullptr)},
                 {"new_best", shown.mNewBest},
                 {"lines", shown.mLines}};
    }
    const nlohmann::ordered_json json = {
        {"time", game.mTime},
        {"stopped", game.mStopped},
        {"finished", game.mFinished},
        {"level", game.mLevel},
        {"hand", game.mHand},
        {"right", game.mRight},
        {"total", game.mTotal},
        {"successes", game.mSuccesses},
        {"failures", game.mFailures},
        {"watch", game.mWatch},
        {"help", game.mHelp},
        {"help_page", game.mHelpPage},
        {"library", game.mLibrary},
        {"captions", game.mCaptions},
        {"notes", game.mSongNotes},
        {"details", game.mSongDetails},
        {"book", game.mBook},
        {"song", game.mSong},
        {"start", game.mStart},
        {"end", game.mEnd},
        {"speed", game.mSpeed},
        {"metronome", game.mMetronome},
        {"countin", game.mCountIn},
        {"panel", panel},
        {"loop", game.mLoop},
        {"passes", game.mPasses},
        {"computer_piano", game.mComputerPiano},
        {"onscreen_keyboard", game.mOnscreenKeyboard},
        {"notice", game.mNotice},
        {"due", due},
        {"clock", report.mClock},
        {"midi", report.mMidi},
        {"boxes", boxes},
    };
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
