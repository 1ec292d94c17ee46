#include "units/air/squadron/FreeAttackController.h"

#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconRange.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/squadron/FreeAttackTargetLists.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kFighterType = 19;
constexpr int32_t kKamikazeType = 23;
// Projectile kinds a plane's platforms report: dropped ordnance (every bomb-type load reports it),
// torpedoes, depth charges, kamikaze loads, paratroopers and rockets.
constexpr int32_t kOrdnanceKinds[] = {42, 43, 44, 47, 49, 51};
constexpr int32_t kRocketKind = 51;
// "Patrolling" sets no unit free to attack beyond this share of the guard distance.
constexpr float kGuardReach = 1.25f;

float Distance3(const cVector3& a, const cVector3& b) {
    const cVector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float FlatDistance(const cVector3& a, const cVector3& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
}

bool InBorderZone(const cVector3& point) {
    return g_World && g_World->IsInBorderZone(point);
}

bool Retreats(MPlaneSquadron* squadron) {
    MGameUnit* part = squadron ? GetCommandComponent(squadron) : nullptr;
    return part && part->GetCurrentOrder() == &g_orderKinds.retreat;
}

// A dogfight is over once its target has flown out of play on a retreat: a squadron with every
// plane beyond the playfield, or a plane beyond it whose squadron retreats.
bool LeftPlayOnRetreat(SEntity* target) {
    if (target->IsType(EntityType::kPlaneSquadron)) {
        MPlaneSquadron* other = MPlaneSquadron::FromEntity(target);
        if (!Retreats(other)) return false;
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (MPlane* plane = other->PlaneAt(place); plane && !InBorderZone(plane->GetWorldPosition())) return false;
        return true;
    }
    if (!target->IsType(EntityType::kPlane) || !InBorderZone(target->GetWorldPosition())) return false;
    MPlane* plane = dynamic_cast<MPlane*>(target);
    return plane && Retreats(MPlaneSquadron::FromEntity(plane->Squadron()));
}

float GuardDistance() {
    return GetPlaneGlobals()->pilot.general.guardDist;
}

} // namespace

// --- Stances ---

int32_t ListFireStance::Priority(SEntity* target, bool preferAttack) const {
    MPlaneSquadron* squadron = controller.Squadron();
    if (!target || !squadron || !IsAcceptable(target)) return 0;
    const UnitOrderType* order = squadron->ChooseAttackOrder(target, preferAttack, true);
    MPlane* leader = squadron->Leader();
    const bool fighterLike =
        leader && (leader->IsType(kFighterType) || (leader->IsType(kKamikazeType) && leader->hasPilotGuns));
    const int32_t list = FreeAttackController::ListForOrder(order, fighterLike);
    return list < 0 ? 0 : GetFreeAttackTargetLists()->Priority(list, target);
}

float ListFireStance::Score(SEntity* target) const {
    if (!target) return 0.0f;
    SEntity* scored = target;
    if (!target->IsType(EntityType::kVehicle)) {
        if (!target->IsType(EntityType::kPlaneSquadron)) return 0.0f;
        MPlaneSquadron* other = MPlaneSquadron::FromEntity(target);
        scored = other ? other->Leader() : nullptr;
        if (!scored) return 0.0f;
    }
    MPlaneSquadron* squadron = controller.Squadron();
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (!Accept(scored) || !leader || !IsInReconRange(leader, scored, 255)) return 0.0f;
    const int32_t priority = Priority(scored, PrefersAttack());
    if (priority == 0) return 0.0f;
    return static_cast<float>(priority) + 0.5f / std::max(1.0f, TargetDistance(scored));
}

float FreeFireStance::TargetDistance(SEntity* target) const {
    MPlaneSquadron* squadron = controller.Squadron();
    return Distance3(squadron->GetWorldPosition(), target->GetWorldPosition());
}

bool PatrolFireStance::Accept(SEntity* target) const {
    if (!IsAcceptable(target)) return false;
    cVector3 point;
    if (!controller.OrderPoint(point)) return true;
    return FlatDistance(target->GetWorldPosition(), point) < GuardDistance();
}

