// A small particle system: particles born together that move, fade in and
// out with the states of their lives, and are gone one by one.
#pragma once

#include <vector>

#include "render/Color.h"
#include "render/Object.h"
#include "render/Texture.h"
#include "time/StateLifeObject.h"
#include "time/TimeObject.h"
#include "time/TimeStateArray.h"

// Its position is relative to the engine that owns it; mVisible says
// whether it is shown.
class BG_Particle : public BG_Object, public BG_StateLifeObject {
public:
    float mVx = 0.0f;  // units per millisecond
    float mVy = 0.0f;
    float mR = 0.0f;
    float mG = 0.0f;
    float mB = 0.0f;
    float mA = 0.0f;  // opacity, set from the state every step
};

// The particles' states: 0 before, 1 appearing, 2 alive, 3 vanishing, 4 gone.
constexpr u32 kParticleAppearing = 1;
constexpr u32 kParticleAlive = 2;
constexpr u32 kParticleVanishing = 3;
constexpr u32 kParticleGone = 4;

class BG_ParticleArray : public BG_TimeRunObject, public BG_TimeStateArray {
public:
    BG_ParticleArray();
    ~BG_ParticleArray() override = default;

    // Advances every particle; 1 while some particle is not gone.
    u32 RunInterval(u32 dt) override;
    // A new burst: time 0, running, every particle initialised.
    void Start() override;

    virtual void InitParticles();
    virtual void InitParticle(u32 index) = 0;
    virtual void MoveParticle(BG_Particle& particle, u32 dt) = 0;
    virtual void UpdateParticleState(BG_Particle& particle);

    // Keeps the particles there are, then initialises all of them.
    void SetParticleCount(u32 count);
    u32 ParticleCount() const { return static_cast<u32>(mParticles.size()); }

    std::vector<BG_Particle> mParticles;
    u32 mAlive = 0;
};

// Movement and fading; a white, opaque engine colour at construction.
class BG_ParticleEngine : public BG_Object, public BG_ParticleArray, public BG_Color {
public:
    ~BG_ParticleEngine() override = default;

    virtual void UpdateAlpha(BG_Particle& particle, u32 dt);
    virtual void ShapeParticle(BG_Particle& /*particle*/, u32 /*dt*/) {}
    virtual void Accelerate(BG_Particle& /*particle*/, u32 /*dt*/) {}
    virtual void Move(BG_Particle& particle, u32 dt);
    void MoveParticle(BG_Particle& particle, u32 dt) override;

    // Draws icon at every visible particle, tinted by its colour and
    // opacity, around the engine's position; the icon is white again after.
    void DrawParticles(BG_IconTexture& icon);
};
