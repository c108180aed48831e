#include "time/TimeStateArray.h"

#include <new>

#include "base/Error.h"

namespace {

constexpr u32 kUnbounded = 0xFFFFFFFF;

}  // namespace

BG_TimeStateArray::BG_TimeStateArray(u32 stateNumber, u32 stayState)
    : mStateNumber(stateNumber < 2 ? 2 : stateNumber)
{
    try {
        mStateTimes.assign(mStateNumber, 0);
    } catch (const std::bad_alloc&) {
        throw BG_Error("Fail to allocate memory");
    }
    mStayState = stayState < mStateNumber ? stayState : mStateNumber - 1;

    std::vector<u32>& t = mStateTimes;
    t[0] = kUnbounded;
    t[mStayState] = 0;
    for (u32 i = mStayState; i-- > 1;) {
        t[i] = t[i + 1] + 1;
    }
    for (u32 i = mStayState + 1; i < mStateNumber; ++i) {
        t[i] = t[i - 1] + 1;
    }
}

u32 BG_TimeStateArray::StateTime(u32 state) const
{
    return state < mStateNumber ? mStateTimes[state] : kUnbounded;
}

u32 BG_TimeStateArray::StateInterval(u32 state) const
{
    // Written as state >= mStateNumber - 1 so that state 0xFFFFFFFF cannot wrap.
    if (state == 0 || state >= mStateNumber - 1) {
        return kUnbounded;
    }
    const std::vector<u32>& t = mStateTimes;
    if (state < mStayState) {
        return t[state] - t[state + 1];
    }
    return t[state + 1] - t[state];
}

void BG_TimeStateArray::SetStateInterval(u32 state, u32 interval)
{
    if (interval == 0 && state != mStayState) {
        throw BG_Error("BG_TimeStateArray::SetStateInterval: state interval must be >0");
    }
    if (state >= mStateNumber) {
        return;  // no boundary of the table follows a state beyond it
    }
    const u32 delta = interval - StateInterval(state);
    if (state >= mStayState) {
        for (u32 j = state + 1; j < mStateNumber; ++j) {
            mStateTimes[j] += delta;
        }
    } else if (state >= 1) {
        for (u32 j = 1; j <= state; ++j) {
            mStateTimes[j] += delta;
        }
    }
}

u32 BG_TimeStateArray::StayLength(const BG_StateLifeObject& object) const
{
    return StateInterval(mStayState) + object.mLife;
}

u32 BG_TimeStateArray::UpdateState(BG_StateLifeObject& object, u32 now) const
{
    const std::vector<u32>& t = mStateTimes;
    const u32 T = object.mTime;
    const u32 L = object.mLife;
    u32 state;
    u32 offset;
    u32 length;
    u32 distance;
    if (T > now) {
        distance = T - now;
        state = 0;
        while (state < mStayState && t[state + 1] >= distance) {
            ++state;
        }
        offset = t[state] - distance;
        length = StateInterval(state);
    } else {
        distance = now - T;
        state = mStateNumber - 1;
        while (state > mStayState && t[state] + L > distance) {
            --state;
        }
        if (state == mStayState) {
            offset = distance;
            length = StayLength(object);
        } else {
            offset = distance - t[state] - L;
            length = StateInterval(state);
        }
    }
    const float position = offset == length - 1
        ? 1.0f
        : static_cast<float>(offset) / static_cast<float>(static_cast<i32>(length));
    object.ChangeState(state, position);
    return distance;
}

u32 BG_TimeStateArray::TimeOfState(const BG_StateLifeObject& object, u32 state, float position) const
{
    // Written so that NaN is refused too.
    if (!(position >= 0.0f && position <= 1.0f)) {
        throw BG_Error("Position is out of range(0-1)");
    }
    if (state == 0) {
        return 0;
    }
    const u32 length = state == mStayState ? StayLength(object) : StateInterval(state);
    const double scaled = static_cast<double>(length) * static_cast<double>(position);
    u32 k = scaled >= static_cast<double>(length) ? length : static_cast<u32>(scaled);
    if (k == length) {
        k = length - 1;
    }
    const u32 T = object.mTime;
    if (state < mStayState) {
        return T + k - StateTime(state);
    }
    if (state == mStayState) {
        return T + k;
    }
    return T + object.mLife + StateTime(state) + k;
}

u32 BG_TimeStateArray::StateTransition(const BG_StateLifeObject& object, u32 state, u32 now) const
{
    BG_StateLifeObject copy;
    copy.mState = object.mState;
    copy.mPosition = object.mPosition;
    copy.mPreviousState = object.mPreviousState;
    copy.mPreviousPosition = object.mPreviousPosition;
    copy.mTime = object.mTime;
    copy.mLife = object.mLife;
    UpdateState(copy, now);
    if (!(object.mState < state && copy.mState >= state)) {
        return kUnbounded;
    }
    const u32 start = TimeOfState(object, state, 0.0f);
    if (now < start) {
        throw BG_Error("BG_TimeStateArray::StateTransition: current time less than transiton time");
    }
    return now - start;
}
