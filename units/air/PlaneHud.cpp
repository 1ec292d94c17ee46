// What the plane HUD, the cameras, the bomb platforms and the pilot bots ask a plane: where a bomb
// dropped now would land and where the guns point, whether the attitude allows a release, whether
// paratroopers may jump, how fast its slowest bullet flies; and what the HUD drives through it: the
// cockpit view's bank and shake and the spray under a low-flying player plane. The plane also keeps
// the small record of flags the HUD reads, and answers its display name.
#include "camera/CameraEntity.h"
#include "core/RefCounted.h"
#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/cameras/CockpitCamera.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "units/weapons/BombPlatformEntity.h"
#include "world/GameWorld.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float kGravity = 9.81f;
constexpr int32_t kLevelBomberType = 16;
// The aim ray meets only the ground (surface objects).
constexpr int32_t kGroundKind = 68;
constexpr float kAimRange = 10000.0f;
// The plane's fixed forward guns.
constexpr int32_t kFixedGunType = 33;
// The spray column: from the sea up to this height nothing may stand.
constexpr float kSprayColumn = 20.0f;
constexpr float kSprayHeight = 8.0f;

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
    return checkDoors && !AreBayDoorsReady();
}

// --- The bay doors ---

bool MPlane::AreBayDoorsReady() const {
    if (!partAnims || !partAnims->bayDoor.present || partAnims->bayDoor.currentState >= 1.0f) return true;
    return !ReadHudFlags().bayArmed;
}

bool MPlane::BombBayAllowsDrop(int32_t mount) const {
    const MVehicleClass* cls = VehicleClass();
    const MPlatformDef* platform = cls ? cls->GetPlatform(mount) : nullptr;
    if (!platform || !platform->usesBayDoor) return true;
    return !partAnims || !partAnims->bayDoor.present || partAnims->bayDoor.currentState >= 1.0f;
}

void MPlane::SetBayDoorTarget(bool open) {
    // An empty bay stays shut whatever the pilot wants.
    bayDoorTrgState = open && ReadHudFlags().bayArmed;
}

void MPlane::ResetBayDoorControl() {
    aiBayDoorState = 1;
    bayDoorTrgState = false;
}

// --- The HUD's flags and the names ---

void MPlane::UpdateHudFlags() {
    const int16_t write = GetWorldClock().stateBufferIndex;
    HudFlags& flags = hudFlags[write == 0 ? 0 : 1];
    flags.armed = IsArmed(0);
    flags.bayDoorsOpen = !partAnims || !partAnims->bayDoor.present || partAnims->bayDoor.currentState >= 1.0f;
    flags.formationFlight = formationFlight;
    flags.playerFlown = playerControl || MPilotBot::IsFlownByLocalPlayer(this);
    flags.bayArmed = IsBayArmed();
    flags.commandValue = GetCommandValue();
}

const MPlane::HudFlags& MPlane::ReadHudFlags() const {
    return hudFlags[GetWorldClock().stateBufferIndex == 0 ? 1 : 0];
}

bool MPlane::IsBayArmed() const {
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->InBombBay()) return platform->CarriesKind(42);
    return false;
}

float MPlane::GetCommandValue() const {
    // The squadron is looked up last: that takes the entity lock.
    if (removalPending || detached || deadMeat || squadronIndex == 0 || !pilotBot || squadronId == 0 || !Squadron())
        return -1.0f;
    if (flight.planestate != PlaneState::kFlying) return 0.0f;
    const PilotBotCmd* command = pilotBot->TopCommand();
    return command ? command->GetFormationReadiness() : -1.0f;
}

const char* MPlane::GetName() const {
    const char* own = MVehicle::GetName();
    if (own && *own) return own;
    // A squadron made from the class alone carries the class's short name: that is its default.
    const char* classDefault = planeClass ? planeClass->shortName.CStr() : "";
    if (const SEntity* squadron = Squadron()) {
        const char* squadronName = squadron->GetName();
        if (squadronName && *squadronName && std::strcmp(squadronName, classDefault) != 0) return squadronName;
    }
    return classDefault ? classDefault : "";
}

bool MPlane::GetFirstWeaponName(cString& out) const {
    const std::vector<MBombPlatformEntity*> platforms = PlatformEntities();
    if (platforms.empty()) return false;
    const MBulletClass* ordnance = platforms.front()->BulletClass();
    out = ordnance ? ordnance->Name() : cString();
    return true;
}

bool MPlane::CanDiveRelease(bool checkDoors) const {
    if (BayDoorsHoldRelease(checkDoors)) return false;
    for (const MBombPlatformEntity* platform : PlatformEntities()) {
        if (!platform->CarriesKind(42)) continue;
        if (platform->CarriesKind(51) && platform->Guidance() <= 0.0f) return true;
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

cVector3 MPlane::PredictAimPoint() const {
    const cVector3 s = flight.matrix.Translation() - cVector3{0.0f, GetRocketReach(), 0.0f};
    const cVector3 e = s + flight.matrix.Axis(2) * kAimRange;
    cVector3 point = e;
    HitRecord hit;
    if (cSpatialGrid* grid = GetSpatialGrid(); grid && grid->QuerySegment(s, e, nullptr, hit, kGroundKind))
        point = hit.hitPoint;
    if (s.y > 0.0f && point.y < 0.0f) {
        // Back along the ray to the water line.
        const float t = s.y / (s.y - point.y);
        point = {s.x + (point.x - s.x) * t, 0.0f, s.z + (point.z - s.z) * t};
    }
    return point;
}

void MPlane::UpdateLowFlightSpray(float dt) {
    sprayTimer -= LerpClamped(5.0f, 0.0f, 25.0f, 1.0f, dynamics->speed) * dt;
    MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
    if (!mover || !(sprayTimer < 0.0f)) return;
    const bool inWater = flight.planestate == PlaneState::kWater;
    if (!inWater) {
        if (flight.planestate != PlaneState::kFlying || (onRunway && baseEntity)) return;
        if (!(flight.matrix.Translation().y < kSprayHeight)) return;
    }
    cVector3 a = mover->GetWorldPosition();
    a.y = 0.0f;
    if (!inWater) {
        // Over land, or under a ship, there is no sea to spray.
        HitRecord hit;
        cSpatialGrid* grid = GetSpatialGrid();
        if (grid && grid->QuerySegment(a, {a.x, kSprayColumn, a.z}, nullptr, hit)) return;
    }
    sprayTimer = RandomFloat(0, 0.07f, 0.18f);
    cRefPtr<cEffectDef> spray;
    spray.Attach(GetEffectByName(cString("LowPlaneAlt"), false));
    if (!spray) return;
    // A one-shot: it plays out and the effect library drops it.
    if (cEffect* effect = CreateEffectAt(spray.Get(), a)) {
        effect->autoRelease = true;
        effect->Release();
    }
}

float MPlane::GetSlowestBulletSpeed() const {
    float slowest = std::numeric_limits<float>::max();
    for (const SEntity* child = firstChild; child; child = child->nextSibling) {
        if (!child->IsType(kFixedGunType)) continue;
        const auto* device = dynamic_cast<const MDevice*>(child);
        const MDeviceClass* deviceClass = device ? device->DeviceClass() : nullptr;
        if (!deviceClass) continue;
        for (int32_t i = 0; i < deviceClass->fireModes.Count(); ++i) {
            const MFireMode* mode = deviceClass->fireModes.At(i);
            if (mode && mode->bulletClass && mode->bulletClass->v0 < slowest) slowest = mode->bulletClass->v0;
        }
    }
    return slowest;
}
