#include "render/cockpit/CockpitView.h"

#include "render/RenderBatchManager.h"
#include "render/Viewport.h"
#include "render/shadow/ShadowBufferPass.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightSet.h"

cScene* SceneOf(c3dNode* node) {
    while (node && node->GetParent())
        node = node->GetParent();
    return node ? node->GetScene() : nullptr;
}

cCockpitView::cCockpitView() {
    camera = new cCamera(cString("CockpitCamera"));
    camera->SetNearPlane(0.1f);
    camera->SetFarPlane(10.0f);
    camera->SetClearFlags(kClearFlags);
    camera->SetClearDepth(1.0f);
}

cCockpitView::~cCockpitView() {
    // Detach unlinks the node and drops one reference: the view's.
    camera->Detach();
    camera = nullptr;
    if (cockpitNode) {
        cockpitNode->Detach();
        cockpitNode = nullptr;
    }
    ReleaseRef(further);
}

void cCockpitView::SetCockpitNode(c3dNode* node) {
    if (cockpitNode) cockpitNode->SetDissolve(0.0f, false);
    SetRef(cockpitNode, node);
    if (cockpitNode) cockpitNode->SetDissolve(0.0f, false);
}

bool cCockpitView::IsActive() const {
    return cockpitNode && !cockpitNode->IsReleased();
}

bool cCockpitView::HoldsLiveNode() {
    if (!cockpitNode) return false;
    if (cockpitNode->IsReleased()) {
        ReleaseRef(cockpitNode);
        return false;
    }
    return true;
}

void cCockpitView::Update(cCamera* sceneCamera) {
    if (!HoldsLiveNode() || !sceneCamera) return;
    if (cViewport* from = sceneCamera->GetViewport())
        if (cViewport* to = camera->GetViewport()) to->SetSize(from->GetSize());
    camera->SetFov(sceneCamera->GetFov());
    camera->SetFogSettings(sceneCamera->GetFogSettings());
    camera->SetAspect(sceneCamera->GetAspect());

    const cVector3 offset = cockpitNode->GetWorldMatrix().Translation() - sceneCamera->GetWorldMatrix().Translation();
    cMatrix4 view = sceneCamera->GetViewMatrix();
    view.SetTranslation({0.0f, 0.0f, 0.0f});
    cMatrix4 world = cockpitNode->GetWorldMatrix();
    world.SetTranslation(offset);
    cockpitNode->SetWorldMatrix(world);
    camera->SetViewMatrix(view);
    cockpitNode->SetDissolve(1.0f, false);

    cShadowDepthTarget* shadowTarget = cShadowDepthTarget::Instance();
    cScene* scene = SceneOf(cockpitNode);
    cLightSet* lights = scene ? scene->GetLightSet() : nullptr;
    cLight* sun = lights ? lights->FirstLight() : nullptr;
    if (!shadowTarget || !shadowTarget->IsActive() || !sun || !sun->GetShadowPass()) return;
    const float r = cockpitNode->GetLocalBoundingSphere().w;
    const cVector3 eye = camera->GetWorldMatrix().Translation();
    cRenderBatchManager* manager = GetRenderBatchManager();
    const int32_t before = manager->GetBatchCount();
    sun->GetShadowPass()->RenderObjectShadow(cockpitNode, camera, eye - cVector3{r, r, r}, eye + cVector3{r, r, r});
    // A box the pass could not fit (radius 0) adds no batch.
    if (manager->GetBatchCount() > before) manager->RenderLast();
}

void cCockpitView::Render(cCamera* sceneCamera, cRenderTargetSet* renderTargets) {
    if (!HoldsLiveNode() || !sceneCamera) return;
    cockpitNode->SetDissolve(1.0f, false);
    camera->SetPassIndex(kCockpitPass);
    cRenderBatchManager* manager = GetRenderBatchManager();
    manager->AddNodeBatch(SceneOf(sceneCamera), camera, renderTargets, cockpitNode);
    if (camera->GetCameraPassMask() & cockpitNode->GetPassMask())
        manager->RenderLast();
    else
        manager->RemoveLast();
    cockpitNode->SetDissolve(0.0f, false);
    cockpitNode->SetLocalMatrix(cMatrix4{});
}
