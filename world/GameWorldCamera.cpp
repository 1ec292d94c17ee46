// The world's camera mover: the one camera entity that moves the game camera, and the view queries
// against it.
#include "world/GameWorld.h"

#include "camera/CameraEntity.h"
#include "core/math/BoundingBox.h"
#include "environment/Environment.h"
#include "scene/Camera.h"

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
