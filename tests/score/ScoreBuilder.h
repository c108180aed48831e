// Small helpers that build songs in tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/Error.h"
#include "score/KeySwitchObject.h"
#include "score/PauseObject.h"
#include "score/StaffObjectArray.h"

struct ChordNote {
    u32 pitch;
    u32 flat = 0;
    u32 tie = 0;
};

inline BG_MusicNoteAccord* AddChord(BG_StaffObjectArray& score, u32 location, u32 duration, u32 left,
                                    std::initializer_list<ChordNote> notes, u32 up = 1)
{
    auto chord = std::make_unique<BG_MusicNoteAccord>();
    chord->SetLeft(left);
    for (const ChordNote& n : notes) {
        chord->AddNote(n.pitch, n.flat, n.tie);
    }
    chord->SetUp(up);
    chord->ArrangeSeconds();
    chord->SetDuration(duration);
    chord->SetLocation(location);
    BG_MusicNoteAccord* raw = chord.release();
    score.Append(raw);
    return raw;
}

template <typename T>
T* AddObject(BG_StaffObjectArray& score, u32 location, u32 left)
{
    auto object = std::make_unique<T>();
    object->SetLeft(left);
    object->SetLocation(location);
    T* raw = object.release();
    score.Append(raw);
    return raw;
}

inline BG_PauseObject* AddRest(BG_StaffObjectArray& score, u32 location, u32 duration, u32 left)
{
    auto* rest = AddObject<BG_PauseObject>(score, location, left);
    rest->SetDuration(duration);
    return rest;
}

inline BG_OctaveObject* AddOctave(BG_StaffObjectArray& score, u32 location, u32 left, u32 beginning, u32 up)
{
    auto* mark = AddObject<BG_OctaveObject>(score, location, left);
    mark->SetInOctave(beginning);
    mark->SetUp(up);
    mark->SetOctaveUp(up);
    return mark;
}

inline BG_TriolObject* AddTriol(BG_StaffObjectArray& score, u32 location, u32 duration, u32 inner,
                                u32 left, u32 end)
{
    auto* triol = AddObject<BG_TriolObject>(score, location, left);
    triol->SetDuration(duration);
    triol->SetInnerDuration(inner);
    triol->SetNoteNumber(3);
    triol->mEnd = end;
    return triol;
}

// The text of the BG_Error that call raises; fails the test when none.
template <typename Call>
std::string ErrorOf(Call call)
{
    try {
        call();
    } catch (const BG_Error& error) {
        return error;
    }
    ADD_FAILURE() << "no BG_Error raised";
    return {};
}
