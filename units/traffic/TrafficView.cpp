#include "units/traffic/TrafficView.h"

#include "camera/CameraEntity.h"
#include "core/math/BoundingBox.h"
#include "core/math/PlaneSet.h"
#include "scene/Camera.h"
#include "world/GameWorld.h"

namespace {

// The camera the view is seen through: the camera mover's, else the world's scene camera (a run
// without a camera mover still places that camera every frame).
cCamera* ViewCamera() {
    if (!g_World) return nullptr;
    if (MCameraEntity* mover = g_World->CameraMover())
        if (cCamera* node = mover->Node()) return node;
    return g_World->camera.Get();
}

} // namespace

bool cTrafficView::HasCamera() const {
    return ViewCamera() != nullptr;
}

cVector3 cTrafficView::CameraPosition() const {
    MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
    if (mover) return mover->GetWorldPosition();
    cCamera* camera = ViewCamera();
    return camera ? camera->GetWorldMatrix().Translation() : cVector3{};
}

float cTrafficView::FovValue() const {
    return g_World && g_World->camera ? g_World->camera->GetFov() : 1.0f;
}

bool cTrafficView::IsBoxVisible(const cBoundingBox& box) const {
    cCamera* camera = ViewCamera();
    return camera && camera->GetFrustum().TestBox(box) != cPlaneSet::kOutside;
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
