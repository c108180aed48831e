#include "tuning/PageSoundAndMIDI.h"

#include "tuning/TuningMIDIDevices.h"
#include "tuning/TuningStore.h"

void BG_WriteSelectedName(BG_TuningStore& store, const char* name, const BG_ComboControl& combo)
{
    const i32 selected = combo.GetCurSel();
    if (selected >= 0) {
        store.WriteString(name, combo.GetText(selected).c_str());
    }
}

void BG_PageSoundAndMIDI::OnInitDialog()
{
    for (const std::string& name : mDevices.mOutputNames) {
        mOutput.AddString(name);
        mOutputPiano.AddString(name);
    }
    mStore.Open();
    char name[32];
    mStore.ReadString("MIDI Out", name, sizeof name);
    mOutput.SetCurSel(static_cast<i32>(mDevices.SelectOutput(name)));
    mStore.ReadString("MIDI Out Piano", name, sizeof name);
    mOutputPiano.SetCurSel(static_cast<i32>(mDevices.SelectOutput(name)));
}

void BG_PageSoundAndMIDI::OnOK()
{
    BG_WriteSelectedName(mStore, "MIDI Out", mOutput);
    BG_WriteSelectedName(mStore, "MIDI Out Piano", mOutputPiano);
}
