#include "units/cameras/PlaneCamera.h"

#include "camera/MovieCameraNew.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "environment/WaterEnvironment.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/CameraMath.h"
#include "units/cameras/UnitCameraValues.h"
#include "core/math/MathHelpers.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Kinds the plane camera tells apart.
constexpr int32_t kSeaplaneCode = 22;
constexpr int32_t kTorpedoRun = 10;
constexpr int32_t kNoRunView = 18;
// The rate the run-view angles and the boost follow at.
constexpr float kRunRate = 3.0f;
constexpr float kBoostFall = 0.08f;
// The drifting camera keeps this far from where the plane was lost, and climbs toward this height.
constexpr float kDriftNear = 20.0f;
constexpr float kDriftHeight = 45.0f;

// Moves value toward target by the fraction rate.
void Follow(float& value, float target, float rate) {
    value = value + (target - value) * rate;
}

// Wraps an angle reduced modulo 2 pi into [-pi, pi].
float WrapLook(float angle) {
    angle = std::fmod(angle, kTwoPi);
    if (angle > kPi) angle -= kTwoPi;
    if (angle < -kPi) angle += kTwoPi;
    return angle;
}

} // namespace

void MPlaneCamera::ResetOffsets() {
    for (sStage* stage : {&first, &second}) {
        stage->roll = 0.0f;
        stage->side = 0.0f;
        stage->vertical = 0.0f;
        stage->back = 0.0f;
        stage->runYaw = 0.0f;
        stage->runPitch = 0.0f;
    }
    extraVertical = 0.0f;
    lookYawInput = 0.0f;
    lookPitchInput = 0.0f;
    boost = 0.0f;
    runView = false;
}

void MPlaneCamera::SetFollowedPlane(SEntity* entity) {
    plane.Set(entity);
    if (countdown != 0) return;
    ResetOffsets();
    driftSpeedFactor = 1.0f;
}

void MPlaneCamera::Activate() {
    MCameraEntity::Activate();
    if (countdown != 0) return;
    ResetOffsets();
    for (sStage* stage : {&first, &second}) {
        stage->lookYaw = 0.0f;
        stage->lookPitch = 0.0f;
    }
    cameraMatrix = localMatrix;
}

void MPlaneCamera::TakeOverView(MCameraEntity* previous) {
    MCameraEntity* source = previous;
    if (source && !source->IsType(kPlaneCameraCode)) {
        auto* movie = source->IsType(MovieCameraNew::kMovieTypeCode) ? dynamic_cast<MovieCameraNew*>(source) : nullptr;
        source = movie ? movie->GetFirstInternalCamera() : nullptr;
    }
    auto* other = source && source->IsType(kPlaneCameraCode) ? dynamic_cast<MPlaneCamera*>(source) : nullptr;
    if (!other || other->plane.Get() != plane.Get()) return;
    countdown = 10;
    first = other->first;
    second = other->second;
    lookYawInput = other->lookYawInput;
    lookPitchInput = other->lookPitchInput;
    boost = other->boost;
    runView = other->runView;
    driftSpeedFactor = other->driftSpeedFactor;
    cameraMatrix = other->cameraMatrix;
}

void MPlaneCamera::GetChaseOffset(cVector3& out) {
    const sPlaneCameraValues values = PlaneCameraValuesOf(plane.Get());
    out = {0.0f, values.cameraHeight + second.vertical, -values.cameraDistance};
}

std::vector<float> MPlaneCamera::Slices(float dt) {
    std::vector<float> slices;
    for (float left = dt; left >= 0.0f; left -= kSlice)
        slices.push_back(std::min(left, kSlice));
    return slices;
}

void MPlaneCamera::Step(float dt) {
    for (float left = dt; left >= 0.0f; left -= kSlice)
        Slice(std::min(left, kSlice));
}

