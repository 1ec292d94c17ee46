#include "units/net/NetEntity.h"

#include "ai/AiGroup.h"
#include "units/CombatReports.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"

#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/NetEntMsg.h"
#include "units/Formation.h"
#include "units/Fragile.h"
#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/ReconLevels.h"
#include "units/Vehicle.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/net/LimboView.h"
#include "units/paths/PathEntities.h"
#include "units/weapons/BombEntity.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/ScoringEvents.h"
#include "world/entity/GameEntity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/String.h"
#include "core/properties/PropertySink.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/MessageTypes.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/OrderPrototypeList.h"
#include "units/UnitOrderType.h"
#include "world/GameFlow.h"
#include "world/Globals.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>
#include <strings.h>
#include <vector>

namespace {

// Every network part, in the order in which it was made.
std::vector<MNetEntity*>& NetEntityList() {
    static std::vector<MNetEntity*> list;
    return list;
}

// Projectiles are made and removed from the world step's workers: the list and the new part's
// session observers change under this lock. The main thread walks the list between steps.
std::mutex& NetEntityListLock() {
    static std::mutex lock;
    return lock;
}

int32_t SessionMode() {
    const MMultiPlayer* session = MNetEntity::Session();
    return session ? session->Mode() : MMultiPlayer::kModeNone;
}

// The posted message is the poster's own object on its stack; the network part stamps the entity
// id and the relay flag into it before it leaves.
MNetEntMsg& Stampable(const MNetEntMsg& message) {
    return const_cast<MNetEntMsg&>(message);
}

} // namespace

MNetEntity::MNetEntity(SEntity* owner) : owner(owner), netId(owner ? owner->Id() : 0), creationTick(GetCurrentTick()) {
    std::lock_guard guard(NetEntityListLock());
    NetEntityList().push_back(this);
    // A scene entity on a client takes its state from the host, which the null player stands for;
    // on the host every player of the session observes every entity.
    if (!announce && SessionMode() == MMultiPlayer::kModeClient) AddObserver(nullptr);
    AddSessionObservers(*this);
}

MNetEntity::~MNetEntity() {
    // The owner is being torn down: nothing of it is asked but its plain fields.
    if (announce && owner && SessionMode() == MMultiPlayer::kModeHost) {
        MDestroyMsg destroy;
        destroy.deathReason = static_cast<uint32_t>(std::clamp(owner->killReason, 0, 15));
        destroy.entityId = netId;
        for (MNetObserver& observer : observers)
            if (observer.player) Session()->SendToPeer(observer.player->peer, destroy);
    }
    std::lock_guard guard(NetEntityListLock());
    std::erase(NetEntityList(), this);
}

uint16_t MNetEntity::NetId() const {
    return netId;
}

const std::vector<MNetEntity*>& MNetEntity::All() {
    return NetEntityList();
}

MMultiPlayer* MNetEntity::Session() {
    if (sessionOverride) return sessionOverride;
    return g_World ? &g_World->session : nullptr;
}

int32_t MNetEntity::Route(int32_t mode, int32_t flags, bool control, bool& relay) {
    relay = false;
    if (mode == MMultiPlayer::kModeNone) return kDeliverLocal;
    int32_t route = flags;
    if ((flags & kDeliverToServer) && !(flags & kDeliverLocal)) {
        if (control || mode == MMultiPlayer::kModeHost) route |= kDeliverLocal;
    } else if ((flags & kDeliverToObservers) && mode == MMultiPlayer::kModeClient) {
        // The host applies the message and passes it on to every observer, this client included.
        relay = true;
        route = kDeliverToServer | (control ? kDeliverLocal : 0);
    }
    return route;
}

bool MNetEntity::IsControlMsg(const MMultiMsg& message) {
    switch (message.type) {
    case MT_AIRBASE_SETSLOT:
    case MT_AIRBASE_CHANGESLOTSTATUS:
    case MT_SHIPYARD_CHANGE_SLOT_CLASS:
    case MT_SHIPYARD_CHANGE_SLOT_EQUIPMENT:
    case MT_SHIPYARD_LAUNCH_SLOT:
        return true;
    default:
        return message.IsKindOf(MT_CONTROL);
    }
}

