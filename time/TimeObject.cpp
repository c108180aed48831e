#include "time/TimeObject.h"

void BG_TimeRunObject::SetTime(u32 t)
{
    mTime = t;
    if (Update() == 0) {
        SetStop(1);
    }
}

u32 BG_TimeRunObject::RunInterval(u32 dt)
{
    if (mStop) {
        return 0;
    }
    AddTime(dt);
    if (Update() != 0) {
        return 1;
    }
    SetStop(1);
    return 0;
}

void BG_TimeRunObject::Start()
{
    SetTime(0);
    SetStop(0);
}