void MPlaneCamera::SmoothOffsets(float h) {
    const MPlane* p = MPlane::FromEntity(plane.Get());
    if (!p) return;
    const sPlaneCameraTuning& tuning = GetPlaneGlobals()->planeCamera;
    const sBombCameraTuning& run = GetPlaneGlobals()->bombCamera;
    if ((p->State() == 4 || p->State() == 5) && p->flight.heightAboveSurface < 3.0f)
        boost = std::max(boost, LerpClamped(1.0f, 0.6f, 4.0f, 0.0f, p->flight.heightAboveSurface) *
                                    PlaneCameraValuesOf(plane.Get()).boostFactor);
    float pitchInput = lookPitchInput;
    if (boost > 0.0f && std::fabs(pitchInput) < 1.0f) pitchInput = pitchInput + (1.0f - std::fabs(pitchInput)) * boost;
    const float s1 = p->cameraFlightValues[0];
    const float s2 = p->cameraFlightValues[1];
    const float s3 = p->cameraFlightValues[2];
    Follow(first.roll, -tuning.zRotMul * s1, tuning.zRotSmoothRate * h);
    Follow(first.side, tuning.xDistMul * s3 + tuning.yDistRollMul * s1, tuning.xDistSmoothRate * h);
    Follow(first.vertical, tuning.yDistMul * s2 + extraVertical, tuning.yDistSmoothRate * h);
    Follow(first.back, tuning.zDistMul * p->cameraBackValue, tuning.zDistSmoothRate * h);
    Follow(second.roll, first.roll, tuning.zRotSmoothRate * h);
    Follow(second.side, first.side, tuning.xDistSmoothRate * h);
    Follow(second.vertical, first.vertical, tuning.yDistSmoothRate * h);
    Follow(second.back, first.back, tuning.zDistSmoothRate * h);
    const float look = tuning.lookAroundSmoothRate * h;
    if (runView) {
        bool pitchSet = false;
        if (p->manoeuvreCode != kNoRunView) {
            const float degrees = pitchInput * kDegreesPerRadian;
            if (run.bombSubDistLimit >= degrees) {
                if (p->manoeuvreCode == kTorpedoRun) {
                    const bool seaplane = p->IsType(kSeaplaneCode);
                    extraVertical = seaplane ? run.torpedoSubDist2 : run.torpedoSubDist;
                    Follow(first.runPitch, seaplane ? run.torpedoSubAngle2 : run.torpedoSubAngle, kRunRate * h);
                    pitchSet = true;
                } else {
                    extraVertical =
                        -std::min(run.bombSubDistMin, (run.bombSubDistLimit - degrees) * run.bombSubDistMul);
                }
            }
        }
        Follow(first.runYaw, -lookYawInput, kRunRate * h);
        if (!pitchSet) Follow(first.runPitch, -pitchInput, kRunRate * h);
        Follow(first.lookYaw, 0.0f, kRunRate * h);
        Follow(first.lookPitch, 0.0f, kRunRate * h);
    } else {
        extraVertical = 0.0f;
        Follow(first.runYaw, 0.0f, kRunRate * h);
        Follow(first.runPitch, 0.0f, kRunRate * h);
        float target = -lookYawInput;
        if (target - first.lookYaw > kPi)
            target -= kTwoPi;
        else if (target - first.lookYaw < -kPi)
            target += kTwoPi;
        Follow(first.lookYaw, target, look);
        first.lookYaw = WrapLook(first.lookYaw);
        Follow(first.lookPitch, -pitchInput, look);
    }
    Follow(second.runYaw, first.runYaw, kRunRate * h);
    Follow(second.runPitch, first.runPitch, kRunRate * h);
    float d = first.lookYaw - second.lookYaw;
    if (d > kPi)
        d -= kTwoPi;
    else if (d < -kPi)
        d += kTwoPi;
    second.lookYaw = WrapLook(second.lookYaw + d * look);
    Follow(second.lookPitch, first.lookPitch, look);
}