void MNetEntity::SendToObservers(SEntity* entity, const MNetEntMsg& message, const PlayerRecord* skip) {
    MMultiPlayer* session = Session();
    MNetEntity* net = entity ? entity->GetNetEntity() : nullptr;
    if (!session || !net || session->Mode() != MMultiPlayer::kModeHost) return;
    // A control message was applied by its sender at once: it must not come back to it.
    if (!skip && IsControlMsg(message)) skip = message.player;
    MNetEntMsg& out = Stampable(message);
    for (MNetObserver& observer : net->observers) {
        if (observer.player == skip || !observer.player) continue;
        out.entityId = net->NetId();
        session->SendToPeer(observer.player->peer, out);
    }
}

void MNetEntity::SendToPlayer(SEntity* entity, const PlayerRecord* player, const MNetEntMsg& message) {
    MMultiPlayer* session = Session();
    if (!session || !entity || !player) return;
    MNetEntMsg& out = Stampable(message);
    out.entityId = entity->Id();
    session->SendToPeer(player->peer, out);
}

void MNetEntity::SendToServer(SEntity* entity, const MNetEntMsg& message) {
    MMultiPlayer* session = Session();
    if (!session || !entity) return;
    MNetEntMsg& out = Stampable(message);
    out.entityId = entity->Id();
    session->SendToServer(out);
}

void MNetEntity::AddObserver(PlayerRecord* player) {
    MNetObserver observer;
    observer.player = player;
    observers.push_back(std::move(observer));
    pendingAnnouncements.push_back(player);
    observersChanged = true;
}

void MNetEntity::RemoveObserver(const PlayerRecord* player) {
    auto record = std::find_if(observers.begin(), observers.end(),
                               [player](const MNetObserver& o) { return o.player == player; });
    if (record != observers.end()) observers.erase(record);
    auto pending = std::find(pendingAnnouncements.begin(), pendingAnnouncements.end(), player);
    if (pending != pendingAnnouncements.end()) pendingAnnouncements.erase(pending);
}

MNetObserver* MNetEntity::FindObserver(const PlayerRecord* player) {
    for (MNetObserver& observer : observers)
        if (observer.player == player) return &observer;
    return nullptr;
}

void MNetEntity::AddObserverToAll(PlayerRecord* player) {
    for (MNetEntity* entity : NetEntityList())
        entity->AddObserver(player);
}

void MNetEntity::RemoveObserverFromAll(const PlayerRecord* player) {
    for (MNetEntity* entity : NetEntityList())
        entity->RemoveObserver(player);
}

void MNetEntity::AddSessionObservers(MNetEntity& entity) {
    if (SessionMode() != MMultiPlayer::kModeHost || !g_World) return;
    // Positions share the record of the slot seated there: each player observes once.
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot)
        if (PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
            record && record->used && !entity.FindObserver(record))
            entity.AddObserver(record);
}

int32_t MNetEntity::GetCurrentTick() {
    return GetWorldClock().stepCounter;
}

int32_t MNetEntity::UnwrapTick(uint16_t tick16, int32_t reference) {
    // In 64 bits: the reference may come from anywhere in the int range.
    int64_t d = static_cast<int64_t>(tick16) - (static_cast<int64_t>(reference) & 0xFFFF);
    if (d >= 32769)
        d -= 65536;
    else if (d < -32768)
        d += 65536;
    return static_cast<int32_t>(static_cast<int64_t>(reference) + d);
}

float MNetEntity::GetAge() const {
    return static_cast<float>(GetCurrentTick() - creationTick) * 0.05f;
}

