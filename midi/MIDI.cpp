#include "midi/MIDI.h"

#include "base/Error.h"

namespace {

constexpr u32 kNoDevice = 0xFFFFFFFF;
constexpr std::size_t kMaxErrorText = 120;

std::atomic<BG_MIDINoteReceiver*> gNoteReceiver{nullptr};

// The device's text for a code, or the fixed text for the kind of refusal.
std::string ErrorTextFor(u32 answer, const std::string& text, const char* prefix)
{
    std::string result = prefix;
    switch (answer) {
    case BG_MIDIResult::NoError: return BG_CutUtf8(text, kMaxErrorText);
    case BG_MIDIResult::BadErrorNumber: return result + "Strange error number returned!";
    case BG_MIDIResult::InvalidParameter: return result + "Specified pointer is invalid!";
    default: return result + "Unable to allocate/lock memory!";
    }
}

}  // namespace

std::string BG_MIDIOutputErrorText(BG_MIDIOutputBackend& backend, u32 code)
{
    std::string text;
    const u32 answer = backend.ErrorText(code, text);
    return ErrorTextFor(answer, text, "");
}

std::string BG_MIDIInputErrorText(BG_MIDIInputBackend& backend, u32 code)
{
    std::string text;
    const u32 answer = backend.ErrorText(code, text);
    return ErrorTextFor(answer, text, "MIDI In Error: ");
}

namespace {

BG_MIDIFailure Outcome(BG_MIDIOperation operation, BG_MIDIProblem problem, u32 code = BG_MIDIResult::NoError)
{
    BG_MIDIFailure failure;
    failure.mOperation = operation;
    failure.mProblem = problem;
    failure.mCode = code;
    return failure;
}

// Why a device number cannot be opened among count devices, or None.
BG_MIDIProblem UnusableDevice(u32 device, u32 count)
{
    if (count == 0) {
        return BG_MIDIProblem::NoDevices;
    }
    if (device == kNoDevice || device >= count) {
        return BG_MIDIProblem::BadNumber;
    }
    return BG_MIDIProblem::None;
}

void CheckRange(u32 value, u32 highest, const char* text)
{
    if (value > highest) {
        throw BG_Error(text);
    }
}

}  // namespace

void BG_SetMIDINoteReceiver(BG_MIDINoteReceiver* receiver)
{
    gNoteReceiver.store(receiver);
}

BG_MIDINoteReceiver* BG_CurrentMIDINoteReceiver()
{
    return gNoteReceiver.load();
}

void BG_MIDIInputProc(u32 notice, std::uintptr_t /*instance*/, u32 param1, u32 /*timeStamp*/)
{
    if (notice != BG_MIDIInputNotice::Data) {
        return;
    }
    const u32 status = param1 & 0xFF;
    const u32 note = (param1 >> 8) & 0xFF;
    const u32 velocity = (param1 >> 16) & 0xFF;
    // A data byte has its top bit clear; anything else is a broken message
    // from the device and is dropped rather than raised on this thread.
    if (note > 127 || velocity > 127) {
        return;
    }
    const u32 kind = status & 0xF0;
    if (kind != 0x90 && kind != 0x80) {
        return;
    }
    BG_MIDINoteReceiver* receiver = gNoteReceiver.load();
    if (!receiver) {
        return;
    }
    try {
        if (kind == 0x90 && velocity > 0) {
            receiver->NoteOn(note, velocity);
        } else {
            receiver->NoteOff(note);
        }
    } catch (...) {
        // Nothing may leave the input thread; the key is simply not played.
    }
}

// ------------------------------------------------------------------ output

void BG_MIDIOutput::SetBackend(BG_MIDIOutputBackend* backend)
{
    std::lock_guard<std::mutex> guard(mLock);
    mBackend = backend;
}

BG_MIDIOutputBackend& BG_MIDIOutput::Backend()
{
    return mBackend ? *mBackend : BG_SystemMIDIOutput();
}

BG_MIDIFailure BG_MIDIOutput::DeviceError(BG_MIDIOperation operation, u32 code)
{
    BG_MIDIFailure failure = Outcome(operation, BG_MIDIProblem::DeviceError, code);
    failure.mText = BG_MIDIOutputErrorText(Backend(), code);
    return failure;
}

BG_MIDIFailure BG_MIDIOutput::Open(u32 device)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mOpen || mGivenUp) {
        return Outcome(BG_MIDIOperation::OpenOutput, BG_MIDIProblem::None);
    }
    BG_MIDIOutputBackend& backend = Backend();
    const BG_MIDIProblem unusable = UnusableDevice(device, backend.DeviceCount());
    if (unusable != BG_MIDIProblem::None) {
        mGivenUp = true;
        return Outcome(BG_MIDIOperation::OpenOutput, unusable);
    }
    const u32 code = backend.Open(device);
    if (code != BG_MIDIResult::NoError) {
        mGivenUp = true;
        return DeviceError(BG_MIDIOperation::OpenOutput, code);
    }
    mOpen = true;
    return Outcome(BG_MIDIOperation::OpenOutput, BG_MIDIProblem::None);
}

BG_MIDIFailure BG_MIDIOutput::Close()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mOpen) {
        return Outcome(BG_MIDIOperation::CloseOutput, BG_MIDIProblem::None);
    }
    const u32 code = Backend().Close();
    mOpen = false;
    if (code != BG_MIDIResult::NoError) {
        mGivenUp = true;
        return DeviceError(BG_MIDIOperation::CloseOutput, code);
    }
    return Outcome(BG_MIDIOperation::CloseOutput, BG_MIDIProblem::None);
}

