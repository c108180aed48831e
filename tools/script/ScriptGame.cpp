#include "tools/script/ScriptGame.h"

#include <new>

#include "game/ZuveDiradGame.h"
#include "platform/DataFolder.h"
#include "score/MusicNote.h"

namespace {

class PianoScriptGame : public BG_ScriptGame {
public:
    // As the program, with the learner's own songs in the library.
    BG_ScreenGame* Make(BG_GameHost& host) override
    {
        auto* game = new (std::nothrow) BG_ZuveDiradGame(host);
        const std::filesystem::path learnerSongs = LearnerSongsFolder();
        if (game != nullptr && !learnerSongs.empty()) {
            game->mLibraryImage.AddFolder(learnerSongs.string());
        }
        return game;
    }
    void OpenSong(BG_ScreenGame& game, const std::string& path) override { Piano(game).OpenSong(path); }
    void ReadState(BG_ScreenGame& screenGame, BG_ScriptGameState& state) override
    {
        const BG_ZuveDiradGame& game = Piano(screenGame);
        state.mTime = game.ScoreTime();
        state.mStopped = game.ScoreStopped() != 0;
        state.mFinished = game.ScoreFinished() != 0;
        state.mLevel = game.mLevel + 1;
        state.mHand = game.HandMode();
        state.mRight = game.RightText();
        state.mTotal = game.TotalText();
        state.mSuccesses = game.Successes();
        state.mFailures = game.Failures();
        state.mWatch = game.WatchSeconds();
        state.mHelp = game.HelpShown() != 0;
        state.mHelpPage = state.mHelp ? game.HelpPage() + 1 : 0;
        state.mLibrary = game.LibraryShown() != 0;
        state.mCaptions.clear();
        state.mSongNotes.clear();
        state.mSongDetails.clear();
        const BG_SongLibraryImage& library = game.mLibraryImage;
        if (state.mLibrary && library.mCurrentBook >= 0) {
            library.CurrentBook()->Describe();
            for (const auto& song : library.CurrentBook()->mSongs) {
                state.mSongDetails.push_back(song->mFacts);
                state.mCaptions.push_back(song->mCaption);
                const std::string* note = library.SongNote(*library.CurrentBook(), *song);
                state.mSongNotes.push_back(note != nullptr ? *note : std::string());
            }
        }
        state.mBook = game.LoadedBook();
        state.mSong = game.SongTitle();
        state.mStart = game.PlayStart();
        state.mEnd = game.PlayEnd();
        state.mSpeed = game.SpeedPercent();
        state.mMetronome = game.MetronomeOn() != 0;
        state.mCountIn = game.CountingIn() != 0;
        state.mPanel.reset();
        if (const BG_PlaySummary* summary = game.PlaySummary()) {
            BG_ScriptPanel panel;
            panel.mRight = summary->mRight;
            panel.mTotal = summary->mTotal;
            panel.mFailures = summary->mFailures;
            panel.mAccuracy = summary->mAccuracy;
            if (summary->mBest) {
                panel.mBest = BG_ResultText(*summary->mBest);
            }
            panel.mNewBest = summary->mNewBest;
            panel.mLines = summary->mLines;
            state.mPanel = std::move(panel);
        }
        state.mLoop = game.LoopOn() != 0;
        state.mPasses = game.LoopPasses();
        state.mComputerPiano = game.ComputerPianoOn();
        state.mOnscreenKeyboard = game.OnscreenKeyboardShown();
        state.mNotice = game.Notice();
        state.mDue.clear();
        for (const BG_StaffObject* object : game.DueList()) {
            if (!object->IsNote()) {
                continue;
            }
            const auto& note = static_cast<const BG_StaffNote&>(*object);
            state.mDue.push_back({note.mNote, note.mLeft != 0, note.mTime, note.mPosition, note.mHoldPosition,
                                  note.mDone != 0, note.mKeyHeld != 0, note.mFailed != 0, note.mAutomatic != 0,
                                  note.mVisible != 0});
        }
    }

private:
    static BG_ZuveDiradGame& Piano(BG_ScreenGame& game) { return static_cast<BG_ZuveDiradGame&>(game); }
};

}  // namespace

BG_ScriptGame& BG_ProgramScriptGame()
{
    static PianoScriptGame game;
    return game;
}
