#pragma once
// The gunner of an anti-aircraft machine gun of a ship, fort or ground unit: it leads its target
// and adds an aiming error that wanders smoothly (every few seconds a new error is drawn from a
// normal spread that grows with the target's apparent size and shrinks with the crew's skill, and
// the error glides towards it), firing in continuous bursts while the turret points within 5
// degrees of the erroneous aim. The lead is worked from the gun, the angles from the turret node.
#include "units/Bot.h"

#include <cstdint>

class MGun;
struct AAGunnerBotParams;

class MAAGunnerBot : public MBot {
public:
    // The aim may be this far (radians, heading plus pitch) from the turret for a burst.
    static constexpr float kFireWindow = 0.0872665f;
    // The error never moves the shot more than about this far sideways at the target.
    static constexpr float kMaxSideError = 25.0f;
    static constexpr float kRangeShare = 0.9f;

    explicit MAAGunnerBot(const MBotClass* botClass) : MBot(botClass) {}
    void AttachToGun(MGun* host);

    void Update(float dt) override;
    bool CanTarget(SEntity* entity) override;
    void ClearTarget() override;
    void SetTargetEntity(SEntity* entity) override;
    float GetBulletThrowMul() const override;
    const char* GetDebugName() const override { return "MAAGunnerBot"; }
    const AAGunnerBotParams& Params() const;
    // The "_bot" section.
    void Save(cPropertySink& writer) const override;
    void Load(cPropertyVisitor& reader) override;

    // The share of 3 to 8 s between error draws: 1 at level 0 falling by 1/7.5 a level to 0.2.
    static float ErrorTimerScale(int32_t level);

    MGun* gun = nullptr;
    float calcTick = 0.0f;
    float errorTimer = 0.0f;
    float angleError[2] = {0.0f, 0.0f};
    float angleErrorRate[2] = {0.0f, 0.0f};
    // The spread of the last draw (tests read it) and whether the last step fired.
    float lastSpread = 0.0f;
    bool firing = false;
    // The aim angles of the last step, error included.
    float aimHeading = 0.0f;
    float aimPitch = 0.0f;
};
