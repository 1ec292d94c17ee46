#pragma once
// The class of a depth charge (the "Bullets" entries of type "DepthCharge"): a bomb that sinks
// under a drag giving it a terminal sinking speed of DiveSpeed and bursts at a depth drawn between
// DiveMinDepth and DiveMaxDepth, or beside a submarine. A charge that strikes the water faster than
// MaxWaterHitVel, or falls from higher than MaxFall, breaks at the surface.
#include "core/math/Vector3.h"
#include "units/BulletClass.h"
#include "units/weapons/BombEntity.h"

#include <cfloat>

class cEffectDef;

class MDepthCharge : public MBomb {
public:
    MDepthCharge(int32_t tableIndex, const cString& name) : MBomb(tableIndex, name, ProjectileType::kDepthCharge) {}

    const char* GetClassName() const override { return "MDepthCharge"; }
    // A new charge (MDepthChargeEntity) of this class with the network id (0: a new one) in the game's world, as a
    // bomb is made; its part.
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
    // The keys of every bomb-type projectile, then the charge's own. A "DiveSpeed" that is not
    // positive would make the drag (9.81 / DiveSpeed) infinite: the class is refused, with a log
    // line, and no charge of it is ever made.
    void Load(const cScriptValue& entry) override;

    // The under-water velocity step: the drag slows the charge toward a sinking speed of
    // 9.81 / dragvert (DiveSpeed up to the charge's spread).
    static cVector3 SinkVelocity(const cVector3& velocity, float dragvert, float dt);
    // A charge striking the water at this velocity breaks at the surface: faster than
    // MaxWaterHitVel, or falling faster than a drop from MaxFall gives.
    bool BreaksOnWater(const cVector3& velocity) const;
    // Charges test for submarines only this far below the sea level (m).
    static constexpr float kTestDepth = -5.0f;
    // A submarine is tested only when its centre is this near (squared, 25 m) ...
    static constexpr float kProximityRangeSq = 625.0f;
    // ... and within reach when the charge (in the submarine's frame) is within this of its box.
    static constexpr float kProximityMargin = 10.0f;
    static bool WithinReach(const cVector3& local, float width, float height, float length);

    float v0RandomFactor = 0.0f;
    float diveSpeed = 0.0f;
    float diveMinDepth = FLT_MAX;
    float diveMaxDepth = FLT_MAX;
    // Played where the charge enters the water; null for none.
    cEffectDef* waterSplashEffect = nullptr;
    float maxWaterHitVel = 0.0f;
    // The vertical speed a fall from MaxFall reaches: sqrt(2 x 9.81 x MaxFall).
    float maxFallSpeed = 0.0f;
    float maxFall = 0.0f;
};

// The drag coefficient (1/s) of a sinking speed: 9.81 / speed, the same for charges and mines.
inline float DiveDrag(float diveSpeed) {
    return 9.81f / diveSpeed;
}
