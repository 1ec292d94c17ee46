// The submarine's two screen overlays: a film of water running off the view as the boat comes up
// (a node of its model, faded by its dissolve), and the bending of the picture under that film (a
// node moved into the screen-displacement scene, whose material writes heights there while the
// flow's time runs). Both take the submarine's height each frame; the camera going under the
// water restarts the displacement.
#include "world/GameWorld.h"
#include "render/Material.h"
#include "render/PostProcessPipeline.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"
#include "units/naval/Submarine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// What a material reads once the submarine that bound it is gone.
const float kNoFlow = 0.0f;

// The model's one node whose name holds the text; none when there are none or several.
c3dNode* FindSingleNode(c3dNode* root, const char* text) {
    if (!root) return nullptr;
    std::vector<c3dNode*> found;
    root->CollectByName(found, cString(text));
    return found.size() == 1 ? found.front() : nullptr;
}

cMaterial* FirstSubsetMaterial(c3dNode* node) {
    auto* object = dynamic_cast<c3dObject*>(node);
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
    return subset ? subset->GetMaterial() : nullptr;
}

// Binds the constant to the value, unless the material has no such constant.
void Bind(cMaterial* material, const char* name, const float* value) {
    if (material) material->SetConstantFloat(name, value);
}

// A constant still bound to the value reads 0 from now on. Model meshes are shared by every unit
// of the class, so another submarine may have bound it since: that binding is left alone.
void Unbind(cMaterial* material, const char* name, const float* value) {
    if (!material) return;
    const cMaterialConstantBinding* binding = material->FindConstantBinding(cString(name));
    if (binding && binding->data == value) material->SetConstantFloat(name, &kNoFlow);
}

} // namespace

void MSubmarine::FindWaterFlowNode() {
    waterFlowNode = FindSingleNode(modelRoot, "waterflow");
    if (waterFlowNode) {
        waterFlowNode->SetDissolve(0.0f, false);
        cMaterial* material = FirstSubsetMaterial(waterFlowNode);
        Bind(material, "cStartHeight", &waterFlowStartHeight);
        Bind(material, "cFadeIn", &waterFlowFadeIn);
    }
    previousHeight = 0.0f;
    previousCameraHeight = 0.0f;
    waterFlowRunning = false;
    waterFlowTime = 0.0f;
    waterFlowDuration = 1.5f;
    waterFlowStartHeight = 0.0f;
    waterFlowFadeIn = 0.0f;
}

void MSubmarine::UpdateWaterFlow(float dt) {
    const float height = GetWorldPosition().y;
    if (waterFlowNode) {
        const bool rising = height > previousHeight;
        if (rising && height > -15.0f && height < -4.0f && !waterFlowRunning && waterFlowTime == 0.0f) {
            waterFlowNode->SetDissolve(1.0f, false);
            waterFlowTime = waterFlowDuration;
            waterFlowStartHeight = height;
            waterFlowFadeIn = 0.0f;
        }
        if (waterFlowTime > 0.0f && (std::fabs(height) < 3.5f || height < previousHeight)) waterFlowRunning = true;
        if (waterFlowRunning) {
            waterFlowTime -= dt;
            if (waterFlowTime <= 0.0f) {
                waterFlowTime = 0.0f;
                waterFlowStartHeight = 0.0f;
                waterFlowFadeIn = 0.0f;
                waterFlowRunning = false;
                waterFlowNode->SetDissolve(0.0f, false);
            } else {
                waterFlowNode->SetDissolve(waterFlowDuration > 0.0f ? waterFlowTime / waterFlowDuration : 0.0f, false);
            }
        }
    }
    previousHeight = height;
    waterFlowFadeIn = std::clamp(waterFlowFadeIn + 2.0f * dt, 0.0f, 1.0f);
}

void MSubmarine::FindWaterDistortionNode(cScene* effectScene) {
    ReleaseWaterDistortion();
    distortionActive = false;
    c3dNode* node = effectScene ? FindSingleNode(modelRoot, "waterdistortion") : nullptr;
    if (!node) return;
    waterDistortionNode = node;
    distortionParent = node->GetParent();
    distortionLocalMatrix = node->GetLocalMatrix();
    node->SetParent(nullptr);
    node->SetScene(effectScene);
    if (auto* object = dynamic_cast<c3dObject*>(node)) {
        cMesh* mesh = object->GetMesh();
        cMeshSubset* subset = mesh ? mesh->GetSubset(0) : nullptr;
        cRefPtr<cMaterial> material;
        material.Attach(CreateMaterialByName(cString("waterflowdist.mshd")));
        if (subset && material) subset->SetMaterial(material.Get());
    }
    Bind(FirstSubsetMaterial(node), "cFade", &waterFlowTime);
    node->SetDissolve(0.0f, false);
}

void MSubmarine::UpdateWaterDistortion() {
    if (!waterDistortionNode) return;
    cMatrix4 world = distortionLocalMatrix;
    if (distortionParent) distortionLocalMatrix.Multiply(distortionParent->GetWorldMatrix(), world);
    waterDistortionNode->SetWorldMatrix(world);
    const float height = GetWorldPosition().y;
    if (height > previousHeight && height > -15.0f) distortionActive = true;
    if (distortionActive && (std::fabs(height) < 0.5f || waterFlowTime == 0.0f)) {
        waterDistortionNode->SetDissolve(0.0f, false);
        distortionActive = false;
    }
}

void MSubmarine::UpdateCameraWaterEntry() {
    cCamera* camera = g_World ? g_World->camera.Get() : nullptr;
    if (!camera) return;
    const float height = camera->WorldMatrix().Translation().y;
    if (height < 0.0f && previousCameraHeight > 0.0f)
        if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->ClearDistortions();
    previousCameraHeight = height;
}

void MSubmarine::ReleaseWaterOverlays() {
    Unbind(FirstSubsetMaterial(waterFlowNode), "cStartHeight", &waterFlowStartHeight);
    Unbind(FirstSubsetMaterial(waterFlowNode), "cFadeIn", &waterFlowFadeIn);
    waterFlowNode = nullptr;
    ReleaseWaterDistortion();
}

void MSubmarine::ReleaseWaterDistortion() {
    if (!waterDistortionNode) return;
    Unbind(FirstSubsetMaterial(waterDistortionNode), "cFade", &waterFlowTime);
    // Out of the displacement scene (or nowhere, after a restart) and back into the model.
    if (distortionParent) {
        waterDistortionNode->SetParent(distortionParent);
        waterDistortionNode->SetLocalMatrix(distortionLocalMatrix);
    } else {
        waterDistortionNode->SetScene(nullptr);
    }
    waterDistortionNode = nullptr;
    distortionParent = nullptr;
}
