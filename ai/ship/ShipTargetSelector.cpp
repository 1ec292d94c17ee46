#include "ai/ship/ShipTargetSelector.h"

#include "ai/ship/NavigatorSupport.h"
#include "core/random/RandomThreads.h"
#include "units/Formation.h"
#include "units/PartyRecon.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/EntityScriptIds.h"

#include <cmath>

namespace {

// The anti-submarine weapon functions.
constexpr int32_t kDepthChargeFunction = 8;
constexpr int32_t kDepthChargeLauncherFunction = 9;

struct KindList {
    int32_t ownType;
    float range;
    std::vector<ShipTargetSelector::Preference> entries;
};

const std::vector<KindList>& KindLists() {
    using namespace UnitType;
    static const std::vector<KindList> lists = {
        {kTorpedoBoat,
         2500.0f,
         {{true, kSubmarine},
          {true, kTorpedoBoat},
          {true, kDestroyer},
          {true, kCargo},
          {true, kCruiser},
          {true, kMothership},
          {true, kBattleship}}},
        {kDestroyer,
         3500.0f,
         {{true, kMothership},
          {true, kSubmarine},
          {true, kBattleship},
          {true, kDestroyer},
          {true, kCruiser},
          {true, kCargo},
          {true, kTorpedoBoat}}},
        {kCruiser,
         3000.0f,
         {{true, kDestroyer},
          {true, kCruiser},
          {true, kMothership},
          {true, kSubmarine},
          {true, kBattleship},
          {true, kCargo},
          {true, kTorpedoBoat}}},
        {kBattleship,
         3500.0f,
         {{true, kBattleship},
          {true, kMothership},
          {true, kCruiser},
          {true, kDestroyer},
          {false, kSubmarine},
          {false, kCargo},
          {false, kTorpedoBoat}}},
        {kSubmarine,
         3000.0f,
         {{true, kMothership},
          {true, kCargo},
          {true, kBattleship},
          {true, kCruiser},
          {true, kDestroyer},
          {false, kSubmarine},
          {false, kTorpedoBoat}}},
    };
    return lists;
}

} // namespace

ShipTargetSelector::ShipTargetSelector(MShipGameUnit* unitPart)
    : UnitHelper(unitPart), ship(unitPart ? unitPart->Ship() : nullptr) {
    if (ship) preferences = PreferencesFor([this](int32_t code) { return ship->IsType(code); }, searchRange);
    countdown = -RandomFloat(1, 0.0f, 1.0f);
}

std::vector<ShipTargetSelector::Preference>
ShipTargetSelector::PreferencesFor(const std::function<bool(int32_t)>& isType, float& range) {
    // Cargo ships, carriers and landing ships (tested after the hunting kinds) hunt nothing.
    for (const KindList& list : KindLists()) {
        if (isType(list.ownType)) {
            range = list.range;
            return list.entries;
        }
    }
    range = 0.0f;
    return {};
}

float ShipTargetSelector::Score(int32_t listLength, int32_t position, float distance) {
    return static_cast<float>(listLength - position) * kKindStep - distance;
}

bool ShipTargetSelector::Accepts(float candidateScore, float stored) {
    if (stored >= kNoScore) return true;
    return candidateScore > stored + kSwitchMargin * std::fabs(stored);
}

bool ShipTargetSelector::CanEngage(MShip* ship, SEntity* candidate) {
    if (!candidate->IsType(UnitType::kSubmarine)) return true;
    if (static_cast<MSubmarine*>(candidate)->IsOnSurface()) return true;
    if (!ship) return false;
    return !ship->gunLists[kDepthChargeFunction].empty() || !ship->gunLists[kDepthChargeLauncherFunction].empty();
}

bool ShipTargetSelector::AutoTargetAllowed() const {
    if (!autoTargeting || !unitPart) return false;
    if (!unitPart->GetCurrentOrder()) return true;
    const int32_t state = unitPart->commandMode == 2 ? unitPart->internalState : unitPart->primaryState;
    return state != MGameUnit::kStatePartlyDone && state != MGameUnit::kStateDone;
}

