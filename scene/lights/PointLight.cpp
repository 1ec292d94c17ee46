#include "scene/lights/PointLight.h"

#include "scene/Scene.h"

cPointLight::~cPointLight() {
    ForgetAffectedNodes();
}

void cPointLight::RemoveAffectedNode(c3dNode* node) {
    for (size_t i = 0; i < affectedNodes.size(); ++i)
        if (affectedNodes[i] == node) {
            affectedNodes[i] = affectedNodes.back();
            affectedNodes.pop_back();
            return;
        }
}

void cPointLight::CollectAffectedNodes(cScene* scene) {
    if (scene && affectedNodes.empty()) scene->CollectAffectingLight(this);
}

void cPointLight::ForgetAffectedNodes() {
    for (c3dNode* node : affectedNodes)
        node->RemoveAffectingLight(this);
    affectedNodes.clear();
}
