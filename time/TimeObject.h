// The base of every timed thing, and of everything that runs over time.
#pragma once

#include "base/Types.h"

class BG_TimeObject {
public:
    BG_TimeObject() = default;
    BG_TimeObject(const BG_TimeObject&) = default;
    BG_TimeObject& operator=(const BG_TimeObject&) = default;

    virtual void SetTime(u32 t) { mTime = t; }
    virtual void AddTime(u32 dt) { mTime += dt; }

    u32 mTime = 0;
};

// Runs over time once started and stops itself when Update answers 0.
class BG_TimeRunObject : public BG_TimeObject {
public:
    virtual ~BG_TimeRunObject() = default;

    void SetTime(u32 t) override;
    void AddTime(u32 dt) override { BG_TimeObject::AddTime(dt); }
    virtual void SetStop(u32 flag) { mStop = flag; }
    virtual u32 RunInterval(u32 dt);
    virtual void Start();
    // Brings the object to mTime; non-zero while it is to keep running.
    virtual u32 Update() { return 1; }

    u32 mStop = 1;
};
