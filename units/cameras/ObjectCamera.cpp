#include "units/cameras/ObjectCamera.h"

#include "camera/MovieCameraNew.h"
#include "core/math/MathHelpers.h"
#include "core/math/Scalar.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/CameraMath.h"
#include "units/cameras/UnitCameraValues.h"

#include <algorithm>
#include <cmath>

void MObjectCamera::SetFollowed(SEntity* entity) {
    followed.Set(entity);
    DropLookAt();
}

void MObjectCamera::SetFollowedWithZoom(SEntity* entity, c3dNode* model) {
    modelObject = model;
    SetFollowed(entity);
    if (entity && pendingFrames == 0)
        zoomTarget = GetShipGlobals()->shipCamera.zoomOffset * ShipCameraValuesOf(entity).length;
    if (pendingFrames == 0) {
        modelPoint.x = 0.0f;
        modelPoint.y = 0.0f;
    }
}

void MObjectCamera::DropLookAt() {
    lookAt.Clear();
    lookTime = 0.0f;
    lookAtEntity = false;
}

void MObjectCamera::SetLookAtTarget(SEntity* target, float rate, float time, float yawOff, float pitchOff) {
    lookAtEntity = true;
    lookAt.Set(target);
    turnRate = rate;
    lookTime = time;
    yawOffset = yawOff;
    pitchOffset = pitchOff;
}

void MObjectCamera::SetLookAtPoint(float x, float y, float z, float rate, float time, float yawOff, float pitchOff) {
    lookAtEntity = false;
    lookAtPoint = {x, y, z};
    turnRate = rate;
    lookTime = time;
    yawOffset = yawOff;
    pitchOffset = pitchOff;
}

void MObjectCamera::Activate() {
    MCameraEntity::Activate();
    if (pendingFrames == 0) {
        zoomTarget = 100.0f;
        zoomCurrent = 0.0f;
        zoomOn = false;
        cameraMatrix = localMatrix;
    }
    DropLookAt();
    yawOffset = 0.0f;
    pitchOffset = 0.0f;
}

bool MObjectCamera::LookAtTarget(float dt, bool relative) {
    SEntity* entity = followed.Get();
    if (!entity || !(lookTime > 0.0f)) {
        yawOffset = 0.0f;
        pitchOffset = 0.0f;
        return false;
    }
    SEntity* target = lookAt.Get();
    if (lookAtEntity && !target) {
        lookTime = -1.0f;
        lookAtEntity = false;
        yawOffset = 0.0f;
        pitchOffset = 0.0f;
        return false;
    }
    const cVector3 point = lookAtEntity ? target->GetWorldPosition() : lookAtPoint;
    cVector3 d = point - GetWorldPosition();
    float yawTarget = AngleDiff(std::atan2(d.z, d.x), kHalfPi);
    if (relative) {
        float p = 0.0f, heading = 0.0f, bank = 0.0f;
        MatrixToEulerAngles(entity->GetWorldMatrix(), p, heading, bank);
        yawTarget = AngleSum(yawTarget, heading);
    }
    yawTarget = AngleSum(yawTarget, yawOffset);
    NormalizeInPlace(d);
    const float pitchTarget = AngleSum(SafeAsin(d.y), pitchOffset);
    const float step = turnRate * dt;
    TurnTowards(yawTarget, step, pitchTarget, step);
    return true;
}

bool MObjectCamera::TurnTowards(float yawTarget, float yawStep, float pitchTarget, float pitchStep) {
    const float dy = AngleDiff(yawTarget, yaw);
    const float dp = AngleDiff(pitchTarget, pitch);
    if (yawStep < 0.001f && pitchStep < 0.001f) return false;
    const float ay = std::fabs(dy);
    const float ap = std::fabs(dp);
    if (yawStep > ay && ap < pitchStep) {
        yaw = yawTarget;
        pitch = pitchTarget;
        return true;
    }
    // Already there with one step 0: scaling the steps below would divide 0 by 0.
    if (ay == 0.0f && ap == 0.0f) return true;
    if (ay > ap)
        pitchStep = pitchStep * ap / ay;
    else
        yawStep = ay * yawStep / ap;
    const bool yawArrives = ay < yawStep;
    const bool pitchArrives = ap < pitchStep;
    if (yawArrives)
        yaw = yawTarget;
    else
        yaw = dy > 0.0f ? AngleSum(yaw, yawStep) : AngleDiff(yaw, yawStep);
    if (pitchArrives)
        pitch = pitchTarget;
    else
        pitch = dp > 0.0f ? AngleSum(pitch, pitchStep) : AngleDiff(pitch, pitchStep);
    return yawArrives && pitchArrives;
}

void MObjectCamera::AddViewYaw(float angle) {
    yaw = AngleSum(yaw, angle);
}

void MObjectCamera::AddViewPitch(float angle) {
    pitch = std::clamp(AngleSum(pitch, angle), minPitch, std::max(minPitch, maxPitch));
}

void MObjectCamera::ApplyZoom() {
    ApproachFloat(zoomCurrent, zoomOn ? zoomTarget : 0.0f, kZoomStep);
    cVector3 f = cameraMatrix.Axis(2);
    if (f.y < -0.1f) f.y = -0.1f;
    NormalizeInPlace(f);
    cameraMatrix.SetTranslation(cameraMatrix.Translation() + f * zoomCurrent);
}

void MObjectCamera::UpdateFrame(float dt) {
    CountDownPending();
    LookAtTarget(dt, false);
    cMatrix4 m;
    MatrixRotationY(m, -yaw);
    const cVector3 f = m.Axis(2);
    TurnX(m, -pitch);
    SEntity* entity = followed.Get();
    const cVector3 pivot = entity ? entity->GetWorldPosition() : cVector3{};
    m.SetTranslation(pivot + cVector3{-f.x * distance, distance * heightFactor, -f.z * distance});
    cameraMatrix = m;
    ApplyZoom();
    if (cameraActive) {
        SetLocalMatrix(cameraMatrix);
        UpdateCamera(dt);
    }
}

void MObjectCamera::CopyOrbitState(const MObjectCamera& other) {
    pendingFrames = 10;
    yaw = other.yaw;
    pitch = other.pitch;
    distance = other.distance;
    screenValues = other.screenValues;
    zoomOn = other.zoomOn;
    zoomTarget = other.zoomTarget;
    zoomCurrent = other.zoomCurrent;
    minPitch = other.minPitch;
    maxPitch = other.maxPitch;
    cameraMatrix = other.cameraMatrix;
}

MCameraEntity* MObjectCamera::TakeOverSource(MCameraEntity* other, int32_t code) {
    if (!other) return nullptr;
    if (other->IsType(code)) return other;
    if (!other->IsType(MovieCameraNew::kMovieTypeCode)) return nullptr;
    auto* movie = dynamic_cast<MovieCameraNew*>(other);
    MCameraEntity* current = movie ? movie->GetFirstInternalCamera() : nullptr;
    return current && current->IsType(code) ? current : nullptr;
}
