// Bursts: every particle gets a random speed and life when a burst starts,
// optionally pulled by a constant acceleration; the square burst spreads its
// particles over its rectangle and lets them fly outwards from its centre.
#pragma once

#include "play/ParticleArray.h"
#include "play/PseudoRandom.h"

class BG_FireWork : public BG_ParticleEngine {
public:
    explicit BG_FireWork(BG_PseudoRandom* source = &gPseudoRandom) : mSource(source) {}
    ~BG_FireWork() override = default;

    void InitParticle(u32 index) override;
    void Accelerate(BG_Particle& particle, u32 dt) override;

    i32 mMaxLife = 500;  // ms
    i32 mMinLife = 200;
    // The distance a particle at full random speed covers in mMaxLife.
    float mSpread = 0.1f;
    float mBaseVelocityX = 0.0f;  // units per ms
    float mBaseVelocityY = 0.0f;
    float mAccelerationX = 0.0f;  // units per ms²
    float mAccelerationY = 0.0f;
    BG_PseudoRandom* mSource;

protected:
    // A life from mMinLife to mMaxLife, born now, in the engine's colour.
    void GiveLifeAndColor(BG_Particle& particle);
};

class BG_FireWorkSquare : public BG_FireWork {
public:
    using BG_FireWork::BG_FireWork;
    ~BG_FireWorkSquare() override = default;

    void InitParticle(u32 index) override;
};
