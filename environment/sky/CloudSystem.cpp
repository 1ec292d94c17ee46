#include "environment/sky/CloudSystem.h"

#include "environment/sky/CloudInstance.h"
#include "environment/sky/CloudModel.h"
#include "environment/sky/Sky.h"
#include "environment/sky/SkyObjectFactory.h"
#include "scene/Group.h"

#include <algorithm>

cCloudSystem::cCloudSystem(cSky* sky) : sky(sky) {
    group = new cGroup(cString("cloud group"));
    if (sky && sky->GetScene()) group->SetScene(sky->GetScene());
}

cCloudSystem::~cCloudSystem() {
    // The tree holds the group's first reference and, through it, the instances'. A cloud entity
    // may outlive the sky with a reference of its own: its instance then answers no system.
    for (cCloudInstance* instance : instances)
        instance->ForgetModel();
    instances.clear();
    group->Detach();
    models.clear();
}

void cCloudSystem::Update(cCamera* camera, float frameTime) {
    if (!visible) {
        group->SetDissolve(0.0f, false);
        return;
    }
    for (cCloudInstance* instance : instances)
        instance->Update(camera, frameTime);
}

void cCloudSystem::SetVisible(uint8_t value) {
    visible = value;
    group->SetDissolve(value == 1 ? 1.0f : 0.0f, false);
    for (c3dNode* node : extraNodes)
        node->SetDissolve(static_cast<float>(value), false);
}

cCloudModel* cCloudSystem::CreateCloud(const cString& fileName, const cString& textureName, float particleMultiplier) {
    cRefPtr<cCloudModel> model;
    model.Attach(new cCloudModel(sky ? sky->GetScene() : nullptr, this, fileName, textureName, particleMultiplier));
    models.push_back(model);
    return model.Get();
}

cCloudInstance* cCloudSystem::AddInstance(cCloudModel* model) {
    cSkyObjectFactory* factory = cSkyObjectFactory::Instance();
    cCloudInstance* instance = factory ? factory->CreateCloudInstance(group, model) : nullptr;
    if (instance) instances.push_back(instance);
    return instance;
}

void cCloudSystem::RemoveInstance(cCloudInstance* instance) {
    auto found = std::find(instances.begin(), instances.end(), instance);
    if (found == instances.end()) return;
    *found = instances.back();
    instances.pop_back();
    extraNodes.erase(std::remove(extraNodes.begin(), extraNodes.end(), instance), extraNodes.end());
    instance->Detach();
}

void cCloudSystem::AddNode(c3dNode* node) {
    if (node) extraNodes.push_back(node);
}
