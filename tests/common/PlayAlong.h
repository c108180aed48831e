// A learner playing along with a running driver: each due note of the
// learner's goes down before its hold point and comes up after it, until the
// song has been played to its end.
#pragma once

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "common/ScriptSession.h"

// Starts from state (a report the session just gave) and answers the last
// report: finished, or null when the driver stopped answering, or not
// finished after maxFrames.
inline nlohmann::json BG_PlayAlongToTheEnd(BG_ScriptSession& session, nlohmann::json state, int maxFrames = 20000)
{
    std::set<int> held;
    for (int frame = 0; frame < maxFrames && state.is_object() && !state["finished"].get<bool>(); ++frame) {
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
