#include "scene/lights/LightSet.h"

#include "scene/lights/AmbientLight.h"
#include "scene/lights/Light.h"

#include <algorithm>

cLightSet::cLightSet(const cString& name) : name(name) {
    cAmbientLight* fresh = new cAmbientLight();
    SetAmbientLight(fresh);
    fresh->Release();
}

cLightSet::~cLightSet() {
    if (ambientLight) ambientLight->RemoveLightSet(this);
    ReleaseRef(ambientLight);
}

void cLightSet::SetAmbientLight(cAmbientLight* light) {
    if (ambientLight) ambientLight->RemoveLightSet(this);
    SetRef(ambientLight, light);
    if (ambientLight) ambientLight->AddLightSet(this);
}

void cLightSet::AddNode(c3dNode* node) {
    cLight* light = ClassCast<cLight>(node);
    if (!light || !members.insert(light).second) return;
    lights.push_back(light);
}

void cLightSet::RemoveNode(c3dNode* node) {
    cLight* light = ClassCast<cLight>(node);
    if (!light || members.erase(light) == 0) return;
    lights.erase(std::find(lights.begin(), lights.end(), light));
}
