// "MIDI Input": the input device of the piano keyboard ("MIDI In"), and how
// long before its note is due a key of the next note may be struck and still
// count ("Early Key Tolerance", in ms).
#pragma once

#include <vector>

#include "tuning/TuningControls.h"
#include "tuning/TuningPage.h"

class BG_TuningMIDIDevices;

class BG_PageMIDIInput : public BG_TuningPage {
public:
    static constexpr const char* kToleranceName = "Early Key Tolerance";
    // The game's own when nothing is stored.
    static constexpr u32 kDefaultTolerance = 150;

    BG_PageMIDIInput(BG_TuningStore& store, BG_TuningMIDIDevices& devices, BG_ComboControl& input,
                     BG_ComboControl& tolerance)
        : BG_TuningPage(store), mDevices(devices), mInput(input), mTolerance(tolerance)
    {
    }

    u32 ResourceId() const override { return 133; }
    const char* Title() const override { return "MIDI Input"; }

    // The choices of the tolerance list; a stored value of another length is
    // listed in its place among them, so it is kept unless changed.
    static std::vector<u32> ToleranceChoices(u32 stored);
    // "150 ms", and for 0 that the key counts only once its note is due.
    static std::string ToleranceText(u32 ms);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    BG_TuningMIDIDevices& mDevices;
    BG_ComboControl& mInput;      // 1009
    BG_ComboControl& mTolerance;  // 1010
    std::vector<u32> mToleranceValues;
    i32 mToleranceShown = -1;  // the choice the page showed first
};