void MPlaneCamera::Slice(float h) {
    SEntity* entity = plane.Get();
    if (entity) SmoothOffsets(h);
    const bool lost = !entity || entity->deadMeat || IsRemovedEntity(entity);
    if (!lost) {
        const cMatrix4& world = entity->GetWorldMatrix();
        cMatrix4 m = world;
        TurnY(m, -second.lookYaw);
        TurnX(m, -second.lookPitch);
        TurnZ(m, -second.roll);
        const sPlaneCameraValues values = PlaneCameraValuesOf(entity);
        const cVector3 position = m.Translation() + world.Axis(0) * second.side +
                                  world.Axis(1) * (second.vertical + values.cameraHeight) -
                                  m.Axis(2) * (second.back + values.cameraDistance / zoomFactor);
        m.SetTranslation(position);
        TurnY(m, -second.runYaw);
        TurnX(m, -second.runPitch);
        cameraMatrix = m;
    } else {
        lookYawInput = 0.0f;
        lookPitchInput = 0.0f;
        cVector3 position = cameraMatrix.Translation();
        const cVector3 forward = cameraMatrix.Axis(2);
        const cVector3 up = cameraMatrix.Axis(1);
        const cVector3 d = lastPlanePosition - position;
        const float length = LengthOf(d);
        cVector3 n = d;
        NormalizeInPlace(n);
        if (length < kDriftNear) position = position + n * (length - kDriftNear);
        const cVector3 newForward = forward + (n - forward) * (4.25f * h);
        const cVector3 newUp = up + (cVector3{0.0f, 1.0f, 0.0f} - up) * (1.5f * h);
        const bool gone = !entity || IsRemovedEntity(entity);
        const float keep = gone ? 100.0f : 60.0f;
        if (gone) {
            position = position + forward * (5.0f * h);
        } else {
            cVector3 velocity;
            entity->GetVelocity(velocity);
            position = position + velocity * (h * driftSpeedFactor);
            ApproachFloat(driftSpeedFactor, 0.25f, 0.1f * h);
        }
        cVector3 e = lastPlanePosition - position;
        e.y = 0.0f;
        const float horizontal = LengthOf(e);
        if (horizontal < keep) {
            NormalizeInPlace(e);
            position = position + e * (h * (horizontal - keep));
        }
        if (position.y < kDriftHeight) position.y += h * (kDriftHeight - position.y);
        cameraMatrix.SetAxis(2, newForward);
        cameraMatrix.SetAxis(1, newUp);
        cameraMatrix.SetTranslation(position);
    }
    MatrixOrthonormalizeForward(cameraMatrix);
}

void MPlaneCamera::UpdateFrame(float dt) {
    if (SEntity* entity = plane.Get()) {
        boost = std::max(boost - kBoostFall * dt, 0.0f);
        const MPlane* p = MPlane::FromEntity(entity);
        if (p && p->State() == 6) runView = false;
        if (!IsRemovedEntity(entity)) lastPlanePosition = entity->GetWorldPosition();
    }
    Step(dt);
    if (WorldOperator* world = CameraWorld(this)) {
        const cVector3 position = cameraMatrix.Translation();
        const float point[3] = {position.x, position.y, position.z};
        float ground = 0.0f;
        if (world->GetHeightAt(point, ground)) cameraMatrix.m[3][1] = std::max(cameraMatrix.m[3][1], ground + 5.0f);
    }
    SetLocalMatrix(cameraMatrix);
    if (cameraActive) {
        float& height = cameraMatrix.m[3][1];
        if (height < 10.0f) {
            const cWaterEnvironment* water = CameraWater();
            const float sea = water ? water->GetWaterHeight(cameraMatrix.m[3][0], cameraMatrix.m[3][2]) + 2.0f : 2.0f;
            height = std::max(height, std::max(2.0f, sea));
        }
        SetLocalMatrix(cameraMatrix);
        UpdateCamera(dt);
        if (SEntity* entity = plane.Get(); entity && Node()) {
            cVector3 velocity;
            entity->GetVelocity(velocity);
            SetVelocity(velocity);
        }
    }
    if (countdown != 0) --countdown;
}
