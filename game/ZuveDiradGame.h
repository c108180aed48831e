// The piano game: a song on a treble and a bass staff that waits at each of
// the learner's notes until the right key goes down, judges right, wrong and
// late keys, plays the other hand or the whole song, and opens songs from
// the library. It is the shell of the frame hooks over the parts it owns:
// the lesson (game/Lesson.h: the judging, hands, moving through the song,
// practice speed, metronome and results), the library browser
// (game/LibraryBrowser.h) and the view that lays out and draws the lesson
// (game/LessonView.h). Setup, the levels and song handling are in
// ZuveDiradGame.cpp, the main stage, the command keys and the hooks that hand
// on to the parts in ZuveDiradPlay.cpp, the practice tools' keys and stored
// choices in ZuveDiradPractice.cpp, the library of text songs and their
// conversion in ZuveDiradTextSong.cpp.
#pragma once

#include <string>
#include <vector>

#include "base/Error.h"
#include "game/ComputerPiano.h"
#include "game/KeyboardPanel.h"
#include "game/Lesson.h"
#include "game/LessonListener.h"
#include "game/LessonView.h"
#include "game/LibraryBrowser.h"
#include "game/StaffObjectGame.h"
#include "midi/MusicBox.h"
#include "midi/PianoWatch.h"
#include "play/SongLibraryImage.h"
#include "songfile/BinStaffObjectFile.h"
#include "songfile/TextStaffObjectFile.h"

class BG_ZuveDiradGame : public BG_StaffObjectGame, public BG_LessonListener, public BG_LibraryBrowser::Owner {
public:
    static constexpr u32 kLevelCount = 6;

    explicit BG_ZuveDiradGame(BG_GameHost& host);
    // Only releases; what is kept for the next start is saved as it changes
    // and by SaveSettings.
    ~BG_ZuveDiradGame() override;

    // Of the screen game.
    void LoadGameResources() override;
    void StartGame() override;
    void InitObjects() override;
    // The help's first page, its way to the second, and the second: every
    // key the first has no room for.
    void InitHelp() override;
    void ShowHelp() override;
    void DrawHelp() override;
    u32 HelpStageContinue(u32 elapsedMs) override;
    static constexpr const char* kHelpMoreText = "PageDown: more keys";
    // 0 the first page of the help, 1 the second.
    u32 HelpPage() const { return mHelpPage; }
    void ResizeObjects(u32 width, u32 height) override;
    void ProcessKeys() override;
    void Draw() override;
    void NoteOn(u32 note, u32 velocity) override;
    void NoteOff(u32 note) override;
    bool PlayKeyAsNote(u32 virtualKey, bool down) override;
    void Activate() override;
    void Deactivate() override;
    // "Current Book" and "Current Song" of the last song loaded, the
    // practice and keyboard choices the learner made, then "ABC".
    void CollectSettings(std::vector<BG_SettingsChange>& values) override;

    // Of the level process.
    void ResetLevelDefinition() override;
    void ApplyLevelDefinition(u32 level) override;
    u32 MainStage(u32 elapsedMs) override;
    void PreUpdate(u32 elapsedMs) override;
    void StartStage7Hook() override;

    // Of the staff object game.
    float ApproachPosition(const BG_StaffObject& object) override;
    float PagePosition(const BG_StaffObject& object) override;
    BG_StaffNote* FirstDueNote() override;
    BG_StaffNote* NextDueNote() override;
    BG_StaffNote* DueNoteOfPitch(u32 pitch) override;
    void DrawFrame() override;

    // Added, in slot order. The judging hooks hand on to the lesson; the
    // marks of the judging are the lesson's listener.
    virtual void SetScoreStateIntervals();
    virtual u32 JudgeKeys();
    virtual void OpenLibrary();
    virtual void OpenTextLibrary();
    u32 LoadSongFromLibrary() override;
    u32 ConvertTextSong() override;
    virtual void ReadBinarySong(const std::string& path);
    virtual void ReadTextSong(const std::string& path);
    virtual void WriteBinarySong(const std::string& path);
    virtual void OnWrongKeys();
    virtual void MarkWrongKey(u32 key, BG_StaffNote* expected);
    void OnNoteHeldToEnd(BG_StaffNote& /*note*/) override {}
    void OnEarlyRelease(BG_StaffNote& note) override;
    void OnHoldPointPassed(BG_StaffNote& /*note*/) override {}
    virtual void OnNoteWaiting() {}
    void OnNoteDone(BG_StaffNote& note) override;
    virtual void OnSongFinished();

