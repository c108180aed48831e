#include "play/ParticleArray.h"

#include <new>

#include "base/Error.h"

BG_ParticleArray::BG_ParticleArray() : BG_TimeStateArray(5, kParticleAlive)
{
    SetStateInterval(kParticleAppearing, 500);
    SetStateInterval(kParticleAlive, 100);
    SetStateInterval(kParticleVanishing, 500);
}

void BG_ParticleArray::SetParticleCount(u32 count)
{
    try {
        mParticles.resize(count);
    } catch (const std::bad_alloc&) {
        throw BG_Error("Error to allocate memory");
    } catch (const std::length_error&) {
        throw BG_Error("Error to allocate memory");
    }
    InitParticles();
}

void BG_ParticleArray::InitParticles()
{
    for (u32 i = 0; i < ParticleCount(); ++i) {
        InitParticle(i);
    }
}

void BG_ParticleArray::Start()
{
    BG_TimeRunObject::Start();
    InitParticles();
}

void BG_ParticleArray::UpdateParticleState(BG_Particle& particle) { UpdateState(particle, mTime); }

u32 BG_ParticleArray::RunInterval(u32 dt)
{
    if (mStop) {
        return 0;
    }
    AddTime(dt);
    mAlive = 0;
    for (BG_Particle& particle : mParticles) {
        UpdateParticleState(particle);
        if (particle.mState != kParticleGone) {
            ++mAlive;
        }
        MoveParticle(particle, dt);
    }
    if (mAlive == 0) {
        SetStop(1);
        return 0;
    }
    return 1;
}

void BG_ParticleEngine::MoveParticle(BG_Particle& particle, u32 dt)
{
    if (particle.mState < kParticleAppearing || particle.mState > kParticleVanishing) {
        particle.mVisible = 0;
        return;
    }
    particle.mVisible = 1;
    UpdateAlpha(particle, dt);
    ShapeParticle(particle, dt);
    Accelerate(particle, dt);
    Move(particle, dt);
}

void BG_ParticleEngine::UpdateAlpha(BG_Particle& particle, u32 /*dt*/)
{
    switch (particle.mState) {
    case kParticleAppearing: particle.mA = particle.mPosition; break;
    case kParticleAlive: particle.mA = 1.0f; break;
    case kParticleVanishing: particle.mA = 1.0f - particle.mPosition; break;
    default: particle.mA = 0.0f; break;
    }
}

void BG_ParticleEngine::Move(BG_Particle& particle, u32 dt)
{
    const float t = static_cast<float>(dt);
    particle.mX += particle.mVx * t;
    particle.mY += particle.mVy * t;
}

void BG_ParticleEngine::DrawParticles(BG_IconTexture& icon)
{
    if (mStop) {
        return;
    }
    TranslateView();
    for (const BG_Particle& particle : mParticles) {
        if (particle.mVisible != 1) {
            continue;
        }
        icon.SetPosition(particle.mX, particle.mY);
        icon.SetColor(particle.mR, particle.mG, particle.mB, particle.mA * mAlpha);
        icon.Draw();
    }
    RestoreView();
    icon.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}