UnitOrderType* MNetEntity::GetCommandOrder(const MMultiMsg& command) {
    const auto* message = dynamic_cast<const MCommandMsg*>(&command);
    return message ? FindCommandIssuer(static_cast<int32_t>(message->orderId)) : nullptr;
}

void MNetEntity::CreatePendingEntities() {
    pendingCreations.Record();
    ProcessPendingCreates();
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

void MNetEntity::AddPresentPlayers(SEntity* entity) {
    presentPlayerAdds.Record();
    // The part took the players present when it was made; a player seated since then observes
    // from here on.
    if (MNetEntity* net = entity ? entity->GetNetEntity() : nullptr) AddSessionObservers(*net);
}

void MNetEntity::ApplyHit(SEntity* entity, HitRecord& hit) {
    appliedHits.Record();
    if (!entity) return;
    // The damage record first: the scoring reads the attacker it names.
    if (MNetEntity* net = entity->GetNetEntity())
        net->OnDamaged(hit.damageDealt, hit.sourceEntity, GetWorldClock().worldTime);
    if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr) scoring->OnUnitHit(entity, hit);
}

void MNetEntity::PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags) {
    postedMessages.Record();
    lastPostedType.store(message.type, std::memory_order_relaxed);
    lastPostedFlags.store(flags, std::memory_order_relaxed);
    if (!entity) return;
    // Without a game, or before a scene loads (the front end, the menus), no message about a unit
    // goes anywhere.
    if (const cGameFlow* flow = GetGameFlow(); !flow || flow->State() < cGameFlow::kStateLoadScene) return;
    const int32_t mode = SessionMode();
    if (flags == 0) flags = mode == MMultiPlayer::kModeClient ? kDeliverToServer : kDeliverLocal;
    if (flags == kDeliverToObservers && mode != MMultiPlayer::kModeHost) return;
    bool relay = false;
    const int32_t route = Route(mode, flags, IsControlMsg(message), relay);
    MNetEntMsg& out = Stampable(message);
    if (relay) out.relay = true;
    if (commandIssue && message.IsKindOf(MT_CMD))
        if (auto* command = dynamic_cast<MNetCmdMsg*>(&out)) command->playerCommand = true;
    if (mode == MMultiPlayer::kModeClient && (route & kDeliverToServer)) SendToServer(entity, message);
    if (mode == MMultiPlayer::kModeHost && (route & kDeliverToObservers))
        if (MNetEntity* net = entity->GetNetEntity()) {
            MMultiPlayer* session = Session();
            for (MNetObserver& observer : net->observers) {
                if (!observer.player) continue;
                out.entityId = net->NetId();
                session->SendToPeer(observer.player->peer, out);
            }
        }
    if (route & kDeliverLocal) DeliverLocal(entity, message);
}

void MNetEntity::DeliverLocal(SEntity* entity, const MNetEntMsg& message) {
    MMultiPlayer* session = Session();
    const cGameFlow* flow = GetGameFlow();
    const uint16_t id = entity->Id();
    const bool reachable = session && session->Owner() && session->HasKindHandler(MT_NETENT) && flow &&
                           flow->State() == cGameFlow::kStateInGame && id != 0 && id <= 0xFFF &&
                           GetObjectById(id) == entity;
    if (reachable && session->PostLocal(message, id)) return;
    // Stamped as a queued copy is: a sale counts its delay from this step.
    MNetEntMsg& now = Stampable(message);
    now.tick = GetCurrentTick();
    int32_t result = MMultiPlayer::kDone;
    HandleMessage(entity, now, result);
}

void MNetEntity::HandleLocal(SEntity* entity, const MNetEntMsg& message) {
    // The formation messages are the network part's own; the rest are the unit class's.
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
    if (message.type == MT_COMMAND) {
        if (const auto* command = dynamic_cast<const MCommandMsg*>(&message)) OnCommand(entity, *command);
        return;
    }
    if (auto* fragile = dynamic_cast<MFragile*>(entity))
        fragile->HandleMessage(message);
    else if (auto* path = dynamic_cast<NetPath*>(entity))
        path->HandleMessage(message);
    else if (auto* bomb = MBombEntity::FromEntity(entity))
        bomb->HandleMessage(message);
    else if (auto* spawn = dynamic_cast<SpawnPoint*>(entity))
        spawn->HandleMessage(message);
}

