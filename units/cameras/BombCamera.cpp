#include "units/cameras/BombCamera.h"

#include "core/helpers/Interpolation.h"
#include "units/Bullet.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/CameraMath.h"
#include "units/cameras/TorpedoCamera.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

// A running torpedo deeper than this keeps its depth as the target.
constexpr float kDeepRun = -15.0f;
constexpr float kRunCeiling = -3.0f;

bool IsRunningTorpedo(SEntity* entity) {
    if (!entity || !entity->IsType(EntityType::kTorpedo)) return false;
    const MBullet* bullet = MBullet::FromEntity(entity);
    return bullet && bullet->runValue > 0.0f;
}

} // namespace

MBombCamera::MBombCamera() : stepNode(this) {}

MBombCamera::~MBombCamera() = default;

void MBombCamera::Setup(SEntity* entity, SEntity* launcher) {
    projectile.Set(entity);
    velocityBlender = 1.0f;
    if (entity) {
        SetLocalMatrix(GameCameraMatrix());
        forward = localMatrix.Axis(2);
        up = localMatrix.Axis(1);
        if (launcher)
            launcher->GetVelocity(velocity);
        else
            velocity = {};
        lookOffset = {};
    }
    rotationYaw = 0.0f;
    rotationPitch = 0.0f;
}

float MBombCamera::FollowDistance() const {
    const sBombCameraTuning& tuning = GetPlaneGlobals()->bombCamera;
    SEntity* entity = projectile.Get();
    if (!entity) return tuning.finalDist;
    WorldOperator* world = CameraWorld(this);
    float ground = WorldOperator::kNoGround;
    const float point[3] = {target.x, target.y, target.z};
    if (world) world->GetHeightAt(point, ground);
    const float altitude = target.y - std::max(ground, kLowestGround);
    const sBombCameraTuning::sFollow& follow = entity->IsType(EntityType::kTorpedo)  ? tuning.torpedo
                                               : entity->IsType(EntityType::kRocket) ? tuning.rocket
                                                                                     : tuning.bomb;
    return LerpClamped(0.0f, follow.followDistFar, follow.nearAlt[0], follow.followDistNear, altitude);
}

void MBombCamera::StepFollow() {
    const sBombCameraTuning& tuning = GetPlaneGlobals()->bombCamera;
    SEntity* entity = projectile.Get();
    const float distance = FollowDistance();
    cVector3 p = target;
    if (entity) {
        cVector3 projectileVelocity;
        entity->GetVelocity(projectileVelocity);
        p = p + projectileVelocity * kLead;
    }
    const cVector3 d = p - localMatrix.Translation();
    const float length = LengthOf(d);
    const cVector3 n = length > 0.0f ? d * (1.0f / length) : cVector3{};
    cVector3 desired = n * ((length - distance) / kLead);
    if (!entity) {
        desired = desired * 0.8f;
        const float horizontal = std::sqrt(desired.x * desired.x + desired.z * desired.z);
        desired.y = std::max(desired.y, horizontal * 0.5f);
    }
    const float b = velocityBlender;
    velocity = velocity * b + desired * (1.0f - b);
    if (velocityBlender > tuning.maxCamVelBlender) velocityBlender -= tuning.camVelBlenderAcceleration;
}

void MBombCamera::UpdateFrame(float dt) {
    const float k = GetPlaneGlobals()->bombCamera.cameraPosSmooth * dt;
    SEntity* entity = projectile.Get();
    const bool running = IsRunningTorpedo(entity);
    if (entity) {
        target = entity->GetWorldPosition();
        if (target.y < kLowest && !(running && target.y < kDeepRun)) target.y = kLowest;
    }
    const cVector3 look = target + lookOffset;
    cVector3 position = localMatrix.Translation() + velocity * dt;
    if (running && look.y < 0.0f) position.y = std::min(position.y, kRunCeiling);
    cVector3 dir = look - position;
    const float length = LengthOf(dir);
    dir = length > 0.0f ? dir * (1.0f / length) : cVector3{};
    forward = forward * (1.0f - k) + dir * k;
    up = up * (1.0f - k / 3.0f) + cVector3{0.0f, 1.0f, 0.0f} * (k / 3.0f);
    cMatrix4 m;
    m.SetAxis(2, forward);
    m.SetAxis(1, up);
    m.SetAxis(0, localMatrix.Axis(0));
    MatrixOrthonormalizeForward(m);
    m.SetTranslation(position);
    // Turned as by an angular velocity w for one second: about the axis -w by |w| x the amount.
    if (rotationYaw != 0.0f) MatrixRotateAboutPivot(m, m, look, {0.0f, -1.0f, 0.0f}, rotationYaw);
    if (rotationPitch != 0.0f) MatrixRotateAboutPivot(m, m, look, m.Axis(0) * -1.0f, rotationPitch);
    SetLocalMatrix(m);
    HandMatrixToNode(*this);
}
