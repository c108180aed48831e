#include "score/StaffObjectArray.h"

#include <algorithm>
#include <new>
#include <utility>

#include "base/Error.h"
#include "score/ScoreText.h"
#include "score/StaffObjectCast.h"

namespace {

constexpr u32 kUnbounded = 0xFFFFFFFF;
constexpr u64 kLastMillisecond = 0xFFFFFFFF;

u32 Saturate(u64 value)
{
    return value > kLastMillisecond ? kUnbounded : static_cast<u32>(value);
}

// The whole part of units × msPerUnit, for a time inside a triplet.
u64 InnerTime(u64 units, float msPerUnit)
{
    const float scaled = static_cast<float>(units) * msPerUnit;
    return scaled >= 18446744073709551615.0f ? ~u64{0} : static_cast<u64>(scaled);
}

}  // namespace

BG_StaffObjectArray::BG_StaffObjectArray() : BG_TimeStateArray(kScoreStateNumber, kStateDue)
{
    // Objects move among the state lists, so their nodes come back to one
    // store whichever list they end in.
    for (BG_StaffObjectList& list : mStateLists) {
        list.ShareSpareNodes(mStateLists[0]);
    }
    BG_TimeStateArray::SetStateInterval(kStateApproaching, 1000);
    BG_TimeStateArray::SetStateInterval(kStateClose, 5000);
    BG_TimeStateArray::SetStateInterval(kStateDue, 1);
    BG_TimeStateArray::SetStateInterval(kStateJustPassed, 1000);
    Clear();
    SetShowTactNumber(2);
}

BG_StaffObjectArray::~BG_StaffObjectArray()
{
    for (BG_StaffObjectList& list : mStateLists) {
        list.RemoveAll();
    }
    DestroySongObjects();
}

void BG_StaffObjectArray::DestroySongObjects()
{
    for (BG_StaffObject* object : static_cast<BG_StaffObjectList&>(*this)) {
        delete object;
    }
    RemoveAll();
}

// ---------------------------------------------------------------- tempo

void BG_StaffObjectArray::SetShowTactNumber(u32 count)
{
    if (count == 0) {
        throw BG_Error("BG_StaffObjectArray::SetShowTactNumber/nTact number is 0");
    }
    mShowTactNumber = count;
    RecomputePageSpan();
}

void BG_StaffObjectArray::SetBitDuration(u32 units)
{
    if (units == 0) {
        throw BG_Error("BG_StaffObjectArray::SetBitDuration: zero bit duration");
    }
    mBitDuration = units;
}

void BG_StaffObjectArray::SetTaktBitNumber(u32 beats)
{
    if (beats == 0) {
        throw BG_Error("BG_StaffObjectArray::SetTaktBitNumber: zero tact bit number");
    }
    mTaktBitNumber = beats;
}

void BG_StaffObjectArray::SetTimeCompression(u32 msPerUnit)
{
    if (msPerUnit == 0) {
        throw BG_Error("BG_StaffObjectArray::SetTimeCompression: zero time compression");
    }
    const u32 old = mTimeCompression;
    const u32 newTime = Saturate(static_cast<u64>(mTime) * msPerUnit / old);
    mTimeCompression = msPerUnit;
    try {
        Rebuild();
    } catch (...) {
        // A tempo at which the song does not fit in time leaves the old one.
        mTimeCompression = old;
        try {
            Rebuild();
        } catch (...) {
        }
        throw;
    }
    SetTime(newTime);
}

namespace {

u32 CompressionFor(u32 bitDuration, u32 bpm)
{
    const u64 compression = 60000 / (static_cast<u64>(bitDuration) * bpm);
    return static_cast<u32>(std::max<u64>(1, compression));
}

}  // namespace

void BG_StaffObjectArray::SetBitsPerMinute(u32 bpm)
{
    if (bpm == 0) {
        throw BG_Error("BG_StaffObjectArray::SetTaktBitNumber: Zero bits per minute");
    }
    SetTimeCompression(CompressionFor(mBitDuration, bpm));
    mAskedBitsPerMinute = bpm;
}

