#include "tools/script/ScriptCommand.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/KeyCodes.h"

namespace {

constexpr u32 kHighestPitch = 127;
constexpr u32 kHighestVelocity = 127;
constexpr u32 kDefaultVelocity = 100;
// The largest surface the offscreen context is asked for.
constexpr u32 kLargestSide = 8192;

const std::pair<const char*, SDL_Keycode> kShortKeyNames[] = {
    {"ctrl", SDLK_LCTRL},     {"control", SDLK_LCTRL}, {"shift", SDLK_LSHIFT},
    {"alt", SDLK_LALT},       {"enter", SDLK_RETURN},  {"esc", SDLK_ESCAPE},
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

BG_ScriptKey ParseOneKey(const std::string& name)
{
    SDL_Keycode key = SDLK_UNKNOWN;
    const std::string lower = Lower(name);
    for (const auto& [shortName, code] : kShortKeyNames) {
        if (lower == shortName) {
            key = code;
        }
    }
    if (key == SDLK_UNKNOWN) {
        key = SDL_GetKeyFromName(name.c_str());
    }
    const u32 virtualKey = key == SDLK_UNKNOWN ? 0 : BG_VirtualKeyFromSdl(key);
    if (virtualKey == 0) {
        throw BG_ScriptLineError("unknown key \"" + name + "\"");
    }
    return {static_cast<i32>(key), virtualKey};
}

class Arguments {
public:
    Arguments(std::istringstream& words, std::string verb) : mWords(words), mVerb(std::move(verb)) {}

    u32 Number(const char* what, u32 lowest, u32 highest)
    {
        std::string word;
        if (!(mWords >> word)) {
            throw BG_ScriptLineError(mVerb + ": missing " + what);
        }
        return Parse(word, what, lowest, highest);
    }
    u32 OptionalNumber(const char* what, u32 lowest, u32 highest, u32 otherwise)
    {
        std::string word;
        if (!(mWords >> word)) {
            return otherwise;
        }
        return Parse(word, what, lowest, highest);
    }
    void End()
    {
        std::string word;
        if (mWords >> word) {
            throw BG_ScriptLineError(mVerb + ": unexpected \"" + word + "\"");
        }
    }

private:
    u32 Parse(const std::string& word, const char* what, u32 lowest, u32 highest)
    {
        u32 value = 0;
        const char* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data(), end, value);
        if (error != std::errc() || stop != end) {
            throw BG_ScriptLineError(mVerb + ": " + what + " \"" + word + "\" is not a number");
        }
        if (value < lowest || value > highest) {
            throw BG_ScriptLineError(mVerb + ": " + what + " " + word + " is outside " + std::to_string(lowest) +
                                     " to " + std::to_string(highest));
        }
        return value;
    }

    std::istringstream& mWords;
    std::string mVerb;
};

const std::pair<const char*, BG_ScriptVerb> kVerbs[] = {
    {"frames", BG_ScriptVerb::Frames},     {"run", BG_ScriptVerb::Run},       {"on", BG_ScriptVerb::On},
    {"off", BG_ScriptVerb::Off},           {"press", BG_ScriptVerb::Press},   {"down", BG_ScriptVerb::Down},
    {"up", BG_ScriptVerb::Up},             {"resize", BG_ScriptVerb::Resize}, {"activate", BG_ScriptVerb::Activate},
    {"snapshot", BG_ScriptVerb::Snapshot}, {"state", BG_ScriptVerb::State},   {"quit", BG_ScriptVerb::Quit},
};

}  // namespace

std::vector<BG_ScriptKey> BG_ParseScriptKeys(const std::string& text)
{
    // A "+" at the end is part of the last name ("Keypad +"), not a joint.
    std::vector<BG_ScriptKey> keys;
    std::size_t start = 0;
    while (true) {
        std::size_t joint = text.find('+', start);
        if (joint + 1 == text.size()) {
            joint = std::string::npos;
        }
        const std::string name = text.substr(start, joint == std::string::npos ? std::string::npos : joint - start);
        if (name.empty()) {
            throw BG_ScriptLineError("empty key name in \"" + text + "\"");
        }
        keys.push_back(ParseOneKey(name));
        if (joint == std::string::npos) {
            return keys;
        }
        start = joint + 1;
    }
}

bool BG_ParseScriptLine(const std::string& line, BG_ScriptCommand& command)
{
    const std::string text = Trim(line.substr(0, line.find('#')));
    if (text.empty()) {
        return false;
    }
    std::istringstream words(text);
    std::string verb;
    words >> verb;
    const auto found = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                    [&](const auto& entry) { return verb == entry.first; });
    if (found == std::end(kVerbs)) {
        throw BG_ScriptLineError("unknown command \"" + verb + "\"");
    }
    command = BG_ScriptCommand{};
    command.mVerb = found->second;
    Arguments arguments(words, verb);
    switch (command.mVerb) {
    case BG_ScriptVerb::Frames:
        command.mFirst = arguments.Number("N", 0, UINT32_MAX);
        break;
    case BG_ScriptVerb::Run:
        command.mFirst = arguments.Number("MS", 0, UINT32_MAX);
        break;
    case BG_ScriptVerb::On:
        command.mFirst = arguments.Number("PITCH", 0, kHighestPitch);
        command.mSecond = arguments.OptionalNumber("VELOCITY", 1, kHighestVelocity, kDefaultVelocity);
        break;
    case BG_ScriptVerb::Off:
        command.mFirst = arguments.Number("PITCH", 0, kHighestPitch);
        break;
    case BG_ScriptVerb::Press:
    case BG_ScriptVerb::Down:
    case BG_ScriptVerb::Up:
    {
        // Names with a space ("Left Ctrl", "Keypad +") take the rest of the line.
        const std::string keys = Trim(text.substr(verb.size()));
        if (keys.empty()) {
            throw BG_ScriptLineError(verb + ": missing KEY");
        }
        command.mKeys = BG_ParseScriptKeys(keys);
        return true;
    }
    case BG_ScriptVerb::Resize:
        command.mFirst = arguments.Number("W", 0, kLargestSide);
        command.mSecond = arguments.Number("H", 0, kLargestSide);
        break;
    case BG_ScriptVerb::Activate:
        command.mFirst = arguments.Number("flag", 0, 1);
        break;
    case BG_ScriptVerb::Snapshot:
        command.mFile = Trim(text.substr(verb.size()));
        if (command.mFile.empty()) {
            throw BG_ScriptLineError("snapshot: missing FILE.png");
        }
        return true;
    case BG_ScriptVerb::State:
    case BG_ScriptVerb::Quit:
        break;
    }
    arguments.End();
    return true;
}
