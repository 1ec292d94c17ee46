// What the rest of the game asks of a ship as a unit: its name on screen, where to aim at it, its
// weapons by kind, its catapults and its bots.
#include "ai/NavigatorBot.h"
#include "ai/SupportManager.h"
#include "world/GameWorld.h"
#include "world/GameModes.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/Bullet.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/naval/HullAimPoints.h"
#include "units/naval/ShipGameUnit.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/ObjectIds.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/devices/TurningGun.h"
#include "scene/resources/GeomMesh.h"
#include "world/scene/EntityModel.h"

#include <algorithm>
#include <cmath>

namespace {

// The failure kinds that put the aim points out: a burning engine room, magazine or fuel tank.
constexpr int32_t kEngineRoomFailure = 5;
constexpr int32_t kFuelTankFailure = 6;
constexpr int32_t kMagazineFailure = 8;

float LerpClamped(float x0, float x1, float y0, float y1, float x) {
    if (x <= x0) return y0;
    if (x >= x1) return y1;
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

} // namespace

void FindHullAimPoints(MShip& ship) {
    // Zone numbers of the hit geometry.
    constexpr int32_t kZoneEngineRoom = 5;
    constexpr int32_t kZoneFuelTank = 6;
    constexpr int32_t kZoneMagazine = 8;
    std::array<MShip::HullAimPoint, 3>& aimPoints = ship.aimPoints;
    aimPoints = {};
    const MEntityModel* entityModel = ship.EntityModel();
    if (!entityModel) return;
    // The hit meshes are in the ship's own frame (the hit tests place them by the entity's matrix).
    for (const cModelCollisionShape& volume : entityModel->PermanentVolumes()) {
        if (!volume.Mesh()) continue;
        for (const MGeomMeshPart& part : volume.Mesh()->Parts()) {
            size_t slot = 0;
            if (part.zone == kZoneMagazine)
                slot = MShip::kAimMagazine;
            else if (part.zone == kZoneFuelTank)
                slot = MShip::kAimFuelTank;
            else if (part.zone == kZoneEngineRoom)
                slot = MShip::kAimEngineRoom;
            else
                continue;
            if (aimPoints[slot].valid) continue;
            part.GetCentre(aimPoints[slot].point);
            aimPoints[slot].valid = true;
        }
    }
}

cVector3 MShip::GetAimPoint(const cVector3& extents, const cVector3& centre, float chance, float engineWeight,
                            float magazineWeight, float fuelWeight) const {
    if (chance > 0.0f && RandomUnit(1) < chance) {
        const HullAimPoint& engine = aimPoints[kAimEngineRoom];
        const HullAimPoint& magazine = aimPoints[kAimMagazine];
        const HullAimPoint& fuel = aimPoints[kAimFuelTank];
        const float b = engineWeight > 0.0f && engine.valid && !damageControl.HasFailureId(kEngineRoomFailure)
                            ? engineWeight
                            : 0.0f;
        const float s1 = magazineWeight > 0.0f && magazine.valid && !damageControl.HasFailureId(kMagazineFailure)
                             ? b + magazineWeight
                             : b;
        const float s2 =
            fuelWeight > 0.0f && fuel.valid && !damageControl.HasFailureId(kFuelTankFailure) ? s1 + fuelWeight : s1;
        if (s2 > 0.0001f) {
            const float r = RandomFloat(1, 0.0f, s2 - 0.0001f);
            if (r < b) return engine.point;
            if (r < s1) return magazine.point;
            return fuel.point;
        }
    }
    const MShipClass* cls = ShipClass();
    const float width = cls ? cls->width : 0.0f;
    const float height = cls ? cls->height : 0.0f;
    const float length = cls ? cls->length : 0.0f;
    const float x = RandomFloat(1, -extents.x, extents.x);
    const float y = RandomFloat(1, 0.0f, extents.y);
    const float z = RandomFloat(1, -extents.z, extents.z);
    // The hull narrows toward bow and stern.
    const float taper = LerpClamped(0.6f, 1.0f, 1.0f, 0.1f, std::fabs(z));
    return {centre.x + taper * x * width * 0.5f, centre.y + y * height * 0.25f, centre.z + z * length * 0.5f};
}

bool MShip::HasDeckTraffic() const {
    const MShipClass* cls = ShipClass();
    return cls && (!cls->deckTraffic.empty() || !cls->idleCrew.empty());
}

const char* MShip::GetGuiName() const {
    if (guiNameGiven) {
        guiNameText = guiName;
    } else {
        const MVehicleClass* cls = VehicleClass();
        guiNameText = cls ? cls->Name() : cString();
    }
    return guiNameText.CStr();
}

void MShip::SetGuiName(const cString& text, int32_t unused) {
    MVehicle::SetGuiName(text, unused);
    guiNameGiven = true;
}

bool MShip::IsTargetOfInterest(const UnitInterestRecord& record) const {
    if (record.kind != 1 || !record.entity || !record.entity->IsType(EntityType::kBullet)) return false;
    const MBullet* projectile = MBullet::FromEntity(record.entity);
    const SEntity* launcher = projectile ? projectile->part.Owner() : nullptr;
    if (!launcher) return false;
    // The surface kinds: ship, destroyer, mothership, cruiser, cargo, landing ship; 8 is the
    // submarine.
    switch (launcher->TypeCode()) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

void MShip::ResetTurrets() {
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->IsType(MTurningGun::kTypeCode))
            if (auto* turret = dynamic_cast<MTurningGun*>(child)) turret->SetTargetToDefault();
}

const MFireMode* MShip::GetWeaponKindEntry(int32_t kind) const {
    if (kind < 0 || kind >= kGunFunctions) return nullptr;
    const std::vector<MGun*>& weapons = gunLists[static_cast<size_t>(kind)];
    if (weapons.empty() || !weapons.front()) return nullptr;
    const MDeviceClass* cls = weapons.front()->DeviceClass();
    return cls ? cls->GetDefaultFireMode() : nullptr;
}

cVector3 MShip::ClampToHullBox(const cVector3& point) const {
    const MVehicleClass* cls = VehicleClass();
    if (!cls) return const_cast<MShip*>(this)->GetWorldPosition();
    const cMatrix4& m = const_cast<MShip*>(this)->GetWorldMatrix();
    const cVector3 d = point - m.Translation();
    // The axes of a ship's frame are unit length: the local coordinates are the projections.
    const float half[3] = {0.5f * cls->width, 0.5f * cls->height, 0.5f * cls->length};
    cVector3 out = m.Translation();
    for (int32_t i = 0; i < 3; ++i) {
        const cVector3 axis = m.Axis(i);
        const float local = std::clamp(cVector3::Dot(d, axis), -half[i], half[i]);
        out = out + axis * local;
    }
    return out;
}

void MShip::UseCatapult(float wantedHeading, int32_t player) {
    bool ready = launchesLeft > 0;
    std::vector<MCatapultMount*> catapults;
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        if (!child->IsType(MCatapultMount::kTypeCode)) continue;
        auto* catapult = dynamic_cast<MCatapultMount*>(child);
        if (!catapult) continue;
        catapults.push_back(catapult);
        if (!catapult->IsReady(1)) ready = false;
    }
    if (catapults.empty() || !ready) return;

