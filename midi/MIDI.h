// The process-wide MIDI port: one output and one input device, the current
// channel, and the note, program and channel messages the game sends.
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

class BG_MIDI {
public:
    static u32 OpenOutput(u32 device);
    static u32 CloseOutput();
    static u32 OpenInput(u32 device);
    static u32 CloseInput();
    static u32 AbandonInput();
    static u32 StartInput();
    static u32 StopInput();

    // Range errors raise BG_Error and change nothing. A thread that selects a
    // channel and sends on it holds a BG_MIDILock around both.
    static void SetChannel(u32 channel);
    static u32 PlayNote(u32 note, u32 velocity);
    static u32 StopPlayNote(u32 note, u32 velocity);
    static u32 SetProgram(u32 program);

    // The devices used; nullptr restores the system's (ALSA and the built-in
    // synthesizer). Only while both devices are closed.
    static void SetBackends(BG_MIDIOutputBackend* output, BG_MIDIInputBackend* input);
    static BG_MIDIOutputBackend& OutputBackend();
    static BG_MIDIInputBackend& InputBackend();
    // Closes both devices and forgets given-up devices and the channel, as at
    // program start (a new run in the tests).
    static void ResetState();

    static std::atomic<u32> mOutputOpen;
    static std::atomic<u32> mInputOpen;
    static std::atomic<u32> mOutputFailed;
    static std::atomic<u32> mInputFailed;
    static u32 mChannel;  // guarded by the port's lock

private:
    friend class BG_MIDILock;
    static std::recursive_mutex& Mutex();
    static u32 Send(u32 shortMessage);
};

// The port's one lock: channel selection and the messages sent on it are one
// step. Recursive, so that a holder may call any sending operation.
class BG_MIDILock {
public:
    BG_MIDILock() : mLock(BG_MIDI::Mutex()) {}

private:
    std::lock_guard<std::recursive_mutex> mLock;
};

// The three boxes of MIDI failures (exclamation icon, OK button).
void ShowInputError(u32 code, const std::string& caption);
void ShowOutputError(u32 code, const std::string& caption);
void ShowWarning(const std::string& text, const std::string& caption);
