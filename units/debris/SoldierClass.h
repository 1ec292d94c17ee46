#pragma once
// The class of a soldier figure, read from its entry of the script table "SoldierClass": the model,
// and for some animations a loop length (the ground covered by one loop), so that walking and
// running figures move their legs in step with the ground instead of with the clock.
#include "core/StringNoCaseMap.h"
#include "units/SceneObjectClass.h"
#include "units/debris/ScriptClassRegistry.h"

class MSoldierClass : public MSceneObjectClass {
public:
    static constexpr const char* kTableName = "SoldierClass";

    static MSoldierClass* Get(const cString& name);
    static void ClearAll();

    // The base keys, then every pair of "LoopLengths" (name: length; a name that differs from an
    // earlier one only in case replaces it).
    void Load(const cScriptValue& entry) override;
    // A new figure of this class, not yet in the scene.
    SEntity* CreateEntity() override;
    bool Prepare() { return true; }

    // The loop length of the animation; a name not listed is added with 0.
    float LoopLength(const cString& animation) { return loopLengths[animation]; }
    bool HasLoopLengths() const { return !loopLengths.empty(); }

private:
    cStringNoCaseMap<float> loopLengths;
};

// Drops the table "SoldierClass" from the game's script state.
void ReleaseSoldierClassTable();
