// What the plane HUD, the cameras and the bomb platforms ask a plane: where a bomb dropped now would
// land, whether the attitude allows a release, whether paratroopers may jump, and how the cockpit
// view banks and shakes.
#include "core/helpers/Interpolation.h"
#include "units/Plane.h"
#include "units/PlaneGlobals.h"
#include "units/air/PartAnims.h"
#include "units/weapons/BombPlatform.h"
#include "world/camera/CockpitCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 9.81f;
constexpr int32_t kLevelBomberType = 16;

} // namespace

cVector3 MPlane::PredictBombImpact(float gameTime) {
    const cVector3 p = flight.matrix.Translation();
    const cVector3 v = dynamics->V;
    const float floor = std::max(p.y - 5.0f, 0.0f);
    float ground = 0.0f;
    cVector3 point;
    // The fall ends on the ground under the point it reaches; a few rounds settle on that ground.
    for (int32_t round = 0; round < 11; ++round) {
        const float h = p.y - ground;
        float t = 0.0f;
        if (h > 0.0f) {
            const float a = v.y - 3.0f;
            t = (a + std::sqrt(a * a + 2.0f * kGravity * h)) / kGravity;
        }
        point = {p.x + v.x * (t + 0.05f), ground, p.z + v.z * (t + 0.05f)};
        const float surface = GetSurfaceHeightAt(point.x, point.z);
        const float next = surface < 0.0f ? 0.0f : std::min(surface, floor);
        if (std::fabs(next - ground) < 5.0f) break;
        ground = next;
    }
    const float w = LerpClamped(0.0f, 0.8f, 0.5f, 0.0f, gameTime - impactSmoothTime);
    if (w > 0.0f) point.y += (impactSmoothHeight - point.y) * w;
    impactSmoothHeight = point.y;
    impactSmoothTime = gameTime;
    return point;
}

bool MPlane::BayDoorsHoldRelease(bool checkDoors) const {
    return checkDoors && partAnims && partAnims->bayDoor.present && partAnims->bayDoor.currentState < 1.0f &&
           bayDoorTrgState;
}

bool MPlane::CanDiveRelease(bool checkDoors) const {
    if (BayDoorsHoldRelease(checkDoors)) return false;
    for (const auto& platform : weaponPlatforms) {
        if (!platform->HasKind(MBombPlatform::kAnyDropped)) continue;
        if (platform->Kind() == MBombPlatform::kRocket && platform->Guidance() <= 0.0f) return true;
        break;
    }
    const sPilotTuning::sGeneral& g = GetPlaneGlobals()->pilot.general;
    if (pitch > g.diveBombPitchAngleMax) return false;
    if (pitch < g.diveBombPitchAngleMin) return true;
    return std::fabs(roll) <= LerpClamped(g.diveBombRollAngleMaxPitch, g.diveBombRollAngleMax,
                                          g.diveBombRollAngleMinPitch, g.diveBombRollAngleMin, pitch);
}

bool MPlane::IsLevelReleaseAttitude(bool checkDoors) const {
    if (BayDoorsHoldRelease(checkDoors)) return false;
    const float limit = GetPlaneGlobals()->pilot.general.levelBombAngleMax;
    return std::fabs(roll) <= limit && std::fabs(pitch) <= limit;
}

bool MPlane::CanRelease(bool checkDoors) const {
    return IsType(kLevelBomberType) ? IsLevelReleaseAttitude(checkDoors) : CanDiveRelease(checkDoors);
}

bool MPlane::IsInParatrooperBand() const {
    const MPlaneGlobals& globals = *GetPlaneGlobals();
    return globals.paratrooperMinAltitude <= flight.heightAboveSurface &&
           flight.heightAboveSurface <= globals.paratrooperMaxAltitude;
}

void MPlane::UpdateCockpitCamera(MCockpitCamera& camera) const {
    camera.headAngles[2].target = -(rollInput * GetPlaneGlobals()->planeCamera.cockpitRollTurn);
    // The shake's time left: kept at 1 while the pilot's guns fire, so that it runs segment after
    // segment; -1 lets it fade out once they stop.
    cRandomShake& shake = camera.shakes[0];
    const float x = gunFire && hasPilotGuns ? 1.0f : -1.0f;
    if (x > 0.0f && !(shake.remainingTime > 0.0f)) shake.NewSegment();
    shake.remainingTime = x;
}
