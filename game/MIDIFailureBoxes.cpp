#include "game/MIDIFailureBoxes.h"

namespace {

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

// Opening: the device's error, then what the game does without it.
std::vector<BG_MIDIBox> OpenBoxes(const BG_MIDIFailure& failure, const char* caption, const char* noDevices,
                                  const char* badNumber, const char* refused)
{
    switch (failure.mProblem) {
    case BG_MIDIProblem::None: return {};
    case BG_MIDIProblem::NoDevices: return {{caption, noDevices}};
    case BG_MIDIProblem::BadNumber: return {{caption, badNumber}};
    case BG_MIDIProblem::DeviceError: return {{caption, failure.mText}, {caption, refused}};
    }
    return {};
}

}  // namespace

std::vector<BG_MIDIBox> BG_MIDIFailureBoxes(const BG_MIDIFailure& failure)
{
    switch (failure.mOperation) {
    case BG_MIDIOperation::OpenOutput:
        return OpenBoxes(failure, kOutputCaption, kNoOutputText, kBadOutputText, kOutputOpenFailedText);
    case BG_MIDIOperation::OpenInput:
        return OpenBoxes(failure, kInputCaption, kNoInputText, kBadInputText, kInputOpenFailedText);
    default: break;
    }
    if (failure.mProblem != BG_MIDIProblem::DeviceError) {
        return {};
    }
    switch (failure.mOperation) {
    case BG_MIDIOperation::CloseOutput: return {{"Error to close MIDI output", failure.mText}};
    case BG_MIDIOperation::CloseInput: return {{"Error to close MIDI input", failure.mText}};
    case BG_MIDIOperation::StartInput: return {{"Error to start MIDI input", failure.mText}};
    case BG_MIDIOperation::StopInput: return {{"Error to stop MIDI input", failure.mText}};
    default: return {};
    }
}
