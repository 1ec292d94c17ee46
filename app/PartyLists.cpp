// The game object's party lists: the living units of the local party's record, sorted by list and
// kind for the HUD, the map and the target selection. They are built at most once until something
// marks them invalid, so the per-frame call costs nothing in most frames.
#include "app/Game.h"

#include "mission/Objectives.h"
#include "units/PartyRecon.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"

namespace {

// Units that are not alive in the game (inactive, dead, removed or set aside) and bombs stay out.
bool Skipped(const SEntity* unit) {
    return !unit->CheckStateFlags() || unit->IsType(EntityType::kBomb);
}

// The kind list of a unit, or -1.
int32_t KindList(const SEntity* unit) {
    if (unit->IsType(EntityType::kShip)) return GGame::kPartyShips;
    if (unit->IsType(EntityType::kPlaneSquadron)) return GGame::kPartySquadrons;
    if (unit->IsType(EntityType::kAirfield)) return GGame::kPartyAirfields;
    if (unit->IsType(EntityType::kShipyard)) return GGame::kPartyShipyards;
    if (unit->IsType(EntityType::kLandFort)) return GGame::kPartyLandForts;
    return -1;
}

// The units of a result list that still exist, in the list's order.
std::vector<SEntity*> LiveUnits(const std::vector<int32_t>& ids) {
    std::vector<SEntity*> units;
    units.reserve(ids.size());
    for (int32_t id : ids)
        if (SEntity* unit = EntityFromGameId(id)) units.push_back(unit);
    return units;
}

} // namespace

void GGame::BuildPartyLists() {
    if (world.partyListsValid || !HasLocalPlayerSlot()) return;
    world.partyListsValid = true;
    ClearPartyLists();
    const PlayerRecord* local = LocalPlayerRecord();
    if (!local) return;
    const PartyRecon* recon = GetPartyRecon(local->party);
    if (!recon) return;
    const PartyRecon& record = *recon;
    const MObjectives* objectives = managers.objectives[static_cast<size_t>(world.localPlayer)].get();

    for (SEntity* unit : LiveUnits(record.ownList)) {
        if (Skipped(unit)) continue;
        if (unit->IsType(EntityType::kShip)) partyLists[kPartyFirstShips].push_back(unit);
        partyLists[kPartyFirstUnits].push_back(unit);
    }
    for (SEntity* unit : LiveUnits(record.enemyList)) {
        if (Skipped(unit)) continue;
        // A plane is never listed on its own: its squadron stands for it.
        const bool shipOrSquadron = unit->IsType(EntityType::kShip) || unit->IsType(EntityType::kPlaneSquadron);
        if (!shipOrSquadron && unit->IsType(EntityType::kPlane)) continue;
        if (const int32_t kind = KindList(unit); kind >= 0) {
            partyLists[kind].push_back(unit);
        } else if (unit->IsType(EntityType::kDummyTargetVehicle) ||
                   (objectives && objectives->IsObjectiveEntity(unit))) {
            partyLists[kPartyCombined].push_back(unit);
        }
    }
    for (SEntity* unit : LiveUnits(record.neutralList)) {
        if (Skipped(unit)) continue;
        if (const int32_t kind = KindList(unit); kind >= 0) partyLists[kind].push_back(unit);
    }
    std::vector<SEntity*>& combined = partyLists[kPartyCombined];
    for (int32_t kind = kPartyShips; kind <= kPartyLandForts; ++kind)
        combined.insert(combined.end(), partyLists[kind].begin(), partyLists[kind].end());
}

void GGame::ClearPartyLists() {
    for (auto& list : partyLists)
        list.clear();
}
