// The unit's answer to a player's gun-group control: every operational mount of the group aims
// along the player's aiming ray and, except on a client, fires as the player holds fire.
#include "core/math/Scalar.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/BulletClass.h"
#include "units/SessionRole.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/devices/BulletGenParam.h"
#include "units/entity/GunAiming.h"
#include "units/weapons/LeadPrediction.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/WorldLighting.h"

#include <cmath>
#include <memory>

namespace {

constexpr float kArtilleryTolerance = 0.034906585f;
constexpr float kTorpedoTolerance = 0.08726647f;
constexpr float kLauncherTolerance = 0.05235988f;
// How far a torpedo tube may stand off the bearing and still launch along it (the torpedo turns
// onto its heading once clear of the tube).
constexpr float kTubeBearing = 0.7853982f;
constexpr int32_t kTypeSubmarine = 8;
constexpr int32_t kTypeTorpedoBoat = 14;
// The owner slots read here: the controllers of roles 0, 2 and 4.
constexpr int32_t kSlotUnitController = MNetEntity::kRoleControllerBase;
constexpr int32_t kSlotAirDefenceController = MNetEntity::kRoleControllerBase + 2;
constexpr int32_t kSlotArtilleryController = MNetEntity::kRoleControllerBase + 4;

using SessionRole::IsClient;
using SessionRole::IsHost;

float ShellSpeed(const MGun& mount) {
    const MDeviceClass* deviceClass = mount.DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(0) : nullptr;
    return mode && mode->bulletClass ? mode->bulletClass->v0 : 0.0f;
}

// A mount whose controller is nobody or a player flagged so is free to be taken over.
bool IsFree(const MGun& mount) {
    return MNetEntity::IsSlotFreeOrFlagged(mount, kSlotUnitController);
}

bool Within(float a, float b, float tolerance) {
    return std::fabs(AngleDiff(a, b)) <= tolerance;
}

} // namespace

void MVehicle::ApplyGunControl(const MVehicleGunControlMsg& message) {
    const int32_t group = static_cast<int32_t>(message.weaponGroup);
    if (group < 1 || group > 5) return;
    const float heading = message.firstAngle;
    const float pitch = message.secondAngle;
    const cVector3 origin = message.aimPoint;
    const cVector3 dir = Vec3FromPitchHeading(pitch, heading);
    const bool client = IsClient();
    const bool fire = message.fireHeld;
    const bool launch = message.firePressed;

    if (group == 3) {
        const int32_t controller = MNetEntity::RoleOwnerSlot(*this, kSlotUnitController);
        const bool takeOver = (fire || launch) && IsHost() && MNetEntity::IsPlayerSlot(controller) &&
                              !MNetEntity::GetPlayerSlotFlag(controller) && !IsOwnedByLocalPlayer(0);
        for (SEntity* child = firstChild; child; child = child->nextSibling) {
            auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
            if (!mount || !GunInGroup(3, *mount)) continue;
            if (takeOver && IsFree(*mount))
                mount->SetRoleOwner(0, MNetEntity::RoleOwnerSlot(*this, kSlotArtilleryController));
            cVector3 P;
            ComputeAimPoint(*this, origin, dir, P, *mount);
            float aimPitch = 0.0f, aimYaw = 0.0f;
            const bool reachable =
                SolveBallistic(*this, P, mount->GetWorldPosition(), ShellSpeed(*mount), aimPitch, aimYaw);
            mount->control.aimPoint = P;
            const bool inLimits = mount->SetControlAngles(aimPitch, aimYaw);
            if (client || IsFree(*mount)) continue;
            mount->SetControlFire(fire && inLimits && reachable &&
                                  Within(mount->horizontalAngle, aimYaw, kArtilleryTolerance) &&
                                  Within(mount->verticalAngle, aimPitch, kArtilleryTolerance));
        }
        return;
    }

    if (group == 4) {
        const bool launcher = IsType(kTypeSubmarine) || IsType(kTypeTorpedoBoat);
        for (SEntity* child = firstChild; child; child = child->nextSibling) {
            auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
            if (!mount || !GunInGroup(4, *mount)) continue;
            const float turn = TubeTurnForHeading(*mount, heading);
            if (launcher) {
                if (!client && turn != kNoBearing && launch && mount->CanFire(true) &&
                    mount->LaunchTorpedoAlong(heading, mount->GetTorpedoSwimDepth()))
                    break;
                continue;
            }
            if (turn == kNoBearing) {
                if (!client) mount->SetControlFire(false);
                continue;
            }
            mount->SetControlAngles(0.0f, turn);
            if (client) continue;
            if (fire && Within(mount->horizontalAngle, turn, kTorpedoTolerance)) {
                auto order = std::make_unique<MTorpedoGenParam>();
                order->heading = heading;
                order->swimDepth = mount->GetTorpedoSwimDepth();
                mount->SetGenParam(std::move(order));
                mount->control.launchOrder = true;
                mount->control.launchHeading = heading;
                mount->SetControlFire(true);
            } else {
                mount->SetControlFire(false);
            }
        }
        return;
    }

    if (group == 5) {
        for (SEntity* child = firstChild; child; child = child->nextSibling) {
            auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
            if (!mount || !GunInGroup(5, *mount)) continue;
            const bool isLauncher = mount->ClassFunction() == DeviceFunction::kDepthChargeLauncher;
            float aimPitch = 0.0f, aimYaw = 0.0f;
            if (isLauncher) {
                cVector3 P;
                ComputeAimPoint(*this, origin, dir, P, *mount);
                SolveBallistic(*this, P, mount->GetWorldPosition(), ShellSpeed(*mount), aimPitch, aimYaw);
                mount->control.aimPoint = P;
                mount->SetControlAngles(aimPitch, aimYaw);
            }
            if (client) continue;
            const bool off = isLauncher && (!Within(mount->horizontalAngle, aimYaw, kLauncherTolerance) ||
                                            !Within(mount->verticalAngle, aimPitch, kLauncherTolerance));
            mount->SetControlFire(off ? false : fire);
        }
        return;
    }

    // Groups 1 and 2: air defence.
    SEntity* target = message.targetId != 0 ? GetObjectById(message.targetId) : nullptr;
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (!mount || !GunInGroup(group, *mount)) continue;
        cVector3 P;
        ComputeAirAimPoint(*this, *mount, origin, heading, pitch, target, P);
        float aimYaw = 0.0f, aimPitch = 0.0f;
        AnglesInMountFrame(*this, *mount, P, aimYaw, aimPitch);
        const MPlatformDef* platform = VehicleClass() ? VehicleClass()->GetPlatform(mount->platformIndex) : nullptr;
        const bool allowed = !platform || platform->CanFireAt(aimYaw, aimPitch);
        const bool free = IsFree(*mount);
        if (!allowed) {
            if (!free) mount->HandBackToCrew();
            continue;
        }
        const int32_t function = mount->ClassFunction();
        if (free) {
            mount->SetRoleOwner(0, MNetEntity::RoleOwnerSlot(*this, kSlotAirDefenceController));
            if (function == DeviceFunction::kLightArtilleryFlak) mount->SetFireMode(1, true);
            if (function == DeviceFunction::kAaMachineGun) mount->SetControlFire(false);
        }
        mount->SetControlAngles(aimPitch, aimYaw);
        mount->control.rayOrigin = origin;
        mount->control.rayHeading = heading;
        mount->control.rayPitch = pitch;
        if (client) continue;
        mount->SetControlFire(fire && (function == DeviceFunction::kAaMachineGun ||
                                       (Within(mount->horizontalAngle, aimYaw, kLauncherTolerance) &&
                                        Within(mount->verticalAngle, aimPitch, kLauncherTolerance))));
    }
}

