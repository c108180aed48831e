// The in-process MIDI devices installed under the MIDI port for one test,
// with the message boxes caught instead of shown.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "midi/MIDI.h"
#include "platform/InProcessMIDI.h"
#include "platform/MessageBox.h"

struct CapturedBox {
    std::string mCaption;
    std::string mText;
    BG_BoxIcon mIcon;
};

// Installs the devices and a box sink for the test's lifetime and starts the
// port afresh, as a new run of the program would.
class FakeMIDISystem {
public:
    FakeMIDISystem()
    {
        BG_MIDI::ResetState();
        BG_MIDI::SetBackends(&mOutput, &mInput);
        BG_SetMessageBoxSink([this](const std::string& caption, const std::string& text, BG_BoxIcon icon) {
            std::lock_guard<std::mutex> guard(mBoxLock);
            mBoxes.push_back(CapturedBox{caption, text, icon});
        });
    }
    ~FakeMIDISystem()
    {
        BG_MIDI::ResetState();
        BG_MIDI::SetBackends(nullptr, nullptr);
        BG_SetMessageBoxSink(nullptr);
        BG_SetMIDINoteReceiver(nullptr);
    }

    // One hardware output and one input, opened.
    void OpenOneOfEach()
    {
        mOutput.mDevices = {{"Out", BG_MIDITechnology::MidiPort}};
        mInput.mDevices = {{"In", BG_MIDITechnology::MidiPort}};
        BG_MIDI::Output().Open(0);
        BG_MIDI::Input().Open(0);
        BG_MIDI::Input().Start();
    }

    std::vector<CapturedBox> Boxes()
    {
        std::lock_guard<std::mutex> guard(mBoxLock);
        return mBoxes;
    }

    BG_InProcessMIDIOutput mOutput;
    BG_InProcessMIDIInput mInput;

private:
    std::mutex mBoxLock;
    std::vector<CapturedBox> mBoxes;
};

inline u32 Msg(u32 status, u32 data1, u32 data2 = 0)
{
    return BG_PackShortMessage(status, data1, data2);
}
