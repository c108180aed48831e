#include "score/MusicNoteAccord.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/Error.h"
#include "score/RestValues.h"
#include "score/ScoreText.h"

namespace {

u32 LineDistance(u32 a, u32 b)
{
    return a > b ? a - b : b - a;
}

}  // namespace

BG_MusicNoteAccord::~BG_MusicNoteAccord()
{
    Clear();
}

const char* BG_MusicNoteAccord::Name() const
{
    return "Music Note Accord";
}

void BG_MusicNoteAccord::SetState(u32 state, float position)
{
    BG_StaffObject::SetState(state, position);
    for (BG_MusicNote* note : mNotes) {
        note->SetState(state, position);
    }
}

void BG_MusicNoteAccord::ChangeState(u32 state, float position)
{
    BG_StaffObject::ChangeState(state, position);
    for (BG_MusicNote* note : mNotes) {
        note->ChangeState(state, position);
    }
}

void BG_MusicNoteAccord::SetDuration(u32 units)
{
    if (!BG_IsNoteValue(units)) {
        throw BG_Error(ScoreText("Uknown accord duratin = %u", units));
    }
    BG_StaffObject::SetDuration(units);
    for (BG_MusicNote* note : mNotes) {
        note->SetDuration(units);
    }
}

void BG_MusicNoteAccord::SetLocation(u32 units)
{
    BG_StaffObject::SetLocation(units);
    for (BG_MusicNote* note : mNotes) {
        note->SetLocation(units);
    }
}

void BG_MusicNoteAccord::SetLeft(u32 flag)
{
    BG_StaffObject::SetLeft(flag);
    for (BG_MusicNote* note : mNotes) {
        note->SetLeft(flag);
    }
}

void BG_MusicNoteAccord::SetKeySwitched(u32 flag)
{
    BG_StaffObject::SetKeySwitched(flag);
    for (BG_MusicNote* note : mNotes) {
        note->SetKeySwitched(flag);
    }
}

void BG_MusicNoteAccord::SetInOctave(u32 flag)
{
    BG_StaffObject::SetInOctave(flag);
    for (BG_MusicNote* note : mNotes) {
        note->SetInOctave(flag);
    }
}

void BG_MusicNoteAccord::SetOctaveUp(u32 flag)
{
    BG_StaffObject::SetOctaveUp(flag);
    for (BG_MusicNote* note : mNotes) {
        note->SetOctaveUp(flag);
    }
}

void BG_MusicNoteAccord::SetUp(u32 flag)
{
    BG_StaffObject::SetUp(flag);
    for (BG_MusicNote* note : mNotes) {
        note->SetUp(flag);
        note->mStemLength = 0;
    }
    if (mNotes.empty()) {
        return;
    }
    const u32 span = mNotes.back()->Line() - mNotes.front()->Line();
    (flag ? mNotes.front() : mNotes.back())->mStemLength = span + 6;
}

void BG_MusicNoteAccord::SetTime(u32 t)
{
    BG_StaffObject::SetTime(t);
    for (BG_MusicNote* note : mNotes) {
        note->SetTime(t);
    }
}

void BG_MusicNoteAccord::SetLife(u32 life)
{
    BG_StaffObject::SetLife(life);
    for (BG_MusicNote* note : mNotes) {
        note->SetLife(life);
    }
}

BG_MusicNote& BG_MusicNoteAccord::CreateNote()
{
    const std::size_t index = mNotes.size();
    if (index < kInlineNotes) {
        return *::new (static_cast<void*>(mInlineNotes[index].mBytes)) BG_MusicNote();
    }
    mExtraNotes.push_back(std::make_unique<BG_MusicNote>());
    return *mExtraNotes.back();
}

void BG_MusicNoteAccord::DestroyNewestNote()
{
    const std::size_t index = mNotes.size();
    if (index < kInlineNotes) {
        std::destroy_at(InlineNote(index));
    } else {
        mExtraNotes.pop_back();
    }
}

BG_MusicNote* BG_MusicNoteAccord::AddNote(u32 pitch, u32 flat, u32 tie, u32 tieUp, u32 tieEnd,
                                          u32 toggleShift, u32 wideAccidental,
                                          u32 changeLinkLength, u32 alwaysAccidental)
{
    BG_MusicNote* note = nullptr;
    try {
        note = &CreateNote();
    } catch (const std::bad_alloc&) {
        throw BG_Error("BG_MusicNoteAccord::AddNote: Fail to allocate memory for music note");
    }
    try {
        note->SetNote(pitch, flat);
        note->SetLeft(mLeft);
        note->SetUp(mUp);
        note->SetLocation(mLocation);
        note->SetDuration(mDuration);
        note->mKeySwitched = mKeySwitched;
        note->mInOctave = mInOctave;
        note->mOctaveUp = mOctaveUp;
        note->mTie = tie;
        note->mTieUp = tieUp;
        note->mTieEnd = tieEnd;
        note->mToggleShift = toggleShift;
        note->mWideAccidental = wideAccidental;
        note->mChangeLinkLength = changeLinkLength;
        note->mAlwaysAccidental = alwaysAccidental;

        const u32 line = note->Line();
        bool second = false;
        auto place = mNotes.begin();
        for (; place != mNotes.end(); ++place) {
            const u32 other = (*place)->Line();
            if (other == line) {
                throw BG_Error("BG_MusicNoteAccord::AddNote: note with the same line already exists");
            }
            if (LineDistance(other, line) < 2) {
                second = true;
            }
            if (other > line) {
                break;
            }
        }
        try {
            mNotes.Insert(static_cast<std::size_t>(place - mNotes.begin()), note);
        } catch (const std::bad_alloc&) {
            throw BG_Error("BG_MusicNoteAccord::AddNote: Fail to allocate memory for music note");
        }
        if (second) {
            SetSecond(1);
        }
    } catch (...) {
        DestroyNewestNote();
        throw;
    }
    return note;
}

