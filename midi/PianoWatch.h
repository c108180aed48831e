// Keeps the learner's piano open while pianos come and go. The start chooses
// the input as it always has (the stored name, else the last device); after
// it, when the input's devices change (a piano plugged in, switched on or
// off), the list of inputs is read again and the piano wanted is opened as
// soon as it is there: with a stored name, that piano; without one, the
// device that has just come. A piano that goes away is closed, and no other
// device is taken in its place. It shows nothing: it answers what the
// learner should be told, and the game tells it.
#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class BG_MIDIDevices;
class BG_MIDIInput;

class BG_PianoWatch {
public:
    struct Change {
        enum Kind { None, Connected, Disconnected };
        Kind mKind = None;
        std::string mName;     // the piano connected
        std::string mProblem;  // a piano there that could not be opened, or ""
    };

    // The table and the input outlive the watch.
    BG_PianoWatch(BG_MIDIDevices& devices, BG_MIDIInput& input);

    // The stored "MIDI In"; empty: none stored.
    void SetWantedName(const std::string& name) { mWantedName = name; }
    // After the input was first opened (the start, whose failures the game
    // shows as boxes): the piano open now, if any, is the learner's.
    void Begin();
    bool Begun() const { return mBegun; }
    // Once a frame while the game is active: follows the devices when they
    // have changed since the last look.
    Change Follow();
    // Instead of opening the input at an activation after the first: the
    // devices read again and the piano taken, with no box.
    Change Reopen();

private:
    Change Take();
    // The input device wanted now, or none; came: the devices present now
    // that were not at the last look.
    u32 Wanted(const std::vector<u32>& came) const;
    bool Present(u32 device) const;
    // The devices present now that were not at the last look, and the look
    // taken.
    std::vector<u32> LookAgain();
    // What is open now against what the learner had.
    Change Settle(std::string problem);

    BG_MIDIDevices& mDevices;
    BG_MIDIInput& mInput;
    std::string mWantedName;
    bool mBegun = false;
    u32 mSeenChanges = 0;
    // The piano the learner has (also while the input is closed for the
    // game's being away): its name, "" for none, and its device.
    std::string mPiano;
    u32 mPianoDevice = 0xFFFFFFFF;
    // Which device numbers were present at the last look.
    std::vector<bool> mPresent;
};
