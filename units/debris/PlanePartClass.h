#pragma once
// The class of a piece that falls off a breaking plane (a wing, a tail plane, a cowling), read
// from its entry of the script table "PlanePartClass": the model, and the ranges from which each
// falling piece draws its lifetime, launch velocity, drag and spin, with its smoke and splash.
#include "core/RefCounted.h"
#include "environment/EffectDef.h"
#include "units/SceneObjectClass.h"
#include "units/debris/ScriptClassRegistry.h"

class MPlanePartClass : public MSceneObjectClass {
public:
    static constexpr const char* kTableName = "PlanePartClass";

    // The record of the name, loaded on first request; never null.
    static MPlanePartClass* Get(const cString& name);
    // Deletes every plane-part record and empties the break-up rules' class lists.
    static void ClearAll();

    // The base keys, then the ranges, "GravityMul" (1 when absent or not a number) and the effects
    // "WaterSplashEfx" and "SmokeEfx" (none for ids of 0 or less or without an "Effects" entry).
    void Load(const cScriptValue& entry) override;
    // A new falling piece of this class, not yet in the scene.
    SEntity* CreateEntity() override;
    bool Prepare() { return true; }

    sDebrisRange timeToLive;
    sDebrisRange startVelocityAdd;
    sDebrisRange startVelocityDirAdd;
    sDebrisRange airDrag;
    sDebrisRange rotationSpeed;
    sDebrisRange rotationDecline;
    float gravityMul = 1.0f;
    cRefPtr<cEffectDef> waterSplashEffect;
    cRefPtr<cEffectDef> smokeEffect;
};

// Drops the table "PlanePartClass" from the game's script state ("PlanePartClass=nil").
void ReleasePlanePartClassTable();
// Reads an effect id (default 0) and asks the library for it without creating missing entries;
// the result replaces held in every case.
void ReadDebrisEffect(const cScriptValue& value, cRefPtr<cEffectDef>& held);
