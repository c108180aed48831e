// A perfect player for a running clavorune-script: it reads each state
// report, presses every due key of the learner and lets it go once its note
// has passed the hold point.
#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "common/ScriptSession.h"

// Plays from state (a report already read) until the song is finished or
// maxFrames frames have run; answers the last report (null when the program
// stopped answering).
inline nlohmann::json BG_PlayPerfectly(BG_ScriptSession& session, nlohmann::json state, long maxFrames)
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
            session.Send("off " + std::to_string(pitch));
            held.erase(pitch);
        }
        for (const nlohmann::json& note : state["due"]) {
            const int pitch = note["pitch"];
            if (!note["automatic"].get<bool>() && !note["done"].get<bool>() && held.count(pitch) == 0 &&
                releasing.count(pitch) == 0 && note["pos"].get<double>() <= note["hold"].get<double>()) {
                session.Send("on " + std::to_string(pitch) + " 90");
                held.insert(pitch);
            }
        }
        session.Send("frames 1");
        state = session.State();
    }
    return state;
}
