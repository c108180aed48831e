// Note lists as one line a note, for the tests of the import's stages:
// "R60 0+48" is middle C in the right hand from 0 for 48 thirds of a unit
// (a quarter note); "L43 96+24.5 released" a note of the left hand whose
// end is a key let go, not a written length. Score objects are one line
// each as the text notation prints them.
#pragma once

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "midi/import/NoteList.h"
#include "score/StaffObjectArray.h"
#include "songfile/SongPrinter.h"

inline BG_ImportNote NoteOf(const std::string& line)
{
    BG_ImportNote note;
    char hand = 0;
    int pitch = 0, used = 0;
    double start = 0, length = 0;
    if (std::sscanf(line.c_str(), "%c%d %lf+%lf%n", &hand, &pitch, &start, &length, &used) != 4 ||
        (hand != 'R' && hand != 'L'))
        throw std::invalid_argument("not a note: " + line);
    note.mHand = hand == 'L' ? kLeftHand : kRightHand;
    note.mPitch = static_cast<u8>(pitch);
    note.mStart = start;
    note.mEnd = start + length;
    note.mQStart = i64(start);
    note.mQEnd = i64(start + length);
    note.mEndOnGrid = line.find(" released", std::size_t(used)) == std::string::npos;
    return note;
}

// A list in 4/4 (or the meter given) with these notes.
inline BG_NoteList ListOf(const std::vector<std::string>& lines, BG_ImportMeter meter = {})
{
    BG_NoteList list;
    list.mMeter = meter;
    for (const std::string& line : lines) list.mNotes.push_back(NoteOf(line));
    return list;
}

inline std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.8g", value);
    return text;
}

// The notes not dropped, on the grid, in list order.
inline std::vector<std::string> QuantisedText(const BG_NoteList& list)
{
    std::vector<std::string> lines;
    for (const BG_ImportNote& note : list.mNotes) {
        if (note.mDropped) continue;
        lines.push_back(std::string(note.mHand == kLeftHand ? "L" : "R") + std::to_string(note.mPitch) + " " +
                        std::to_string(note.mQStart) + "+" + std::to_string(note.mQEnd - note.mQStart) +
                        (note.mEndOnGrid ? "" : " released"));
    }
    return lines;
}

// The hands of the notes in list order, as one word: "RRL".
inline std::string HandsText(const BG_NoteList& list)
{
    std::string hands;
    for (const BG_ImportNote& note : list.mNotes) hands += note.mHand == kLeftHand ? 'L' : 'R';
    return hands;
}

inline std::vector<std::string> ObjectsText(const BG_StaffObjectArray& score)
{
    std::vector<std::string> lines;
    for (const BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
        std::ostringstream line;
        BG_PrintStaffObject(*object, line);
        lines.push_back(line.str());
    }
    return lines;
}
