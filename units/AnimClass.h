#pragma once
// Minimal: lacks CreateEntity and the animated props it makes.
//
// The class of an animated prop, built from its entry of the script table "AnimClass".
#include "units/SceneObjectClass.h"

class MAnimClass : public MSceneObjectClass {
public:
    // The base keys, then "Radius" (0 when absent).
    void Load(const cScriptValue& entry) override;

    float Radius() const { return radius; }

private:
    float radius = 0.0f;
};
