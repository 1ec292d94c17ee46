#pragma once
// The class of a wreck, read from its entry of the script table "WreckClass": the chances that a
// new wreck starts burning or smoking, the effects of those stages and the time ranges of the
// burning, smoking and remaining stages.
#include "core/RefCounted.h"
#include "environment/EffectDef.h"
#include "units/SceneObjectClass.h"
#include "units/debris/ScriptClassRegistry.h"

class MWreckClass : public MSceneObjectClass {
public:
    static constexpr const char* kTableName = "WreckClass";

    static MWreckClass* Get(const cString& name);
    // Get, with the record's preparation run while its prepared flag is clear.
    static MWreckClass* GetPrepared(const cString& name);
    // The record of a name that the table defines, prepared on first use; null for a name the
    // table lacks (once the table is released: for every name not loaded before).
    static MWreckClass* GetDefined(const cString& name);
    // The record of the name when it is loaded, else null; loads nothing.
    static MWreckClass* Find(const cString& name);
    static void ClearAll();

    // The base keys, then "Fire" and "Smoke" (each: "Chance", "EmitterEfx", "TimeMin", "TimeMax";
    // a missing table gives the chance 0 and keeps the rest) and "Remain" ("TimeMin", "TimeMax").
    void Load(const cScriptValue& entry) override;
    // A wreck that is not yet placed; the scene file's loader places it.
    SEntity* CreateEntity() override { return CreateEntity(nullptr); }
    // A new wreck, queued for the world's initialisation; with a source it is put into the source's
    // scene where the source stands (under the source's parent, or under the ground below it) and
    // starts as one made at run time.
    SEntity* CreateEntity(SEntity* source);
    bool Prepare() { return true; }

    uint8_t prepared = 0;
    float fireChance = 0.0f;
    float smokeChance = 0.0f;
    cRefPtr<cEffectDef> fireEffect;
    cRefPtr<cEffectDef> smokeEffect;
    sDebrisRange fireTime;
    sDebrisRange smokeTime;
    sDebrisRange remainTime;
};

// Drops the table "WreckClass" from the game's script state.
void ReleaseWreckClassTable();
