#include "units/cameras/ShipCamera.h"

#include "core/math/Scalar.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/CameraMath.h"
#include "units/cameras/UnitCameraValues.h"
#include "core/math/MathHelpers.h"

#include <algorithm>

namespace {

constexpr float kPlacementTilt = -0.075f;

} // namespace

const char* MShipCamera::GetViewModeName() const {
    const SEntity* ship = followed.Get();
    return ship && ship->IsType(kTorpedoBoatCode) ? "PTBoat" : "ShipCaptain";
}

void MShipCamera::GetViewMatrix(cMatrix4& out) {
    if (Node() && followed.Get())
        out = secondMatrix;
    else
        out.SetIdentity();
}

void MShipCamera::TakeOverView(MCameraEntity* previous) {
    auto* other = dynamic_cast<MShipCamera*>(TakeOverSource(previous, kShipCameraCode));
    if (!other || other->followed.Get() != followed.Get()) return;
    CopyOrbitState(*other);
    modelObject = other->modelObject;
    worldAligned = other->worldAligned;
    modelPoint.x = other->modelPoint.x;
    modelPoint.y = other->modelPoint.y;
}

void MShipCamera::UpdateFrame(float dt) {
    CountDownPending();
    SEntity* ship = followed.Get();
    // The two floats of the model point are the sway: its target and the offset that follows it.
    float& swayTarget = modelPoint.x;
    float& swayOffset = modelPoint.y;
    if (ship) {
        const MShip* hull = MShip::FromEntity(ship);
        const float a = hull ? hull->motionA : 0.0f;
        const float b = hull ? hull->motionB : 0.0f;
        const float k = std::min(2.0f * dt, 1.0f);
        swayTarget = swayTarget + (3.0f * a * b - swayTarget) * k;
        swayOffset = swayOffset + (swayTarget - swayOffset) * k;
    }
    LookAtTarget(dt, !HasModelObject());
    if (ship && !skip) {
        if (!HasModelObject() && ship->deadMeat) {
            worldAligned = true;
            float p = 0.0f, heading = 0.0f, bank = 0.0f;
            MatrixToEulerAngles(ship->GetWorldMatrix(), p, heading, bank);
            yaw = AngleSum(yaw, -heading);
        }
        const sShipCameraValues values = ShipCameraValuesOf(ship);
        const cVector3 shipPosition = ship->GetWorldPosition();
        cVector3 pivot{shipPosition.x, values.minHeight, shipPosition.z};
        const cVector3 flat = FlatForward(ship);
        cMatrix4 m;
        if (HasModelObject()) {
            MatrixRotationY(m, -yaw);
        } else {
            m = UprightFrame(flat);
            TurnY(m, -yaw);
            pivot = pivot - m.Axis(0) * swayOffset;
        }
        if (pitch < 0.0f) TurnX(m, -pitch);
        const cVector3 offset = ShipCameraOffset(m.Axis(2), flat, values);
        const float zoomOffset = GetShipGlobals()->shipCamera.zoomOffset;
        zoomTarget = LengthOf(cVector3{offset.x * zoomOffset, 0.0f, offset.z * zoomOffset});
        if (pitch >= 0.0f) TurnX(m, -pitch);
        m.SetTranslation(pivot - offset);
        cameraMatrix = m;
        secondMatrix = cameraMatrix;
        ApplyZoom();
    }
    if (cameraActive) {
        SetLocalMatrix(cameraMatrix);
        UpdateCamera(dt);
    }
    skip = false;
}

void MShipCamera::PlaceImmediately(float x) {
    SEntity* ship = followed.Get();
    if (!ship) return;
    const float lowest = minPitch + (maxPitch - minPitch) / 4.0f;
    if (pitch < lowest) pitch = lowest;
    if (pitch > 0.0f) pitch = 0.0f;
    cMatrix4 m;
    MatrixRotationY(m, -(yaw + x));
    TurnX(m, kPlacementTilt);
    const cVector3 position = ship->GetWorldPosition() - m.Axis(2) * (2.0f * distance);
    TurnX(m, -pitch);
    m.SetTranslation(position);
    cameraMatrix = m;
    ApplyZoom();
    skip = true;
}