float PatrolFireStance::TargetDistance(SEntity* target) const {
    const cVector3 own = controller.Squadron()->GetWorldPosition();
    const cVector3 at = target->GetWorldPosition();
    cVector3 point = own;
    controller.OrderPoint(point);
    return Distance3(own, at) + 0.5f * Distance3(at, point);
}

// --- Controller ---

FreeAttackController::FreeAttackController(MSquadronGameUnit* commandPart, MPlaneSquadron* squadron)
    : UnitHelper(commandPart), owner(commandPart), squadron(squadron) {}

void FreeAttackController::Reset() {
    finishWhenEnded = false;
    orderFailed = false;
    sameTargetOrdered = false;
}

const char* FreeAttackController::FireStanceName(const FireStance* stance) const {
    if (stance == &freeFire) return "FreeFire";
    if (stance == &holdFire) return "HoldFire";
    if (stance == &patrol) return "FreeFire_Patrol";
    return "Impossible";
}

FreeAttackController::Stance FreeAttackController::ChooseStance(const StanceInputs& in) {
    if (in.gunlessKamikaze) return kFreeFire;
    const UnitOrderKinds& k = g_orderKinds;
    const bool idleOrder = in.headOrder == &k.moveto || in.headOrder == &k.stop || in.headOrder == &k.moveonpath;
    // The head order decides, also while an internal order drives the squadron.
    if (!idleOrder) return kHoldFire;
    if (in.armed && in.freeFire) return in.unrestricted ? kFreeFire : kPatrol;
    return kHoldFire;
}

FireStance& FreeAttackController::StanceObject(Stance stance) {
    if (stance == kFreeFire) return freeFire;
    if (stance == kPatrol) return patrol;
    return holdFire;
}

bool FreeAttackController::FreeFireFlag() const {
    return owner && owner->fireStanceFree;
}

bool FreeAttackController::UnrestrictedFlag() const {
    return owner && owner->fireStanceChase;
}

bool FreeAttackController::FighterClass() const {
    const MPlaneClass* cls = squadron->PlaneClass();
    return cls && cls->IsKindOf(kFighterType);
}

bool FreeAttackController::AnyPlaneCarriesOrdnance() const {
    for (int32_t kind : kOrdnanceKinds)
        if (squadron->AnyPlaneCarries(kind)) return true;
    return false;
}

bool FreeAttackController::OrdnanceReloads() const {
    return squadron->reloadEnabled && MVehicle::deviceReloadEnabled;
}

FireStance& FreeAttackController::UpdateStance() {
    StanceInputs in;
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    in.gunlessKamikaze = leader && leader->IsType(kKamikazeType) && !leader->hasPilotGuns;
    in.headOrder = owner ? owner->orders[0].type : nullptr;
    in.internalOrderDrives = owner && owner->commandMode == 2;
    in.armed = leader && (leader->hasPilotGuns || AnyPlaneCarriesOrdnance());
    in.freeFire = FreeFireFlag();
    in.unrestricted = UnrestrictedFlag();
    current = &StanceObject(ChooseStance(in));
    return *current;
}

int32_t FreeAttackController::ListForOrder(const UnitOrderType* order, bool fighterLike) {
    const UnitOrderKinds& k = g_orderKinds;
    if (!order) return -1;
    if (order == &k.levelbomb) return FreeAttackTargetLists::kLevelBomb;
    if (order == &k.divebomb) return FreeAttackTargetLists::kDiveBomb;
    if (order == &k.torpedo) return FreeAttackTargetLists::kTorpedoBomb;
    if (order == &k.depthcharge) return FreeAttackTargetLists::kDepthCharge;
    if (order == &k.kamikaze || order == &k.dropkamikaze) return FreeAttackTargetLists::kKamikaze;
    if (order == &k.rocket) return FreeAttackTargetLists::kStrike;
    if (order == &k.dogfight || order == &k.strafe)
        return fighterLike ? FreeAttackTargetLists::kFighterGun : FreeAttackTargetLists::kNonFighterGun;
    return -1;
}