void MNetEntity::SendRoleOwner(SEntity* unit, int32_t roles, int32_t value) {
    if (!unit || !g_World || !g_World->flow || !g_World->HasLocalPlayerSlot()) return;
    const bool session = g_World->session.Mode() != MMultiPlayer::kModeNone;
    if (session ? GetGameFlow()->State() != cGameFlow::kStateInGame : GetGameFlow()->State() < cGameFlow::kStateInGame)
        return;
    // A client not yet let into the match claims no seat.
    if (const PlayerRecord* local = g_World->LocalPlayerRecord(); session && local && local->suspended) return;
    MRoleOwnerMsg message;
    message.playerIndex = static_cast<uint32_t>(g_World->localPlayer);
    message.roleMask = static_cast<uint32_t>(roles) & 0x1FFu;
    message.take = value != 0 ? 1u : 0u;
    PostMessage(unit, message, 0);
}

void MNetEntity::SendUpdate(SEntity* entity, const MNetEntMsg& message) {
    sentUpdates.Record();
    if (SessionMode() == MMultiPlayer::kModeClient)
        SendToServer(entity, message);
    else
        SendToObservers(entity, message, nullptr);
}

void MNetEntity::Follow(SEntity* unit, SEntity* target) {
    if (!unit || !CanFollow(unit, "follow", target)) return;
    MFormationJoinMsg join;
    join.followId = target->Id();
    PostMessage(unit, join, kDeliverLocal | kDeliverToServer | kDeliverToObservers);
}

void MNetEntity::LeaveFormation(SEntity* unit, SEntity* member) {
    const auto* self = dynamic_cast<const MVehicle*>(unit);
    if (!self || !self->formation) return;
    if (member) {
        const auto* other = dynamic_cast<const MVehicle*>(member);
        if (!other || other->formation != self->formation || !member->CheckStateFlags()) return;
    }
    MFormationLeaveMsg leave;
    leave.memberId = member ? member->Id() : 0;
    PostMessage(unit, leave, kDeliverLocal | kDeliverToServer | kDeliverToObservers);
}

void MNetEntity::DisbandFormation(SEntity* unit) {
    const auto* self = dynamic_cast<const MVehicle*>(unit);
    MFormation* formation = self ? self->formation : nullptr;
    if (!formation) return;
    MVehicle* leader = formation->Leader();
    std::vector<MVehicle*> members;
    for (int32_t i = 0; i < formation->Count(); ++i)
        if (MVehicle* member = formation->Unit(i); member && member != leader) members.push_back(member);
    if (leader) members.push_back(leader);
    MFormationLeaveMsg leave;
    for (MVehicle* member : members)
        if (member->formation) PostMessage(member, leave, kDeliverLocal | kDeliverToServer | kDeliverToObservers);
}

void MNetEntity::PostGuiName(SEntity* unit, const char* name, int32_t value) {
    if (!unit) return;
    unit->SetGuiName(cString(name ? name : ""), value);
    MSetGuiNameMsg message;
    message.guiName = cString(name ? name : "");
    message.value = value != 0;
    SendToObservers(unit, message, nullptr);
}

void MNetEntity::PostActivation(SEntity* unit, bool active, bool fromNetwork) {
    if (fromNetwork) return;
    MActivateMsg message;
    message.active = active;
    SendToObservers(unit, message, nullptr);
}

