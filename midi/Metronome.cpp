#include "midi/Metronome.h"

#include "base/Error.h"
#include "midi/MIDI.h"

BG_Metronome::BG_Metronome(u32 beatInterval) : mBeatInterval(beatInterval)
{
    if (beatInterval == 0) {
        throw BG_Error("BG_Metronome::BG_Metronome: beat interval must not be 0");
    }
    SelectInstrument();
}

void BG_Metronome::SelectInstrument()
{
    BG_MIDI::Output().SetProgram(kChannel, kProgram);
}

BG_Metronome::~BG_Metronome()
{
    try {
        BG_MIDI::Output().StopPlayNote(kChannel, StruckNote(), 64);
    } catch (const BG_Error&) {
        // A note out of range was never struck; nothing to release.
    }
}

void BG_Metronome::Start()
{
    mBeats = 0;
    BG_TimeRunObject::Start();
}

u32 BG_Metronome::Update()
{
    if (mTime == 0) {
        return 1;
    }
    const u32 beat = mTime / mBeatInterval + 1;
    if (beat > mBeats) {
        mBeats = beat;
        Strike(0);
    }
    return 1;
}

void BG_Metronome::Strike(u32 accent)
{
    const u32 note = accent != 0 ? mAccentNote : mNote;
    BG_MIDIOutput& output = BG_MIDI::Output();
    output.StopPlayNote(kChannel, StruckNote(), 64);
    output.PlayNote(kChannel, note, accent != 0 ? mAccentVelocity : mVelocity);
    mStruckNote = note;
}
