#include "units/net/NetEntity.h"

#include "units/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"

#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/NetEntMsg.h"
#include "units/Formation.h"
#include "units/Fragile.h"
#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/ReconLevels.h"
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/naval/ShipGameUnit.h"
#include "units/Vehicle.h"
#include "units/paths/PathEntities.h"
#include "units/weapons/BombEntity.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/GameEntity.h"
#include "world/update/WorldClock.h"

#include <strings.h>
#include <vector>

void MNetEntity::CreatePendingEntities() {
    pendingCreations.Record();
}

void MNetEntity::StoreRemoteState(int32_t step, const cVector3& a, const cVector3& b, float value, uint8_t flag) {
    hasRemoteState = true;
    remoteStep = step;
    remoteA = a;
    remoteB = b;
    remoteValue = value;
    remoteFlag = flag;
}

bool MNetEntity::IsRemoteStateRecent() const {
    // Before any state arrived the unit has nothing recent, whatever the step counter says.
    if (!hasRemoteState) return false;
    // The step comes from a peer: widen so that any value subtracts without overflow.
    const int64_t age = static_cast<int64_t>(GetWorldClock().stepCounter) - remoteStep;
    return age < kRecentSteps;
}

void MNetEntity::AddPresentPlayers(SEntity*) {
    presentPlayerAdds.Record();
}

void MNetEntity::ApplyHit(SEntity*, HitRecord&) {
    appliedHits.Record();
}

void MNetEntity::PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags) {
    postedMessages.Record();
    lastPostedType = message.type;
    lastPostedFlags = flags;
    // Without a session the local copy is the only one: it is handled at once.
    const bool client = g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
    const bool local = (flags & kDeliverLocal) != 0 || (flags == 0 && !client);
    if (!local) return;
    // The formation messages are the network part's own.
    if (message.type == MT_FORMATION_JOIN) {
        if (const auto* join = dynamic_cast<const MFormationJoinMsg*>(&message))
            if (SEntity* target = GetObjectById(join->followId)) JoinFormation(entity, target);
        return;
    }
    if (message.type == MT_FORMATION_LEAVE) {
        if (const auto* leave = dynamic_cast<const MFormationLeaveMsg*>(&message)) {
            SEntity* member = leave->memberId ? GetObjectById(leave->memberId) : nullptr;
            if (leave->memberId == 0 || member) LeaveFormationNow(entity, member);
        }
        return;
    }
    if (auto* fragile = dynamic_cast<MFragile*>(entity))
        fragile->HandleMessage(message);
    else if (auto* path = dynamic_cast<NetPath*>(entity))
        path->HandleMessage(message);
    else if (auto* bomb = MBombEntity::FromEntity(entity))
        bomb->HandleMessage(message);
}

void MNetEntity::SendRoleOwner(SEntity* unit, int32_t roles, int32_t value) {
    if (!unit || !g_World || !g_World->flow || !g_World->HasLocalPlayerSlot()) return;
    const bool session = g_World->session.Mode() != MMultiPlayer::kModeNone;
    if (session ? GetGameFlow()->State() != cGameFlow::kStateInGame : GetGameFlow()->State() < cGameFlow::kStateInGame)
        return;
    MRoleOwnerMsg message;
    message.playerIndex = static_cast<uint32_t>(g_World->localPlayer);
    message.roleMask = static_cast<uint32_t>(roles) & 0x1FFu;
    message.take = value != 0 ? 1u : 0u;
    PostMessage(unit, message, 0);
}

void MNetEntity::SendUpdate(SEntity*, const MNetEntMsg&) {
    sentUpdates.Record();
}

void MNetEntity::PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t) {
    postedCommands.Record();
    // A squadron's pilots fly its scene order from the start, and so does a ship's navigator; the
    // other units' scene orders wait for their command messages.
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
    if (squadron && order && squadron->GameUnit()) squadron->GameUnit()->SetCommand(order, target);
    MShip* ship = squadron ? nullptr : MShip::FromEntity(entity);
    if (ship && order && ship->gameUnit) ship->gameUnit->SetCommand(order, target);
}

bool MNetEntity::IsPlayerControlled(int32_t ownerSlot) {
    if (ownerSlot >= GameWorld::kSlots) return false;
    if (!g_World) return true;
    if (g_World->session.Mode() != MMultiPlayer::kModeNone) {
        const PlayerRecord* record = ownerSlot >= 0 ? g_World->players[ownerSlot] : nullptr;
        return !record || !record->computer;
    }
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    return !local || !local->computer;
}

