#pragma once
// The class of a piece of superstructure that a ship explosion throws (read from its entry of the
// script table "ShipPartClass"): the model and the ranges from which each flying piece draws its
// launch speed and angle, drag and spin, with its smoke and splash. The table is never released:
// classes asked for late still load from it.
#include "core/RefCounted.h"
#include "environment/EffectDef.h"
#include "units/SceneObjectClass.h"
#include "units/debris/ScriptClassRegistry.h"

class MShipPartClass : public MSceneObjectClass {
public:
    static constexpr const char* kTableName = "ShipPartClass";

    static MShipPartClass* Get(const cString& name);

    void Load(const cScriptValue& entry) override;
    SEntity* CreateEntity() override;
    bool Prepare() { return true; }

    sDebrisRange startVelocity;
    sDebrisRange startVelocityAngle;
    sDebrisRange airDrag;
    sDebrisRange rotationSpeed;
    sDebrisRange rotationDecline;
    float gravityMul = 1.0f;
    cRefPtr<cEffectDef> waterSplashEffect;
    cRefPtr<cEffectDef> smokeEffect;
};
