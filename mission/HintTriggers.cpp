// The hint system's first-use triggers: each frame they look at the unit the player controls and
// ask for the hint of its type, its weapon, its damage, a neutral base near it or the support
// orders. A hint asked for again and again shows only as its storing rule allows.
#include "mission/HintHost.h"
#include "mission/HintSystem.h"
#include "mission/HintTriggerView.h"
#include "units/UnitTypeId.h"
#include "world/entity/Entity.h"

#include <array>

namespace {

// Entity type codes the triggers test (an entity answers its own and those its kind derives from).
using UnitType::kCargo;
using UnitType::kLandFort;
using UnitType::kPlane;
using UnitType::kShip;
using UnitType::kSubmarine;
// A plane squadron answers this kind as a group.
constexpr UnitTypeId kSquadron = 24;
// The neutral party: the bases nobody holds yet.
constexpr int32_t kNeutralParty = 2;

constexpr const char* kLandingHint = "LANDING1STGET";
constexpr const char* kCaptureHint = "CAPTURE1STGET";
constexpr const char* kSupportHint = "SM1STGET";

// The type hint of a unit category; categories 7 and 12 depend on the squadron, 14 and 16 on have
// none.
const char* CategoryHint(int32_t category, const cHintTriggerView& view, const SEntity* unit) {
    static constexpr std::array<const char*, 16> kHints = {
        "MOTHERSHIP", "DESTROYER", "PT",         "BATTLESHIP",     "CRUISER", "TROOP_TRANSPORT",
        "LST",        nullptr,     "DIVEBOMBER", "TORPEDOBOMBER",  "FIGHTER", "RECONPLANE",
        nullptr,      "SUBMARINE", nullptr,      "COMMANDBUILDING"};
    if (category == 7) {
        const int32_t payload = view.PayloadKind(unit);
        return payload == 5 ? "PARATROOPER" : payload == 6 ? "OHKA_PAYLOAD" : "LEVELBOMBER";
    }
    if (category == 12) return view.OhkaClass(unit) ? "OHKA" : "KAMIKAZE";
    return category >= 0 && category < static_cast<int32_t>(kHints.size()) ? kHints[static_cast<size_t>(category)]
                                                                           : nullptr;
}

const char* ShipWeaponHint(int32_t kind) {
    switch (kind) {
    case 1:
    case 2:
        return "AAFLAK";
    case 3:
        return "ARTILLERY";
    case 4:
        return "TORPEDO_SHIP";
    case 5:
        return "DC_SHIP";
    default:
        return nullptr;
    }
}

const char* PlaneWeaponHint(int32_t kind, bool machineGun) {
    switch (kind) {
    case 9:
        return "BOMB";
    case 10:
        return "TORPEDO_PLANE";
    case 11:
        return "DC_PLANE";
    case 12:
    case 15:
        return "PARATROOPER";
    case 18:
        return "ROCKET";
    default:
        return machineGun ? "MACHINEGUN" : nullptr;
    }
}

} // namespace

bool MHintSystem::TriggersOpen() const {
    return triggerView && !triggerView->EngineMovie() && !triggerView->MessageShowing();
}

void MHintSystem::AskUnlessShown(const cString& id) {
    if (id.Length() == 0 || id.EqualsNoCaseStr(shownHintId)) return;
    ShowHint(id, false);
}

void MHintSystem::RunTriggers() {
    OnUnitType();
    OnWeapon();
    OnDamage();
    OnLandingCapture();
    OnSupportManager();
}

