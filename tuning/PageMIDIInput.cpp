#include "tuning/PageMIDIInput.h"

#include <algorithm>
#include <string>

#include "tuning/PageSoundAndMIDI.h"
#include "tuning/TuningMIDIDevices.h"
#include "tuning/TuningStore.h"

std::vector<u32> BG_PageMIDIInput::ToleranceChoices(u32 stored)
{
    std::vector<u32> choices = {0, 50, 100, 150, 200, 250, 300};
    if (std::find(choices.begin(), choices.end(), stored) == choices.end()) {
        choices.insert(std::upper_bound(choices.begin(), choices.end(), stored), stored);
    }
    return choices;
}

std::string BG_PageMIDIInput::ToleranceText(u32 ms)
{
    return ms == 0 ? "0 ms (a key counts only once its note is due)" : std::to_string(ms) + " ms";
}

void BG_PageMIDIInput::OnInitDialog()
{
    for (const std::string& name : mDevices.mInputNames) {
        mInput.AddString(name);
    }
    char name[32];
    mStore.ReadString("MIDI In", name, sizeof name);
    mInput.SetCurSel(static_cast<i32>(mDevices.SelectInput(name)));

    // Not stored: the game's own first value. A value that cannot be read
    // fills no list, so OK leaves it as it is.
    const u32 stored = mStore.HasValue(kToleranceName) ? mStore.ReadNumber(kToleranceName) : kDefaultTolerance;
    mToleranceValues = ToleranceChoices(stored);
    for (u32 ms : mToleranceValues) {
        mTolerance.AddString(ToleranceText(ms));
    }
    const auto place = std::find(mToleranceValues.begin(), mToleranceValues.end(), stored);
    mToleranceShown = static_cast<i32>(place - mToleranceValues.begin());
    mTolerance.SetCurSel(mToleranceShown);
}

void BG_PageMIDIInput::OnOK()
{
    BG_WriteSelectedName(mStore, "MIDI In", mInput);
    // Only a changed choice is written: the game's first value stays the
    // installation's until the user picks another.
    const i32 selected = mTolerance.GetCurSel();
    if (selected != mToleranceShown && selected >= 0 && static_cast<std::size_t>(selected) < mToleranceValues.size()) {
        mStore.WriteNumber(kToleranceName, mToleranceValues[static_cast<std::size_t>(selected)]);
    }
}
