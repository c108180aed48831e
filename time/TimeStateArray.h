// The table of state lengths that turns the current time into a state and a
// position for any state-life object.
#pragma once

#include <vector>

#include "time/StateLifeObject.h"

class BG_TimeStateArray {
public:
    // At least 2 states; a stay state beyond the table becomes the last one.
    // Every bounded state starts 1 ms long.
    BG_TimeStateArray(u32 stateNumber, u32 stayState);
    BG_TimeStateArray(const BG_TimeStateArray&) = default;
    BG_TimeStateArray& operator=(const BG_TimeStateArray&) = default;

    virtual void SetStateInterval(u32 state, u32 interval);

    u32 StateTime(u32 state) const;
    u32 StateInterval(u32 state) const;
    // Gives the object its state and position at now; answers |now - mTime|.
    u32 UpdateState(BG_StateLifeObject& object, u32 now) const;
    // The time at which the object is at position (0.0 to 1.0) within state.
    u32 TimeOfState(const BG_StateLifeObject& object, u32 state, float position) const;
    // Milliseconds since the object entered state, when it crossed into it
    // between its recorded state and now; 0xFFFFFFFF otherwise.
    u32 StateTransition(const BG_StateLifeObject& object, u32 state, u32 now) const;

    u32 mStateNumber;
    u32 mStayState;
    std::vector<u32> mStateTimes;

private:
    u32 StayLength(const BG_StateLifeObject& object) const;
};
