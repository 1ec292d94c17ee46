#pragma once
// The class of an animated prop, built from its entry of the script table "AnimClass".
#include "units/SceneObjectClass.h"

class MAnimClass : public MSceneObjectClass {
public:
    // The base keys, then "Radius" (0 when absent).
    void Load(const cScriptValue& entry) override;
    // A new animated prop of this class, not yet in the scene.
    SEntity* CreateEntity() override;

    float Radius() const { return radius; }

private:
    float radius = 0.0f;
};
