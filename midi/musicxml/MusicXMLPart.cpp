#include "midi/musicxml/MusicXMLPart.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/Error.h"
#include "base/Format.h"

namespace {

// A divisions value, and the longest element (64 whole notes), beyond what
// any score writes.
constexpr double kMaxDivisions = 1e7;
constexpr double kMaxElementThirds = 64.0 * 64 * kThirds;

bool Is(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

class PartReader {
public:
    PartReader(const BG_MusicXMLPartNodes& nodes, u32 number, u32& notesSoFar)
        : mNodes(nodes), mNumber(number), mNotesSoFar(notesSoFar)
    {
        mPart.mId = nodes.mId;
        mPart.mName = nodes.mName;
    }

    BG_MusicXMLPart Read();

private:
    [[noreturn]] void Fail(const std::string& what) const;
    double Number(const pugi::xml_node& node, const char* what, double low, double high) const;
    double Duration(const pugi::xml_node& owner) const;
    void Advance(double thirds);
    void ReadAttributes(const pugi::xml_node& attributes);
    void ReadClef(const pugi::xml_node& clef);
    void ReadNote(const pugi::xml_node& note);
    bool ReadPitch(const pugi::xml_node& note, BG_MusicXMLNote& read);
    void ReadNotations(const pugi::xml_node& note, BG_MusicXMLNote& read);
    void ReadDirection(const pugi::xml_node& direction);
    void ReadTempo(double quartersPerMinute);
    void ReadBarline(const pugi::xml_node& barline);
    void Count(const char* what, u32 count = 1) { mPart.mNotShown[what] += count; }

    const BG_MusicXMLPartNodes& mNodes;
    const u32 mNumber;
    u32& mNotesSoFar;
    BG_MusicXMLPart mPart;
    u32 mMeasure = 0;
    double mDivisions = 0;  // 0: none yet
    double mCursor = 0;     // thirds from the measure's start
    double mLastStart = 0;  // of the last note that was not a chord's
    double mLastDuration = 0;
    double mExtent = 0;
    double mMeterLength = 0;
    int mTranspose = 0;  // semitones from written to sounding
    std::map<u32, std::set<std::string>> mVoices;  // by staff, in this measure
};

BG_MusicXMLPart PartReader::Read()
{
    if (mNodes.mMeasures.size() > BG_MusicXMLPartReader::kMaxMeasures)
        throw BG_Error(BG_Format("part %u \"%s\": %zu measures, more than a score may have (%u)", mNumber,
                                 mPart.mName.c_str(), mNodes.mMeasures.size(), BG_MusicXMLPartReader::kMaxMeasures));
    for (; mMeasure < mNodes.mMeasures.size(); ++mMeasure) {
        mCursor = mLastStart = mLastDuration = mExtent = 0;
        mVoices.clear();
        for (pugi::xml_node child : mNodes.mMeasures[mMeasure].mMusic.children()) {
            if (Is(child, "note")) ReadNote(child);
            else if (Is(child, "backup")) Advance(-Duration(child));
            else if (Is(child, "forward")) Advance(Duration(child));
            else if (Is(child, "attributes")) ReadAttributes(child);
            else if (Is(child, "direction")) ReadDirection(child);
            else if (Is(child, "sound") && child.attribute("tempo")) ReadTempo(child.attribute("tempo").as_double());
            else if (Is(child, "barline")) ReadBarline(child);
            else if (Is(child, "harmony")) Count("chord symbols");
            else if (Is(child, "print") && (std::strcmp(child.attribute("new-system").as_string(), "yes") == 0 ||
                                             std::strcmp(child.attribute("new-page").as_string(), "yes") == 0))
                mPart.mSystemStarts.push_back(mMeasure);
        }
        mPart.mExtents.push_back(mExtent);
        mPart.mMeterLengths.push_back(mMeterLength);
        for (const auto& [staff, voices] : mVoices)
            if (voices.size() > 1) {
                ++mPart.mVoicedMeasures;
                break;
            }
    }
    if (mPart.mNotes.empty() && mPart.mNotesLeftOut.count("unpitched (percussion)")) mPart.mPercussion = true;
    return std::move(mPart);
}

void PartReader::Fail(const std::string& what) const
{
    const char* number = mMeasure < mNodes.mMeasures.size()
                             ? mNodes.mMeasures[mMeasure].mMeasure.attribute("number").as_string()
                             : "";
    throw BG_Error(BG_Format("part %u \"%s\", measure %u%s%s%s: %s", mNumber, mPart.mName.c_str(), mMeasure + 1,
                             *number ? " (number \"" : "", number, *number ? "\")" : "", what.c_str()));
}

// A child's number, refused when it is not one or lies outside low..high.
double PartReader::Number(const pugi::xml_node& node, const char* what, double low, double high) const
{
    const char* text = node.child_value();
    while (*text == ' ' || *text == '\n' || *text == '\t' || *text == '\r') ++text;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        Fail(BG_Format("<%s> \"%s\" is not a number", what, node.child_value()));
    if (value < low || value > high) Fail(BG_Format("<%s> %s is not between %g and %g", what, text, low, high));
    return value;
}

// The <duration> of a note, backup or forward, in thirds.
double PartReader::Duration(const pugi::xml_node& owner) const
{
    const pugi::xml_node duration = owner.child("duration");
    if (!duration) Fail(BG_Format("<%s> without a <duration>", owner.name()));
    if (mDivisions == 0) Fail("a duration before the <divisions> say how long a quarter note is");
    const double value = Number(duration, "duration", 0, 1e300) * double(kBeatWindow) / mDivisions;
    if (value > kMaxElementThirds)
        Fail(BG_Format("a duration of %s divisions is more than 64 whole notes", duration.child_value()));
    return value;
}

void PartReader::Advance(double thirds)
{
    // A backup past the measure's start goes back to it.
    mCursor = std::max(0.0, mCursor + thirds);
    mExtent = std::max(mExtent, mCursor);
}

void PartReader::ReadAttributes(const pugi::xml_node& attributes)
{
    if (pugi::xml_node divisions = attributes.child("divisions")) {
        const double value = Number(divisions, "divisions", 0, kMaxDivisions);
        if (value <= 0) Fail("divisions 0: a quarter note must have at least one division");
        mDivisions = value;
    }
    if (pugi::xml_node staves = attributes.child("staves"))
        mPart.mStaves = std::max(mPart.mStaves, u32(Number(staves, "staves", 1, 64)));
    if (pugi::xml_node key = attributes.child("key"); key && key.child("fifths")) {
        const int fifths = int(Number(key.child("fifths"), "fifths", -7, 7));
        if (!mPart.mFifths) {
            mPart.mFifths = fifths;
            mPart.mMinor = std::strcmp(key.child_value("mode"), "minor") == 0;
        } else if (fifths != *mPart.mFifths) {
            ++mPart.mKeyChanges;
        }
    }
    if (pugi::xml_node time = attributes.child("time"); time && time.child("beats")) {
        // "3+2" beats add up.
        u32 beats = 0;
        for (const char* at = time.child_value("beats"); *at;) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(at, &end, 10);
            if (end == at || value > 1000)
                Fail(BG_Format("<beats> \"%s\" is not a count of beats", time.child_value("beats")));
            beats += u32(value);
            at = end;
            while (*at == '+' || *at == ' ') ++at;
        }
        const BG_MusicXMLTime read{beats, u32(Number(time.child("beat-type"), "beat-type", 1, 1024))};
        if (!mPart.mTime) mPart.mTime = read;
        else if (!(read == *mPart.mTime)) ++mPart.mTimeChanges;
        mMeterLength = double(read.mBeats) * 64 * kThirds / double(read.mBeatType);
    }
    for (pugi::xml_node clef : attributes.children("clef")) ReadClef(clef);
    if (pugi::xml_node transpose = attributes.child("transpose")) {
        const int chromatic = transpose.child("chromatic")
                                  ? int(Number(transpose.child("chromatic"), "chromatic", -48, 48))
                                  : 0;
        const int octaves = transpose.child("octave-change")
                                ? int(Number(transpose.child("octave-change"), "octave-change", -4, 4))
                                : 0;
        mTranspose = chromatic + 12 * octaves;
    }
}

void PartReader::ReadClef(const pugi::xml_node& clef)
{
    const u32 staff = clef.attribute("number") ? std::max(1u, clef.attribute("number").as_uint()) : 1;
    const char* sign = clef.child_value("sign");
    BG_MusicXMLMark mark{mMeasure, mCursor, staff, BG_MusicXMLMark::kTrebleClef};
    if (std::strcmp(sign, "G") == 0) {
    } else if (std::strcmp(sign, "F") == 0) {
        mark.mKind = BG_MusicXMLMark::kBassClef;
    } else if (std::strcmp(sign, "C") == 0) {
        // Alto and the higher C clefs read nearer the treble, the tenor and
        // baritone clefs nearer the bass.
        ++mPart.mCClefs;
        if (clef.child("line") && clef.child("line").text().as_int() >= 4) mark.mKind = BG_MusicXMLMark::kBassClef;
    } else {
        if (std::strcmp(sign, "percussion") == 0) mPart.mPercussion = true;
        return;
    }
    mPart.mMarks.push_back(mark);
}

void PartReader::ReadNote(const pugi::xml_node& note)
{
    if (note.child("grace")) {
        Count("grace notes");
        return;
    }
    const bool chord = bool(note.child("chord"));
    double duration = 0;
    if (chord && !note.child("duration")) duration = mLastDuration;
    else duration = Duration(note);
    const double start = chord ? mLastStart : mCursor;
    if (!chord) {
        mLastStart = mCursor;
        mLastDuration = duration;
        Advance(duration);
    }
    if (note.child("rest")) return;
    if (note.child("cue")) {
        ++mPart.mNotesLeftOut["cue notes (another part's, for reading)"];
        return;
    }
    BG_MusicXMLNote read;
    read.mMeasure = mMeasure;
    read.mStart = start;
    read.mEnd = start + duration;
    if (!ReadPitch(note, read)) return;
    if (duration <= 0) {
        ++mPart.mNotesLeftOut["without a length"];
        return;
    }
    if (pugi::xml_node staff = note.child("staff")) read.mStaff = u32(Number(staff, "staff", 1, 64));
    mPart.mStaves = std::max(mPart.mStaves, read.mStaff);
    mVoices[read.mStaff].insert(note.child_value("voice"));
    const char* stem = note.child_value("stem");
    if (std::strcmp(stem, "up") == 0) read.mStem = 1;
    else if (std::strcmp(stem, "down") == 0) read.mStem = 0;
    for (pugi::xml_node tie : note.children("tie")) {
        const char* type = tie.attribute("type").as_string();
        read.mTieStart = read.mTieStart || std::strcmp(type, "start") == 0;
        read.mTieStop = read.mTieStop || std::strcmp(type, "stop") == 0;
    }
    ReadNotations(note, read);
    if (pugi::xml_node modification = note.child("time-modification")) {
        const u32 actual = modification.child("actual-notes").text().as_uint();
        const u32 normal = modification.child("normal-notes").text().as_uint();
        if (actual * 2 != normal * 3) ++mPart.mOtherTuplets;
    }
    const u32 lyrics = u32(std::distance(note.children("lyric").begin(), note.children("lyric").end()));
    if (lyrics) Count("lyric syllables", lyrics);
    if (++mNotesSoFar > BG_MusicXMLPartReader::kMaxNotes)
        Fail(BG_Format("more than %u notes, more than a score may have", BG_MusicXMLPartReader::kMaxNotes));
    mPart.mNotes.push_back(read);
}

// False when the note has no pitch the score can hold (it is then counted).
bool PartReader::ReadPitch(const pugi::xml_node& note, BG_MusicXMLNote& read)
{
    const pugi::xml_node pitch = note.child("pitch");
    if (!pitch) {
        ++mPart.mNotesLeftOut[note.child("unpitched") ? "unpitched (percussion)" : "without a pitch"];
        return false;
    }
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    const char* step = pitch.child_value("step");
    if (step[0] < 'A' || step[0] > 'G' || step[1] != '\0') Fail(BG_Format("<step> \"%s\" is not a note name", step));
    const int alter = pitch.child("alter") ? int(std::lround(Number(pitch.child("alter"), "alter", -4, 4))) : 0;
    const int octave = int(Number(pitch.child("octave"), "octave", -1, 10));
    const int value = (octave + 1) * 12 + kSteps[step[0] - 'A'] + alter + mTranspose;
    if (value < 0 || value > 127) {
        ++mPart.mNotesLeftOut["outside the range of MIDI notes"];
        return false;
    }
    read.mPitch = u8(value);
    if (alter < 0) read.mSpelling = BG_ImportSpelling::Flat;
    else if (alter > 0) read.mSpelling = BG_ImportSpelling::Sharp;
    return true;
}

void PartReader::ReadNotations(const pugi::xml_node& note, BG_MusicXMLNote& read)
{
    const bool tieElements = bool(note.child("tie"));
    for (pugi::xml_node notations : note.children("notations")) {
        for (pugi::xml_node item : notations.children()) {
            if (Is(item, "tied") && !tieElements) {
                const char* type = item.attribute("type").as_string();
                read.mTieStart = read.mTieStart || std::strcmp(type, "start") == 0 ||
                                 std::strcmp(type, "continue") == 0;
                read.mTieStop = read.mTieStop || std::strcmp(type, "stop") == 0 || std::strcmp(type, "continue") == 0;
            } else if (Is(item, "slur")) {
                if (std::strcmp(item.attribute("type").as_string(), "start") == 0) Count("slurs");
            } else if (Is(item, "ornaments")) {
                for (pugi::xml_node ornament : item.children())
                    if (!Is(ornament, "accidental-mark")) Count("ornaments");
            } else if (Is(item, "articulations")) {
                Count("articulations", u32(std::distance(item.children().begin(), item.children().end())));
            } else if (Is(item, "technical")) {
                for (pugi::xml_node technical : item.children("fingering")) {
                    (void)technical;
                    Count("fingerings");
                }
            } else if (Is(item, "dynamics")) {
                Count("dynamic marks");
            } else if (Is(item, "fermata")) {
                Count("fermatas");
            } else if (Is(item, "arpeggiate")) {
                Count("arpeggios");
            }
        }
    }
}

void PartReader::ReadDirection(const pugi::xml_node& direction)
{
    const u32 staff = direction.child("staff") ? u32(Number(direction.child("staff"), "staff", 1, 64)) : 1;
    std::optional<double> metronome;
    for (pugi::xml_node type : direction.children("direction-type")) {
        for (pugi::xml_node item : type.children()) {
            if (Is(item, "octave-shift")) {
                const char* kind = item.attribute("type").as_string();
                BG_MusicXMLMark mark{mMeasure, mCursor, staff, BG_MusicXMLMark::kOctaveEnd};
                // The notes' pitches are as they sound: a shift down of the
                // written notes is an 8va.
                if (std::strcmp(kind, "down") == 0) mark.mKind = BG_MusicXMLMark::kOctaveUp;
                else if (std::strcmp(kind, "up") == 0) mark.mKind = BG_MusicXMLMark::kOctaveDown;
                else if (std::strcmp(kind, "stop") != 0) continue;
                if (mark.mKind != BG_MusicXMLMark::kOctaveEnd && item.attribute("size").as_int(8) > 8)
                    ++mPart.mWideOctaveMarks;
                mPart.mMarks.push_back(mark);
            } else if (Is(item, "metronome")) {
                static const std::map<std::string, double> kQuarters = {
                    {"breve", 8}, {"whole", 4}, {"half", 2}, {"quarter", 1}, {"eighth", 0.5}, {"16th", 0.25},
                    {"32nd", 0.125}};
                auto unit = kQuarters.find(item.child_value("beat-unit"));
                const double perMinute = std::atof(item.child_value("per-minute"));
                if (unit == kQuarters.end() || perMinute <= 0) continue;
                double quarters = unit->second;
                double dot = quarters / 2;
                for (pugi::xml_node d : item.children("beat-unit-dot")) {
                    (void)d;
                    quarters += dot;
                    dot /= 2;
                }
                metronome = perMinute * quarters;
            } else if (Is(item, "dynamics") || Is(item, "wedge")) {
                if (!Is(item, "wedge") || std::strcmp(item.attribute("type").as_string(), "stop") != 0)
                    Count("dynamic marks");
            } else if (Is(item, "pedal")) {
                if (std::strcmp(item.attribute("type").as_string(), "start") == 0) Count("pedal marks");
            } else if (Is(item, "segno") || Is(item, "coda")) {
                Count("jumps (segno, coda, da capo)");
            }
        }
    }
    if (pugi::xml_node sound = direction.child("sound")) {
        if (sound.attribute("tempo")) metronome = sound.attribute("tempo").as_double();
        if (sound.attribute("dacapo") || sound.attribute("dalsegno") || sound.attribute("tocoda"))
            Count("jumps (segno, coda, da capo)");
    }
    if (metronome) ReadTempo(*metronome);
}

void PartReader::ReadTempo(double quartersPerMinute)
{
    if (!std::isfinite(quartersPerMinute) || quartersPerMinute <= 0) return;
    if (!mPart.mTempo) {
        mPart.mTempo = quartersPerMinute;
        mPart.mTempoMeasure = mMeasure;
        mPart.mTempoOffset = mCursor;
    } else if (std::abs(quartersPerMinute - *mPart.mTempo) > 1e-6) {
        ++mPart.mTempoChanges;
    }
}

void PartReader::ReadBarline(const pugi::xml_node& barline)
{
    if (pugi::xml_node repeat = barline.child("repeat"))
        if (std::strcmp(repeat.attribute("direction").as_string(), "backward") == 0) ++mPart.mRepeats;
    if (pugi::xml_node ending = barline.child("ending"))
        if (std::strcmp(ending.attribute("type").as_string(), "start") == 0) ++mPart.mVoltas;
}

}  // namespace

BG_MusicXMLPart BG_MusicXMLPartReader::Read(const BG_MusicXMLPartNodes& nodes, u32 number, u32& notesSoFar)
{
    return PartReader(nodes, number, notesSoFar).Read();
}