    // Of the lesson's listener.
    void OnPlayReset() override;
    void OnResultKept() override;
    void OnResultNotKept(const std::string& why) override;
    void OnPlayFinished(BG_PlaySummary& summary) override;

    // The end panel is shown over the page; Enter there opens the next song
    // of the book (OpenNextSong).
    bool EndPanelShown() const { return mBrowser.mLibraryOpen == 0 && mView.EndPanelShown(); }
    void OpenNextSong();
    const BG_PlaySummary* PlaySummary() const { return EndPanelShown() ? mLesson.Summary() : nullptr; }
    void OnMeasuresKept() override;
    void OnSpeedChanged() override;
    void OnPracticeNotice(const std::string& text) override;

    // 0 nothing due, 1 the score runs, 2 it stands (waiting or jumped).
    u32 ControlScore();
    void PlayAutomaticNotes();
    // After every jump of the score by a key and after loading a song.
    void ResetPlay();
    // The next note to play, or object to stop at, in step mode.
    BG_MusicNote* FirstFollowingPlayNote();
    BG_StaffObject* FirstFollowingStaffObject();
    BG_MusicNote* NextNote(u32 anyNote);
    BG_MusicNote* PreviousNote(u32 anyNote);
    void SetCurrentStaff();
    u32 CurrentMainStaff();

    // Opens a song file of any kind the song loader reads (a text song too,
    // without converting it) as Enter in the browser does: a file that
    // cannot be read or laid out shows "ERROR READ MUSIC FILE" and leaves an
    // empty staff. Answers 1 when the song was loaded.
    u32 OpenSong(const std::string& path);

    // What a driver or a test reads of the game's state.
    u32 ScoreTime() const { return mStaffObjectArray.mTime; }
    u32 ScoreStopped() const { return mStaffObjectArray.mStop; }
    u32 ScoreFinished() const { return mStaffObjectArray.mFinished; }
    u32 HandMode() const { return mStaffObjectArray.mHandMode; }
    const std::string& RightText() const { return mView.mRightLabel; }
    const std::string& TotalText() const { return mView.mTotalLabel; }
    u32 Successes() const { return mLesson.Successes(); }
    u32 Failures() const { return mLesson.Failures(); }
    double WatchSeconds() const { return mLesson.WatchSeconds(); }
    u32 LibraryShown() const { return mBrowser.mLibraryOpen; }
    // The book and title of the last song that was loaded successfully
    // (empty for the built-in song's book).
    const std::string& LoadedBook() const { return mLesson.Book(); }
    const std::string& LoadedTitle() const { return mLesson.Title(); }
    const std::string& SongTitle() const { return mStaffObjectArray.mTitle; }
    u32 PlayStart() const { return mStaffObjectArray.StartTime(); }
    u32 PlayEnd() const { return mStaffObjectArray.EndTime(); }
    // The due notes, earliest first (the list of state 3).
    const BG_StaffObjectList& DueList() const { return mStaffObjectArray.mStateLists[kStateDue]; }
    u32 SpeedPercent() const { return mLesson.Speed(); }
    u32 MetronomeOn() const { return mLesson.MetronomeOn(); }
    u32 CountingIn() const { return mLesson.CountingIn(); }
    u32 LoopOn() const { return mLesson.LoopOn(); }
    u32 LoopPasses() const { return mLesson.LoopPasses(); }
    bool ComputerPianoOn() const { return mComputerPiano.On(); }
    bool OnscreenKeyboardShown() const { return mKeyboardPanel.KeyboardShown(); }
    // The notice on screen now ("Piano connected: NAME"), or "".
    const std::string& Notice() const { return mKeyboardPanel.Notice(); }

