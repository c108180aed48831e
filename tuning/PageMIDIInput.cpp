#include "tuning/PageMIDIInput.h"

#include "tuning/PageSoundAndMIDI.h"
#include "tuning/TuningMIDIDevices.h"
#include "tuning/TuningStore.h"

void BG_PageMIDIInput::OnInitDialog()
{
    for (const std::string& name : mDevices.mInputNames) {
        mInput.AddString(name);
    }
    char name[32];
    mStore.ReadString("MIDI In", name, sizeof name);
    mInput.SetCurSel(static_cast<i32>(mDevices.SelectInput(name)));
}

void BG_PageMIDIInput::OnOK()
{
    BG_WriteSelectedName(mStore, "MIDI In", mInput);
}
