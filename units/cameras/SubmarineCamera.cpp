#include "units/cameras/SubmarineCamera.h"

#include "core/helpers/Interpolation.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/cameras/CameraMath.h"
#include "units/cameras/UnitCameraValues.h"

#include <algorithm>

namespace {

// How far ahead the look points of the two blended placements lie.
constexpr float kLookAhead = 150.0f;
// The periscope's eye over its model point.
constexpr float kPeriscopeEye = 2.0f;
// An underwater camera sits this much above the boat at most.
constexpr float kUnderwaterLift = 10.0f;

} // namespace

void MSubmarineCamera::SetFollowedUnit(SEntity* submarine, c3dNode* model, const cVector3& point) {
    lost = false;
    SetFollowed(submarine);
    mode = kModeUnder;
    const MShip* boat = MShip::FromEntity(submarine);
    if (boat && (boat->subStateValue == 0.0f || boat->subStateFlag))
        mode = submarine->GetWorldPosition().y <= kDeepest ? kModeUnder : kModeAbove;
    modelObject = model;
    if (pendingFrames == 0) modelPoint = point;
    justAttached = true;
}

void MSubmarineCamera::SetPeriscope(bool on) {
    if (on) {
        mode = kModePeriscope;
        return;
    }
    SEntity* submarine = followed.Get();
    if (!submarine) return;
    mode = submarine->GetWorldPosition().y < kDeepest ? kModeUnder : kModeAbove;
    justAttached = true;
}

void MSubmarineCamera::TakeOverView(MCameraEntity* previous) {
    auto* other = dynamic_cast<MSubmarineCamera*>(TakeOverSource(previous, kSubmarineCameraCode));
    if (!other) return;
    justAttached = true;
    if (other->followed.Get() != followed.Get()) return;
    CopyOrbitState(*other);
    modelPoint = other->modelPoint;
    mode = other->mode;
    lost = false;
}

void MSubmarineCamera::PlaceAbove() {
    SEntity* submarine = followed.Get();
    const sShipCameraValues values = ShipCameraValuesOf(submarine);
    const cMatrix4& world = submarine->GetWorldMatrix();
    cVector3 pivot = world.Translation();
    pivot.y = pivot.y - 0.3f * world.m[2][1] * values.length + values.captainHeight;
    const cVector3 flat = FlatForward(submarine);
    cMatrix4 m = UprightFrame(flat);
    TurnY(m, -yaw);
    if (pitch < 0.0f) TurnX(m, -pitch);
    const cVector3 offset = ShipCameraOffset(m.Axis(2), flat, values);
    if (pitch >= 0.0f) TurnX(m, -pitch);
    m.SetTranslation(pivot - offset);
    cameraMatrix = m;
    justAttached = false;
}

void MSubmarineCamera::PlaceUnder(float dt, bool store) {
    SEntity* submarine = followed.Get();
    const sShipCameraValues values = ShipCameraValuesOf(submarine);
    const cVector3 position = submarine->GetWorldPosition();
    const float raised = std::max(pitch, position.y / 50.0f);
    if (store) pitch = raised;
    const cVector3 flat = FlatForward(submarine);
    cMatrix4 m = UprightFrame(flat);
    TurnY(m, -yaw);
    TurnX(m, -raised);
    cVector3 camera = position - ShipCameraOffset(m.Axis(2), flat, values);
    camera.y = std::min(camera.y + std::min(values.captainHeight, kUnderwaterLift), kUnderwaterCeiling);
    m.SetTranslation(camera);
    cameraMatrix = m;
    justAttached = false;
}

void MSubmarineCamera::UpdateFrame(float dt) {
    LookAtTarget(dt, true);
    SEntity* submarine = followed.Get();
    if (!lost && (!submarine || submarine->deadMeat)) {
        lost = true;
        lostHeight = localMatrix.m[3][1];
    }
    CountDownPending();
    if (submarine) {
        const float height = submarine->GetWorldPosition().y;
        if (mode == kModePeriscope) {
            pitch = std::clamp(pitch, -kPeriscopePitch, kPeriscopePitch);
            cMatrix4 turn;
            MatrixRotationY(turn, -yaw);
            TurnX(turn, -pitch);
            cMatrix4 rotation = submarine->GetWorldMatrix();
            rotation.SetTranslation({});
            cMatrix4 m;
            turn.Multiply(rotation, m);
            const cMatrix4& frame = modelObject ? modelObject->GetWorldMatrix() : submarine->GetWorldMatrix();
            cVector3 eye;
            TransformPoint(eye, modelPoint, frame);
            eye.y += kPeriscopeEye;
            if (eye.y > 0.0f) eye.y *= 1.1f;
            m.SetTranslation(eye);
            cameraMatrix = m;
        } else {
            const MShip* boat = MShip::FromEntity(submarine);
            const float reference = std::max((boat ? boat->referenceDepth : 0.0f) + 2.0f, kDeepest);
            if (mode == kModeAbove && height < reference - kHysteresis)
                mode = kModeUnder;
            else if (mode == kModeUnder && height > reference + kHysteresis)
                mode = kModeAbove;
            if (mode == kModeUnder) {
                PlaceUnder(dt, true);
            } else {
                PlaceAbove();
                if (height < reference + 2.5f) {
                    const float w = LerpClamped(reference + 0.5f, 0.0f, reference + 2.5f, 1.0f, height);
                    const cMatrix4 above = cameraMatrix;
                    PlaceUnder(dt, false);
                    const cMatrix4 under = cameraMatrix;
                    const cVector3 lookAbove = above.Translation() + above.Axis(2) * kLookAhead;
                    const cVector3 lookUnder = under.Translation() + under.Axis(2) * kLookAhead;
                    const cVector3 position = above.Translation() * w + under.Translation() * (1.0f - w);
                    const cVector3 look = lookAbove * w + lookUnder * (1.0f - w);
                    cVector3 forward = look - position;
                    NormalizeInPlace(forward);
                    cMatrix4 m = above;
                    m.SetAxis(2, forward);
                    MatrixOrthonormalizeForward(m);
                    m.SetTranslation(position);
                    cameraMatrix = m;
                }
            }
        }
        ApplyZoom();
    }
    if (lost) {
        float floor = lostHeight;
        if (floor <= 0.0f)
            floor = -125.0f;
        else if (floor < 3.0f)
            floor = 3.0f;
        cameraMatrix.m[3][1] = std::max(cameraMatrix.m[3][1], floor);
    }
    if (cameraActive) {
        SetLocalMatrix(cameraMatrix);
        UpdateCamera(dt);
    }
}
