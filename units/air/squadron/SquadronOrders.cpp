// Which orders a squadron accepts and which attack it chooses for a target, by its planes'
// ordnance and the target's kind.
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"
#include "world/OrderTarget.h"

#include <cstring>

namespace {

// Projectile kinds of the planes' weapon platforms.
constexpr int32_t kPlainBomb = 42;
constexpr int32_t kTorpedo = 43;
constexpr int32_t kDepthCharge = 44;
constexpr int32_t kPilotedBomb = 47;
constexpr int32_t kParatroopers = 49;
constexpr int32_t kRocket = 51;
// A release request that empties every platform.
constexpr int32_t kReleaseEverything = 999;
// Unit type codes.
constexpr int32_t kSubmarine = 8;
constexpr int32_t kTorpedoBoat = 14;
constexpr int32_t kLevelBomber = 16;
constexpr int32_t kLargeRecon = 22;
constexpr int32_t kKamikaze = 23;
constexpr int32_t kCommandBuilding = 28;

bool Is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

bool IsLivingPlaneOrSquadron(const SEntity* target) {
    return target && (target->IsType(EntityType::kPlane) || target->IsType(EntityType::kPlaneSquadron)) &&
           !target->deadMeat;
}

bool IsFastSmallCraft(SEntity* target) {
    MShip* ship = MShip::FromEntity(target);
    const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
    return cls && cls->IsFastSmallCraft();
}

} // namespace

float MPlaneSquadron::ComputeEquipmentRatio() const {
    int32_t living = 0, carrying = 0;
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* plane = PlaneAt(place);
        if (!plane || plane->deadMeat) continue;
        ++living;
        if (plane->GetDropAmmo() > 0) ++carrying;
    }
    return living > 0 ? static_cast<float>(carrying) / static_cast<float>(living) : 0.0f;
}

float MPlaneSquadron::DropAllEquipmentPercent() const {
    if (dropAllPercentSet) return dropAllEquipmentPercent;
    const MPlaneGlobals* globals = GetPlaneGlobals();
    return globals ? globals->pilot.general.dropAllEquipmentPercent : 0.0f;
}

float MPlaneSquadron::MaxReleaseAltitude() const {
    if (releaseAltitude >= 0.0f) return releaseAltitude;
    const MPlaneGlobals* globals = GetPlaneGlobals();
    return globals ? globals->pilot.general.cruisingAlt : 0.0f;
}

void MPlaneSquadron::PublishEquipment() {
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* plane = PlaneAt(place);
        const bool living = plane && !plane->deadMeat;
        publishedLiving[static_cast<size_t>(place)] = living ? 1 : 0;
        publishedCarrying[static_cast<size_t>(place)] = living && plane->GetDropAmmo() > 0 ? 1 : 0;
    }
}

float MPlaneSquadron::PublishedEquipmentRatio(const MPlane* releasing) const {
    int32_t living = 0, carrying = 0;
    for (int32_t place = 0; place < kPlaces; ++place) {
        const size_t i = static_cast<size_t>(place);
        if (releasing && planeIds[i] != 0 && planeIds[i] == releasing->Id()) {
            // The releasing plane's own load is its worker's to read now.
            ++living;
            if (releasing->GetDropAmmo() > 0) ++carrying;
            continue;
        }
        living += publishedLiving[i];
        carrying += publishedCarrying[i];
    }
    return living > 0 ? static_cast<float>(carrying) / static_cast<float>(living) : 0.0f;
}