    // In an island capture game the plane is paid for.
    if (g_World && g_World->session.Mode() != MMultiPlayer::kModeNone && IsIslandCaptureMode(g_World->GetGameMode())) {
        const int32_t payer = player >= 0 ? player : g_World->localPlayer;
        const MVehicleClass* own = VehicleClass();
        const MVehicleClass* launched =
            own && own->catapultLaunchedClass >= 0 ? GetVehicleClassIfDefined(own->catapultLaunchedClass) : nullptr;
        const MSupportManager* support = MSupportManager::Instance();
        if (payer >= 0) {
            const float free = support ? support->GetFreeResource(payer) : 0.0f;
            if (launched && free < static_cast<float>(launched->cost)) return;
        }
    }

    MCatapultMount* chosen = catapults.front();
    if (catapults.size() > 1) {
        float best = 0.0f;
        for (MCatapultMount* catapult : catapults) {
            const float off = std::fabs(AngleDiff(catapult->LaunchDirection(wantedHeading), wantedHeading));
            if (catapult == catapults.front() || off < best) {
                best = off;
                chosen = catapult;
            }
        }
    }
    chosen->Launch(wantedHeading);
}

void MShip::CreateBots() {
    if (!navigator) navigator = CreateNavigatorBot(this);
    if (!navigatorSettings && gameUnit) navigatorSettings = &gameUnit->NavigatorSettings();
    CreateWeaponDirector();
    SetCrewSkill(skillLevel);
}

void MShip::CreateWeaponDirector() {
    if (helperBot) return;
    helperBot = std::make_unique<MUnitHelperBot>(this);
    helperBot->SetSkillLevel(skillLevel);
}

void MShip::SetCrewSkill(int32_t skill) {
    if (navigator) navigator->SetLevel(skill);
    if (deadMeat) return;
    MVehicle::SetSkillLevel(skill);
    if (helperBot) helperBot->SetSkillLevel(skill);
}
