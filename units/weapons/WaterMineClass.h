#pragma once
// The class of a water mine (the "Bullets" entries of type "WaterMine"): a bomb that is laid, not
// fired. It floats at FloatingDepth below the waves, arms once it has settled and bursts when a
// ship comes within TriggerRadius of its hull box, when a depth charge passes within
// TriggerRadius, or when a projectile other than a mine strikes it.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/BulletClass.h"
#include "units/weapons/BombEntity.h"

class cEffectDef;

class MWaterMine : public MBomb {
public:
    MWaterMine(int32_t tableIndex, const cString& name) : MBomb(tableIndex, name, ProjectileType::kWaterMine) {}

    const char* GetClassName() const override { return "MWaterMine"; }
    // A new mine (MWaterMineEntity) of this class with the network id (0: a new one) in the game's world, as a
    // bomb is made; its part.
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
    // The keys of every bomb-type projectile, then the mine's own. A "DiveSpeed" that is not
    // positive would make the damping infinite: the class is refused, with a log line.
    void Load(const cScriptValue& entry) override;
    // The base's preparation, then the model of "Mesh" that an armed mine shows and that shells
    // strike (none when the class names none or the file does not load).
    bool Prepare() override;
    cSceneGeometryResource* Model() const { return model.Get(); }
    void UseModel(cSceneGeometryResource* resource);

    // The under-water velocity step of a mine at height y over water of height waterHeight: a
    // spring of 0.25 / s^2 toward FloatingDepth + waterHeight / 4, damped by 9.81 / DiveSpeed.
    cVector3 SettleVelocity(const cVector3& velocity, float y, float waterHeight, float dt) const;
    // A mine asks to be armed once below FloatingDepth + 1 and slower than 0.25 m/s.
    bool ReadyToArm(float y, const cVector3& velocity) const;
    // Ships are tested only when their centre is within 150 m (squared).
    static constexpr float kShipRangeSq = 22500.0f;
    // A ship sets the mine off when the mine (in the ship's frame) is within TriggerRadius of its
    // box on every axis.
    bool ShipWithin(const cVector3& local, float width, float height, float length) const;
    // A depth charge sets it off within TriggerRadius.
    bool ChargeWithin(float distanceSq) const { return distanceSq < triggerRadius * triggerRadius; }

    float v0RandomFactor = 0.0f;
    float diveSpeed = 0.0f;
    cEffectDef* waterSplashEffect = nullptr;
    float floatingDepth = -3.0f;
    float triggerRadius = 5.0f;

private:
    cRefPtr<cSceneGeometryResource> model;
};
