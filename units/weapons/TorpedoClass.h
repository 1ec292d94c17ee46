#pragma once
// The class of a torpedo: the "Bullets" entry of "Type" "Torpedo". Beside the keys of every
// bomb-type projectile it says how the torpedo may enter the water, how fast it runs there, how
// quickly it turns to its heading and whether it homes on submarines; it makes the torpedoes.
#include "core/math/Vector3.h"
#include "environment/EffectDef.h"
#include "units/BulletClass.h"

class cScriptValue;

class MTorpedo : public MBulletClass {
public:
    static constexpr float kGravity = 9.81f;
    // The share of the run a torpedo is aimed at: its reach is this share of speed x flight time.
    static constexpr float kRangeShare = 0.6f;

    MTorpedo(int32_t tableIndex, const cString& name);
    const char* GetClassName() const override { return "MTorpedo"; }

    // The keys of every projectile, then the torpedo's own; absent keys and values that are no
    // number read as 0 (the effect as none).
    void Load(const cScriptValue& entry) override;
    // The torpedo's own keys (below).
    void LoadClass(const cScriptValue& entry);
    // The base's preparation, then the reach (speed x flight time x 0.6), the fastest sink at
    // which it may enter the water (the speed of a fall from MaxFall) and, from the class's model,
    // the start point of its bubble trail.
    bool Prepare() override;
    // A torpedo of this class in the game's world (see MTorpedoEntity::Create); null without a
    // world.
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;

    // "MaxWaterHitVel", "MaxFall", "WaterTravelSpeed", "HeadingTurn" (degrees per second),
    // "WaterSplashEfx", "HomingHorzTurnSpeed" and "HomingVertTurnSpeed" (radians per second).
    float maxWaterHitVel = 0.0f;
    float maxFall = 0.0f;
    float waterTravelSpeed = 0.0f;
    float headingTurn = 0.0f;
    cEffectDef* waterSplashEffect = nullptr;
    float homingHorzTurn = 0.0f;
    float homingVertTurn = 0.0f;
    // Derived by Prepare.
    float maxEntrySink = 0.0f;
    // The model's first "bubor" point (number 0), where the bubbles leave the torpedo.
    bool hasBubblePoint = false;
    cVector3 bubblePoint;

    bool Homes() const { return homingHorzTurn > 0.0f; }
    // It turns in pitch towards what it homes on (a deep-running submarine hunter).
    bool HomesVertically() const { return homingVertTurn > 0.0f; }
    // What a carrier must keep to when it drops the torpedo: its highest entry speed (0) and the
    // highest fall into the water (1); no limit for any other number.
    float GetDropLimit(int32_t which) const override;

private:
    cRefPtr<cEffectDef> heldSplash;
};

// The torpedo class of a projectile class, or null.
inline MTorpedo* AsTorpedoClass(MBulletClass* bulletClass) {
    return dynamic_cast<MTorpedo*>(bulletClass);
}
inline const MTorpedo* AsTorpedoClass(const MBulletClass* bulletClass) {
    return dynamic_cast<const MTorpedo*>(bulletClass);
}
