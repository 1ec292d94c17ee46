#include "units/cameras/TorpedoCamera.h"

#include "world/SpatialGrid.h"
#include "world/GameWorld.h"
#include "scene/Camera.h"
#include "units/cameras/CameraMath.h"
#include "world/entity/HitRecord.h"

#include <algorithm>

namespace {

constexpr float kBehind = 30.0f;
constexpr float kAboveTarget = 3.0f;
constexpr float kLostBehind = 100.0f;
constexpr float kLostHeight = 30.0f;
constexpr float kHeightRate = 0.04f;
constexpr float kClearance = 4.0f;

// The point the view aims at: 3 above the projectile, or 3 above the sea while it is under water.
cVector3 LookPoint(const cVector3& target) {
    return {target.x, target.y < 0.0f ? kAboveTarget : target.y + kAboveTarget, target.z};
}

} // namespace

cMatrix4 GameCameraMatrix() {
    cCamera* node = g_World ? g_World->camera.Get() : nullptr;
    return node ? node->GetWorldMatrix() : cMatrix4::Identity();
}

void HandMatrixToNode(MCameraEntity& camera) {
    camera.InvalidateWorldMatrix();
    const cMatrix4& world = camera.GetWorldMatrix();
    if (cCamera* node = camera.Node()) node->SetWorldMatrix(world);
}

void MTorpedoCamera::Setup(SEntity* entity) {
    projectile.Set(entity);
    SetLocalMatrix(GameCameraMatrix());
    smoothedDesired = localMatrix.Translation();
    smoothedForward = localMatrix.Axis(2);
    smoothedUp = localMatrix.Axis(1);
    target = entity ? entity->GetWorldPosition() : localMatrix.Translation();
}

void MTorpedoCamera::UpdateFrame(float dt) {
    SEntity* entity = projectile.Get();
    cVector3 desired;
    if (entity) {
        target = entity->GetWorldPosition();
        const cVector3 f = FlatForward(entity);
        desired = target - f * kBehind;
        desired.y = target.y < 0.0f ? kAboveTarget : target.y + kAboveTarget;
    } else {
        desired = target - FlatForward(this) * kLostBehind;
        desired.y = kLostHeight;
    }
    cMatrix4 m = localMatrix;
    for (float left = dt; left > 0.0f; left -= kSlice) {
        const float h = std::min(left, kSlice);
        const float k = 0.08f * h / kSlice;
        cVector3 position = m.Translation();
        if (cSpatialGrid* grid = cSpatialGrid::Instance()) {
            HitRecord hit;
            if (grid->QuerySegment({position.x, kAboveTarget, position.z}, target, nullptr, hit)) {
                if (SEntity* struck = hit.hitEntity) {
                    float top = 0.0f;
                    if (auto* item = static_cast<cSpatialGridItem*>(struck->GetGridItem())) {
                        cVector3 low, high;
                        item->GetLocalBox(low, high);
                        top = high.y;
                    }
                    desired.y = std::max(desired.y, top + struck->GetWorldPosition().y + kClearance);
                }
            }
        }
        smoothedDesired.x += (desired.x - smoothedDesired.x) * k;
        smoothedDesired.z += (desired.z - smoothedDesired.z) * k;
        smoothedDesired.y += (desired.y - smoothedDesired.y) * kHeightRate;
        position.x += (smoothedDesired.x - position.x) * k;
        position.z += (smoothedDesired.z - position.z) * k;
        position.y += (smoothedDesired.y - position.y) * kHeightRate;
        cVector3 dir = LookPoint(target) - position;
        NormalizeInPlace(dir);
        smoothedForward = smoothedForward + (dir - smoothedForward) * k;
        m.SetAxis(2, m.Axis(2) + (smoothedForward - m.Axis(2)) * k);
        smoothedUp = smoothedUp + (cVector3{0.0f, 1.0f, 0.0f} - smoothedUp) * k;
        m.SetAxis(1, m.Axis(1) + (smoothedUp - m.Axis(1)) * k);
        MatrixOrthonormalizeForward(m);
        m.SetTranslation(position);
    }
    SetLocalMatrix(m);
    HandMatrixToNode(*this);
}