    BG_MusicBox mMusicBox;
    BG_BinStaffObjectFile mBinFile;
    BG_TextStaffObjectFile mTextFile;
    BG_SongLibraryImage mLibraryImage{"Songs"};
    std::string mDefaultSongPath = "Data/French Song Demo.kvs";
    // What the screen shows: the second page (mStaffPage2, mSecondPage), the
    // pictures, cartoons, labels, the result column (mResultColumn) and the
    // waiting watch (mWaitWatch), the staff colouring (mColouredStaff).
    BG_LessonView mView{*this, mLesson};
    // The judging and the practice over the score, the keyboard, the music
    // box and the view's watch; it holds the statistics (mStatistics), the
    // velocity of the game's own notes (mAutoVelocity) and the metronome
    // (mMetronome).
    BG_Lesson mLesson{mStaffObjectArray, mKeyboard, mMusicBox, mView.mWaitWatch, *this, mStepMode, mLevel};
    // The library's browser over mLibraryImage; it holds whether it is shown
    // (mLibraryOpen) and on which songs (mBinaryLibrary).
    BG_LibraryBrowser mBrowser{mLibraryImage, *this};
    // The learner's keyboards (ZuveDiradKeyboards.cpp): the computer keyboard
    // as a piano, and what is shown of them under and over the staffs.
    BG_ComputerPiano mComputerPiano;
    BG_KeyboardPanel mKeyboardPanel;
    // The piano taken when it is switched on or plugged in, let go when it goes.
    BG_PianoWatch mPianoWatch;

private:
    // Clear, read, Rebuild and ArrangeObjects, and the checks that the song
    // can be laid out; on a failure the box and an empty score. 1 when loaded.
    u32 LoadSongGuarded(const std::string& path);
    // Rebuild, ArrangeObjects, the checks that the song can be drawn and the
    // objects laid out for it; raises BG_Error when the song is unusable.
    void DeploySong();
    // A song that failed: the box with its error, then an empty score.
    void RefuseSong(const char* caption, const BG_Error& error);
    // What Enter on a song does once it is loaded: the level applied again
    // for the song, play reset, the score started, the total shown.
    void StartLoadedSong() override;

    // The practice tools (ZuveDiradPractice.cpp): the speed kept per song
    // and the metronome, stored; their keys.
    void LoadPracticeSettings();
    void CollectPracticeSettings(std::vector<BG_SettingsChange>& values);
    // After a song is loaded: its kept speed applied to the song's tempo.
    void ApplySongSpeed();
    void ChangeSpeed(int direction);
    // The speed's label and the layout for the score timed anew.
    void ShowNewSpeed();
    void ProcessPracticeKeys();

    // The learner's keyboards (ZuveDiradKeyboards.cpp): their stored
    // choices, the keyboard on screen shown and hidden (key K), the panel's
    // line and keys kept up to date, laid out again when its room changes.
    void LoadKeyboardSettings();
    void CollectKeyboardSettings(std::vector<BG_SettingsChange>& values);
    void ProcessKeyboardKeys();
    void StrikeComputerNote(u32 pitch);
    void ReleaseComputerNote(u32 pitch);
    void UpdateKeyboardPanel();
    // The learner's notes beyond the piano's keys are the game's to play.
    void ApplyPianoKeys();
    // Activation: the first opens the devices with the start's boxes, the
    // later ones take the piano again quietly.
    void OpenDevicesOnActivation();
    // A piano that came or went: its keys let go, a notice, the panel.
    void TellPianoChange(const BG_PianoWatch::Change& change);

    u32 mResultsErrorShown = 0;
    void InitHelpPage2();
    BG_StringHelp mHelpPage2;
    u32 mHelpPage = 0;
    // 0 hidden, 1 shown, 2 shown while the computer keyboard plays.
    u32 mOnscreenKeyboard = 2;
    u32 mOnscreenKeyboardChanged = 0;
    u32 mComputerPianoChanged = 0;
};
