#pragma once
// The scene of the drawing tests and benchmarks: lit by one directional light, the sun, shining
// along a direction, and an ambient light (its default colour unless one is given).
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

struct sSunlitScene {
    void BuildSunlitScene(const cVector3& sunDirection, const float (*ambientColour)[4] = nullptr) {
        scene.Attach(new cScene(cString("scene")));
        lights.Attach(new cLightSet(cString("lights")));
        sun.Attach(new cDirectionalLight(cString("sun")));
        sun->SetDirection(sunDirection);
        lights->AddNode(sun.Get());
        ambient.Attach(new cAmbientLight);
        if (ambientColour) ambient->SetAmbientColor(*ambientColour);
        lights->SetAmbientLight(ambient.Get());
        scene->SetLightSet(lights.Get());
    }

    cRefPtr<cScene> scene;
    cRefPtr<cLightSet> lights;
    cRefPtr<cDirectionalLight> sun;
    cRefPtr<cAmbientLight> ambient;
};
