#include "units/traffic/TrafficView.h"

#include "camera/CameraEntity.h"
#include "core/math/BoundingBox.h"
#include "scene/Camera.h"
#include "world/GameWorld.h"

bool cTrafficView::HasCamera() const {
    return g_World && g_World->CameraMover();
}

cVector3 cTrafficView::CameraPosition() const {
    MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
    return mover ? mover->GetWorldPosition() : cVector3{};
}

float cTrafficView::FovValue() const {
    return g_World && g_World->camera ? g_World->camera->GetFov() : 1.0f;
}

bool cTrafficView::IsBoxVisible(const cBoundingBox& box) const {
    return g_World && g_World->IsBoxInCameraMoverView(box);
}

int32_t cTrafficView::LocalParty() const {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return local ? local->party : 0;
}

float cTrafficView::ActivationRange() const {
    const float fov = FovValue();
    return fov > 0.0f ? 300.0f / fov : 300.0f;
}

cBoundingBox BoxAround(const cVector3& centre, const cVector3& half) {
    cBoundingBox box;
    box.min = centre - half;
    box.max = centre + half;
    return box;
}
