#include "midi/MIDI.h"

#include "base/Error.h"
#include "platform/MessageBox.h"

std::atomic<u32> BG_MIDI::mOutputOpen{0};
std::atomic<u32> BG_MIDI::mInputOpen{0};
std::atomic<u32> BG_MIDI::mOutputFailed{0};
std::atomic<u32> BG_MIDI::mInputFailed{0};
u32 BG_MIDI::mChannel = 0;

namespace {

constexpr u32 kNoDevice = 0xFFFFFFFF;
constexpr std::size_t kMaxErrorText = 120;

// Set by tests before any device is opened; read on the frame loop only.
BG_MIDIOutputBackend* gOutputBackend = nullptr;
BG_MIDIInputBackend* gInputBackend = nullptr;

std::atomic<BG_MIDINoteReceiver*> gNoteReceiver{nullptr};

const char* const kOutputCaption = "Failure to open MIDI output";
const char* const kInputCaption = "Failure to open MIDI input";

const char* const kNoOutputText =
    "Failure to find any output MIDI device.\nCheck your sound card or MIDI output port.\n"
    "The Program will continue without MIDI sound\n\n                    Press Enter or Esc";
const char* const kBadOutputText =
    "Failure to use any output MIDI device.\nCheck your sound card or MIDI output port.\n"
    "The Program will continue without MIDI sound\n\n                    Press Enter or Esc";
const char* const kOutputOpenFailedText =
    "Check system MIDI output.\nThe Program will continue without MIDI sound\n\n        Press Enter or Esc";
const char* const kNoInputText =
    "Failure to find any input MIDI device.\nCheck connection of your MIDI piano to the computer.\n"
    "The Program will continue without MIDI input\n\n                    Press Enter or Esc";
const char* const kBadInputText =
    "Failure to use any input MIDI device.\nCheck connection of your MIDI piano to the computer.\n"
    "The Program will continue without MIDI input\n\n                    Press Enter or Esc";
const char* const kInputOpenFailedText =
    "Check system MIDI input.\nThe Program will continue without MIDI input\n\n         Press Enter or Esc";

// What went wrong while the lock was held; the boxes are shown after it is
// released, so that the input thread never waits for a user.
enum class OpenFailure { None, NoDevices, BadNumber, OpenFailed };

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

std::recursive_mutex& BG_MIDI::Mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

void BG_MIDI::SetBackends(BG_MIDIOutputBackend* output, BG_MIDIInputBackend* input)
{
    BG_MIDILock lock;
    gOutputBackend = output;
    gInputBackend = input;
}

BG_MIDIOutputBackend& BG_MIDI::OutputBackend()
{
    return gOutputBackend ? *gOutputBackend : BG_SystemMIDIOutput();
}

BG_MIDIInputBackend& BG_MIDI::InputBackend()
{
    return gInputBackend ? *gInputBackend : BG_SystemMIDIInput();
}

void BG_MIDI::ResetState()
{
    if (mInputOpen) {
        InputBackend().Stop();
        InputBackend().Close();
    }
    BG_MIDILock lock;
    if (mOutputOpen) {
        OutputBackend().Close();
    }
    mOutputOpen = 0;
    mInputOpen = 0;
    mOutputFailed = 0;
    mInputFailed = 0;
    mChannel = 0;
}

u32 BG_MIDI::OpenOutput(u32 device)
{
    OpenFailure failure = OpenFailure::None;
    u32 code = BG_MIDIResult::NoError;
    {
        BG_MIDILock lock;
        if (mOutputOpen || mOutputFailed) {
            return BG_MIDIResult::NoError;
        }
        BG_MIDIOutputBackend& backend = OutputBackend();
        const u32 count = backend.DeviceCount();
        if (count == 0) {
            failure = OpenFailure::NoDevices;
        } else if (device == kNoDevice || device >= count) {
            failure = OpenFailure::BadNumber;
        } else {
            code = backend.Open(device);
            if (code != BG_MIDIResult::NoError) {
                failure = OpenFailure::OpenFailed;
            }
        }
        mOutputFailed = failure == OpenFailure::None ? 0 : 1;
        mOutputOpen = failure == OpenFailure::None ? 1 : 0;
    }
    switch (failure) {
    case OpenFailure::None: break;
    case OpenFailure::NoDevices: ShowWarning(kNoOutputText, kOutputCaption); break;
    case OpenFailure::BadNumber: ShowWarning(kBadOutputText, kOutputCaption); break;
    case OpenFailure::OpenFailed:
        ShowOutputError(code, kOutputCaption);
        ShowWarning(kOutputOpenFailedText, kOutputCaption);
        break;
    }
    return code;
}

u32 BG_MIDI::CloseOutput()
{
    u32 code = BG_MIDIResult::NoError;
    {
        BG_MIDILock lock;
        if (!mOutputOpen) {
            return BG_MIDIResult::NoError;
        }
        code = OutputBackend().Close();
        if (code != BG_MIDIResult::NoError) {
            mOutputFailed = 1;
        }
        mOutputOpen = 0;
    }
    if (code != BG_MIDIResult::NoError) {
        ShowOutputError(code, "Error to close MIDI output");
    }
    return code;
}

// The input's open, close, start and stop run on the frame loop only and
// never take the port's lock: the input thread may be waiting for it to echo
// a key while Stop waits for that thread.
u32 BG_MIDI::OpenInput(u32 device)
{
    if (mInputOpen || mInputFailed) {
        return BG_MIDIResult::NoError;
    }
    BG_MIDIInputBackend& backend = InputBackend();
    const u32 count = backend.DeviceCount();
    u32 code = BG_MIDIResult::NoError;
    if (count == 0) {
        mInputFailed = 1;
        mInputOpen = 0;
        ShowWarning(kNoInputText, kInputCaption);
        return code;
    }
    if (device == kNoDevice || device >= count) {
        mInputFailed = 1;
        mInputOpen = 0;
        ShowWarning(kBadInputText, kInputCaption);
        return code;
    }
    code = backend.Open(device, &BG_MIDIInputProc, 0);
    if (code != BG_MIDIResult::NoError) {
        mInputFailed = 1;
        mInputOpen = 0;
        ShowInputError(code, kInputCaption);
        ShowWarning(kInputOpenFailedText, kInputCaption);
        return code;
    }
    mInputOpen = 1;
    return code;
}

u32 BG_MIDI::CloseInput()
{
    if (!mInputOpen) {
        return BG_MIDIResult::NoError;
    }
    const u32 code = InputBackend().Close();
    mInputOpen = 0;
    if (code != BG_MIDIResult::NoError) {
        mInputFailed = 1;
        ShowInputError(code, "Error to close MIDI input");
    }
    return code;
}

u32 BG_MIDI::AbandonInput()
{
    const u32 code = CloseInput();
    mInputFailed = 1;
    return code;
}

u32 BG_MIDI::StartInput()
{
    if (!mInputOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    const u32 code = InputBackend().Start();
    if (code != BG_MIDIResult::NoError) {
        ShowInputError(code, "Error to start MIDI input");
        AbandonInput();
    }
    return code;
}

u32 BG_MIDI::StopInput()
{
    if (!mInputOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    const u32 code = InputBackend().Stop();
    if (code != BG_MIDIResult::NoError) {
        ShowInputError(code, "Error to stop MIDI input");
        AbandonInput();
    }
    return code;
}

void BG_MIDI::SetChannel(u32 channel)
{
    if (channel > 15) {
        throw BG_Error("Wrong MIDI channel");
    }
    BG_MIDILock lock;
    mChannel = channel;
}

u32 BG_MIDI::Send(u32 shortMessage)
{
    if (!mOutputOpen) {
        return BG_MIDIResult::InvalidHandle;
    }
    return OutputBackend().Send(shortMessage);
}

u32 BG_MIDI::PlayNote(u32 note, u32 velocity)
{
    if (note > 127) {
        throw BG_Error("BG_MIDI::PlayNote:/nNote is out of range");
    }
    if (velocity > 127) {
        throw BG_Error("BG_MIDI::PlayNote:/nVelocity is out of range");
    }
    BG_MIDILock lock;
    return Send(BG_PackShortMessage(0x90 + mChannel, note, velocity));
}

u32 BG_MIDI::StopPlayNote(u32 note, u32 velocity)
{
    if (note > 127) {
        throw BG_Error("BG_MIDI::StopPlayNote:/nNote is out of range");
    }
    if (velocity > 127) {
        throw BG_Error("BG_MIDI::StopPlayNote:/nVelocity is out of range");
    }
    BG_MIDILock lock;
    return Send(BG_PackShortMessage(0x80 + mChannel, note, velocity));
}

u32 BG_MIDI::SetProgram(u32 program)
{
    if (program > 127) {
        throw BG_Error("BG_MIDI::SetProgram:/nProgram is out of range");
    }
    BG_MIDILock lock;
    return Send(BG_PackShortMessage(0xC0 + mChannel, program, 0));
}

void ShowInputError(u32 code, const std::string& caption)
{
    std::string text;
    const u32 answer = BG_MIDI::InputBackend().ErrorText(code, text);
    BG_MessageBox(caption, ErrorTextFor(answer, text, "MIDI In Error: "), BG_BoxIcon::Exclamation);
}

void ShowOutputError(u32 code, const std::string& caption)
{
    std::string text;
    const u32 answer = BG_MIDI::OutputBackend().ErrorText(code, text);
    BG_MessageBox(caption, ErrorTextFor(answer, text, ""), BG_BoxIcon::Exclamation);
}

void ShowWarning(const std::string& text, const std::string& caption)
{
    BG_MessageBox(caption, text, BG_BoxIcon::Exclamation);
}
