#pragma once
// The hand on a depth-charge rack of a ship: ten times a second it drops (continuous fire) when
// its submarine target is deeper than 2 units and the submarine, or where it will be once a
// charge has sunk to its depth, lies within the level's attack distance (at least 100 units);
// after each drop decision it holds fire for a pause drawn from the level's fire-delay range.
#include "units/Bot.h"

class MGun;
class cPropertySink;
class cPropertyVisitor;
struct DepthChargeBotParams;

class MDepthChargeBot : public MBot {
public:
    static constexpr float kThinkPeriod = 0.1f;
    // A submarine above this height is never attacked with depth charges.
    static constexpr float kMinDepth = -2.0f;
    // The charge fuses this far above the submarine.
    static constexpr float kFuseAbove = 15.0f;
    static constexpr float kMinAttackDist = 100.0f;

    explicit MDepthChargeBot(const MBotClass* botClass) : MBot(botClass) {}
    void AttachToGun(MGun* host);

    void Update(float dt) override;
    bool CanTarget(SEntity* entity) override;
    void ClearTarget() override;
    void SetTargetEntity(SEntity* entity) override;
    float GetBulletThrowMul() const override;
    const char* GetDebugName() const override { return "MDepthChargeBot"; }
    const DepthChargeBotParams& Params() const;

    // The seconds a charge sinks from the rack's height to 15 units above the target (0 when the
    // target is not that deep), at the given sink speed.
    static float SinkTime(float rackHeight, float targetHeight, float diveSpeed);
    // Either squared horizontal distance is within the larger of 100 and attackDist.
    static bool InRange(float dNow2, float dPred2, float attackDist);

    void Save(cPropertySink& writer) const override;
    void Load(cPropertyVisitor& reader) override;

    MGun* gun = nullptr;
    float thinkTimeLeft = 0.0f;
    float fireTimer = -1.0f;
};
