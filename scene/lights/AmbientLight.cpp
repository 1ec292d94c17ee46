#include "scene/lights/AmbientLight.h"

cAmbientLight::cAmbientLight() {
    for (auto& face : cube) {
        face[0] = face[1] = face[2] = 0.0f;
        face[3] = 1.0f;
    }
}

void cAmbientLight::RemoveLightSet(cLightSet* set) {
    for (size_t i = 0; i < lightSets.size(); ++i)
        if (lightSets[i] == set) {
            lightSets[i] = lightSets.back();
            lightSets.pop_back();
            return;
        }
}
