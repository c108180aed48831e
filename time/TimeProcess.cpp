#include "time/TimeProcess.h"

#include "base/Error.h"

namespace {

u32 CheckedInterval(u32 interval)
{
    if (interval == 0) {
        throw BG_Error("BG_TimeProcess::BG_TimeProcess: interval must not be 0");
    }
    return interval;
}

}  // namespace

BG_TimeProcess::BG_TimeProcess(u32 interval) : mInterval(CheckedInterval(interval)) {}

void BG_TimeProcess::SetInterval(u32 interval)
{
    mInterval = CheckedInterval(interval);
}

void BG_TimeProcess::Start()
{
    mFinished = 0;
    SetTime(0);
    SetStop(0);
}

u32 BG_TimeProcess::Update()
{
    if (mInterval > mTime && mFinished != 1) {
        return 1;
    }
    mFinished = 1;
    SetStop(1);
    return 0;
}

float BG_TimeProcess::Progress() const
{
    if (mTime == mInterval - 1) {
        return 1.0f;
    }
    const float progress = static_cast<float>(mTime) / static_cast<float>(static_cast<i32>(mInterval));
    return progress > 1.0f ? 1.0f : progress;
}