void MNetEntity::AnnounceKill(SEntity* unit, int32_t flag) {
    if (!unit || !announce || SessionMode() == MMultiPlayer::kModeClient) return;
    MNetEntity* net = unit->GetNetEntity();
    if (net) {
        if (net->killAnnounced) return;
        net->killAnnounced = true;
    }
    MDeadMeatMsg message;
    message.flag = flag != 0;
    message.deathReason = static_cast<uint32_t>(std::clamp(unit->killReason, 0, 15));
    SendToObservers(unit, message, nullptr);
    LeaveFormation(unit, nullptr);
}

void MNetEntity::PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t argument) {
    postedCommands.Record();
    if (!entity || !order) return;
    OrderTarget aim = target;
    // A plane stands for its squadron: the order goes against the squadron itself; a plane that
    // flies in none is no target at all.
    if (const MPlane* plane = MPlane::FromEntity(aim.GetEntity())) {
        if (SEntity* squadron = plane->Squadron()) {
            const uint32_t value = aim.valueBits;
            aim.SetEntity(squadron);
            aim.valueBits = value;
        } else {
            aim = OrderTarget();
        }
    }
    // The unit's AI group hears of the order at once, unless the unit only follows its leader.
    if (entity->IsType(EntityType::kGameEntity) && entity->aiGroup && !IsFormationFollower(entity))
        entity->aiGroup->OnMemberOrder(order, aim);
    MCommandMsg message;
    message.orderId = static_cast<uint32_t>(order->Id()) & 0xFFu;
    message.argument = argument != 0;
    message.target = aim;
    message.target.entity = nullptr;
    message.value = aim.Value();
    PostMessage(entity, message, 0);
}

bool MNetEntity::IsPlayerControlled(int32_t ownerSlot) {
    if (ownerSlot >= GameWorld::kSlots) return false;
    if (!g_World) return true;
    if (g_World->session.Mode() != MMultiPlayer::kModeNone) {
        const PlayerRecord* record = PlayerRecordOf(ownerSlot);
        return !record || !record->computer;
    }
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    return !local || !local->computer;
}

void MNetEntity::OnReconLevelChanged(int32_t party, int32_t oldLevel, int32_t newLevel) {
    reconLevelChanges.Record();
    InvalidatePartyRecon(party);
    if (party < 0 || party >= kPartyCount) return;
    const int32_t mode = SessionMode();
    if (owner && mode != MMultiPlayer::kModeClient)
        if (const cScriptValue table = owner->GetScriptTable(); table.IsTable())
            if (const cScriptValue levels = table.Field("reconlevel"); levels.IsTable())
                levels.SetIndexInt(party, newLevel);
    if (WarningManager* warnings = GetWarningManager()) warnings->OnRecon(party, owner, oldLevel, newLevel);
    if (owner && mode == MMultiPlayer::kModeHost && g_World) {
        MReconLevelMsg message;
        message.level = static_cast<uint32_t>(std::clamp(GetReconState(party).EffectiveLevel(), 0, 7));
        message.party = static_cast<uint32_t>(party);
        for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
            const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
            if (!record || !record->used || record->computer || record->party != party) continue;
            message.entityId = netId;
            Session()->SendToPeer(record->peer, message);
        }
    }
    if (g_World) {
        const PlayerRecord* local = g_World->LocalPlayerRecord();
        if (local && local->party == party) localVisibility = newLevel >= 2 ? 1.0f : 0.0f;
    }
    const int32_t own = owner ? owner->party : -1;
    if ((own == 0 || own == 1) && party == 1 - own) {
        reconHoldTime = g_World ? g_World->gameTime : 0.0f;
        if (newLevel > 0) reconHoldLevel = newLevel;
    }
}

void MNetEntity::RefreshSeeingParties() {
    for (int32_t party = 0; party < kPartyCount; ++party)
        if (GetReconState(party).EffectiveLevel() > 0) InvalidatePartyRecon(party);
}

int32_t MNetEntity::GetDisplayedReconLevel() const {
    constexpr float kHoldSeconds = 30.0f;
    const int32_t opposing = owner && owner->party == 0 ? 1 : 0;
    const int32_t level = GetReconState(opposing).EffectiveLevel();
    const float now = g_World ? g_World->gameTime : 0.0f;
    if (level < reconHoldLevel && now - reconHoldTime < kHoldSeconds) return reconHoldLevel;
    return level;
}