void MHintSystem::OnUnitType() {
    if (!TriggersOpen()) return;
    SEntity* unit = triggerView->ControlledUnit();
    if (!unit) return;
    const int32_t category = triggerView->UnitCategory(unit);
    if (category == lastCategory) return;
    if (unit->IsType(kSquadron) && !triggerView->PlaneHudShown()) return;
    if (unit->IsType(kShip) && !triggerView->ShipHudShown()) return;
    // The basic hint of the unit's kind comes first, as long as the profile has not seen it.
    const char* basic = unit->IsType(kSubmarine)                          ? "BASICSUB"
                        : unit->IsType(kPlane) || unit->IsType(kSquadron) ? "BASICPLANE"
                        : unit->IsType(kShip)                             ? "BASICSHIP"
                                                                          : nullptr;
    if (basic && !(host && host->IsHintSeen(cString(basic)))) {
        ShowHint(cString(basic), false);
        return;
    }
    if (HintOnScreen() && IsHintCritical(shownHintId)) return;
    lastCategory = category;
    if (const char* hint = CategoryHint(category, *triggerView, unit)) ShowHint(cString(hint), false);
}

void MHintSystem::OnWeapon() {
    if (!TriggersOpen() || triggerView->LocalPlayerWaiting() || HintOnScreen()) return;
    SEntity* unit = triggerView->ControlledUnit();
    if (!unit) return;
    if (unit->IsType(kSquadron) && !triggerView->PlaneHudShown()) return;
    if (unit->IsType(kShip) && !triggerView->ShipHudShown()) return;
    const char* hint = nullptr;
    if (unit->IsType(kShip) || unit->IsType(kLandFort))
        hint = ShipWeaponHint(triggerView->GunControlWeaponKind());
    else if (unit->IsType(kSquadron) || unit->IsType(kPlane))
        hint = PlaneWeaponHint(triggerView->PlaneWeaponKind(unit), triggerView->PlaneMachineGun(unit));
    if (hint) ShowHint(cString(hint), false);
}

void MHintSystem::OnDamage() {
    if (!TriggersOpen()) return;
    SEntity* unit = triggerView->ControlledUnit();
    if (!unit || !unit->IsType(kShip) || !triggerView->ShipRepairs(unit)) return;
    // Whole values: a leak or fire below 1 is not worth a hint yet.
    const char* hint = static_cast<int32_t>(triggerView->ShipLeak(unit)) != 0           ? "WATER"
                       : static_cast<int32_t>(triggerView->ShipFire(unit)) != 0         ? "FIRE"
                       : unit->IsType(kSubmarine) && triggerView->DepthState(unit) == 2 ? "PERISCOPE"
                       : triggerView->EngineDamaged(unit)                               ? "ENGINE"
                                                                                        : nullptr;
    if (hint) AskUnlessShown(cString(hint));
}

void MHintSystem::OnLandingCapture() {
    if (!triggerView) return;
    SEntity* unit = triggerView->ControlledUnit();
    if (!unit || !unit->IsType(kShip)) return;
    const cString landing(kLandingHint), capture(kCaptureHint);
    if (IsHintStored(landing) && IsHintStored(capture)) return;
    const cVector3 at = unit->GetWorldPosition();
    bool nearLanding = false, nearCapture = false;
    for (const cHintTriggerView::CommandBuilding& building : triggerView->CommandBuildings()) {
        if (building.party != kNeutralParty) continue;
        const cVector3 d = building.position - at;
        const float distanceSquared = d.x * d.x + d.y * d.y + d.z * d.z;
        const float landingRange = static_cast<float>(building.landingRange);
        if (distanceSquared > landingRange * landingRange) continue;
        nearLanding = true;
        const float captureRange = static_cast<float>(building.captureRange);
        if (distanceSquared > captureRange * captureRange) break;
        nearCapture = true;
    }
    if (nearCapture) {
        if (!IsHintStored(capture)) AskUnlessShown(capture);
    } else if (nearLanding && unit->IsType(kCargo)) {
        if (!IsHintStored(landing)) AskUnlessShown(landing);
    }
}

void MHintSystem::OnSupportManager() {
    const cString support(kSupportHint);
    if (!TriggersOpen() || IsHintStored(support)) return;
    if (!triggerView->SupportAvailable() || triggerView->SupportStateFlag() || HintOnScreen()) return;
    if (timedHintId.EqualsNoCaseStr(support)) return;
    ShowHint(support, false);
}