u32 BG_StaffObjectArray::BitsPerMinute() const
{
    const double beatMs = static_cast<double>(mBitDuration) * static_cast<double>(mTimeCompression);
    const double bpm = beatMs > 0.0 ? 60000.0 / beatMs : 60000.0;
    return std::max<u32>(1, static_cast<u32>(bpm));
}

u32 BG_StaffObjectArray::ShownBitsPerMinute() const
{
    if (mAskedBitsPerMinute != 0 && mBitDuration != 0 &&
        CompressionFor(mBitDuration, mAskedBitsPerMinute) == mTimeCompression)
        return mAskedBitsPerMinute;
    return BitsPerMinute();
}

void BG_StaffObjectArray::SetKeyAlterations(u32 count, u32 flats)
{
    if (count > 7) {
        throw BG_Error("BG_StaffObjectArray::SetKeyAlterations: Number of key alterations is more than 7");
    }
    mKeyAlterations = count;
    mFlats = flats;
}

u32 BG_StaffObjectArray::CurrentLocation() const
{
    if (mTimeCompression == 0) {
        throw BG_Error("BG_StaffObjectArray::CurrentLocation:\n Zero time compression");
    }
    return mTime / mTimeCompression;
}

u64 BG_StaffObjectArray::TactTime() const
{
    return static_cast<u64>(mTaktBitNumber) * mBitDuration * mTimeCompression;
}

void BG_StaffObjectArray::RecomputePageSpan()
{
    const u64 span = static_cast<u64>(mShowTactNumber) * TactTime();
    mPageSpan = std::max<u32>(1, Saturate(span));
}

// ---------------------------------------------------------------- building

void BG_StaffObjectArray::EmptyStateLists()
{
    for (BG_StaffObjectList& list : mStateLists) {
        list.RemoveAll();
    }
    mListsCurrent = false;
    mTactsListed = false;
}

void BG_StaffObjectArray::Clear()
{
    EmptyStateLists();
    mTacts.clear();
    DestroySongObjects();
    mTitle.clear();
    mAuthor.clear();
    mKeyAlterations = 0;
    ResetAccidentals();
    mSongEnd = 0xFFFFFFFF;
    SetStartLocation(0);
    SetEndLocation(0xFFFFFFFF);
    mTactCount = 1;
    ResetLineRanges();
    mCloseStaffs = 0;
    BG_OctaveObject::ResetOctaveLines();
    mFinished = 1;
    SetStop(1);
    SetHandMode(3);
}

void BG_StaffObjectArray::ResetLineRanges()
{
    mLowLeft = mLowLeftShifted = 24;
    mHighLeft = mHighLeftShifted = 35;
    mLowRight = mLowRightShifted = 35;
    mHighRight = mHighRightShifted = 47;
}

void BG_StaffObjectArray::SetStaffObjectTime(BG_StaffObject& object, const BG_TriolObject* triol)
{
    const u64 K = mTimeCompression;
    u64 time;
    u64 life;
    BG_MusicNoteAccord* accord = AsAccord(&object);
    if (object.mType != kTriolType && triol) {
        if (triol->mInnerDuration == 0) {
            throw BG_Error("BG_StaffObjectArray::SetStaffObjectTime:\nInner triol duration = 0");
        }
        // Inside a triplet locations and durations count in inner units.
        const u64 triolLength = K * triol->mDuration;
        const float msPerInner = static_cast<float>(triolLength) / static_cast<float>(triol->mInnerDuration);
        const u64 start = InnerTime(object.mLocation, msPerInner);
        const u64 end = static_cast<u64>(object.mLocation) + object.mDuration;
        const u64 e = end < triol->mInnerDuration ? InnerTime(end, msPerInner) : triolLength;
        life = e > start ? e - start : 1;
        time = static_cast<u64>(triol->mLocation) * K + std::min(start, kLastMillisecond);
    } else {
        life = static_cast<u64>(object.mDuration) * K;
        time = static_cast<u64>(object.mLocation) * K;
    }
    if (time + life > kLastMillisecond) {
        throw BG_Error(ScoreText("BG_StaffObjectArray::SetStaffObjectTime:\n%s with location %u ends "
                                 "beyond the longest song time",
                                 object.Name(), object.mLocation));
    }
    object.SetLife(static_cast<u32>(life));
    object.SetTime(static_cast<u32>(time));
    if (object.mType != kTriolType && triol) {
        if (accord) {
            accord->SetHold(0.0f);
        }
        return;
    }
    if (accord) {
        accord->AdjustHold(Saturate(static_cast<u64>(mBitDuration) * K));
    }
    if (object.mType == kTriolType) {
        static_cast<BG_TriolObject&>(object).AdjustArcLength(mTimeCompression);
    }
    if (object.mType != kTactType && object.mType != kFinishType) {
        const u64 end = static_cast<u64>(object.mLocation) + object.mDuration;
        mSongEnd = std::max(mSongEnd, Saturate(end));
    }
}