void BG_MIDIOutput::Reset()
{
    std::lock_guard<std::mutex> guard(mLock);
    if (mOpen) {
        Backend().Close();
    }
    mOpen = false;
    mGivenUp = false;
}

u32 BG_MIDIOutput::Send(u32 channel, u32 status, u32 data1, u32 data2)
{
    std::lock_guard<std::mutex> guard(mLock);
    if (!mOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    return Backend().Send(BG_PackShortMessage(status + channel, data1, data2));
}

u32 BG_MIDIOutput::PlayNote(u32 channel, u32 note, u32 velocity)
{
    CheckRange(channel, 15, "Wrong MIDI channel");
    CheckRange(note, 127, "BG_MIDI::PlayNote:/nNote is out of range");
    CheckRange(velocity, 127, "BG_MIDI::PlayNote:/nVelocity is out of range");
    return Send(channel, 0x90, note, velocity);
}

u32 BG_MIDIOutput::StopPlayNote(u32 channel, u32 note, u32 velocity)
{
    CheckRange(channel, 15, "Wrong MIDI channel");
    CheckRange(note, 127, "BG_MIDI::StopPlayNote:/nNote is out of range");
    CheckRange(velocity, 127, "BG_MIDI::StopPlayNote:/nVelocity is out of range");
    return Send(channel, 0x80, note, velocity);
}

u32 BG_MIDIOutput::SetProgram(u32 channel, u32 program)
{
    CheckRange(channel, 15, "Wrong MIDI channel");
    CheckRange(program, 127, "BG_MIDI::SetProgram:/nProgram is out of range");
    return Send(channel, 0xC0, program, 0);
}

// ------------------------------------------------------------------- input

void BG_MIDIInput::SetBackend(BG_MIDIInputBackend* backend)
{
    mBackend = backend;
}

BG_MIDIInputBackend& BG_MIDIInput::Backend()
{
    return mBackend ? *mBackend : BG_SystemMIDIInput();
}

BG_MIDIFailure BG_MIDIInput::DeviceError(BG_MIDIOperation operation, u32 code)
{
    BG_MIDIFailure failure = Outcome(operation, BG_MIDIProblem::DeviceError, code);
    failure.mText = BG_MIDIInputErrorText(Backend(), code);
    return failure;
}

BG_MIDIFailure BG_MIDIInput::Open(u32 device)
{
    if (mOpen || mGivenUp) {
        return Outcome(BG_MIDIOperation::OpenInput, BG_MIDIProblem::None);
    }
    BG_MIDIInputBackend& backend = Backend();
    const BG_MIDIProblem unusable = UnusableDevice(device, backend.DeviceCount());
    if (unusable != BG_MIDIProblem::None) {
        mGivenUp = true;
        return Outcome(BG_MIDIOperation::OpenInput, unusable);
    }
    const u32 code = backend.Open(device, &BG_MIDIInputProc, 0);
    if (code != BG_MIDIResult::NoError) {
        mGivenUp = true;
        return DeviceError(BG_MIDIOperation::OpenInput, code);
    }
    mDevice = device;
    mOpen = true;
    return Outcome(BG_MIDIOperation::OpenInput, BG_MIDIProblem::None);
}

BG_MIDIFailure BG_MIDIInput::Retake(u32 device)
{
    mGivenUp = false;
    return Open(device);
}

BG_MIDIFailure BG_MIDIInput::Close()
{
    if (!mOpen) {
        return Outcome(BG_MIDIOperation::CloseInput, BG_MIDIProblem::None);
    }
    const u32 code = Backend().Close();
    mOpen = false;
    if (code != BG_MIDIResult::NoError) {
        mGivenUp = true;
        return DeviceError(BG_MIDIOperation::CloseInput, code);
    }
    return Outcome(BG_MIDIOperation::CloseInput, BG_MIDIProblem::None);
}

void BG_MIDIInput::Abandon()
{
    Close();
    mGivenUp = true;
}

BG_MIDIFailure BG_MIDIInput::Start()
{
    if (!mOpen) {
        return Outcome(BG_MIDIOperation::StartInput, BG_MIDIProblem::None, BG_MIDIResult::InvalidHandle);
    }
    const u32 code = Backend().Start();
    if (code != BG_MIDIResult::NoError) {
        BG_MIDIFailure failure = DeviceError(BG_MIDIOperation::StartInput, code);
        Abandon();
        return failure;
    }
    return Outcome(BG_MIDIOperation::StartInput, BG_MIDIProblem::None);
}

BG_MIDIFailure BG_MIDIInput::Stop()
{
    if (!mOpen) {
        return Outcome(BG_MIDIOperation::StopInput, BG_MIDIProblem::None, BG_MIDIResult::InvalidHandle);
    }
    const u32 code = Backend().Stop();
    if (code != BG_MIDIResult::NoError) {
        BG_MIDIFailure failure = DeviceError(BG_MIDIOperation::StopInput, code);
        Abandon();
        return failure;
    }
    return Outcome(BG_MIDIOperation::StopInput, BG_MIDIProblem::None);
}

void BG_MIDIInput::Reset()
{
    if (mOpen) {
        Backend().Stop();
        Backend().Close();
    }
    mOpen = false;
    mGivenUp = false;
}

// -------------------------------------------------------------------- port

BG_MIDIOutput& BG_MIDI::Output()
{
    static BG_MIDIOutput output;
    return output;
}

BG_MIDIInput& BG_MIDI::Input()
{
    static BG_MIDIInput input;
    return input;
}

void BG_MIDI::SetBackends(BG_MIDIOutputBackend* output, BG_MIDIInputBackend* input)
{
    Output().SetBackend(output);
    Input().SetBackend(input);
}

void BG_MIDI::ResetState()
{
    Input().Reset();
    Output().Reset();
}
