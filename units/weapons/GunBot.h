#pragma once
// The artillery gunner: aims and fires a single turning artillery gun (and a depth-charge
// launcher) while no player holds its seat. It aims at a point of its target, leads it by the
// shell's flight time, solves the low arc and adds an angular error that glides from one random
// value to the next over 3 to 8 seconds; the unit's fire direction adds an offset in world units
// (ErrorOffset) that walks the salvos onto the target. A shot leaves 0 to 0.1 s after the turret
// settles within 0.1 degree. The point of the target is chosen afresh every TargetPointRefreshTime:
// a ship's engine room, magazine or fuel tank with the level's chance and weights, else a point of
// its body.
#include "core/math/Vector3.h"
#include "units/Bot.h"

#include <cstdint>

class MGun;
struct ArtilleryGunnerBotParams;

class MGunBot : public MBot {
public:
    // The turret is settled within this (0.1 degree).
    static constexpr float kSettle = 0.00174533f;
    // The smoothed offset follows ErrorOffset by this much per second.
    static constexpr float kOffsetRate = 30.0f;
    static constexpr float kFireDelayMax = 0.1f;
    static constexpr float kGlideMin = 3.0f;
    static constexpr float kGlideMax = 8.0f;
    static constexpr float kGravity = 9.81f;
    // The share of the target's box an aim point is drawn from.
    static constexpr float kAimScale = 0.6f;

    explicit MGunBot(const MBotClass* botClass);
    // The gun it serves (the host), a zero offset and a first error drawn.
    void AttachToGun(MGun* host);

    void Update(float dt) override;
    bool CanTarget(SEntity* entity) override;
    void SetTargetEntity(SEntity* entity) override;
    bool IsKindOf(int32_t kind) const override { return kind == kKind || MBot::IsKindOf(kind); }
    float GetBulletThrowMul() const override;
    const char* GetDebugName() const override { return "MGunBot"; }

    // The "_bot" section: the glide ends at its saved error, the smoothed offset and the aim point
    // start afresh.
    void Save(cPropertySink& writer) const override;
    void Load(cPropertyVisitor& reader) override;

    // prev = error = next; next = a new draw: magnitude MaxAngleError x u^Power at a random angle.
    void DrawError();
    const ArtilleryGunnerBotParams& Params() const;

    static constexpr int32_t kKind = 3;

    MGun* gun = nullptr;
    float error[2] = {0.0f, 0.0f};
    float prevError[2] = {0.0f, 0.0f};
    float nextError[2] = {0.0f, 0.0f};
    float calcErrTick = 0.0f;
    float errPeriod = 1.0f;
    bool delayedFire = false;
    float fireDelayTime = 0.0f;
    cVector3 ErrorOffset;
    cVector3 smoothedOffset;
    cVector3 aimPoint;
    float pointRefreshTime = -1.0f;
    // The world point of the last aim (tests read it).
    cVector3 lastAim;
};

// The unit's hold-mask bit that holds a shot of the projectile type: depth charges (11) bit 3,
// torpedoes (10) bit 2, everything else bit 1.
uint32_t HoldBitForProjectile(int32_t projectileType);
