// Objects that live at a point of time for a while and pass through states
// around it.
#pragma once

#include "time/TimeObject.h"

// A current and a previous state, each with the position inside the state.
class BG_StateObject {
public:
    BG_StateObject() { BG_StateObject::SetState(0, 0.0f); }
    BG_StateObject(const BG_StateObject&) = default;
    BG_StateObject& operator=(const BG_StateObject&) = default;

    // Sets the current and the previous pair at once.
    virtual void SetState(u32 state, float position)
    {
        mState = mPreviousState = state;
        mPosition = mPreviousPosition = position;
    }
    // The current pair becomes the previous one.
    virtual void ChangeState(u32 state, float position)
    {
        mPreviousState = mState;
        mPreviousPosition = mPosition;
        mState = state;
        mPosition = position;
    }

    u32 mState = 0;
    float mPosition = 0.0f;
    u32 mPreviousState = 0;
    float mPreviousPosition = 0.0f;
};

// A start time (mTime) and a life length in milliseconds.
class BG_LifeObject : public BG_TimeObject {
public:
    void SetTime(u32 t) override { mTime = t; }
    void AddTime(u32 dt) override { mTime += dt; }
    virtual void SetLife(u32 life) { mLife = life; }

    u32 mLife = 1;
};

class BG_StateLifeObject : public BG_StateObject, public BG_LifeObject {
public:
    BG_StateLifeObject() = default;
    BG_StateLifeObject(const BG_StateLifeObject&) = default;
    BG_StateLifeObject& operator=(const BG_StateLifeObject&) = default;
    virtual ~BG_StateLifeObject() = default;
};
