// The events of a timed score, and its export as a MIDI file.
#include <algorithm>
#include <vector>

#include "base/Error.h"
#include "midi/MIDIEventList.h"
#include "midi/MIDIFile.h"
#include "score/MusicNoteAccord.h"
#include "score/StaffObjectArray.h"
#include "base/Format.h"

namespace {

// Event times are u32 ticks; the end of track comes one tick after the last.
constexpr u64 kLastEventTime = 0xFFFFFFFEull;

u32 CheckedTime(u64 time, u32 pitch)
{
    if (time > kLastEventTime)
        throw BG_Error(BG_Format("Time %llu of note %u is out of the MIDI file's range",
                                 static_cast<unsigned long long>(time), pitch));
    return static_cast<u32>(time);
}

// The score's measure as a time signature: a beat of a plain note value
// counts as the denominator, a dotted one as three of the next smaller
// value (6/8 for two dotted quarters); the metronome clicks on the beat.
void AddMeasure(BG_MIDIEventList& events, u32 beats, u32 beat)
{
    auto powerOf = [](u32 units) {
        for (u32 power = 0; power <= 6; ++power)
            if ((64u >> power) == units) return int(power);
        return -1;
    };
    u32 numerator = beats;
    int power = powerOf(beat);
    if (power < 0 && beat % 3 == 0 && powerOf(beat / 3) >= 0) {
        numerator = beats * 3;
        power = powerOf(beat / 3);
    }
    if (power < 0) {  // any other beat: the measure in sixty-fourths
        numerator = beats * beat;
        power = 6;
    }
    events.AddTimeSignature(0, std::min<u32>(numerator, 255), u32(power), std::min<u32>(beat * 3 / 2, 255));
}

}  // namespace

void BG_MIDIEventList::ReadScore(BG_StaffObjectArray& score)
{
    if (score.IsEmpty()) throw BG_Error("Empty staff object list to read MIDI events");
    Clear();
    AddNotice(0, score.mAuthor);
    AddTrackName(0, score.mAuthor + ", " + score.mTitle);
    AddProgramChange(0, 0, kRightChannel);
    AddProgramChange(0, 0, kLeftChannel);
    // Ticks are milliseconds: a quarter note of 16 units is 16 x K ticks
    // and lasts as many milliseconds.
    const u32 quarterTicks = 16 * score.mTimeCompression;
    mDivision = quarterTicks < 0x8000 ? static_cast<u16>(quarterTicks) : 496;
    AddTempo(0, u32(mDivision) * 1000);
    AddMeasure(*this, score.mTaktBitNumber, score.mBitDuration);
    AddKeySignature(0, score.mFlats ? -int(score.mKeyAlterations) : int(score.mKeyAlterations));
    AddChannelName(0, kRightChannel, "Right Hand");
    AddChannelName(0, kLeftChannel, "Left Hand");

    // Chords in time order, so that ties are followed from note to note.
    std::vector<BG_MusicNoteAccord*> chords;
    u32 converted = 0;
    u32 location = 0;
    u32 previousLocation = 0;
    try {
        for (BG_StaffObject* object : static_cast<const BG_StaffObjectList&>(score)) {
            if (!object) throw BG_Error("Zero MIDI event in staff object list to read");
            if (object->mType == kAccordType) chords.push_back(static_cast<BG_MusicNoteAccord*>(object));
            previousLocation = location;
            location = object->mLocation;
            ++converted;
        }
        std::size_t notes = 0;
        for (const BG_MusicNoteAccord* chord : chords) notes += chord->Notes().size();
        mEvents.reserve(mEvents.size() + 2 * notes + 1);
        std::stable_sort(chords.begin(), chords.end(),
                         [](const BG_MusicNoteAccord* a, const BG_MusicNoteAccord* b) { return a->mTime < b->mTime; });

        // A tied note's sound goes on into the next note of its pitch; the
        // note-off waits until the tie ends.
        // By hand and pitch.
        bool sounding[2][128] = {};
        u32 soundEnd[2][128] = {};
        for (BG_MusicNoteAccord* chord : chords) {
            for (BG_MusicNote* notePointer : chord->Notes()) {
                const BG_MusicNote& note = *notePointer;
                const u32 pitch = note.mNote & 127u;
                const u32 hand = note.mLeft ? 1 : 0;
                const u8 channel = hand ? kLeftChannel : kRightChannel;
                u32 start = note.mTime;
                u32 length = note.mLife > 1 ? note.mLife - 1 : note.mLife;
                u32 end = CheckedTime(u64(start) + length, pitch);
                bool continuesTie = note.mTieEnd && sounding[hand][pitch];
                if (!continuesTie) {
                    // A tie that never reached this note ends where its last note ends.
                    if (sounding[hand][pitch]) AddNoteOff(soundEnd[hand][pitch], pitch, kVelocity, channel);
                    AddNoteOn(CheckedTime(start, pitch), pitch, kVelocity, channel);
                }
                if (note.mTie) {
                    sounding[hand][pitch] = true;
                    soundEnd[hand][pitch] = end;
                } else {
                    sounding[hand][pitch] = false;
                    AddNoteOff(end, pitch, kVelocity, channel);
                }
            }
        }
        for (u32 hand = 0; hand < 2; ++hand)
            for (u32 pitch = 0; pitch < 128; ++pitch)
                if (sounding[hand][pitch])
                    AddNoteOff(soundEnd[hand][pitch], pitch, kVelocity, hand ? kLeftChannel : kRightChannel);
    } catch (const BG_Error& error) {
        throw BG_Error(BG_Format("Error write bin after %u object and time %lu-%lu:\n %s", converted,
                                 static_cast<unsigned long>(location), static_cast<unsigned long>(previousLocation),
                                 error.c_str()));
    }
    AddEndOfTrack(mEvents.back().mTime + 1);
}

void BG_MIDIFile::WriteScore(const std::string& fileName, BG_StaffObjectArray& score)
{
    BG_MIDIEventList events;
    events.ReadScore(score);
    WriteEvents(fileName, events);
}
