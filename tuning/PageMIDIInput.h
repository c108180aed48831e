// "MIDI Input": the input device of the piano keyboard ("MIDI In").
#pragma once

#include "tuning/TuningControls.h"
#include "tuning/TuningPage.h"

class BG_TuningMIDIDevices;

class BG_PageMIDIInput : public BG_TuningPage {
public:
    BG_PageMIDIInput(BG_TuningStore& store, BG_TuningMIDIDevices& devices, BG_ComboControl& input)
        : BG_TuningPage(store), mDevices(devices), mInput(input)
    {
    }

    u32 ResourceId() const override { return 133; }
    const char* Title() const override { return "MIDI Input"; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    BG_TuningMIDIDevices& mDevices;
    BG_ComboControl& mInput;  // 1009
};