BG_MusicNote* BG_MusicNoteAccord::AddNoteCopy(const BG_MusicNote& note)
{
    return AddNote(note.mNote, note.mFlat, note.mTie, note.mTieUp, note.mTieEnd,
                   note.mToggleShift, note.mWideAccidental, note.mChangeLinkLength,
                   note.mAlwaysAccidental);
}

void BG_MusicNoteAccord::Clear()
{
    const std::size_t inlineCount = std::min(mNotes.size(), kInlineNotes);
    mNotes.Clear();
    for (std::size_t index = 0; index < inlineCount; ++index) {
        std::destroy_at(InlineNote(index));
    }
    mExtraNotes.clear();
    mLinkLine = 0xFFFFFFFF;
    mInitialLink = 0;
    mFinalLink = 0;
    mSecond = 0;
    mChangeLinkLength = 0;
    mLinkTypesSet = 0;
    mInitialLinkType = 0;
    mFinalLinkType = 0;
}

void BG_MusicNoteAccord::SetSecond(u32 flag)
{
    mSecond = flag;
    for (BG_MusicNote* note : mNotes) {
        note->mSecond = flag;
    }
}

void BG_MusicNoteAccord::ArrangeSeconds()
{
    auto arrange = [this](auto first, auto last, bool upward) {
        BG_MusicNote* previous = nullptr;
        u32 previousLine = 0;
        for (auto it = first; it != last; ++it) {
            BG_MusicNote* note = *it;
            const u32 line = note->Line();
            if (previous) {
                const bool adjacent = upward ? line == previousLine + 1 : line + 1 == previousLine;
                if (adjacent) {
                    note->mShifted = previous->mShifted ? 0 : 1;
                    SetSecond(1);
                }
            }
            previous = note;
            previousLine = line;
        }
    };
    if (mUp) {
        arrange(mNotes.begin(), mNotes.end(), true);
    } else {
        arrange(mNotes.rbegin(), mNotes.rend(), false);
    }
}

void BG_MusicNoteAccord::SetLink(u32 linkLine)
{
    if (mNotes.empty()) {
        mLinkLine = linkLine;
        SetInitialLink(1);
        return;
    }
    BG_MusicNote* lowest = mNotes.front();
    BG_MusicNote* highest = mNotes.back();
    const u32 low = lowest->Line();
    const u32 high = highest->Line();
    if (linkLine >= low && linkLine <= high) {
        throw BG_Error("BG_MusicNoteAccord::SetLink: link line is inside accord");
    }
    mLinkLine = linkLine;
    SetInitialLink(1);
    const bool below = linkLine < low;
    SetUp(below ? 0 : 1);
    for (BG_MusicNote* note : mNotes) {
        note->mStemLength = 0;
    }
    if (below) {
        highest->mStemLength = high - linkLine;
    } else {
        lowest->mStemLength = linkLine - low;
    }
}

void BG_MusicNoteAccord::SetInitialLink(u32 flag)
{
    mInitialLink = flag;
    for (BG_MusicNote* note : mNotes) {
        note->mInitialLink = flag;
    }
}

void BG_MusicNoteAccord::SetFinalLink(u32 flag)
{
    mFinalLink = flag;
    for (BG_MusicNote* note : mNotes) {
        note->mFinalLink = flag;
    }
}

void BG_MusicNoteAccord::SetChangeLinkLength(u32 flag)
{
    mChangeLinkLength = flag;
    for (BG_MusicNote* note : mNotes) {
        note->mChangeLinkLength = flag;
    }
}

void BG_MusicNoteAccord::SetLinkTypes(u32 initial, u32 final)
{
    mLinkTypesSet = 1;
    mInitialLinkType = initial;
    mFinalLinkType = final;
    for (BG_MusicNote* note : mNotes) {
        note->mLinkTypesSet = 1;
        note->mInitialLinkType = initial;
        note->mFinalLinkType = final;
    }
}

void BG_MusicNoteAccord::ClearLinkTypes()
{
    mLinkTypesSet = 0;
    mInitialLinkType = 0;
    mFinalLinkType = 0;
    for (BG_MusicNote* note : mNotes) {
        note->mLinkTypesSet = 0;
        note->mInitialLinkType = 0;
        note->mFinalLinkType = 0;
    }
}

void BG_MusicNoteAccord::RemoveLink()
{
    SetInitialLink(0);
    SetFinalLink(0);
    mLinkLine = 0xFFFFFFFF;
    ClearLinkTypes();
}

void BG_MusicNoteAccord::AdjustHold(u32 beatMs)
{
    for (BG_MusicNote* note : mNotes) {
        note->AdjustHold(beatMs);
    }
}

void BG_MusicNoteAccord::SetHold(float value)
{
    for (BG_MusicNote* note : mNotes) {
        note->SetHold(value);
    }
}
