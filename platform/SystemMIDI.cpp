// The machine's MIDI devices: the ALSA sequencer's ports, then the built-in
// synthesizer, so that there is always an output that sounds.
#include "platform/AlsaMIDI.h"
#include "platform/CombinedMIDIOutput.h"
#include "platform/MIDIBackend.h"
#include "platform/Synthesizer.h"

namespace {

struct SystemOutput {
    BG_AlsaMIDIOutput mAlsa;
    BG_SynthMIDIOutput mSynth;
    BG_CombinedMIDIOutput mCombined{{&mAlsa, &mSynth}};
};

}  // namespace

BG_MIDIOutputBackend& BG_SystemMIDIOutput()
{
    static SystemOutput output;
    return output.mCombined;
}

BG_MIDIInputBackend& BG_SystemMIDIInput()
{
    static BG_AlsaMIDIInput input;
    return input;
}