void MPlaneSquadron::OnPlaneReleased(MPlane* plane) {
    std::lock_guard<std::mutex> guard(releaseLock);
    equipmentRatio = PublishedEquipmentRatio(plane);
    membershipChanged = false;
    MPlane* leader = Leader();
    if (equipmentRatio < DropAllEquipmentPercent()) {
        for (int32_t place = 0; place < kPlaces; ++place) {
            MPlane* member = PlaneAt(place);
            if (member && (member != leader || leaderAutoDrop)) member->SetForcedDrop(kReleaseEverything);
        }
    }
    // A player leading outside an attack run: the wingmen drop with each of the player's releases.
    if (!plane || plane != leader || attackMode == 2) return;
    const int32_t slot = leader->ownerSlot;
    if (slot < 0 || slot > 7 || MNetEntity::GetPlayerSlotFlag(slot)) return;
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* member = PlaneAt(place);
        if (member && member != leader) member->SetForcedDrop(1);
    }
}

void MPlaneSquadron::CancelLeaderAutoDrop() {
    leaderAutoDrop = false;
    if (MPlane* leader = Leader()) leader->SetForcedDrop(0);
}

void MPlaneSquadron::RestoreLeaderAutoDrop() {
    equipmentRatio = ComputeEquipmentRatio();
    if (equipmentRatio >= DropAllEquipmentPercent()) leaderAutoDrop = true;
}

bool MPlaneSquadron::AnyPlaneCarries(int32_t kind) const {
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* plane = PlaneAt(place);
        if (!plane || !plane->HasOrdnanceKind(kind)) continue;
        if (kind != kPlainBomb) return true;
        // Plain bombs: every other ordnance also reports as dropped (42).
        bool other = false;
        for (int32_t special : {kTorpedo, kDepthCharge, 45, kParatroopers, kRocket})
            other = other || plane->HasOrdnanceKind(special);
        if (!other) return true;
    }
    return false;
}

bool MPlaneSquadron::LeaderHasPilotGun() const {
    MPlane* leader = Leader();
    return leader && leader->hasPilotGuns;
}

bool MPlaneSquadron::AcceptsOrderName(const char* name) const {
    if (landingFlag || !name) return false;
    for (const char* always : {"clearorders", "returntobase", "settarget", "moveto", "strafe", "dogfight", "land"})
        if (Is(name, always)) return true;
    if (Is(name, "cleartarget")) return gameUnit && gameUnit->GetCurrentTarget().GetEntity() != nullptr;
    if (Is(name, "bomb")) return AnyPlaneCarries(kPlainBomb);
    if (Is(name, "torpedo")) return AnyPlaneCarries(kTorpedo);
    return false;
}

bool MPlaneSquadron::AcceptsOrder(const char* name, const SEntity* constTarget) const {
    if (landingFlag || !AcceptsOrderName(name)) return false;
    SEntity* target = const_cast<SEntity*>(constTarget);
    if (!target) return Is(name, "moveto") || Is(name, "cleartarget");
    MPlane* leader = Leader();
    const bool bomberLeader = leader && (leader->IsType(kLevelBomber) || leader->IsType(kLargeRecon));
    if (Is(name, "land")) {
        if (planeClass && planeClass->minWaterSpd == 0.0f)
            return target->IsType(EntityType::kShip) && target->party == party;
        return target->party == party && (target->IsType(9) || target->IsType(EntityType::kAirfield));
    }
    if (Is(name, "moveto")) {
        if (SEntity::IsTargetable(target) && target->party == party) return true;
        return IsLivingPlaneOrSquadron(target) && !bomberLeader;
    }
    if (Is(name, "settarget")) return ChooseAttackOrder(target, true, true) != nullptr;
    if (SEntity::IsTargetable(target)) {
        if (target->deadMeat) return false;
        if (Is(name, "strafe")) return true;
        if (Is(name, "bomb")) return AnyPlaneCarries(kPlainBomb);
        if (Is(name, "torpedo")) return AnyPlaneCarries(kTorpedo);
        return false;
    }
    if (target->IsType(27) || target->IsType(26) || target->IsType(70)) {
        if (target->deadMeat) return false;
        return Is(name, "strafe") || (Is(name, "bomb") && AnyPlaneCarries(kPlainBomb));
    }
    if (target->IsType(EntityType::kPlaneSquadron)) {
        if (Is(name, "moveto")) return true;
        return leader && !leader->IsType(kLevelBomber) && (Is(name, "strafe") || Is(name, "dogfight"));
    }
    return false;
}