int32_t MNetEntity::RoleOwnerSlot(const SEntity& entity, int32_t index) {
    const SGameEntity* game = entity.AsGameEntity();
    if (!game || index < 0) return SGameEntity::kNoOwner;
    if (index < SGameEntity::kRoleCount) return game->roleAvailable[index];
    if (index < kRoleControllerBase + SGameEntity::kRoleCount) return game->roleOwner[index - kRoleControllerBase];
    return SGameEntity::kNoOwner;
}

bool MNetEntity::GetPlayerSlotFlag(int32_t slot) {
    const PlayerRecord* record = PlayerRecordOf(slot);
    return record && record->computer;
}

int32_t MNetEntity::PlayerIndexOf(const PlayerRecord* record) {
    if (!record) return SGameEntity::kNoOwner;
    // A session's slot record counts where it is seated; a position's own record is its own.
    for (int32_t position = 0; position < GameWorld::kSlots; ++position)
        if (PlayerRecordOf(position) == record) return position;
    return SGameEntity::kNoOwner;
}

PlayerRecord* MNetEntity::PlayerRecordOf(int32_t player) {
    if (!IsPlayerSlot(player)) return nullptr;
    // The session's game keeps the position table (the world, in the game).
    if (MMultiPlayer* session = Session())
        if (cSessionOwner* game = session->Owner()) return game->PositionRecord(player);
    return g_World ? g_World->players[static_cast<size_t>(player)] : nullptr;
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
    MVehicle* successor = nullptr;
    if (member && member != unit) {
        // A named successor must be fit to take over and belong to the formation.
        successor = dynamic_cast<MVehicle*>(member);
        if (!successor || !member->CheckStateFlags() || member->frozen || successor->formation != formation) return;
    } else {
        // The member that takes over: the leader for a follower, the next one for a leader.
        successor = formation->ChooseLeader(self);
    }
    // A leaving leader hands its orders to its successor, so the formation goes on with them.
    if (MGameUnit* command = GetCommandComponent(self)) command->ShareCommandsWith(successor);
    if (MVehicle* leader = formation->Leader(); successor && successor != leader)
        formation->SetLeader(successor, leader);
    // Without a successor the formation picks one as the unit leaves; the last member takes it with it.
    formation->RemoveUnit(self);
}

cVector4 HealthColour(float fraction) {
    const cVector4 green{100.0f / 255.0f, 232.0f / 255.0f, 37.0f / 255.0f, 1.0f};
    const cVector4 yellow{253.0f / 255.0f, 240.0f / 255.0f, 32.0f / 255.0f, 1.0f};
    const cVector4 red{215.0f / 255.0f, 43.0f / 255.0f, 43.0f / 255.0f, 1.0f};
    const auto blend = [](const cVector4& a, const cVector4& b, float t) {
        return cVector4{a.x * t + b.x * (1.0f - t), a.y * t + b.y * (1.0f - t), a.z * t + b.z * (1.0f - t), 1.0f};
    };
    if (fraction > 0.5f) return blend(green, yellow, (fraction - 0.5f) * 2.0f);
    return blend(yellow, red, fraction * 2.0f);
}