void ShipTargetSelector::Scan() {
    best = nullptr;
    bestScore = 0.0f;
    bestGivesOrder = false;
    if (!ship) return;
    const PartyRecon* recon = GetPartyRecon(ship->party);
    if (!recon) return;
    // The enemies the party has made out: its own ships and neutrals are no targets.
    for (int32_t id : recon->enemyList) {
        SEntity* entity = EntityFromGameId(id);
        if (entity && !entity->IsType(UnitType::kDummyTarget)) Consider(entity);
    }
}

void ShipTargetSelector::Consider(SEntity* candidate) {
    if (!candidate->IsType(UnitType::kShip)) return;
    // A ship out in the border zone is no target while its order keeps it out there (it is leaving
    // the map); one that is on its way back in is.
    if (g_World && g_World->IsInBorderZone(candidate->GetWorldPosition())) {
        auto* other = dynamic_cast<MShip*>(candidate);
        if (!other || other->IsHeadingOut(false)) return;
    }
    int32_t position = 0;
    for (size_t i = 0; i < preferences.size(); ++i) {
        if (!candidate->CheckStateFlags()) return;
        if (candidate->IsType(preferences[i].typeCode)) {
            position = static_cast<int32_t>(i) + 1;
            break;
        }
    }
    if (position == 0) return;
    const cVector3 a = ship->GetWorldPosition();
    const cVector3 b = candidate->GetWorldPosition();
    const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    if (!(d < searchRange)) return;
    const float score = Score(static_cast<int32_t>(preferences.size()), position, d);
    if (score > bestScore && CanEngage(ship, candidate)) {
        best = candidate;
        bestScore = score;
        bestGivesOrder = preferences[static_cast<size_t>(position) - 1].giveOrder;
    }
}

bool ShipTargetSelector::LeaveFormationIfOrdered() {
    if (!IsFormationFollower(ship)) return false;
    // A follower keeps its station; its own order takes it out of the formation.
    const UnitOrderType* order = unitPart ? unitPart->GetCurrentOrder() : nullptr;
    if (order && order != &g_orderKinds.follow) formationExit.Register(false);
    return true;
}

void ShipTargetSelector::LeaveFormationNow() {
    if (!ship || !unitPart || !IsFormationFollower(ship)) return;
    const UnitOrderType* order = unitPart->GetCurrentOrder();
    if (order && order != &g_orderKinds.follow) MNetEntity::LeaveFormation(ship, nullptr);
}

void ShipTargetSelector::Update(float dt) {
    if (!CountdownTick(countdown, kPeriod, dt) || !ship || !unitPart) return;
    auto* part = static_cast<MShipGameUnit*>(unitPart);
    if (LeaveFormationIfOrdered()) return;
    if (!AutoTargetAllowed()) {
        if (part->commandMode == 2) part->RaiseCommandState(MGameUnit::kStateDone);
        return;
    }
    SEntity* current = part->GetFireTarget();
    SEntity* chosen = nullptr;
    if (current && keepTarget) {
        OrderTarget target(current);
        if (part->ValidateOrder(&g_orderKinds.attackmove, target)) chosen = current;
    }
    if (!chosen) {
        if (part->commandMode != 2) storedScore = kNoScore;
        Scan();
        if (!best || !Accepts(bestScore, storedScore)) return;
        storedScore = bestScore;
        chosen = best;
    }
    if (chosen == part->GetAttackTargetEntity()) return;
    if (part->primaryState != MGameUnit::kStateRunning && part->GetOrderCount() > 0) return;
    if (bestGivesOrder) part->PostInternalCommand(&g_orderKinds.attackmove, OrderTarget(chosen));
    if ((current != chosen && !current) || !keepTarget) part->SetFireTarget(chosen, false);
}
