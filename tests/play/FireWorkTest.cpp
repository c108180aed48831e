#include <gtest/gtest.h>

#include "play/FireWork.h"

namespace {

// Particles of a fixed life that stand still, to watch the states alone.
class StillParticles : public BG_ParticleEngine {
public:
    void InitParticle(u32 index) override
    {
        BG_Particle& particle = mParticles[index];
        particle.SetPosition(0.0f, 0.0f);
        particle.mLife = mLife;
        particle.mTime = mTime;
        particle.mR = mRed;
        particle.mG = mGreen;
        particle.mB = mBlue;
    }
    u32 mLife = 300;
};

TEST(ParticleArray, EmptyBurstStopsAtItsFirstStep)
{
    StillParticles burst;
    EXPECT_EQ(burst.RunInterval(10), 0u) << "idle until started";
    burst.SetParticleCount(0);
    burst.Start();
    EXPECT_EQ(burst.mStop, 0u);
    EXPECT_EQ(burst.RunInterval(1), 0u);
    EXPECT_EQ(burst.mStop, 1u);
}

TEST(ParticleArray, DefaultStatesShowAParticleFor400MsAndFadeItFor500)
{
    StillParticles burst;
    burst.SetColor(0.2f, 0.4f, 0.6f);
    burst.SetParticleCount(1);
    burst.Start();
    const BG_Particle& p = burst.mParticles[0];
    struct Step {
        u32 at;  // ms after the birth
        u32 running;
        u32 state;
        float alpha;
    };
    const Step steps[] = {
        {1, 1, kParticleAlive, 1.0f},       {399, 1, kParticleAlive, 1.0f},
        {400, 1, kParticleVanishing, 1.0f}, {650, 1, kParticleVanishing, 0.5f},
        {899, 1, kParticleVanishing, 0.0f}, {900, 0, kParticleGone, 0.0f},
    };
    u32 now = 0;
    for (const Step& step : steps) {
        const u32 running = burst.RunInterval(step.at - now);
        now = step.at;
        EXPECT_EQ(running, step.running) << "at " << now;
        EXPECT_EQ(p.mState, step.state) << "at " << now;
        if (step.state != kParticleGone) {
            EXPECT_EQ(p.mVisible, 1) << "at " << now;
            EXPECT_NEAR(p.mA, step.alpha, 0.005f) << "at " << now;
        } else {
            EXPECT_EQ(p.mVisible, 0) << "at " << now;
        }
    }
    EXPECT_EQ(burst.mStop, 1u);
    EXPECT_EQ(burst.mAlive, 0u);
    EXPECT_EQ(p.mR, 0.2f);
    EXPECT_EQ(p.mB, 0.6f);
}

TEST(ParticleArray, AParticleBornLaterFadesIn)
{
    StillParticles burst;
    burst.SetParticleCount(1);
    burst.Start();
    burst.mParticles[0].mTime = 700;  // born 700 ms after the burst starts
    burst.RunInterval(100);
    EXPECT_EQ(burst.mParticles[0].mState, 0u) << "more than 500 ms before its birth";
    EXPECT_EQ(burst.mParticles[0].mVisible, 0);
    burst.RunInterval(350);  // 250 ms before the birth
    EXPECT_EQ(burst.mParticles[0].mState, kParticleAppearing);
    EXPECT_NEAR(burst.mParticles[0].mA, 0.5f, 0.005f);
}

TEST(FireWork, ParticlesLiveWithinTheirLivesAndAllAreGoneAfterTheLongest)
{
    BG_PseudoRandom source(5);
    BG_FireWork burst(&source);
    burst.SetParticleCount(50);
    burst.Start();
    for (const BG_Particle& p : burst.mParticles) {
        ASSERT_GE(p.mLife, 200u);
        ASSERT_LE(p.mLife, 500u);
        const float speed = 0.1f / 500.0f;
        ASSERT_LE(std::abs(p.mVx), speed * 1.0001f);
        ASSERT_LE(std::abs(p.mVy), speed * 1.0001f);
    }
    // Alive until the shortest life's end (100 + 200 + 500 ms), all gone
    // after the longest (100 + 500 + 500 ms).
    u32 now = 0;
    while (now < 799) {
        ASSERT_EQ(burst.RunInterval(7), 1u);
        now += 7;
        ASSERT_EQ(burst.mAlive, 50u) << "at " << now;
    }
    while (burst.RunInterval(7) == 1) {
        now += 7;
        ASSERT_LE(now, 1100u);
    }
    EXPECT_GE(now + 7, 1100u - 7);
    EXPECT_EQ(burst.mStop, 1u);

    burst.mMinLife = burst.mMaxLife = 1234;
    burst.Start();
    for (const BG_Particle& p : burst.mParticles) {
        ASSERT_EQ(p.mLife, 1234u);
        ASSERT_EQ(p.mTime, 0u) << "a new burst starts at time 0";
    }
}

TEST(FireWork, ParticlesFallWithTheAcceleration)
{
    BG_PseudoRandom source(5);
    BG_FireWork burst(&source);
    burst.mSpread = 0.0f;
    burst.mBaseVelocityX = 1e-4f;
    burst.mAccelerationY = -2e-6f;
    burst.SetParticleCount(3);
    burst.Start();
    // The speed grows before each move: after n steps of 10 ms,
    // y = a * 100 * n (n + 1) / 2 and x = 1e-4 * 10 * n.
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        burst.RunInterval(10);
    }
    for (const BG_Particle& p : burst.mParticles) {
        EXPECT_NEAR(p.mVy, -2e-6f * 10 * n, 1e-9f);
        EXPECT_NEAR(p.mY, -2e-6f * 100 * n * (n + 1) / 2, 1e-6f);
        EXPECT_NEAR(p.mX, 1e-4f * 10 * n, 1e-6f);
    }
}

TEST(FireWorkSquare, StartsOverItsRectangleAndFliesOutwards)
{
    BG_PseudoRandom source(77);
    BG_FireWorkSquare burst(&source);
    burst.SetSize(0.2f, 0.1f);
    burst.mSpread = 0.5f;
    burst.mBaseVelocityY = 1e-3f;
    burst.SetParticleCount(4);
    burst.Start();
    // Draws u1, u2, u3 per particle, particle after particle.
    BG_PseudoRandom probe(77);
    probe.Next();  // SetParticleCount initialised the particles once already
    probe.Next();
    for (int i = 0; i < 3 * 4 - 2; ++i) {
        probe.Next();
    }
    const float s = 0.5f / 500.0f;
    for (const BG_Particle& p : burst.mParticles) {
        const float dx = (0.5f - probe.NextUnit()) * 0.2f;
        const float dy = (0.5f - probe.NextUnit()) * 0.1f;
        const u32 life = 200 + static_cast<u32>(probe.NextUnit() * 300.0f);
        EXPECT_FLOAT_EQ(p.mX, dx);
        EXPECT_FLOAT_EQ(p.mY, dy);
        EXPECT_FLOAT_EQ(p.mVx, 2.0f * dx / 0.2f * s);
        EXPECT_FLOAT_EQ(p.mVy, 2.0f * dy / 0.1f * s + 1e-3f);
        EXPECT_EQ(p.mLife, life);
    }

    burst.mBaseVelocityX = 3e-4f;
    burst.SetWidth(0.0f);
    burst.SetParticleCount(10);
    for (const BG_Particle& p : burst.mParticles) {
        EXPECT_EQ(p.mX, 0.0f);
        EXPECT_EQ(p.mVx, 3e-4f) << "a square of width 0 gives the base speed only";
    }
}

}  // namespace