float MVehicle::TubeTurnForHeading(const MGun& tube, float heading) const {
    // Worked in the unit's frame: a heading taken off the unit's compass heading would mix the
    // world's and the tubes' sense of turning.
    cMatrix4 inverse;
    MatrixInverse(inverse, const_cast<MVehicle*>(this)->GetWorldMatrix());
    float level = 0.0f, bearing = 0.0f;
    AimAnglesInFrame(Vec3FromPitchHeading(0.0f, heading), cVector3{}, inverse, level, bearing);
    const MPlatformDef* platform = VehicleClass() ? VehicleClass()->GetPlatform(tube.platformIndex) : nullptr;
    return platform ? platform->NearestFiringAngle(bearing, kTubeBearing) : bearing;
}

bool MVehicle::CanControlGunGroup(int32_t group) const {
    if (group == 0) return true;
    if (group < 2 || group > 5) return false;
    const int32_t local = g_World ? g_World->localPlayer : -1;
    const auto mayTake = [&](int32_t role) {
        const int32_t slot = MNetEntity::RoleOwnerSlot(*this, role);
        return slot == SGameEntity::kRoleOpen || (MNetEntity::IsPlayerSlot(local) && slot == local);
    };
    static constexpr int32_t kRoles[] = {0, 0, 3, 4, 5, 7};
    if (!mayTake(kRoles[group]) && !(group == 2 && mayTake(2))) return false;
    auto* self = const_cast<MVehicle*>(this);
    if ((group == 2 || group == 3) && IsType(kTypeSubmarine) && self->GetWorldPosition().y < -3.0f) return false;
    // A submarine's tubes fire only from the depth its own torpedo check allows.
    if (group == 4 && IsType(kTypeSubmarine)) {
        auto* submarine = dynamic_cast<MSubmarine*>(self);
        if (submarine && !submarine->IsShallow()) return false;
    }
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        const auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<const MGun*>(child) : nullptr;
        if (!mount) continue;
        const int32_t function = mount->ClassFunction();
        if (group == 2 && DeviceFunction::IsAntiAircraft(function)) return true;
        if (group == 3 && DeviceFunction::IsArtillery(function)) return true;
        if (group == 4 && function == DeviceFunction::kTorpedo) return true;
        if (group == 5 &&
            (function == DeviceFunction::kDepthCharge || function == DeviceFunction::kDepthChargeLauncher))
            return true;
    }
    return false;
}

void MVehicle::NumberGunGroups() {
    if (!vehicleClass) return;
    for (const std::vector<int32_t>& group : vehicleClass->gunDelayGroups) {
        const int32_t size = static_cast<int32_t>(group.size());
        for (int32_t i = 0; i < size; ++i) {
            for (SEntity* child = firstChild; child; child = child->nextSibling) {
                auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
                if (!mount || mount->platformIndex != group[static_cast<size_t>(i)]) continue;
                mount->SetDelayGroup(size, i);
                break;
            }
        }
    }
}