UnitOrderType* MPlaneSquadron::ChooseAttackOrder(SEntity* target, bool allowGround, bool allowAir) const {
    UnitOrderKinds& k = g_orderKinds;
    if (!Leader()) return &k.moveto;
    if (!target) return nullptr;
    const bool neutral = target->party == Party::kNeutral;
    if ((target->party == party || neutral) && !(target->IsType(kCommandBuilding) && target->party != party))
        return nullptr;
    const bool targetable = SEntity::IsTargetable(target);
    const bool reload = reloadEnabled;
    if (!IsLivingPlaneOrSquadron(target)) {
        for (UnitOrderType* order :
             {&k.levelbomb, &k.dropkamikaze, &k.divebomb, &k.torpedo, &k.rocket, &k.kamikaze, &k.depthcharge})
            if (CanAttackWith(order, target, targetable, reload)) {
                if (allowGround) return order;
                break;
            }
    }
    for (UnitOrderType* order : {&k.dogfight, &k.strafe})
        if (allowAir && CanAttackWith(order, target, targetable, reload)) return order;
    return nullptr;
}

bool MPlaneSquadron::CanAttackWith(const UnitOrderType* order, SEntity* target, bool targetable, bool) const {
    MPlane* leader = Leader();
    if (!order || !target || !leader) return false;
    if ((target->party == party || target->party == Party::kNeutral) &&
        !(target->IsType(kCommandBuilding) && target->party != party))
        return false;
    const UnitOrderKinds& k = g_orderKinds;
    const bool levelBomber = leader->IsType(kLevelBomber);
    const bool largeRecon = leader->IsType(kLargeRecon);
    const bool torpedoBoat = target->IsType(kTorpedoBoat);
    if (order == &k.attackmove) return true;
    if (order == &k.levelbomb) {
        if (!levelBomber || !targetable) return false;
        if (AnyPlaneCarries(kParatroopers)) return target->IsType(kCommandBuilding);
        return AnyPlaneCarries(kPlainBomb) && !torpedoBoat;
    }
    if (order == &k.divebomb) return targetable && !levelBomber && AnyPlaneCarries(kPlainBomb) && !torpedoBoat;
    if (order == &k.rocket) return targetable && AnyPlaneCarries(kRocket) && !torpedoBoat;
    if (order == &k.torpedo) {
        if (!AnyPlaneCarries(kTorpedo)) return false;
        // Without homing torpedoes an untargetable (submerged) target is out of reach.
        if (!targetable) return false;
        return !IsFastSmallCraft(target);
    }
    if (order == &k.depthcharge) return target->IsType(kSubmarine) && AnyPlaneCarries(kDepthCharge);
    if (order == &k.dogfight)
        return IsLivingPlaneOrSquadron(target) && leader->hasPilotGuns && !largeRecon && !levelBomber;
    if (order == &k.kamikaze) {
        if (!targetable || !leader->IsType(kKamikaze)) return false;
        MShip* ship = MShip::FromEntity(target);
        const bool smallCraft = ship && ship->ShipClass() && ship->ShipClass()->IsSmallCraft();
        return !target->IsType(EntityType::kShip) || !smallCraft || !leader->hasPilotGuns;
    }
    if (order == &k.strafe)
        return (targetable || target->IsType(65)) && leader->hasPilotGuns && !levelBomber && !largeRecon;
    if (order == &k.dropkamikaze) return targetable && AnyPlaneCarries(kPilotedBomb);
    return false;
}

void MPlaneSquadron::SetTarget(SEntity* target) {
    if (!gameUnit) return;
    UnitOrderType* order = target ? ChooseAttackOrder(target, true, true) : nullptr;
    if (!order) order = &g_orderKinds.moveto;
    gameUnit->SetCommand(order, OrderTarget(target));
}