void BG_StaffObjectArray::SetAllObjectTime()
{
    // Every timing starts from the shortest song, however the score was
    // filled, so that the end is the real one.
    mSongEnd = 1;
    const BG_TriolObject* open[2] = {nullptr, nullptr};
    for (BG_StaffObject* object : static_cast<BG_StaffObjectList&>(*this)) {
        const u32 staff = object->mLeft ? 1 : 0;
        if (object->mType != kTriolType) {
            SetStaffObjectTime(*object, open[staff]);
            continue;
        }
        const auto* triol = dynamic_cast<const BG_TriolObject*>(object);
        if (!triol) {
            SetStaffObjectTime(*object, nullptr);
            continue;
        }
        if (!triol->mEnd) {
            if (open[staff]) {
                throw BG_Error(staff ? "BG_StaffObjectArray::AdjustAllObjectTime:\nLeft triol inside another triol"
                                     : "BG_StaffObjectArray::AdjustAllObjectTime:\nRight triol inside another triol");
            }
            SetStaffObjectTime(*object, nullptr);
            open[staff] = triol;
        } else {
            if (!open[staff]) {
                throw BG_Error(staff ? "BG_StaffObjectArray::SetAllObjectTime:\nLeft end triol without triol"
                                     : "BG_StaffObjectArray::SetAllObjectTime:\nRight end triol without triol");
            }
            SetStaffObjectTime(*object, nullptr);
            open[staff] = nullptr;
        }
    }
    mFinish.SetLocation(mSongEnd - 1);
    mFinish.SetTime(Saturate(static_cast<u64>(mTimeCompression) * mSongEnd));
    UpdateLimits();
}

void BG_StaffObjectArray::AddToStateList(BG_StaffObject& object)
{
    mListsCurrent = false;
    if (BG_MusicNoteAccord* accord = AsAccord(&object)) {
        UpdateState(*accord, mTime);
        for (BG_MusicNote* note : accord->Notes()) {
            if (!mStateLists[std::min(note->mState, kScoreStateNumber - 1)].AddSorted(note)) {
                throw BG_Error(ScoreText("Error to add accord note \nwith location %ul\n to state list",
                                         note->mLocation));
            }
        }
        return;
    }
    UpdateState(object, mTime);
    if (!mStateLists[std::min(object.mState, kScoreStateNumber - 1)].AddSorted(&object)) {
        throw BG_Error(ScoreText("Error add %s\n with location %ul to state list", object.Name(),
                                 object.mLocation));
    }
}

void BG_StaffObjectArray::Rebuild()
{
    EmptyStateLists();
    SetAllObjectTime();
    bool octaves = false;
    for (BG_StaffObject* object : static_cast<BG_StaffObjectList&>(*this)) {
        AddToStateList(*object);
        octaves = octaves || object->mType == kOctaveType;
    }
    AddToStateList(mFinish);
    AddToStateList(mStartLimit);
    AddToStateList(mEndLimit);
    // Pairing walks every list; a song without octave marks has nothing to pair.
    if (octaves) {
        PairOctaves();
    }
    RecomputePageSpan();
    SetTime(0);
}