bool FreeAttackController::IsOrdnanceOrder(const UnitOrderType* order) {
    const UnitOrderKinds& k = g_orderKinds;
    for (const UnitOrderType* ordnance :
         {&k.levelbomb, &k.dropkamikaze, &k.divebomb, &k.torpedo, &k.kamikaze, &k.rocket, &k.depthcharge})
        if (order == ordnance) return true;
    return false;
}

bool FreeAttackController::OrderPoint(cVector3& out) const {
    if (!owner) return false;
    OrderEntry& head = owner->orders[0];
    if (!head.type) return false;
    if (head.type == &g_orderKinds.moveonpath) return owner->GetDestination(out);
    if (!head.target.hasEntity && !head.target.hasPoint) return false;
    out = head.target.GetPosition();
    return true;
}

bool FreeAttackController::SkipsCandidate(SEntity* unit) const {
    if (!unit || unit->IsType(EntityType::kPlane)) return true;
    const UnitOrderKinds& k = g_orderKinds;
    if (unit->IsType(EntityType::kShip) && InBorderZone(unit->GetWorldPosition())) {
        MGameUnit* part = GetCommandComponent(unit);
        UnitOrderType* order = part ? part->GetCurrentOrder() : nullptr;
        cVector3 destination;
        if (order == &k.retreat || order == &k.cruise ||
            (part && part->GetDestination(destination) && InBorderZone(destination)))
            return true;
    }
    if (unit->IsType(EntityType::kPlaneSquadron) && InBorderZone(unit->GetWorldPosition())) {
        MPlaneSquadron* other = MPlaneSquadron::FromEntity(unit);
        if (other && other->retreatInProgress) return true;
    }
    if (!FireStance::IsAcceptable(unit)) return true;
    if (unit->IsType(EntityType::kLandFort) &&
        (unit->IsType(EntityType::kShipyard) || unit->IsType(EntityType::kAirfield)))
        return true;
    return !current->Accept(unit);
}

void FreeAttackController::SetPicked(SEntity* target) {
    if (target == PickedTarget()) return;
    picked.reset();
    if (target) picked = std::make_unique<cClearingEntityLink>(target);
}

SEntity* FreeAttackController::PickTarget() {
    if (!current->IsActive() || !squadron) {
        SetPicked(nullptr);
        return nullptr;
    }
    SEntity* best = nullptr;
    float bestScore = 0.0f;
    if (const PartyRecon* recon = GetPartyRecon(squadron->party)) {
        for (int32_t id : recon->allList) {
            SEntity* unit = EntityFromGameId(id);
            if (SkipsCandidate(unit)) continue;
            const float score = current->Score(unit);
            if (score > bestScore) {
                best = unit;
                bestScore = score;
            }
        }
    }
    SEntity* kept = PickedTarget();
    if (kept && kept != best) {
        const float keptScore = current->Score(kept);
        if (!Replaces(bestScore, keptScore)) {
            pickedScore = keptScore;
            return kept;
        }
    }
    SetPicked(best);
    pickedScore = bestScore;
    return best;
}

bool FreeAttackController::EveryCommandConsents(bool askEnd) const {
    for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place) {
        MPlane* plane = squadron->PlaneAt(place);
        MPilotBot* bot = plane ? plane->PilotBot() : nullptr;
        PilotBotCmd* command = bot ? bot->TopCommand() : nullptr;
        if (command && !(askEnd ? command->CanEnd() : command->IsValid())) return false;
    }
    return true;
}

void FreeAttackController::CheckRockets() {
    const bool rockets = squadron->AnyPlaneCarries(kRocketKind);
    if (hadRockets && !rockets && !OrdnanceReloads()) finishWhenEnded = true;
    hadRockets = rockets;
}