void MNetEntity::OnDamaged(float damage, SEntity* source, float gameTime) {
    // The hit that spends the last hit points has killed the unit by now, but its death is the
    // kill pass's: the killing blow is noted, so that the kill is its shooter's. Hits after it
    // deal nothing and change nothing.
    if (owner && (!owner->active || owner->deadMeat || owner->detached || owner->frozen)) return;
    if (damage <= 0.0f) return;
    lastHitTime = gameTime;
    const cShotInfo* shot = source ? source->GetShotInfo() : nullptr;
    if (!shot) return;
    attackerParty = shot->partyIndex;
    lastDamageKind = shot->weaponKind;
    SEntity* shooter = shot->firingUnit;
    if (!shooter) {
        lastBantoPlayerIndex = shot->playerIndex;
        return;
    }
    if (singleAttackerState < 0)
        singleAttackerState = 1;
    else if (lastAttackerId != shooter->Id())
        singleAttackerState = 0;
    lastAttackerId = shooter->Id();
    attackerClass = shot->ownerType;
    ReportShotHit(shooter, owner, false);
    // A unit owned by nobody in particular credits the player the shot names.
    const SGameEntity* game = shooter->AsGameEntity();
    const int32_t ownerPlayer = game ? game->owner : SGameEntity::kRoleOpen;
    lastBantoPlayerIndex = ownerPlayer > 8 ? shot->playerIndex : ownerPlayer;
}

void MNetEntity::Save(cPropertySink& sink) const {
    sink.BeginTable("_netEntity");
    sink.BeginTable("_reconData");
    SaveRecon(sink);
    sink.EndTable();
    sink.WriteField("hasPlrCmd", cTypedValue::Bool(hasPlrCmd != 0));
    const auto* vehicle = dynamic_cast<const MVehicle*>(owner);
    if (vehicle && vehicle->formation && vehicle->formation->Leader() == vehicle) {
        sink.BeginTable("formation");
        vehicle->formation->Save(sink);
        sink.EndTable();
    }
    sink.BeginTable("lastBanto");
    sink.WriteField("id", cTypedValue::Int(lastAttackerId));
    sink.EndTable();
    sink.WriteField("lastBantoPlayerIndex", cTypedValue::Int(lastBantoPlayerIndex));
    sink.EndTable();
}

void MNetEntity::LoadSaved(const cScriptValue& saveTable) {
    const cScriptValue saved = saveTable.Field("_netEntity");
    if (!saved.IsTable()) return;
    if (const cScriptValue recon = saved.Field("_reconData"); recon.IsTable()) {
        cScriptTableReader reader(recon);
        LoadRecon(reader);
    }
    hasPlrCmd = saved.Field("hasPlrCmd").ToBoolOr(hasPlrCmd != 0) ? 1 : 0;
    // Ids and slots from a file: only what an id or a slot can be is taken.
    int32_t id = 0;
    if (saved.Field("lastBanto").Field("id").GetWholeNumber(id) && id >= 0 && id <= 0xFFFF)
        lastAttackerId = static_cast<uint16_t>(id);
    int32_t slot = 0;
    if (saved.Field("lastBantoPlayerIndex").GetWholeNumber(slot) && slot >= -1 && slot < GameWorld::kSlots)
        lastBantoPlayerIndex = slot;
}

void MNetEntity::ReadResourceUsage() {
    const SEntityPropertySource* source = owner ? owner->PropertySource() : nullptr;
    CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    if (!tree) return;
    const bool number =
        PropRead::IsType(*tree, "ResourceUsage", kPropFloat) || PropRead::IsType(*tree, "ResourceUsage", kPropInt);
    resourceUsage = number ? PropRead::Float(*tree, "ResourceUsage") : 0.0f;
    if (resourceUsage != 0.0f) tree->Remove("ResourceUsage");
}

void MNetEntity::InitNetProperties() {
    const SEntityPropertySource* source = owner ? owner->PropertySource() : nullptr;
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    SGameEntity* game = owner ? owner->AsGameEntity() : nullptr;
    if (!tree || !game) return;
    // A value from the file that names no slot, the computer or nobody is not taken.
    if (PropRead::IsType(*tree, "OwnerPlayer", kPropInt)) {
        const int32_t player = PropRead::Int(*tree, "OwnerPlayer");
        if (player >= 0 && player <= SGameEntity::kRoleOpen) game->SetOwner(player);
    }
    if (PropRead::IsType(*tree, "Invincible", kPropFloat) || PropRead::IsType(*tree, "Invincible", kPropInt))
        owner->SetInvincible(PropRead::Float(*tree, "Invincible"));
}

