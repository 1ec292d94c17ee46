// The world's camera mover: the one camera entity that moves the game camera, and the view queries
// against it.
#include "world/GameWorld.h"

#include "camera/CameraEntity.h"
#include "core/math/BoundingBox.h"
#include "environment/Environment.h"
#include "scene/Camera.h"
#include "world/Globals.h"

void GameWorld::SetCameraMover(MCameraEntity* entity) {
    if (entity == cameraShake) return;
    if (entity) entity->TakeOverView(cameraShake);
    if (cameraShake) {
        cameraShake->Remove(2);
        cameraShake = nullptr;
    }
    cameraShake = entity;
    if (entity) {
        entity->ActivateTree(false);
        entity->SetNode(camera.Get());
        if (MEnvironment* environment = Environment()) environment->SetViewer(entity);
    } else if (flow) {
        flow->OnCameraMoverCleared();
    }
}

bool GameWorld::IsPointInCameraMoverView(const cVector3& point) const {
    return cameraShake && cameraShake->IsPointInView(point);
}

bool GameWorld::IsBoxInCameraMoverView(const cBoundingBox& box) const {
    cCamera* node = cameraShake ? cameraShake->Node() : nullptr;
    if (!node) return false;
    return node->GetFrustum().TestBox(box) != cPlaneSet::kOutside;
}

void GameWorld::SetCameraFov(float fov) {
    if (camera) camera->SetFov(fov);
}

void GameWorld::SetCameraNearPlane(float distance) {
    if (camera) camera->SetNearPlane(distance);
}

void GameWorld::ScaleCameraFov(float ratio) {
    if (!(ratio > 0.0f)) return;
    cameraFovScale *= ratio;
    if (camera) camera->SetFov(camera->GetFov() * ratio);
}

void GameWorld::SetCameraZoom(float zoom, int32_t fovIndex) {
    if (!(zoom > 0.0f) || !camera) return;
    float ratio = 1.0f;
    if (const MGlobals* globals = MGlobals::Instance(); globals && fovIndex >= 0 &&
                                                        fovIndex < static_cast<int32_t>(globals->fovRatios.size()) &&
                                                        globals->fovRatios[static_cast<size_t>(fovIndex)] > 0.0f)
        ratio = globals->fovRatios[static_cast<size_t>(fovIndex)];
    camera->SetFov(MGlobals::kBaseFieldOfView * ratio * zoom * cameraFovScale);
}
