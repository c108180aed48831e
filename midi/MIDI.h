// The process's MIDI port: one output and one input device. Every message
// names its channel, so the input thread's echo and the frame loop's music
// never share a "current channel". Failures of opening, closing, starting and
// stopping are handed back to the caller, which decides what the learner is
// told; a device that failed is given up for the rest of the run, so each
// failure comes back once.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "base/Types.h"
#include "platform/MIDIBackend.h"

// What the input callback plays into: the running game. NoteOn and NoteOff
// are called on the input thread and must not wait for the frame loop.
class BG_MIDINoteReceiver {
public:
    virtual ~BG_MIDINoteReceiver() = default;
    virtual void NoteOn(u32 note, u32 velocity) = 0;
    virtual void NoteOff(u32 note) = 0;
};

// The receiver the input callback calls; nullptr (the start) drops notes.
void BG_SetMIDINoteReceiver(BG_MIDINoteReceiver* receiver);
BG_MIDINoteReceiver* BG_CurrentMIDINoteReceiver();

// Called by the input device for every notice. Handles short note messages
// only and never raises.
void BG_MIDIInputProc(u32 notice, std::uintptr_t instance, u32 param1, u32 param2);

// The device's own text for a result code (at most 120 bytes), or the fixed
// text for a code it does not know or cannot tell; the input's fixed texts
// begin with "MIDI In Error: ".
std::string BG_MIDIOutputErrorText(BG_MIDIOutputBackend& backend, u32 code);
std::string BG_MIDIInputErrorText(BG_MIDIInputBackend& backend, u32 code);

enum class BG_MIDIOperation { OpenOutput, CloseOutput, OpenInput, CloseInput, StartInput, StopInput };

enum class BG_MIDIProblem {
    None,         // nothing to tell (mCode may still be non-zero: 5 for a device not open)
    NoDevices,    // the system has no device of the kind
    BadNumber,    // the chosen device number is none or out of range
    DeviceError,  // the device refused: mCode and mText say how
};

// The outcome of a device operation.
struct BG_MIDIFailure {
    BG_MIDIOperation mOperation = BG_MIDIOperation::OpenOutput;
    BG_MIDIProblem mProblem = BG_MIDIProblem::None;
    u32 mCode = BG_MIDIResult::NoError;
    // For DeviceError: the device's text for the code (at most 120 bytes), or
    // the fixed text for a code it does not know.
    std::string mText;

    bool Failed() const { return mProblem != BG_MIDIProblem::None; }
};

// The output device. Safe from any thread: the sends of the input thread's
// echo and of the frame loop are serialised here, with nothing else held.
class BG_MIDIOutput {
public:
    // Opens the device unless it is open or given up (then nothing happens).
    BG_MIDIFailure Open(u32 device);
    BG_MIDIFailure Close();

    // Range errors raise BG_Error and send nothing. Sending while the
    // output is not open answers 5 and does nothing else.
    u32 PlayNote(u32 channel, u32 note, u32 velocity);
    u32 StopPlayNote(u32 channel, u32 note, u32 velocity);
    u32 SetProgram(u32 channel, u32 program);

    bool IsOpen() const { return mOpen.load(); }
    bool GivenUp() const { return mGivenUp.load(); }

    // The device set used; nullptr is the system's (ALSA and the built-in
    // synthesizer). Only while the output is closed.
    void SetBackend(BG_MIDIOutputBackend* backend);
    BG_MIDIOutputBackend& Backend();
    // Closes the device and forgets that it was given up, as at the start.
    void Reset();

private:
    u32 Send(u32 channel, u32 status, u32 data1, u32 data2);
    BG_MIDIFailure DeviceError(BG_MIDIOperation operation, u32 code);

    std::mutex mLock;
    BG_MIDIOutputBackend* mBackend = nullptr;
    std::atomic<bool> mOpen{false};
    std::atomic<bool> mGivenUp{false};
};

// The input device; it delivers to BG_MIDIInputProc. Opened, started,
// stopped and closed on the frame loop only. It takes no lock: Stop waits for
// the input thread, which may be sending an echo meanwhile.
class BG_MIDIInput {
public:
    BG_MIDIFailure Open(u32 device);
    // Opens a device that came (or came back) after the input was given up:
    // forgets that it was, then as Open.
    BG_MIDIFailure Retake(u32 device);
    BG_MIDIFailure Close();
    // Start and Stop answer code 5 and nothing to tell when the input is
    // not open; a failure closes the input and gives it up.
    BG_MIDIFailure Start();
    BG_MIDIFailure Stop();
    // Closes the input and gives it up.
    void Abandon();

    bool IsOpen() const { return mOpen.load(); }
    bool GivenUp() const { return mGivenUp.load(); }
    // The device open, 0xFFFFFFFF while none is.
    u32 Device() const { return mOpen.load() ? mDevice : 0xFFFFFFFF; }

    void SetBackend(BG_MIDIInputBackend* backend);
    BG_MIDIInputBackend& Backend();
    void Reset();

private:
    BG_MIDIFailure DeviceError(BG_MIDIOperation operation, u32 code);

    BG_MIDIInputBackend* mBackend = nullptr;
    std::atomic<bool> mOpen{false};
    std::atomic<bool> mGivenUp{false};
    u32 mDevice = 0xFFFFFFFF;
};

// The process's one output and one input.
class BG_MIDI {
public:
    static BG_MIDIOutput& Output();
    static BG_MIDIInput& Input();

    // The devices used; nullptr restores the system's. Only while both
    // devices are closed.
    static void SetBackends(BG_MIDIOutputBackend* output, BG_MIDIInputBackend* input);
    static BG_MIDIOutputBackend& OutputBackend() { return Output().Backend(); }
    static BG_MIDIInputBackend& InputBackend() { return Input().Backend(); }
    // Closes both devices and forgets given-up devices, as at program start
    // (a new run in the tests).
    static void ResetState();
};