void BG_StaffObjectArray::PairOctaves()
{
    BG_StaffObject* open[2] = {nullptr, nullptr};
    for (u32 state = kScoreStateNumber; state-- > 0;) {
        for (BG_StaffObject* object : mStateLists[state]) {
            if (object->mType != kOctaveType) {
                continue;
            }
            BG_StaffObject*& staffOpen = open[object->mLeft ? 1 : 0];
            if (object->mInOctave) {
                if (!staffOpen) {
                    staffOpen = object;
                }
            } else if (staffOpen) {
                staffOpen->SetLife(object->mTime - staffOpen->mTime);
                staffOpen = nullptr;
            }
        }
    }
    mListsCurrent = false;
}

// ---------------------------------------------------------------- range

void BG_StaffObjectArray::SetStartLocation(u32 units)
{
    const u32 last = mSongEnd == 0 ? 0 : mSongEnd - 1;
    mStartLimit.SetLocation(units < mSongEnd ? units : last);
    if (mEndLimit.mLocation <= mStartLimit.mLocation) {
        mEndLimit.SetLocation(0xFFFFFFFF);
    }
    UpdateLimits();
}

void BG_StaffObjectArray::SetEndLocation(u32 units)
{
    if (units < mSongEnd) {
        mEndLimit.SetLocation(units == 0 ? 1 : units);
    } else {
        mEndLimit.SetLocation(0xFFFFFFFF);
    }
    if (mEndLimit.mLocation <= mStartLimit.mLocation) {
        mStartLimit.SetLocation(0);
    }
    UpdateLimits();
}

void BG_StaffObjectArray::UpdateLimits()
{
    const u64 K = mTimeCompression;
    mStartLimit.SetTime(Saturate(mStartLimit.mLocation * K));
    if (mEndLimit.mLocation != 0xFFFFFFFF) {
        mEndLimit.SetTime(Saturate(mEndLimit.mLocation * K));
    } else {
        mEndLimit.SetTime(mSongEnd == 0xFFFFFFFF ? kUnbounded : Saturate(mSongEnd * K));
    }
    ReplaceLimit(mStartLimit);
    ReplaceLimit(mEndLimit);
    CountPlayableNotes();
}

void BG_StaffObjectArray::ReplaceLimit(BG_LimitObject& limit)
{
    for (BG_StaffObjectList& list : mStateLists) {
        if (list.Contains(&limit)) {
            list.RemoveCurrent();
            UpdateState(limit, mTime);
            mStateLists[std::min(limit.mState, kScoreStateNumber - 1)].AddSorted(&limit);
            return;
        }
    }
    UpdateState(limit, mTime);
}

// ---------------------------------------------------------------- hands

void BG_StaffObjectArray::SetHandMode(u32 mode)
{
    mHandMode = mode;
    for (BG_StaffObjectList& list : mStateLists) {
        for (BG_StaffObject* object : list) {
            BG_StaffNote* note = AsStaffNote(object);
            if (!note) {
                continue;
            }
            switch (mode) {
            case 0: note->mAutomatic = 1; break;
            case 1: note->mAutomatic = note->mLeft ? 0 : 1; break;
            case 2: note->mAutomatic = note->mLeft ? 1 : 0; break;
            default: note->mAutomatic = 0; break;
            }
            if (note->mNote < mLowestKey || note->mNote > mHighestKey) {
                note->mAutomatic = 1;
            }
            note->SetVisible(1);
        }
    }
}

void BG_StaffObjectArray::SetKeyRange(u32 lowest, u32 highest)
{
    mLowestKey = lowest;
    mHighestKey = highest;
}

void BG_StaffObjectArray::HideNotes()
{
    for (u32 state = kStateFar; state <= kStateDue; ++state) {
        for (BG_StaffObject* object : mStateLists[state]) {
            BG_StaffNote* note = AsStaffNote(object);
            if (!note) {
                continue;
            }
            const bool shown = note->mAutomatic || (state == kStateDue && note->mPosition != 0.0f);
            note->SetVisible(shown ? 1 : 0);
        }
    }
}

