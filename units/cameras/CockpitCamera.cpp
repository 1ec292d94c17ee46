#include "units/cameras/CockpitCamera.h"

#include "core/helpers/Interpolation.h"
#include "scene/3dNode.h"
#include "units/Vehicle.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLeastSmooth = 0.1f;
constexpr float kNoTurn = 0.0001f;

// The vector turned by the matrix's rotation.
cVector3 Turned(const cVector3& v, const cMatrix4& m) {
    return m.Axis(0) * v.x + m.Axis(1) * v.y + m.Axis(2) * v.z;
}

} // namespace

MCockpitCamera::MCockpitCamera() = default;
MCockpitCamera::~MCockpitCamera() {
    SeatIn(nullptr);
}

void MCockpitCamera::SeatIn(MVehicle* plane) {
    auto* seated = dynamic_cast<MVehicle*>(seatedIn.Get());
    if (seated == plane) return;
    if (seated) seated->LeaveCockpitView();
    seatedIn.Set(plane);
    if (plane) plane->EnterCockpitView();
}

void MCockpitCamera::Activate() {
    MCameraEntity::Activate();
    const sPlaneCameraTuning& tuning = GetPlaneGlobals()->planeCamera;
    const float smooth = std::max(tuning.cockpitSmooth, kLeastSmooth);
    for (sHeadAngle& angle : headAngles)
        angle.divisor = smooth;
    cRandomShake& gunfire = shakes[0];
    gunfire.amplitudeMin = tuning.cockpitGunfireEffectSize;
    gunfire.amplitudeMax = tuning.cockpitGunfireEffectSize;
    gunfire.durationMin = tuning.cockpitGunfireEffectTime;
    gunfire.durationMax = tuning.cockpitGunfireEffectTime;
    gunfire.fadeTime = tuning.cockpitGunfireEffectTime + 0.2f;
}

void MCockpitCamera::SetHeadAngles(float firstAngle, float secondAngle, bool immediate) {
    headAngles[0].target = firstAngle;
    headAngles[1].target = secondAngle;
    for (int i = 0; i < 2; ++i) {
        if (immediate) headAngles[i].current = headAngles[i].target;
        headAngles[i].rate = immediate ? 1.0f : 5.0f;
    }
}

void MCockpitCamera::SetCockpit(c3dNode* model, const cVector3& eye, const cVector3& sight) {
    cockpit = cRefPtr<c3dNode>(model);
    eyeOffset = eye;
    sightOffset = sight;
    UpdateFrame(0.0f);
}

void MCockpitCamera::UpdateFrame(float dt) {
    c3dNode* model = cockpit.Get();
    if (!model) {
        cameraMatrix = localMatrix;
        UpdateCamera(dt);
        return;
    }
    headOffset = {};
    for (cRandomShake& shake : shakes) {
        shake.Update(dt);
        headOffset = headOffset + shake.currentOffset;
    }
    const float maxMove = GetPlaneGlobals()->planeCamera.cockpitMaxHeadMoveDist;
    if (maxMove > 0.0f) {
        // Small moves pass as they are, large ones are held back toward 1.2 x the limit.
        const float d = LengthOf(headOffset) / maxMove;
        headOffset = headOffset * (d / LerpClamped(0.7f, 0.7f, 2.0f, 1.2f, d));
    }
    if (dt != 0.0f)
        for (sHeadAngle& angle : headAngles)
            angle.current += dt * angle.rate / angle.divisor * (angle.target - angle.current);
    const cMatrix4& world = model->GetWorldMatrix();
    cMatrix4 local = world;
    local.SetTranslation(world.Translation() + Turned(eyeOffset + headOffset, world));
    if (std::fabs(headAngles[0].current) > kNoTurn) TurnY(local, headAngles[0].current);
    if (std::fabs(headAngles[1].current) > kNoTurn) TurnX(local, headAngles[1].current);
    if (std::fabs(headAngles[2].current) > kNoTurn) TurnZ(local, -headAngles[2].current);
    SEntity* extra = transformEntity.Get();
    if (extra && extra->QueryA()) {
        cMatrix4 reference;
        extra->GetReferenceMatrixB(reference);
        reference.SetTranslation({});
        cMatrix4 turned;
        reference.Multiply(local, turned);
        local = turned;
    }
    SetLocalMatrix(local);
    eyeMatrix = world;
    eyeMatrix.SetTranslation(world.Translation() + Turned(sightOffset + headOffset, world));
    cameraMatrix = localMatrix;
    UpdateCamera(dt);
}
