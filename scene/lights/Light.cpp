#include "scene/lights/Light.h"

#include "render/shadow/ShadowBufferPass.h"
#include "scene/lights/LightSet.h"

#include <algorithm>

cLight::~cLight() {
    while (!lightSets.empty()) {
        cLightSet* set = lightSets.back();
        lightSets.pop_back();
        set->RemoveNode(this);
        set->Release();
    }
    ReleaseRef(shadowPass);
}

void cLight::AddToLightSet(cLightSet* set, bool recurse) {
    if (set && std::find(lightSets.begin(), lightSets.end(), set) == lightSets.end()) {
        lightSets.push_back(set);
        set->AddNode(this);
        set->AddRef();
    }
    if (recurse)
        for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->SetLightSet(set, true);
}

void cLight::RemoveFromLightSet(cLightSet* set, bool recurse) {
    auto it = std::find(lightSets.begin(), lightSets.end(), set);
    if (set && it != lightSets.end()) {
        lightSets.erase(it);
        set->RemoveNode(this);
        set->Release();
    }
    if (recurse)
        for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->RemoveLightSet(set, true);
}

void cLight::SetColor(const float (&rgba)[4]) {
    for (int32_t i = 0; i < 4; ++i) {
        diffuseBase[i] = rgba[i];
        diffuse[i] = rgba[i] * diffuseIntensity;
    }
}

void cLight::SetDiffuseIntensity(float value) {
    diffuseIntensity = value;
    for (int32_t i = 0; i < 4; ++i)
        diffuse[i] = diffuseBase[i] * value;
}

void cLight::SetSpecularIntensity(float value) {
    specularIntensity = value;
    for (int32_t i = 0; i < 4; ++i)
        specular[i] = specularBase[i] * value;
}

void cLight::SetShadowPass(cShadowBufferPass* pass) {
    SetRef(shadowPass, pass);
}
