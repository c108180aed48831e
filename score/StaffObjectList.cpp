#include "score/StaffObjectList.h"

#include "score/StaffObjectCast.h"

namespace {

bool IsRest(const BG_StaffObject* object)
{
    return object->mType == kPauseType;
}

bool IsNoteOrRest(const BG_StaffObject* object)
{
    return object->IsNote() || IsRest(object);
}

}  // namespace

BG_StaffObject* BG_StaffObjectList::First()
{
    mCursor = mItems.begin();
    return Current();
}

BG_StaffObject* BG_StaffObjectList::Next()
{
    if (mCursor != mItems.end()) {
        ++mCursor;
    }
    return Current();
}

BG_StaffObject* BG_StaffObjectList::Prev()
{
    if (mCursor == mItems.begin()) {
        mCursor = mItems.end();
    } else if (mCursor != mItems.end()) {
        --mCursor;
    }
    return Current();
}

BG_StaffObject* BG_StaffObjectList::Last()
{
    mCursor = mItems.empty() ? mItems.end() : std::prev(mItems.end());
    return Current();
}

BG_StaffObject* BG_StaffObjectList::FirstNote()
{
    BG_StaffObject* object = First();
    while (object && !object->IsNote()) {
        object = Next();
    }
    return object;
}

BG_StaffObject* BG_StaffObjectList::NextNote()
{
    BG_StaffObject* object = Next();
    while (object && !object->IsNote()) {
        object = Next();
    }
    return object;
}

BG_StaffObject* BG_StaffObjectList::LastNote()
{
    BG_StaffObject* object = Last();
    while (object && !object->IsNote()) {
        object = Prev();
    }
    return object;
}

BG_StaffObject* BG_StaffObjectList::PrevNote()
{
    BG_StaffObject* object = Prev();
    while (object && !object->IsNote()) {
        object = Prev();
    }
    return object;
}

BG_StaffObject* BG_StaffObjectList::FirstUndoneNote()
{
    for (mCursor = mItems.begin(); mCursor != mItems.end(); ++mCursor) {
        const BG_StaffNote* note = AsStaffNote(*mCursor);
        if (note && note->mDone == 0) {
            return *mCursor;
        }
    }
    return nullptr;
}

u32 BG_StaffObjectList::Contains(const BG_StaffObject* object)
{
    for (mCursor = mItems.begin(); mCursor != mItems.end(); ++mCursor) {
        if (*mCursor == object) {
            return 1;
        }
    }
    return 0;
}

BG_StaffObject* BG_StaffObjectList::RemoveCurrent()
{
    if (mCursor == mItems.end()) {
        return nullptr;
    }
    BG_StaffObject* object = *mCursor;
    const Iterator position = mCursor;
    Forget(position);
    Release(position);
    return object;
}

void BG_StaffObjectList::RemoveAll()
{
    mSpareNodes->splice(mSpareNodes->end(), mItems);
    mCursor = mItems.end();
    mHint = mItems.end();
    mLastAdded = mItems.end();
}

void BG_StaffObjectList::Append(BG_StaffObject* object)
{
    Insert(mItems.end(), object);
}

BG_StaffObjectList::Iterator BG_StaffObjectList::Erase(Iterator position)
{
    Forget(position);
    const Iterator next = std::next(position);
    Release(position);
    return next;
}

BG_StaffObjectList::Iterator BG_StaffObjectList::Insert(Iterator place, BG_StaffObject* object)
{
    if (mSpareNodes->empty()) {
        return mItems.insert(place, object);
    }
    const Iterator node = mSpareNodes->begin();
    *node = object;
    mItems.splice(place, *mSpareNodes, node);
    return node;
}

void BG_StaffObjectList::Forget(Iterator position)
{
    if (position == mCursor) {
        mCursor = mItems.end();
    }
    if (position == mHint) {
        mHint = mItems.end();
    }
    if (position == mLastAdded) {
        mLastAdded = mItems.end();
    }
}

