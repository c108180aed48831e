// "Sound Playback": the output device of the computer games ("MIDI Out")
// and of the computer+piano games ("MIDI Out Piano").
#pragma once

#include "tuning/TuningControls.h"
#include "tuning/TuningPage.h"

class BG_TuningMIDIDevices;

class BG_PageSoundAndMIDI : public BG_TuningPage {
public:
    BG_PageSoundAndMIDI(BG_TuningStore& store, BG_TuningMIDIDevices& devices, BG_ComboControl& output,
                        BG_ComboControl& outputPiano)
        : BG_TuningPage(store), mDevices(devices), mOutput(output), mOutputPiano(outputPiano)
    {
    }

    u32 ResourceId() const override { return 129; }
    const char* Title() const override { return "Sound Playback"; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    BG_TuningMIDIDevices& mDevices;
    BG_ComboControl& mOutput;       // 1000
    BG_ComboControl& mOutputPiano;  // 1001
};

// Writes the selected text of the combo under name; no selection keeps the
// stored value.
void BG_WriteSelectedName(BG_TuningStore& store, const char* name, const BG_ComboControl& combo);