void FreeAttackController::CheckOrder() {
    UnitOrderType* order = owner->GetCurrentOrder();
    if (!order) return;
    const UnitOrderKinds& k = g_orderKinds;
    SEntity* target = owner->GetCurrentTarget().GetEntity();
    const bool reloads = OrdnanceReloads();
    if (IsOrdnanceOrder(order)) {
        if (AnyPlaneCarriesOrdnance() || reloads) {
            if (orderFailed) return;
            bool valid = target && squadron->CanAttackWith(order, target, SEntity::IsTargetable(target), reloads);
            if (valid && order == &k.depthcharge && target->IsType(EntityType::kNetEntity)) {
                MNetEntity* net = target->GetNetEntity();
                const int32_t party = squadron->party;
                valid = net && party >= 0 && party < MReconData::kPartyCount &&
                        net->GetReconState(party).EffectiveLevel() != 0;
            }
            if (!valid) orderFailed = true;
        } else if (FighterClass()) {
            orderFailed = true;
        } else {
            finishWhenEnded = true;
        }
        return;
    }
    if (order == &k.land) {
        if (!target || target->deadMeat || target->killed) finishWhenEnded = true;
        return;
    }
    if (order->IsAttack() &&
        (!target || !squadron->CanAttackWith(order, target, SEntity::IsTargetable(target), reloads))) {
        orderFailed = true;
        return;
    }
    if (order == &k.dogfight && target && LeftPlayOnRetreat(target)) owner->ReportCommandDone(order, true);
    if (order->IsAttack() && owner->commandMode == 2 && !(FreeFireFlag() && UnrestrictedFlag())) {
        cVector3 point;
        const cVector3 at = owner->internalCommand.target.GetPosition();
        if (OrderPoint(point) && FlatDistance(at, point) >= kGuardReach * GuardDistance()) {
            owner->RaiseCommandState(MGameUnit::kStateDone);
            PickTarget();
        }
    }
    if (sameTargetOrdered) orderFailed = true;
}

void FreeAttackController::IssueFreeAttack() {
    MPlane* leader = squadron->Leader();
    if (!leader) return;
    const bool freeOfPlayers = (leader->ownerSlot == 8 || MNetEntity::GetPlayerSlotFlag(leader->ownerSlot));
    if (!freeOfPlayers && !(FreeFireFlag() && UnrestrictedFlag() && squadron->AttackMode() == 2)) return;
    SEntity* target = PickTarget();
    if (!target || owner->holdTime > 0.0f) return;
    SEntity* currentTarget = owner->GetCurrentTarget().GetEntity();
    if (currentTarget == target) return;
    UnitOrderType* chosen = squadron->ChooseAttackOrder(target, UnrestrictedFlag(), true);
    if (!chosen) return;
    UnitOrderType* order = owner->GetCurrentOrder();
    if (IsOrdnanceOrder(order) && IsOrdnanceOrder(chosen)) return;
    if (order == &g_orderKinds.stop) {
        owner->ClearCommands();
        owner->SetCommand(&g_orderKinds.moveto, OrderTarget(squadron->GetWorldPosition()));
    }
    // An internal order: the scripted head order stays queued and drives the squadron again
    // once the attack ends.
    owner->PostInternalCommand(chosen, OrderTarget(target));
}

void FreeAttackController::Update(float) {
    if (!owner || !squadron) return;
    UpdateStance();
    SetPicked(nullptr);
    CheckOrder();
    if (!FighterClass()) CheckRockets();
    if (finishWhenEnded && owner->GetCurrentOrder() && EveryCommandConsents(true)) {
        owner->ReportCommandDone(owner->GetCurrentOrder(), true);
        finishWhenEnded = false;
    }
    if (orderFailed && owner->GetCurrentOrder() && EveryCommandConsents(false)) {
        SEntity* headTarget = owner->orders[0].target.GetEntity();
        if (headTarget && headTarget->IsType(EntityType::kCommandBuilding) && owner->GetCurrentOrder()->IsAttack() &&
            owner->GetOrderCount() == 1)
            owner->SetCommand(&g_orderKinds.moveto, OrderTarget(headTarget));
        owner->ReportCommandDone(owner->GetCurrentOrder(), true);
        orderFailed = false;
    }
    if (owner->commandMode == 1) {
        IssueFreeAttack();
    } else if (owner->commandMode == 2 && !FreeFireFlag()) {
        owner->RaiseCommandState(MGameUnit::kStateDone);
    }
}
