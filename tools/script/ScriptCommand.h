// One line of a driver script: the command and its arguments, checked
// before anything runs. Keys are SDL key names ("Return", "F1", "5", "Left
// Ctrl", with "Ctrl", "Shift", "Alt", "Enter" and "Esc" as short forms),
// joined with "+" into combinations held together.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "base/Types.h"

enum class BG_ScriptVerb { Frames, Run, On, Off, Press, Down, Up, Resize, Activate, Snapshot, State, Quit };

struct BG_ScriptKey {
    i32 mSdlKey = 0;
    u32 mVirtualKey = 0;
    bool operator==(const BG_ScriptKey&) const = default;
};

struct BG_ScriptCommand {
    BG_ScriptVerb mVerb = BG_ScriptVerb::State;
    // frames N; run MS; on PITCH VELOCITY; off PITCH; resize W H; activate 0|1.
    u32 mFirst = 0;
    u32 mSecond = 0;
    // press, down, up: in the order they go down.
    std::vector<BG_ScriptKey> mKeys;
    // snapshot: the rest of the line.
    std::string mFile;
};

// What is wrong with a line, without the line number.
class BG_ScriptLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Answers false for a line without a command (blank, or only a comment
// after "#"). Raises BG_ScriptLineError with the reason for a bad line.
bool BG_ParseScriptLine(const std::string& line, BG_ScriptCommand& command);

// One key or a "+" combination.
std::vector<BG_ScriptKey> BG_ParseScriptKeys(const std::string& text);