void BG_StaffObjectArray::ShowAllNotes()
{
    for (u32 state = kStateFar; state <= kStateDue; ++state) {
        for (BG_StaffObject* object : mStateLists[state]) {
            if (BG_StaffNote* note = AsStaffNote(object)) {
                note->SetVisible(1);
            }
        }
    }
}

void BG_StaffObjectArray::CountPlayableNotes()
{
    if (mHandMode == 0) {
        mPlayableNotes = 0;
        return;
    }
    const u32 kept = mTime;
    u32 count = 0;
    SetTime(EndTime());
    for (BG_StaffObject* object : mStateLists[kStateDue]) {
        const BG_StaffNote* note = AsStaffNote(object);
        if (note && note->mDone && !note->mAutomatic) {
            ++count;
        }
    }
    SetTime(StartTime());
    const u32 end = EndTime();
    for (u32 state = kStateDue + 1; state-- > 0;) {
        for (BG_StaffObject* object : mStateLists[state]) {
            if (object->mTime > end) {
                break;
            }
            const BG_StaffNote* note = AsStaffNote(object);
            if (note && !note->mDone && !note->mAutomatic &&
                static_cast<u64>(note->mTime) + note->mLife < end) {
                ++count;
            }
        }
    }
    SetTime(kept);
    mPlayableNotes = count;
}

// ---------------------------------------------------------------- measures

void BG_StaffObjectArray::GoToLastTact()
{
    SetTime(Saturate((mTactCount - 1) * TactTime()));
    SetStop(1);
}

u32 BG_StaffObjectArray::NextTact()
{
    const u64 tact = std::max<u64>(1, TactTime());
    const u64 index = mTime / tact;
    if (index + 1 >= mTactCount) {
        return 0;
    }
    SetTime(Saturate((index + 1) * tact));
    SetStop(1);
    return 1;
}

u32 BG_StaffObjectArray::PrevTact()
{
    const u64 tact = std::max<u64>(1, TactTime());
    const u64 index = mTime / tact;
    if (index == 0) {
        SetTime(0);
    } else if (index < mTactCount) {
        SetTime(Saturate((index - 1) * tact));
    } else {
        SetTime(Saturate((mTactCount - 1) * tact));
    }
    SetStop(1);
    return 1;
}

void BG_StaffObjectArray::ClefsInForce(BG_StaffClefState& left, BG_StaffClefState& right) const
{
    bool leftFound = false;
    bool rightFound = false;
    const BG_StaffObjectList& due = mStateLists[kStateDue];
    for (auto it = due.end(); it != due.begin() && !(leftFound && rightFound);) {
        const BG_StaffObject& object = **--it;
        if (!object.IsNote()) {
            continue;
        }
        bool& found = object.mLeft != 0 ? leftFound : rightFound;
        if (!found) {
            found = true;
            (object.mLeft != 0 ? left : right) = {object.mKeySwitched, object.mInOctave};
        }
    }
    for (u32 hand : {1u, 0u}) {
        if (hand != 0 ? leftFound : rightFound) {
            continue;
        }
        const BG_TactObject* tact = FindDueTact(hand);
        (hand != 0 ? left : right) =
            tact != nullptr ? BG_StaffClefState{tact->mKeySwitched, tact->mInOctave} : BG_StaffClefState{};
    }
}

BG_TactObject* BG_StaffObjectArray::FindDueTact(u32 left)
{
    return const_cast<BG_TactObject*>(std::as_const(*this).FindDueTact(left));
}

