// The score of one song: its staff objects in file order (owned), its tempo,
// measure and key, and the machinery that turns the song into time. It keeps
// every object in the list of its current state, runs against the frame
// clock, lands on every moment at which an object becomes due and waits at a
// note that has not been played.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "score/LimitObject.h"
#include "score/MusicNoteAccord.h"
#include "score/StaffObjectList.h"
#include "score/TactObject.h"
#include "score/TriolObject.h"
#include "time/TimeObject.h"
#include "time/TimeStateArray.h"

// The clef and octave mark in force on one staff: 1 when it shows the other
// staff's clef, and 1 when an octave mark is open.
struct BG_StaffClefState {
    u32 mSwitched = 0;
    u32 mInOctave = 0;
};

class BG_StaffObjectArray : public BG_StaffObjectList,
                            public BG_TimeRunObject,
                            public BG_TimeStateArray {
public:
    // Accidental memories cover every line a note can be written on: pitch
    // 127 is line 74, a clef change adds 12 and an octave mark 7.
    static constexpr u32 kAccidentalLines = 128;
    using AccidentalMemory = std::array<u32, kAccidentalLines>;

    BG_StaffObjectArray();
    ~BG_StaffObjectArray() override;

    // Tempo, measure and key.
    void SetShowTactNumber(u32 count);
    void SetBitDuration(u32 units);
    void SetTaktBitNumber(u32 beats);
    // Rescales the current time and retimes every object.
    void SetTimeCompression(u32 msPerUnit);
    void SetBitsPerMinute(u32 bpm);
    u32 BitsPerMinute() const;
    // The tempo as the song asked for it, while the ms per unit are still
    // the ones it gave (TEMPO 90 stores 41 ms, which plays at 91); else the
    // tempo the ms per unit play.
    u32 ShownBitsPerMinute() const;
    void SetKeyAlterations(u32 count, u32 flats);
    u32 CurrentLocation() const;

    // Building: Clear, fill the song list, Rebuild, ArrangeObjects.
    void Clear();
    void SetStaffObjectTime(BG_StaffObject& object, const BG_TriolObject* triol);
    void SetAllObjectTime();
    void AddToStateList(BG_StaffObject& object);
    void Rebuild();
    void PairOctaves();

    // The played range.
    void SetStartLocation(u32 units);
    void SetEndLocation(u32 units);
    void UpdateLimits();
    u32 StartTime() const { return mStartLimit.mTime; }
    u32 EndTime() const { return mEndLimit.mTime; }
    u32 IsFinished() const { return mTime >= EndTime() ? 1 : 0; }

    // Hands and visibility. Modes: 0 the score plays everything, 1 the
    // learner plays the left hand, 2 the right hand, 3 both.
    void SetHandMode(u32 mode);
    // The keys the learner's piano has: the learner's notes outside them are
    // played by the score like the other hand's. Applied by SetHandMode.
    void SetKeyRange(u32 lowest, u32 highest);
    void HideNotes();
    void ShowAllNotes();
    void CountPlayableNotes();

    // Moving by measure.
    void GoToLastTact();
    u32 NextTact();
    u32 PrevTact();
    BG_TactObject* FindDueTact(u32 left);
    const BG_TactObject* FindDueTact(u32 left) const;
    // The clef and octave mark in force on each staff now: those of the
    // latest due note of the hand, else of the due measure, else none.
    void ClefsInForce(BG_StaffClefState& left, BG_StaffClefState& right) const;

    // The run part: a jump, the per-frame step, the start of play, and the
    // bringing of every object to mTime.
    void SetTime(u32 t) override;
    u32 RunInterval(u32 dt) override;
    void Start() override;
    u32 Update() override;
    void SetStateInterval(u32 state, u32 interval) override;

    // Measures and notation.
    void OrganizeTacts();
    void ArrangeObjects();
    void ResetAccidentals();
    void ResetLeftAccidentals();
    void ResetRightAccidentals();
    void SetAccidentals(BG_MusicNote& note);
    void SetKeyFlags(BG_MusicNote& note);

    // The length of one measure in milliseconds.
    u64 TactTime() const;

    std::array<BG_StaffObjectList, kScoreStateNumber> mStateLists;
    u32 mTimeCompression = 1;
    u32 mAskedBitsPerMinute = 0;  // the last SetBitsPerMinute, 0 for none
    u32 mBitDuration = 1;
    u32 mTaktBitNumber = 4;
    u32 mKeyAlterations = 0;
    u32 mFlats = 0;
    u32 mHandMode = 3;
    u32 mLowestKey = 0;
    u32 mHighestKey = 127;
    u32 mSongEnd = 0xFFFFFFFF;
    u32 mFinished = 1;
    std::string mTitle;
    std::string mAuthor;
    u32 mShowTactNumber = 2;
    u32 mPageSpan = 1;
    u32 mPageStart = 0;
    u32 mTactCount = 1;
    std::vector<std::unique_ptr<BG_TactObject>> mTacts;
    BG_FinishObject mFinish;
    BG_LimitObject mStartLimit;
    BG_LimitObject mEndLimit;
    u32 mPlayableNotes = 0;
    u32 mCloseStaffs = 0;
    u32 mCompactStems = 0;
    float mMinNoteLength = 8.0f;

    // By letter step, C = 0 to B = 6: the steps the key signature alters.
    std::array<u32, 7> mFlatsInKey{};
    std::array<u32, 7> mSharpsInKey{};
    // By line: the sign last drawn on that line in the current measure.
    AccidentalMemory mLeftFlats{};
    AccidentalMemory mLeftSharps{};
    AccidentalMemory mLeftNaturals{};
    AccidentalMemory mRightFlats{};
    AccidentalMemory mRightSharps{};
    AccidentalMemory mRightNaturals{};

    // Sounding range (octave marks ignored) and written range of each staff.
    u32 mLowLeft = 24;
    u32 mHighLeft = 35;
    u32 mLowRight = 35;
    u32 mHighRight = 47;
    u32 mLowLeftShifted = 24;
    u32 mHighLeftShifted = 35;
    u32 mLowRightShifted = 35;
    u32 mHighRightShifted = 47;

private:
    void DestroySongObjects();
    void EmptyStateLists();
    void RemoveTactsFromStateLists();
    void ResetLineRanges();
    void RecomputePageSpan();
    // Takes a limit out of its state list, if it is in one, and puts it
    // back at the place its new time gives it.
    void ReplaceLimit(BG_LimitObject& limit);
    void SetNoteFlagsAfterJump();
    // Moves every object of list state whose state changed at mTime. From
    // ahead only the first objects can change, so a forward move stops at
    // the first one that stays.
    void UpdateList(u32 state, bool forward);
    void LineRangeStep(BG_StaffObject& object);

    // The time up to which the lists are known to be up to date; a move
    // backward (or any change of the objects) walks every list.
    u32 mUpdatedTime = 0;
    bool mListsCurrent = false;
    // Whether measures may stand in the state lists: only OrganizeTacts puts
    // them there, and emptying the lists takes them out.
    bool mTactsListed = false;
};
