// A perfect player for a running clavorune-script: it reads each state
// report, presses every due key of the learner and lets it go once its note
// has passed the hold point.
#pragma once

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "common/ScriptSession.h"

// How the player strikes a key and lets it go: the driver's commands for a
// pitch. The piano's are the default; a player on the computer keyboard
// presses letters instead.
struct BG_PlayKeys {
    std::function<std::string(int pitch)> mDown;
    std::function<std::string(int pitch)> mUp;
};

inline BG_PlayKeys BG_PianoPlayKeys()
{
    return {[](int pitch) { return "on " + std::to_string(pitch) + " 90"; },
            [](int pitch) { return "off " + std::to_string(pitch); }};
}

// Plays from state (a report already read) until the song is finished or
// maxFrames frames have run; answers the last report (null when the program
// stopped answering).
inline nlohmann::json BG_PlayPerfectly(BG_ScriptSession& session, nlohmann::json state, long maxFrames,
                                       const BG_PlayKeys& keys = BG_PianoPlayKeys())
{
    std::set<int> held;
    for (long frame = 0; frame < maxFrames && state.is_object() && !state["finished"].get<bool>(); ++frame) {
        // A key comes up once its note has passed the hold point, and goes
        // down again only in a later frame for the next note of that pitch.
        std::set<int> releasing;
        for (const nlohmann::json& note : state["due"]) {
            const int pitch = note["pitch"];
            if (held.count(pitch) != 0 && !note["done"].get<bool>() &&
                note["pos"].get<double>() > note["hold"].get<double>()) {
                releasing.insert(pitch);
            }
        }
        for (int pitch : releasing) {
            session.Send(keys.mUp(pitch));
            held.erase(pitch);
        }
        for (const nlohmann::json& note : state["due"]) {
            const int pitch = note["pitch"];
            if (!note["automatic"].get<bool>() && !note["done"].get<bool>() && held.count(pitch) == 0 &&
                releasing.count(pitch) == 0 && note["pos"].get<double>() <= note["hold"].get<double>()) {
                session.Send(keys.mDown(pitch));
                held.insert(pitch);
            }
        }
        session.Send("frames 1");
        state = session.State();
    }
    return state;
}
