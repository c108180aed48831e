#include "midi/PianoWatch.h"

#include "midi/MIDI.h"
#include "midi/MIDIDevices.h"

namespace {

// The device's text for a failure of the watch's own, for the log.
std::string ProblemOf(const BG_MIDIFailure& failure, const std::string& name)
{
    if (!failure.Failed()) {
        return {};
    }
    return "\"" + name + "\" could not be opened" + (failure.mText.empty() ? "" : ": " + failure.mText);
}

}  // namespace

BG_PianoWatch::BG_PianoWatch(BG_MIDIDevices& devices, BG_MIDIInput& input) : mDevices(devices), mInput(input) {}

void BG_PianoWatch::Begin()
{
    mBegun = true;
    mSeenChanges = mInput.Backend().DeviceChanges();
    LookAgain();
    Settle({});
}

BG_PianoWatch::Change BG_PianoWatch::Follow()
{
    const u32 changes = mInput.Backend().DeviceChanges();
    if (!mBegun || changes == mSeenChanges) {
        return {};
    }
    mSeenChanges = changes;
    return Take();
}

BG_PianoWatch::Change BG_PianoWatch::Reopen()
{
    mSeenChanges = mInput.Backend().DeviceChanges();
    return Take();
}

bool BG_PianoWatch::Present(u32 device) const
{
    return device < mDevices.mInputNames.size() && !mDevices.mInputNames[device].empty();
}

std::vector<u32> BG_PianoWatch::LookAgain()
{
    std::vector<u32> came;
    const std::vector<std::string>& names = mDevices.mInputNames;
    for (u32 device = 0; device < names.size(); ++device) {
        const bool was = device < mPresent.size() && mPresent[device];
        if (Present(device) && !was) {
            came.push_back(device);
        }
    }
    mPresent.assign(names.size(), false);
    for (u32 device = 0; device < names.size(); ++device) {
        mPresent[device] = Present(device);
    }
    return came;
}

u32 BG_PianoWatch::Wanted(const std::vector<u32>& came) const
{
    // (An empty name would match a device that has gone: its name is empty.)
    if (!mWantedName.empty()) {
        const u32 named = BG_FindDeviceName(mDevices.mInputNames, mWantedName);
        if (named != BG_MIDIDevices::kNone) {
            return named;
        }
    } else if (!came.empty()) {
        return came.back();
    }
    return Present(mPianoDevice) ? mPianoDevice : BG_MIDIDevices::kNone;
}

BG_PianoWatch::Change BG_PianoWatch::Take()
{
    mDevices.EnumerateInputs(mInput.Backend());
    const u32 wanted = Wanted(LookAgain());
    mDevices.mInputDevice = wanted;
    std::string problem;
    if (mInput.IsOpen() && mInput.Device() != wanted) {
        // Gone, or another is wanted: stopped first, so no note arrives once
        // it is closed. A device that went away may refuse; the input is
        // closed all the same (a refusal gives it up, which Retake forgets).
        mInput.Stop();
        mInput.Close();
    }
    if (!mInput.IsOpen() && wanted != BG_MIDIDevices::kNone) {
        problem = ProblemOf(mInput.Retake(wanted), mDevices.mInputNames[wanted]);
        if (mInput.IsOpen()) {
            problem = ProblemOf(mInput.Start(), mDevices.mInputNames[wanted]);
        }
        // Not taken: it counts as coming again at the next change.
        if (!mInput.IsOpen()) {
            mPresent[wanted] = false;
        }
    }
    return Settle(problem);
}

BG_PianoWatch::Change BG_PianoWatch::Settle(std::string problem)
{
    Change change;
    change.mProblem = std::move(problem);
    const u32 open = mInput.Device();
    mPianoDevice = Present(open) ? open : BG_MIDIDevices::kNone;
    const std::string now = Present(open) ? mDevices.mInputNames[open] : std::string();
    if (now == mPiano) {
        return change;
    }
    mPiano = now;
    change.mKind = now.empty() ? Change::Disconnected : Change::Connected;
    change.mName = now;
    return change;
}
