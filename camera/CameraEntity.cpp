#include "camera/CameraEntity.h"

#include "core/random/RandomThreads.h"
#include "media/PlayerSettings.h"
#include "scene/Camera.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "environment/WaterEnvironment.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318531f;
// The longest frame the shake decay counts.
constexpr float kMaxDecayStep = 0.03f;
constexpr float kFarPlaneFactor = 300.0f;

} // namespace

MCameraEntity::MCameraEntity() {
    type = kTypeCode;
    const MGlobals* globals = GetGlobals();
    maximum = globals->cameraShakeStrengthMax;
    decay = globals->cameraShakeDecay;
    for (float& phase : phases)
        phase = RandomFloat(0, 0.0f, kTwoPi);
}

void MCameraEntity::OnMarkedForDeletion() {
    if (!node) return;
    if (g_World && g_World->CameraMover() == this) g_World->SetCameraMover(nullptr);
    node = nullptr;
}

void MCameraEntity::GetViewMatrix(cMatrix4& out) {
    if (!node) {
        out.SetIdentity();
        return;
    }
    out = node->GetWorldMatrix();
}

void MCameraEntity::SetShakeMax(float value) {
    maximum = value;
    strength = std::min(strength, maximum);
}

void MCameraEntity::SetShakeBase(float value) {
    base = value;
    strength = std::max(strength, base);
}

void MCameraEntity::AddShake(float value) {
    strength += value;
    if (strength < base)
        strength = base;
    else if (strength > maximum)
        strength = maximum;
}

void MCameraEntity::RaiseShake(float value) {
    if (value > strength) {
        strength = value;
        return;
    }
    strength = std::min(strength, maximum);
}

void MCameraEntity::SetShakeWave(float ax, float ay, float az, float fx, float fy, float fz) {
    amplitudes = {ax, ay, az};
    frequencies = {fx, fy, fz};
}

void MCameraEntity::RebuildViewPlanes() {
    const float v = node->GetFov();
    const float w = node->GetAspect() * v;
    const cCamera* gameCamera = g_World ? g_World->camera.Get() : nullptr;
    const float gameFov = gameCamera ? gameCamera->GetFov() : v;
    cameraPlanes = {cPlane{{0.0f, 0.0f, -1.0f}, node->GetNearPlane()},
                    cPlane{{0.0f, 0.0f, 1.0f}, kFarPlaneFactor / gameFov},
                    cPlane{{0.0f, std::cos(v / 2.0f), -std::sin(v / 2.0f)}, 0.0f},
                    cPlane{{0.0f, -std::cos(v / 2.0f), -std::sin(v / 2.0f)}, 0.0f},
                    cPlane{{std::cos(w / 2.0f), 0.0f, -std::sin(w / 2.0f)}, 0.0f},
                    cPlane{{-std::cos(w / 2.0f), 0.0f, -std::sin(w / 2.0f)}, 0.0f}};
    const cMatrix4& world = node->GetWorldMatrix();
    const cVector3 right{world.m[0][0], world.m[0][1], world.m[0][2]};
    const cVector3 up{world.m[1][0], world.m[1][1], world.m[1][2]};
    const cVector3 ahead{world.m[2][0], world.m[2][1], world.m[2][2]};
    const cVector3 position{world.m[3][0], world.m[3][1], world.m[3][2]};
    for (size_t i = 0; i < cameraPlanes.size(); ++i) {
        const cVector3& n = cameraPlanes[i].normal;
        const cVector3 turned{n.x * right.x + n.y * up.x + n.z * ahead.x, n.x * right.y + n.y * up.y + n.z * ahead.y,
                              n.x * right.z + n.y * up.z + n.z * ahead.z};
        viewPlanes[i].normal = turned;
        viewPlanes[i].distance = cVector3::Dot(turned, position) + cameraPlanes[i].distance;
    }
}

bool MCameraEntity::IsPointInView(const cVector3& point) {
    if (!node) return false;
    if (!viewPlanesValid) {
        RebuildViewPlanes();
        viewPlanesValid = true;
    }
    for (const cPlane& plane : viewPlanes)
        if (cVector3::Dot(plane.normal, point) > plane.distance) return false;
    return true;
}

void MCameraEntity::KeepClear() {
    SEntity* followed = GetFollowedEntity();
    if (!followed) return;
    const cMatrix4& target = followed->GetWorldMatrix();
    const cVector3 targetUp = target.Axis(1);
    const cVector3 targetPosition = target.Translation();
    cMatrix4 m = localMatrix;
    cVector3 position = m.Translation();
    // The point on the followed entity's vertical axis at the camera's height above it, at least a
    // unit up: the camera is pulled back along the line from there.
    const float lift = std::max(1.0f, cVector3::Dot(targetUp, position - targetPosition));
    const cVector3 pivot = targetPosition + targetUp * lift;
    const int32_t mode = GetClearanceMode();
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    cSpatialGrid* grid = cSpatialGrid::Instance();
    const auto* ignore = static_cast<const cSpatialGridItem*>(followed->GetGridItem());
    const cVector3 right = m.Axis(0);
    const cVector3 up = m.Axis(1);
    // The eye and the corners of a 2 x 2 square about it in the view plane, each from where the
    // ones before moved the camera.
    constexpr float kSamples[5][2] = {{0.0f, 0.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& offset : kSamples) {
        const cVector3 unadjusted = position + right * offset[0] + up * offset[1];
        cVector3 sample = unadjusted;
        if (water && mode != 0) {
            const float pivotWater = water->GetWaterHeight(pivot.x, pivot.z);
            float sampleWater = water->GetWaterHeight(sample.x, sample.z);
            if (mode == 1) sampleWater = std::max(sampleWater, 1.5f);
            // Only a pivot above the water lifts the camera out of it: a camera following a boat
            // under water stays there.
            if (sampleWater > sample.y && pivot.y >= pivotWater) {
                sample.y = sampleWater;
                if (mode == 2) {
                    sample.x = (sample.x + pivot.x) * 0.5f;
                    sample.z = (sample.z + pivot.z) * 0.5f;
                }
            }
        }
        HitRecord hit;
        if (grid && grid->QuerySegment(pivot, sample, ignore, hit)) sample = hit.hitPoint;
        position = position + (sample - unadjusted);
    }
    m.SetTranslation(position);
    SetLocalMatrix(m);
}

void MCameraEntity::UpdateCamera(float dt) {
    if (!cameraActive) return;
    if (node) {
        const bool paused = GetGameFlow() && GetGameFlow()->IsPaused();
        if (!paused && strength > 0.0f && sPlayerSettings::Current().cameraShake) {
            strength *= 1.0f - std::min(dt, kMaxDecayStep) * decay * 8.0f;
            if (strength < base + 0.0001f) strength = base;
        }
        for (size_t i = 0; i < phases.size(); ++i)
            phases[i] += dt * frequencies[i];
        KeepClear();
        InvalidateWorldMatrix();
        node->SetWorldMatrix(GetWorldMatrix());
        viewPlanesValid = false;
    }
    const cVector3 position = GetWorldPosition();
    if (dt > 0.0f) {
        velocity = {(position.x - previousPosition.x) / dt, (position.y - previousPosition.y) / dt,
                    (position.z - previousPosition.z) / dt};
        const float squared = cVector3::Dot(velocity, velocity);
        if (squared > kMaxSpeed * kMaxSpeed) {
            const float scale = kMaxSpeed / std::sqrt(squared);
            velocity = {velocity.x * scale, velocity.y * scale, velocity.z * scale};
        }
    }
    previousPosition = position;
}
