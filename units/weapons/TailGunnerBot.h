#pragma once
// The gunner of a turning machine gun on a plane. It does not lead: every aim period it picks a
// fresh point of its target, turns the turret there plus a random error, and fires with a start
// and stop hysteresis on range and angle and short start and stop delays.
#include "core/math/Vector3.h"
#include "units/Bot.h"

class MGun;
class cPropertySink;
class cPropertyVisitor;
struct TailGunnerBotParams;

class MTailGunnerBot : public MBot {
public:
    // Fire starts inside ShootRange less this and within kStartAngle (heading plus pitch) ...
    static constexpr float kStartMargin = 40.0f;
    static constexpr float kStartAngle = 0.10471976f;
    // ... and stops beyond ShootRange plus this, or past kStopAngle.
    static constexpr float kStopMargin = 20.0f;
    static constexpr float kStopAngle = 0.15707964f;
    // A changed request waits this long before it takes effect.
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kStopDelay = 0.3f;
    static constexpr float kAimScale = 0.6f;

    explicit MTailGunnerBot(const MBotClass* botClass) : MBot(botClass) {}
    void AttachToGun(MGun* host);

    void Update(float dt) override;
    void SetLevel(int32_t value) override;
    bool CanTarget(SEntity* entity) override;
    void ClearTarget() override;
    void SetTargetEntity(SEntity* entity) override;
    float GetBulletThrowMul() const override;
    const char* GetDebugName() const override { return "MTailGunnerBot"; }
    const TailGunnerBotParams& Params() const;

    // The "_bot" section.
    void Save(cPropertySink& writer) const override;
    void Load(cPropertyVisitor& reader) override;

    // The fire wish for the distance to the aim point and the turret's angular distance from the
    // aim (heading plus pitch), given whether the gun fires now.
    static bool WantsFire(bool firing, float dist, float dev, float shootRange);
    // One step of the delayed fire state.
    void StepFireState(bool want, float dt);

    bool actFireState = false;
    bool nextFireState = false;
    float fireDelay = 0.0f;
    float horzAngleError = 0.0f;
    float vertAngleError = 0.0f;
    MGun* gun = nullptr;
    float aimTime = -1.0f;
    float aimAngles[2] = {0.0f, 0.0f};
    cVector3 aimPoint;
    float angleError = 0.0f;
    float aimPeriodMin = 0.0f;
    float aimPeriodMax = 0.0f;
    float shootRange = 0.0f;
};
