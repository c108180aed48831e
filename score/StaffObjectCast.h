// Down-casts for the loops that run over every note of a song. A
// dynamic_cast through the note's two bases costs hundreds of instructions,
// so the classes a score holds by the thousand are recognised by their exact
// type first (one comparison); anything else still goes through
// dynamic_cast, so every answer is the one dynamic_cast gives.
#pragma once

#include <typeinfo>

#include "score/MusicNoteAccord.h"

template <class Target, class Source>
Target* ExactOrDynamicCast(Source* object)
{
    if (typeid(*object) == typeid(Target)) {
        return static_cast<Target*>(object);
    }
    return dynamic_cast<Target*>(object);
}

// Null unless the object is a note (type 127) of a note class.
template <class Source>
auto* AsStaffNote(Source* object)
{
    using Target = std::conditional_t<std::is_const_v<Source>, const BG_StaffNote, BG_StaffNote>;
    using Music = std::conditional_t<std::is_const_v<Source>, const BG_MusicNote, BG_MusicNote>;
    if (!object->IsNote()) {
        return static_cast<Target*>(nullptr);
    }
    if (typeid(*object) == typeid(BG_MusicNote)) {
        return static_cast<Target*>(static_cast<Music*>(object));
    }
    return ExactOrDynamicCast<Target>(object);
}

template <class Source>
auto* AsMusicNote(Source* object)
{
    using Target = std::conditional_t<std::is_const_v<Source>, const BG_MusicNote, BG_MusicNote>;
    return object->IsNote() ? ExactOrDynamicCast<Target>(object) : nullptr;
}

template <class Source>
auto* AsAccord(Source* object)
{
    using Target = std::conditional_t<std::is_const_v<Source>, const BG_MusicNoteAccord, BG_MusicNoteAccord>;
    return object->mType == kAccordType ? ExactOrDynamicCast<Target>(object) : nullptr;
}