BG_StaffObjectList::Iterator BG_StaffObjectList::WalkStart(u32 time)
{
    // The list is ordered by time and the walk back passes over every
    // element later than the new object without looking at it, so it may
    // start at the first of them, found from the element added last.
    if (mItems.empty() || mItems.back()->mTime <= time || mLastAdded == mItems.end()) {
        return mItems.end();
    }
    if ((*mLastAdded)->mTime > time) {
        return mLastAdded;
    }
    auto it = std::next(mLastAdded);
    while (it != mItems.end() && (*it)->mTime <= time) {
        ++it;
    }
    return it;
}

void BG_StaffObjectList::Release(Iterator position)
{
    mSpareNodes->splice(mSpareNodes->end(), mItems, position);
}

BG_StaffObjectList::Iterator BG_StaffObjectList::SortedPosition(BG_StaffObject* object, bool& collides)
{
    collides = false;
    const bool note = object->IsNote();
    const bool rest = IsRest(object);
    // At one moment other objects come before rests and notes, so such an
    // object goes before the first element that is later, or a rest or note
    // of its moment. Walking there from an earlier hint gives the place the
    // walk from the end gives.
    if (!note && !rest && !mItems.empty() && mItems.back()->mTime > object->mTime &&
        mHint != mItems.end() && (*mHint)->mTime <= object->mTime) {
        auto it = mHint;
        while (it != mItems.end() &&
               ((*it)->mTime < object->mTime || ((*it)->mTime == object->mTime && !IsNoteOrRest(*it)))) {
            ++it;
        }
        return it;
    }
    auto it = WalkStart(object->mTime);
    while (it != mItems.begin()) {
        auto element = std::prev(it);
        const BG_StaffObject* other = *element;
        if (other->mTime < object->mTime) {
            return it;
        }
        if (other->mTime > object->mTime) {
            it = element;
            continue;
        }
        if (!IsNoteOrRest(other)) {
            return it;
        }
        if (note) {
            if (IsRest(other)) {
                return it;
            }
            if (other->mLeft == object->mLeft) {
                const u32 line = object->Line();
                const u32 otherLine = other->Line();
                if (line == otherLine) {
                    collides = true;
                    return it;
                }
                if (line > otherLine) {
                    if (line == otherLine + 1) {
                        BG_StaffNote* self = AsStaffNote(object);
                        const BG_StaffNote* below = AsStaffNote(*element);
                        if (self && below) {
                            self->mShifted = below->mShifted ? 0 : 1;
                        }
                    }
                    return it;
                }
            }
        } else if (rest && IsRest(other)) {
            if (other->mLeft == object->mLeft) {
                collides = true;
            }
            return it;
        }
        it = element;
    }
    return it;
}

void BG_StaffObjectList::ShiftFollowingSeconds(Iterator inserted, Iterator end)
{
    BG_StaffNote* previous = AsStaffNote(*inserted);
    if (!previous) {
        return;
    }
    const u32 time = previous->mTime;
    const u32 left = previous->mLeft;
    for (auto it = std::next(inserted); it != end; ++it) {
        BG_StaffObject* other = *it;
        if (other->mTime != time) {
            return;
        }
        BG_StaffNote* note = AsStaffNote(other);
        if (!note || note->mLeft != left) {
            continue;
        }
        if (note->Line() > previous->Line() + 1) {
            return;
        }
        note->mShifted = previous->mShifted ? 0 : 1;
        previous = note;
    }
}

u32 BG_StaffObjectList::AddSorted(BG_StaffObject* object)
{
    bool collides = false;
    const Iterator place = SortedPosition(object, collides);
    if (collides) {
        return 0;
    }
    const Iterator inserted = Insert(place, object);
    mLastAdded = inserted;
    if (object->IsNote()) {
        ShiftFollowingSeconds(inserted, mItems.end());
    } else if (!IsRest(object)) {
        mHint = inserted;
    }
    return 1;
}

u32 BG_StaffObjectList::MoveSorted(Iterator position, BG_StaffObjectList& other)
{
    BG_StaffObject* object = *position;
    Forget(position);
    bool collides = false;
    const Iterator place = other.SortedPosition(object, collides);
    other.mItems.splice(place, mItems, position);
    other.mLastAdded = position;
    if (object->IsNote()) {
        ShiftFollowingSeconds(position, other.mItems.end());
    }
    return collides ? 0 : 1;
}
