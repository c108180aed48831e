#include "play/FireWork.h"

void BG_FireWork::GiveLifeAndColor(BG_Particle& particle)
{
    const float u = mSource->NextUnit();
    particle.mLife = static_cast<u32>(mMinLife + static_cast<i32>(u * static_cast<float>(mMaxLife - mMinLife)));
    particle.mTime = mTime;
    particle.mR = mRed;
    particle.mG = mGreen;
    particle.mB = mBlue;
    particle.mA = mAlpha;
}

void BG_FireWork::InitParticle(u32 index)
{
    BG_Particle& particle = mParticles[index];
    particle.SetPosition(0.0f, 0.0f);
    const float speed = mSpread / static_cast<float>(mMaxLife);
    particle.mVx = (1.0f - 2.0f * mSource->NextUnit()) * speed + mBaseVelocityX;
    particle.mVy = (1.0f - 2.0f * mSource->NextUnit()) * speed + mBaseVelocityY;
    GiveLifeAndColor(particle);
}

void BG_FireWork::Accelerate(BG_Particle& particle, u32 dt)
{
    const float t = static_cast<float>(dt);
    particle.mVx += mAccelerationX * t;
    particle.mVy += mAccelerationY * t;
}

void BG_FireWorkSquare::InitParticle(u32 index)
{
    BG_Particle& particle = mParticles[index];
    const float dx = (0.5f - mSource->NextUnit()) * mWidth;
    const float dy = (0.5f - mSource->NextUnit()) * mHeight;
    particle.SetPosition(dx, dy);
    const float speed = mSpread / static_cast<float>(mMaxLife);
    particle.mVx = mBaseVelocityX + (mWidth == 0.0f ? 0.0f : 2.0f * dx / mWidth * speed);
    particle.mVy = mBaseVelocityY + (mHeight == 0.0f ? 0.0f : 2.0f * dy / mHeight * speed);
    GiveLifeAndColor(particle);
}
