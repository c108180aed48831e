// An ordered list of staff objects (not owned) with a cursor. The score
// keeps one per state, ordered by due time; a file reader fills the score's
// own list directly.
#pragma once

#include <list>

#include "score/StaffObject.h"

class BG_StaffObjectList {
public:
    using Container = std::list<BG_StaffObject*>;
    using Iterator = Container::iterator;

    BG_StaffObjectList() = default;
    BG_StaffObjectList(const BG_StaffObjectList&) = delete;
    BG_StaffObjectList& operator=(const BG_StaffObjectList&) = delete;
    virtual ~BG_StaffObjectList() = default;

    // Each moves the cursor and answers the object there, or null.
    BG_StaffObject* First();
    BG_StaffObject* Next();
    BG_StaffObject* Prev();
    BG_StaffObject* Last();
    BG_StaffObject* FirstNote();
    BG_StaffObject* NextNote();
    BG_StaffObject* LastNote();
    BG_StaffObject* PrevNote();
    BG_StaffObject* FirstUndoneNote();
    BG_StaffObject* Current() const { return mCursor == mItems.end() ? nullptr : *mCursor; }

    // 1 with the cursor on the object when it is in the list.
    u32 Contains(const BG_StaffObject* object);
    // The object at the cursor, taken out; the cursor is cleared.
    BG_StaffObject* RemoveCurrent();
    void RemoveAll();
    void Append(BG_StaffObject* object);
    // Inserts by due time; at one moment other objects come first, then
    // rests, then notes of each hand from low to high lines. 0, with nothing
    // inserted, when a rest or note of the same hand is already there.
    u32 AddSorted(BG_StaffObject* object);

    // Moves the element at position into other at its sorted place without
    // allocating. A collision there still keeps the object, next to the one
    // it collides with, so that nothing is lost; answers 0 in that case.
    u32 MoveSorted(Iterator position, BG_StaffObjectList& other);
    // Takes the element out; answers the position after it.
    Iterator Erase(Iterator position);
    // Lists whose elements move among each other (the score's state lists)
    // keep one store of spare nodes: this list then takes its nodes from,
    // and returns them to, the store of owner, which must outlive it.
    void ShareSpareNodes(BG_StaffObjectList& owner) { mSpareNodes = owner.mSpareNodes; }

    std::size_t Count() const { return mItems.size(); }
    bool IsEmpty() const { return mItems.empty(); }
    Iterator begin() { return mItems.begin(); }
    Iterator end() { return mItems.end(); }
    Container::const_iterator begin() const { return mItems.begin(); }
    Container::const_iterator end() const { return mItems.end(); }

private:
    // Where object goes: the element to insert before; collides when the
    // place is taken by a rest or note of the same hand.
    Iterator SortedPosition(BG_StaffObject* object, bool& collides);
    // Where the walk back for an object of the given time may start.
    Iterator WalkStart(u32 time);
    // Clears the cursor and hints that point at an element leaving the list.
    void Forget(Iterator position);
    // Alternates the heads of the notes a second apart that follow a newly
    // inserted note at the same moment.
    static void ShiftFollowingSeconds(Iterator inserted, Iterator end);

    // Inserts object before place, in a spare node when there is one.
    Iterator Insert(Iterator place, BG_StaffObject* object);
    // Takes the element out and keeps its node for later insertions.
    void Release(Iterator position);

    Container mItems;
    // Nodes of removed elements: a list that is emptied and filled again
    // (the song list at each load, the state lists at each Rebuild) takes
    // them instead of allocating.
    Container mOwnSpareNodes;
    Container* mSpareNodes = &mOwnSpareNodes;
    Iterator mCursor = mItems.end();
    // The object other than a note or rest that was inserted last: objects
    // added in time order (the measures) are placed from here onward instead
    // of from the end, so that adding them all costs one walk.
    Iterator mHint = mItems.end();
    // The element added last, of any type: objects added in time order (a
    // song written hand by hand, each hand in turn) start their walk there
    // instead of at the end, so that filling a list stays linear.
    Iterator mLastAdded = mItems.end();
};