const BG_TactObject* BG_StaffObjectArray::FindDueTact(u32 left) const
{
    for (BG_StaffObject* object : mStateLists[kStateDue]) {
        if (object->mType == kTactType && (object->mLeft != 0) == (left != 0)) {
            return dynamic_cast<BG_TactObject*>(object);
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- running

void BG_StaffObjectArray::SetStateInterval(u32 state, u32 interval)
{
    BG_TimeStateArray::SetStateInterval(state, interval);
    mListsCurrent = false;
}

void BG_StaffObjectArray::SetTime(u32 t)
{
    mTime = t;
    Update();
    SetNoteFlagsAfterJump();
}

void BG_StaffObjectArray::SetNoteFlagsAfterJump()
{
    for (u32 state = 0; state < kScoreStateNumber; ++state) {
        for (BG_StaffObject* object : mStateLists[state]) {
            BG_StaffNote* note = AsStaffNote(object);
            if (!note) {
                continue;
            }
            if (state < kStateDue) {
                note->mKeyHeld = note->mDone = note->mFailed = 0;
            } else if (state == kStateDue) {
                note->mFailed = 0;
                note->mKeyHeld = note->mAutomatic;
                note->mDone = note->mPosition >= 1.0f || note->mPosition > note->mHoldPosition ? 1 : 0;
            } else {
                note->mDone = 1;
                note->mKeyHeld = note->mFailed = 0;
            }
        }
    }
}

u32 BG_StaffObjectArray::RunInterval(u32 dt)
{
    if (mStop) {
        return 0;
    }
    if (IsFinished()) {
        SetStop(1);
        return 0;
    }
    const u32 target = static_cast<u32>(std::min<u64>(static_cast<u64>(mTime) + dt, EndTime()));
    if (mStateNumber <= 3) {
        throw BG_Error("BG_TimeRunObject::RunInterval: Stay state out of range");
    }
    // The largest overshoot past a moment at which an object became due.
    // The lists are in time order, and an object due after target cannot
    // have become due, so each walk ends there.
    u32 shift = 0;
    for (u32 state = kStateFar; state <= kStateDue; ++state) {
        for (BG_StaffObject* object : mStateLists[state]) {
            if (object->mTime > target) {
                break;
            }
            const u32 t = StateTransition(*object, kStateDue, target);
            if (t != kUnbounded && t > shift) {
                shift = t;
            }
        }
    }
    // A due note that is not done may not leave the due state.
    for (BG_StaffObject* object : mStateLists[kStateDue]) {
        const BG_StaffNote* note = AsStaffNote(object);
        if (!note) {
            continue;
        }
        const u32 t = StateTransition(*note, kStateJustPassed, target);
        if (t != kUnbounded && shift <= t && note->mDone == 0) {
            shift = t + 1;
        }
    }
    if (target < shift) {
        throw BG_Error("BG_StaffObjectArray::RunInterval: current_time < time_shift");
    }
    mTime = target - shift;
    return Update();
}

void BG_StaffObjectArray::Start()
{
    CountPlayableNotes();
    SetTime(StartTime());
    mFinished = 0;
    SetStop(0);
}

u32 BG_StaffObjectArray::Update()
{
    const u64 songEndMs = static_cast<u64>(mSongEnd) * mTimeCompression;
    const u64 last = songEndMs == 0 ? 0 : songEndMs - 1;
    const u32 page = static_cast<u32>(std::min<u64>(mTime, last));
    mPageStart = page - page % mPageSpan;

    const bool forward = mListsCurrent && mTime >= mUpdatedTime;
    for (u32 state = 0; state < kScoreStateNumber; ++state) {
        UpdateList(state, forward);
    }
    mUpdatedTime = mTime;
    mListsCurrent = true;
    return 1;
}

void BG_StaffObjectArray::UpdateList(u32 state, bool forward)
{
    // Going forward nothing leaves the last state.
    if (forward && state == kStateGone) {
        return;
    }
    BG_StaffObjectList& list = mStateLists[state];
    const u32 farAhead = StateTime(kStateApproaching);
    for (auto it = list.begin(); it != list.end();) {
        BG_StaffObject* object = *it;
        if (forward && state == kStateFar && object->mTime > mTime && object->mTime - mTime > farAhead) {
            break;
        }
        UpdateState(*object, mTime);
        if (object->mState == state) {
            ++it;
            continue;
        }
        const auto next = std::next(it);
        list.MoveSorted(it, mStateLists[std::min(object->mState, kScoreStateNumber - 1)]);
        it = next;
    }
}
