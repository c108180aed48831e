// A score written as a MusicXML score, as a notation program would write
// it, for the tests: one piano part of two staves (the right hand on staff
// 1, the left on staff 2), each hand's notes in as many voices as their
// overlaps need, chords, rests, ties at bar lines, the key, the time
// signature, the tempo and a line break of the page every half page of
// the score. Not a feature of the game: the import's tests
// use it to bring every song we have back through the importer.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "midi/SoundingNotes.h"
#include "score/StaffObjectArray.h"

namespace musicxml_writer {

// A tick is a third of a unit: 48 a quarter note, so triplets are whole.
constexpr long kDivisions = 48;

inline long Ticks(double units) { return std::lround(units * 3); }

// The name of a plain note value in units.
inline const char* BeatUnit(u32 units)
{
    switch (units) {
    case 64: return "whole";
    case 32: return "half";
    case 16: return "quarter";
    case 8: return "eighth";
    case 4: return "16th";
    default: return "32nd";
    }
}

inline std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else escaped += c;
    }
    return escaped;
}

struct Chord {
    long mStart, mEnd;
    std::vector<SoundingNote> mNotes;
};

inline void WritePitch(std::ostringstream& out, const SoundingNote& note)
{
    static const char* kSharpSteps[12] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
    static const int kSharpAlter[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    static const char* kFlatSteps[12] = {"C", "D", "D", "E", "E", "F", "G", "G", "A", "A", "B", "B"};
    const u32 pc = note.mPitch % 12;
    const bool flat = note.mFlat && kSharpAlter[pc];
    out << "<pitch><step>" << (flat ? kFlatSteps[pc] : kSharpSteps[pc]) << "</step>";
    if (kSharpAlter[pc]) out << "<alter>" << (flat ? -1 : 1) << "</alter>";
    out << "<octave>" << int(note.mPitch / 12) - 1 << "</octave></pitch>";
}

// One voice's chords clipped to one measure, rests in the gaps.
inline void WriteVoice(std::ostringstream& out, const std::vector<Chord>& chords, long from, long to, int voice,
                       int staff)
{
    long at = from;
    auto rest = [&](long until) {
        if (until > at) {
            out << "<note><rest/><duration>" << until - at << "</duration><voice>" << voice << "</voice><staff>"
                << staff << "</staff></note>\n";
        }
        at = until;
    };
    for (const Chord& chord : chords) {
        if (chord.mEnd <= from || chord.mStart >= to) continue;
        const long start = std::max(chord.mStart, from), end = std::min(chord.mEnd, to);
        rest(start);
        for (std::size_t n = 0; n < chord.mNotes.size(); ++n) {
            out << "<note>" << (n ? "<chord/>" : "");
            WritePitch(out, chord.mNotes[n]);
            out << "<duration>" << end - start << "</duration>";
            if (chord.mStart < from) out << "<tie type=\"stop\"/>";
            if (chord.mEnd > to) out << "<tie type=\"start\"/>";
            out << "<voice>" << voice << "</voice><staff>" << staff << "</staff></note>\n";
        }
        at = end;
    }
    rest(to);
}

}  // namespace musicxml_writer

inline std::string ScoreAsMusicXML(const BG_StaffObjectArray& score)
{
    using namespace musicxml_writer;
    // Each hand's chords (notes struck together with one length), spread
    // over voices so that no voice overlaps itself.
    std::vector<std::vector<Chord>> voices[2];
    long songEnd = 0;
    for (const SoundingNote& note : SoundingNotes(score)) {
        const long start = Ticks(note.mStart), end = Ticks(note.mStart + note.mLength);
        songEnd = std::max(songEnd, end);
        std::vector<std::vector<Chord>>& hand = voices[note.mLeft ? 1 : 0];
        bool placed = false;
        for (std::vector<Chord>& voice : hand) {
            if (!voice.empty() && voice.back().mStart == start && voice.back().mEnd == end) {
                voice.back().mNotes.push_back(note);
                placed = true;
                break;
            }
        }
        for (std::size_t v = 0; !placed && v <= hand.size(); ++v) {
            if (v == hand.size()) hand.emplace_back();
            if (hand[v].empty() || hand[v].back().mEnd <= start) {
                hand[v].push_back({start, end, {note}});
                placed = true;
            }
        }
    }
    const u32 beat = score.mBitDuration;
    const bool compound = beat % 3 == 0;
    const u32 beats = compound ? score.mTaktBitNumber * 3 : score.mTaktBitNumber;
    const u32 beatType = compound ? 64 / (beat / 3) : 64 / beat;
    const long measure = Ticks(double(score.mTaktBitNumber) * beat);
    const int fifths = int(score.mKeyAlterations) * (score.mFlats ? -1 : 1);
    std::ostringstream out;
    out.precision(10);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
           "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
           "<score-partwise version=\"3.1\">\n<work><work-title>"
        << Escaped(score.mTitle) << "</work-title></work>\n<identification><creator type=\"composer\">"
        << Escaped(score.mAuthor)
        << "</creator></identification>\n"
           "<part-list><score-part id=\"P1\"><part-name>Piano</part-name></score-part></part-list>\n<part id=\"P1\">\n";
    for (long m = 0; m * measure < std::max(songEnd, 1L); ++m) {
        out << "<measure number=\"" << m + 1 << "\">\n";
        // Two lines of the page for each page of the score.
        const long perLine = std::max(1L, long(score.mShowTactNumber / 2));
        if (m > 0 && m % perLine == 0) out << "<print new-system=\"yes\"/>\n";
        if (m == 0) {
            out << "<attributes><divisions>" << kDivisions << "</divisions><key><fifths>" << fifths
                << "</fifths></key><time><beats>" << beats << "</beats><beat-type>" << beatType
                << "</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                   "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>\n"
                   "<direction><direction-type><metronome><beat-unit>"
                << BeatUnit(compound ? beat / 3 * 2 : beat) << "</beat-unit>" << (compound ? "<beat-unit-dot/>" : "")
                << "<per-minute>" << 60000.0 / (double(beat) * score.mTimeCompression)
                << "</per-minute></metronome></direction-type><sound tempo=\""
                << 60000.0 / (16.0 * score.mTimeCompression) << "\"/></direction>\n";
        }
        const long from = m * measure, to = from + measure;
        bool first = true;
        for (int hand = 0; hand < 2; ++hand) {
            std::vector<std::vector<Chord>> handVoices = voices[hand];
            if (handVoices.empty()) handVoices.emplace_back();
            for (std::size_t v = 0; v < handVoices.size(); ++v) {
                if (!first) out << "<backup><duration>" << measure << "</duration></backup>\n";
                first = false;
                WriteVoice(out, handVoices[v], from, to, int(hand * 4 + v + 1), hand + 1);
            }
        }
        out << "</measure>\n";
    }
    out << "</part>\n</score-partwise>\n";
    return out.str();
}