void MNetEntity::OnReconLevelChanged(int32_t party, int32_t oldLevel, int32_t newLevel) {
    reconLevelChanges.Record();
    InvalidatePartyRecon(party);
}

int32_t MNetEntity::RoleOwnerSlot(const SEntity& entity, int32_t index) {
    const SGameEntity* game = entity.AsGameEntity();
    if (!game || index < 0) return SGameEntity::kNoOwner;
    if (index < SGameEntity::kRoleCount) return game->roleAvailable[index];
    if (index < kRoleControllerBase + SGameEntity::kRoleCount) return game->roleOwner[index - kRoleControllerBase];
    return SGameEntity::kNoOwner;
}

bool MNetEntity::GetPlayerSlotFlag(int32_t slot) {
    if (!IsPlayerSlot(slot) || !g_World) return false;
    const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
    return record && record->computer;
}

bool MNetEntity::IsSlotFreeOrFlagged(const SEntity& entity, int32_t index) {
    const int32_t slot = RoleOwnerSlot(entity, index);
    return slot == SGameEntity::kNoOwner || GetPlayerSlotFlag(slot);
}

namespace {

constexpr int32_t kSubmarineTypeCode = 8;
// A role owned by anyone.
constexpr int32_t kAnyoneOwner = 9;

bool IsDead(const SEntity* entity) {
    return !entity || entity->deadMeat || entity->killed;
}

// The formation's members other than the unit, in slot order.
std::vector<MVehicle*> OtherMembers(const MFormation& formation, const MVehicle* unit) {
    std::vector<MVehicle*> members;
    for (int32_t i = 0; i < formation.Count(); ++i)
        if (MVehicle* member = formation.Unit(i); member && member != unit) members.push_back(member);
    return members;
}

} // namespace

bool MNetEntity::CanFollow(const SEntity* unit, const char* orderName, const SEntity* target) {
    if (IsDead(unit) || !orderName || strcasecmp(orderName, "follow") != 0) return false;
    if (!target || target == unit || IsDead(target)) return false;
    const auto* self = dynamic_cast<const MVehicle*>(unit);
    const auto* leader = dynamic_cast<const MVehicle*>(target);
    if (!self || !leader) return false;
    if (GetPartyRelation(unit->party, target->party) != 0) return false;
    if (self->formation && self->formation == leader->formation) return false;
    const int32_t owner = RoleOwnerSlot(*target, 0);
    if (owner != RoleOwnerSlot(*unit, 0) && owner != kAnyoneOwner) return false;
    return unit->IsType(EntityType::kShip) && target->IsType(EntityType::kShip) && !unit->IsType(kSubmarineTypeCode) &&
           !target->IsType(kSubmarineTypeCode);
}

void MNetEntity::JoinFormation(SEntity* unit, SEntity* target) {
    auto* self = dynamic_cast<MVehicle*>(unit);
    auto* leader = dynamic_cast<MVehicle*>(target);
    if (!self || !leader || IsDead(unit) || IsDead(target)) return;
    if (self->formation && self->formation == leader->formation) return;
    const bool leads = self->formation && self->formation->Leader() == self;
    const int32_t n = leads ? self->formation->Count() : 1;
    const int32_t m = leader->formation ? leader->formation->Count() : 1;
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals || static_cast<float>(n + m) > globals->formation.formationMaxCount) return;
    MFormation* joined = leader->formation ? leader->formation : MFormation::Create(leader);
    std::vector<MVehicle*> followers;
    if (n > 1) {
        followers = OtherMembers(*self->formation, self);
        for (auto it = followers.rbegin(); it != followers.rend(); ++it)
            if ((*it)->formation) (*it)->formation->RemoveUnit(*it);
    }
    if (self->formation) self->formation->RemoveUnit(self);
    joined->AddUnit(self);
    for (MVehicle* follower : followers)
        joined->AddUnit(follower);
    if (MGameUnit* command = GetCommandComponent(self))
        if (MVehicle* head = joined->Leader(); head && head != self) command->FollowEntity(head);
}

void MNetEntity::LeaveFormationNow(SEntity* unit, SEntity* member) {
    auto* self = dynamic_cast<MVehicle*>(unit);
    MFormation* formation = self ? self->formation : nullptr;
    if (!formation) return;
    if (member && member != unit) {
        // A named successor must be fit to take over and belong to the formation.
        const auto* successor = dynamic_cast<MVehicle*>(member);
        if (!successor || !member->CheckStateFlags() || member->frozen || successor->formation != formation) return;
    }
    // The formation hands the lead on as the unit leaves; the last member takes it with it.
    formation->RemoveUnit(self);
}