void MNetEntity::ReadReconLevel(const cScriptValue& table, const cString& key) const {
    if (!key.EqualsNoCase("reconlevel") || !table.IsTable()) return;
    table.SetFieldNewTable(key);
    FillReconLevels(table.Field(key));
}

void MNetEntity::FillReconLevels(const cScriptValue& levels) const {
    for (int32_t party = 0; party < kPartyCount; ++party)
        levels.SetIndexInt(party, GetReconState(party).EffectiveLevel());
}

void MNetEntity::OnUnitSold(const MNetEntMsg& message) {
    const int32_t mode = SessionMode();
    const MGlobals* globals = GetGlobals();
    const float delay = !globals                          ? 0.0f
                        : mode == MMultiPlayer::kModeNone ? globals->unitSellTimeSingle
                                                          : globals->unitSellTime;
    const float now = g_World ? g_World->gameTime : 0.0f;
    removalTime = static_cast<float>(message.tick - GetCurrentTick()) * 0.05f + now + delay;
    // 0 reads as "not sold": a sale at the scene's first moment without a delay still leaves, at
    // the next step.
    if (!(removalTime > 0.0f)) removalTime = std::numeric_limits<float>::min();
    // Whether the player steered it is asked before the roles go.
    const bool controlled = owner && GetControlledEntity() == owner;
    SendRoleOwner(owner, SGameEntity::kAllRoles, 0);
    SGameEntity* game = owner ? owner->AsGameEntity() : nullptr;
    if (game) game->SetRoleAvailability(SGameEntity::kAllRoles, SGameEntity::kNoOwner);
    if (controlled)
        if (cLimboView* limbo = GetLimboView()) limbo->EnterLimbo(cLimboView::kReasonSell);
    if (mode == MMultiPlayer::kModeClient || !owner) return;
    for (const char* order : {"clearorders", "stop"})
        if (UnitOrderType* prototype = FindOrderPrototype(order)) {
            OrderTarget none;
            PostCommand(owner, prototype, none, 1);
        }
}

void MNetEntity::UpdateSold() {
    if (removalTime == 0.0f || !owner || !g_World || g_World->gameTime < removalTime) return;
    if (SessionMode() == MMultiPlayer::kModeClient) return;
    // Once: the unit is on its way out.
    removalTime = 0.0f;
    if (cScoringEvents* scoring = g_World->Scoring()) scoring->CountSoldUnit(owner);
    owner->Remove(KillReason::kSell);
}

void MNetEntity::OnKilled() {
    RefreshSeeingParties();
    cScriptContext* context = GetGameScriptContext();
    if (!owner || owner->killReason != KillReason::kHarm || lastAttackerId == 0 || !context) return;
    cLockGuard guard(GetEntityLock());
    if (const cScriptValue table = owner->GetScriptTable(); table.IsTable()) {
        char key[8];
        std::snprintf(key, sizeof key, "%u", static_cast<unsigned>(lastAttackerId));
        table.SetFieldValue("LastBanto", context->Globals().Field("thisTable").Field(key));
    }
}

void MNetEntity::OnRemovedFromWorld() {
    // The removal pass of the entities lets go of the focus node itself.
    RefreshSeeingParties();
}

void MNetEntity::InheritVisibility(float value) {
    SEntity* child = owner ? owner->GetChildAt(0) : nullptr;
    const MNetEntity* source = child ? child->GetNetEntity() : nullptr;
    if (!source) {
        visibility = value;
        localVisibility = value;
        return;
    }
    // The flags the scripts set (Force3dVisibility): the child's own, or every unit's.
    const SGameEntity* game = child->AsGameEntity();
    const bool forced = (game && game->forced3dVisibility) || SGameEntity::forced3dVisibilityAll;
    visibility = forced ? 1.0f : source->visibility;
    localVisibility = forced ? 1.0f : source->localVisibility;
}
