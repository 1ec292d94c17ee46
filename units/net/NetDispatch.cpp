// The receiving side of the network entities: which entity messages are applied now, kept for a
// later frame or dropped; the entities built from creation messages; and the messages that every
// network entity understands (roles, deaths, activation, formations, names and commands).
//
// Every field that comes from a peer is checked before it indexes anything: a player index names
// a player record only in 0..9 (0..7 a slot), a position only in 0..7, a party only in 0..2.
#include "units/net/NetEntity.h"

#include "ai/SupportManager.h"
#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "net/messages/CreateMsg.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/NetEntMsg.h"
#include "net/messages/ShipMsgs.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/OrderTargetReceiver.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/net/NetEntityFactory.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/GameEntity.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A message may come this many ticks early (commands: orders given for a later step).
constexpr int32_t kEarlyTicks = 60;
constexpr int32_t kEarlyCommandTicks = 6000;
// A message for an entity that does not exist (yet) waits this long after its tick.
constexpr int32_t kMissingEntityTicks = 10;
constexpr int32_t kMissingReconTicks = 600;
// Two received 16-bit ticks further apart than this are taken as a wrap of the counter.
constexpr int32_t kTickWrapGap = 30000;
// The player values of a role message: 0..7 a slot, 8 the computer, 9 nobody.
constexpr uint32_t kPlayerValues = 10;
constexpr int32_t kPositions = 8;
constexpr int32_t kAllRoles = SGameEntity::kAllRoles;

std::vector<std::unique_ptr<MCreateMsg>>& PendingCreates() {
    static std::vector<std::unique_ptr<MCreateMsg>> queue;
    return queue;
}

int32_t Mode() {
    const MMultiPlayer* session = MNetEntity::Session();
    return session ? session->Mode() : MMultiPlayer::kModeNone;
}

bool InGame() {
    const cGameFlow* flow = GetGameFlow();
    return !flow || flow->State() == cGameFlow::kStateInGame;
}

// The session's slot record whose peer sent the message; null for a message posted here. The
// observers of an entity are such records.
PlayerRecord* SenderRecord(const MMultiMsg& message) {
    if (!message.sender) return nullptr;
    MMultiPlayer* session = MNetEntity::Session();
    cSessionOwner* owner = session ? session->Owner() : nullptr;
    if (!owner) return nullptr;
    for (int32_t slot = 0; slot < kPositions; ++slot)
        if (PlayerRecord* record = owner->SlotRecord(slot); record && record->peer == message.sender) return record;
    return nullptr;
}

// The local player's index as roles name players: its position.
int32_t LocalPlayer() {
    return g_World ? g_World->LocalPosition() : -1;
}

// The unit's player-control flag: set while a player steers it himself, so that its own bots leave
// its controls alone. A vehicle's step, its navigator and its pilots read the vehicle's copy of it
// (MVehicle::playerControl), so both change together; otherwise a remote player who took a ship's
// helm on the host would be steered over by the host's navigator every step.
void SetPlayerControl(SEntity* entity, SGameEntity& unit, bool on) {
    unit.ownerFlag = on;
    if (auto* vehicle = dynamic_cast<MVehicle*>(entity)) vehicle->playerControl = on;
}

// The role algorithm of MT_ROLEOWNER on a game entity.
void ApplyRoleOwner(SEntity* entity, SGameEntity& unit, MRoleOwnerMsg& message, int32_t& result) {
    const int32_t player = static_cast<int32_t>(message.playerIndex);
    if (message.entityWide) {
        DebugPrintf(" SSSKIRMISHAI: owner player of %s changed: %d", entity->GetName(), player);
        unit.SetOwner(player);
        return;
    }
    const int32_t mask = static_cast<int32_t>(message.roleMask) & kAllRoles;
    const bool take = message.take == 1;
    if (take && (mask & 2)) {
        const int32_t owner = unit.roleAvailable[1];
        if (owner == SGameEntity::kRoleOpen || owner == player) SetPlayerControl(entity, unit, true);
    } else if (!take && (mask & 1) && unit.roleOwner[0] == player) {
        SetPlayerControl(entity, unit, false);
    }
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        if (!(mask & (1 << role))) continue;
        const int32_t before = unit.roleOwner[role];
        if (take) {
            if (message.last) unit.SetRoleAvailability(mask, player);
            const int32_t controller = unit.roleOwner[role];
            const int32_t owner = unit.roleAvailable[role];
            const bool free = controller == SGameEntity::kNoOwner || MNetEntity::GetPlayerSlotFlag(controller);
            if (free && (owner == SGameEntity::kRoleOpen || owner == player)) {
                unit.SetRoleOwner(role, player);
                MNetEntity::SendToObservers(entity, message, nullptr);
            }
        } else if (unit.roleOwner[role] == player) {
            unit.SetRoleOwner(role, SGameEntity::kNoOwner);
            MNetEntity::SendToObservers(entity, message, nullptr);
        }
        if (unit.roleOwner[role] != before) MNetEntity::HandleOwnMessage(entity, message, &result);
    }
}

// Role 0 taken by a player: a player steers one unit at a time, so every other living unit whose
// role 0 that player controls is released, by a message of its own that reaches every machine.
void ReleaseOtherUnits(SEntity* entity, int32_t player) {
    std::vector<SEntity*> others;
    for (MNetEntity* net : MNetEntity::All()) {
        SEntity* other = net->Owner();
        const SGameEntity* unit = other ? other->AsGameEntity() : nullptr;
        if (unit && other != entity && other->CheckStateFlags() && unit->roleOwner[0] == player)
            others.push_back(other);
    }
    for (SEntity* other : others) {
        MRoleOwnerMsg release;
        release.roleMask = kAllRoles;
        release.playerIndex = static_cast<uint32_t>(player);
        release.take = 0;
        // A client asks the host; elsewhere the release takes effect here (and the host tells the
        // observers as it applies it).
        if (Mode() == MMultiPlayer::kModeClient) {
            MNetEntity::PostMessage(other, release, 0);
        } else {
            int32_t result = MMultiPlayer::kDone;
            MNetEntity::HandleMessage(other, release, result);
        }
    }
}

// MT_GIVEUNIT: the unit changes hands; then the roles are tidied.
void GiveUnit(SEntity* entity, SGameEntity& unit, MGiveUnitMsg& message) {
    const int32_t position = static_cast<int32_t>(message.position);
    const PlayerRecord* record = MNetEntity::PlayerRecordOf(position);
    if (record && !record->computer) {
        unit.SetOwner(position);
        if (WarningManager* warnings = WarningManager::Instance()) warnings->OnNewUnit(position);
        if (Mode() == MMultiPlayer::kModeHost) {
            MNetEntity::SendToObservers(entity, message, nullptr);
            MNetEntity::LeaveFormation(entity, nullptr);
        }
    }
    const int32_t local = LocalPlayer();
    if (unit.roleAvailable[0] == SGameEntity::kRoleOpen || unit.roleAvailable[0] == local)
        unit.roleAvailable[1] = local;
    for (int32_t role = 0; role < SGameEntity::kRoleCount; ++role) {
        const int32_t owner = unit.roleAvailable[role];
        const int32_t controller = unit.roleOwner[role];
        if (MNetEntity::IsPlayerSlot(owner) && MNetEntity::IsPlayerSlot(controller) && owner != controller)
            unit.SetRoleOwner(role, SGameEntity::kNoOwner);
    }
}

// MT_FORMATION_SET: the leader's slot layout, as the sender laid it out.
void SetFormationSlots(SEntity* entity, MFormationSetMsg& message) {
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    MFormation* formation = vehicle ? vehicle->formation : nullptr;
    if (!formation) return;
    const size_t slots = std::min(message.first.size(), message.second.size()) / 4;
    // The 3-bit value names the layout in use; one past the four layouts reads as layout 0.
    const int32_t shape = static_cast<int32_t>(message.kind);
    formation->shape = shape < MFormation::kLayouts ? shape : 0;
    formation->SetSlotValues(static_cast<int32_t>(slots), message.first.data(), message.second.data());
    MNetEntity::SendToObservers(entity, message, message.player);
}

// MT_ENTITY_RELOCATE: a leader lays its formation out for the shape; then the unit takes the
// position and the heading that the message carries (values that are not finite are left).
void Relocate(SEntity* entity, const MEntityRelocateMsg& message) {
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    MFormation* formation = vehicle ? vehicle->formation : nullptr;
    if (formation && formation->Leader() == vehicle && message.formationValue > 0)
        formation->LayoutSlots(message.formationValue);
    const cVector3& p = message.position;
    if (message.hasPosition && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
        if (vehicle) {
            vehicle->SetPosition(p);
        } else {
            cMatrix4 local = entity->localMatrix;
            local.SetTranslation(p);
            entity->SetLocalMatrix(local);
        }
    }
    if (message.hasHeading && std::isfinite(message.heading)) {
        if (vehicle) {
            vehicle->SetHeading(message.heading);
        } else if (SGameEntity* unit = entity->AsGameEntity()) {
            unit->SetLocalHeading(message.heading);
            unit->InvalidateWorldMatrix();
        }
    }
}

// Whether a message that a peer could have sent with any values names only what exists.
bool IsAcceptable(SEntity* entity, MNetEntMsg& message) {
    switch (message.type) {
    case MT_ROLEOWNER: {
        auto& role = static_cast<MRoleOwnerMsg&>(message);
        if (role.playerIndex >= kPlayerValues) return false;
        // A client may claim or release only its own player's roles; handing a unit to a player
        // is the host's.
        const int32_t sender = MNetEntity::SenderPlayer(message);
        if (Mode() == MMultiPlayer::kModeHost && message.sender &&
            (role.entityWide || sender != static_cast<int32_t>(role.playerIndex)))
            return false;
        return true;
    }
    case MT_ROLEAVAILABLE: {
        // Which player may take a role is the mission's (its scripts run on the host): a client
        // cannot open or close a role by message.
        const auto* available = dynamic_cast<const MRoleAvailableMsg*>(&message);
        if (!available || available->playerIndex >= kPlayerValues) return false;
        return Mode() != MMultiPlayer::kModeHost || !message.sender;
    }
    case MT_GIVEUNIT:
        return static_cast<MGiveUnitMsg&>(message).position < static_cast<uint32_t>(kPositions);
    case MT_UNITSOLD: {
        // A client sells only a unit of its own player.
        if (Mode() != MMultiPlayer::kModeHost || !message.sender) return true;
        const SGameEntity* unit = entity->AsGameEntity();
        return unit && unit->owner == MNetEntity::SenderPlayer(message);
    }
    case MT_COMMAND: {
        if (!MNetEntity::GetCommandOrder(message)) return false;
        // A client orders only the units its player owns or may steer: not the other side's, nor
        // the computer's (its own copies of the scene's initial orders are the host's already).
        if (Mode() != MMultiPlayer::kModeHost || !message.sender) return true;
        const SGameEntity* unit = entity->AsGameEntity();
        const int32_t sender = MNetEntity::SenderPlayer(message);
        return unit && sender >= 0 &&
               (unit->owner == sender || unit->roleAvailable[0] == sender || unit->roleOwner[0] == sender);
    }
    case MT_COMMANDBUILDING_SETOWNER:
    case MT_COMMANDBUILDING_SETLEVEL:
    case MT_COMMANDBUILDING_UPDATECAPTURE:
    case MT_COMMANDBUILDING_INFERIORLIST:
        // A building's owner, level, capture and installations are the host's to decide (the
        // mission's scripts and the capture run there): a client cannot capture by message.
        return Mode() != MMultiPlayer::kModeHost || !message.sender;
    case MT_PLAYERSPAWNPOINT_SETACTIVE:
        // Which players may start at a spawn point is the mission's (its scripts run on the host):
        // a client cannot open or close one for anybody.
        return Mode() != MMultiPlayer::kModeHost || !message.sender;
    case MT_FORMATION_SET: {
        // Checked as its class: a message of another class under this number is refused.
        const auto* set = dynamic_cast<const MFormationSetMsg*>(&message);
        if (!set) return false;
        const MShipGlobals* globals = GetShipGlobals();
        const size_t limit = globals ? static_cast<size_t>(std::max(0.0f, globals->formation.formationMaxCount)) : 0;
        return std::min(set->first.size(), set->second.size()) / 4 <= limit;
    }
    default:
        return true;
    }
}

} // namespace

void MNetEntity::OnCommand(SEntity* entity, const MCommandMsg& message) {
    UnitOrderType* order = GetCommandOrder(message);
    if (!entity || !order) return;
    OrderTarget target;
    static_cast<OrderTargetFields&>(target) = message.target;
    target.entity = message.target.hasEntity ? GetObjectById(message.target.entityId) : nullptr;
    target.SetValue(message.value);
    // A ship reads the order itself: it may clear its queue, set a fire target or change the order.
    if (MShip* ship = MShip::FromEntity(entity)) {
        ShipCommandRequest request;
        request.orderId = order->Id();
        request.replace = message.argument;
        request.target = &target;
        ship->ExecuteCommand(request);
        return;
    }
    MGameUnit* command = GetCommandComponent(entity);
    if (!command) return;
    // The argument replaces what the unit was doing; without it a squadron takes the order only
    // behind what its last order allows.
    if (MPlaneSquadron::FromEntity(entity)) {
        if (message.argument)
            command->ClearCommands();
        else if (!command->HasRoom(order))
            return;
    }
    command->SetCommand(order, target);
    // Units whose orders set their fire target act on it where the unit is run; what they do
    // reaches the other machines as its own message.
    auto* receiver = dynamic_cast<MOrderTargetReceiver*>(entity);
    const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
    if (receiver && vehicle && !IsSessionClient() && vehicle->AcceptsOrder(order->GetName(), target.entity))
        receiver->ExecuteOrder(order->GetName(), target.entity);
}

int32_t MNetEntity::SenderPlayer(const MMultiMsg& message) {
    // Never 8 (the computer): a sender that sits nowhere owns nothing.
    const int32_t player = PlayerIndexOf(SenderRecord(message));
    return IsPlayerSlot(player) ? player : -1;
}

void MNetEntity::DispatchNetMessage(MMultiMsg& message, int32_t& result) {
    if (!InGame()) {
        result = MMultiPlayer::kKeep;
        return;
    }
    result = MMultiPlayer::kDone;
    if (message.IsKindOf(MT_CREATE)) {
        if (auto* create = dynamic_cast<MCreateMsg*>(&message)) {
            result = MMultiPlayer::kTaken;
            PendingCreates().emplace_back(create);
        }
        return;
    }
    auto* entityMessage = dynamic_cast<MNetEntMsg*>(&message);
    if (!entityMessage) return;
    const int32_t d = message.tick - GetCurrentTick();
    SEntity* entity = GetObjectById(entityMessage->entityId);
    if (message.type == MT_RECONLEVEL) {
        auto& recon = static_cast<MReconLevelMsg&>(message);
        MNetEntity* net = entity ? entity->GetNetEntity() : nullptr;
        if (!net) {
            if (d > -kMissingReconTicks) result = MMultiPlayer::kKeep;
            return;
        }
        // Three bits carry the party, but there are only three recon records.
        if (recon.party < static_cast<uint32_t>(kPartyCount))
            net->GetReconState(static_cast<int32_t>(recon.party)).SetLevel(static_cast<int32_t>(recon.level), nullptr);
        return;
    }
    if (d > 0) {
        if (d <= (message.IsKindOf(MT_CMD) ? kEarlyCommandTicks : kEarlyTicks)) result = MMultiPlayer::kKeep;
        return;
    }
    if (!entity) {
        if (d > -kMissingEntityTicks) result = MMultiPlayer::kKeep;
        return;
    }
    if (!entity->initialised) {
        result = MMultiPlayer::kKeep;
        return;
    }
    if (message.IsKindOf(MT_SYNC)) {
        OnSyncReceived(entity, *entityMessage);
        return;
    }
    HandleMessage(entity, *entityMessage, result);
}

size_t MNetEntity::PendingCreateCount() {
    return PendingCreates().size();
}

void MNetEntity::ProcessPendingCreates() {
    std::vector<std::unique_ptr<MCreateMsg>> queued;
    queued.swap(PendingCreates());
    for (std::unique_ptr<MCreateMsg>& message : queued) {
        if (message->unitId == 0) {
            // A fresh id would differ from the host's, and every later message would miss.
            DebugPrintf("MNetEntity: creation without an id dropped");
            continue;
        }
        if (GetObjectById(message->unitId)) {
            DebugPrintf("Duplicated Create %d received", message->unitId);
            continue;
        }
        std::unique_ptr<SEntity> made = MNetEntityFactory::CreateEntity(*message);
        if (!made) {
            DebugPrintf("MNetEntity: creation of unknown class %u dropped", message->classId);
            continue;
        }
        SEntity* entity = made.release();
        MNetEntityFactory::ApplyCommonFields(*message, *entity);
        // A unit of a support purchase belongs to the support manager here as on the host.
        if (MSupportManager* support = MSupportManager::Instance(); support && message->supportMarker != 0) {
            support->RegisterUnit(entity->Id());
            // The request's first unit has come: its pending copy here is done.
            support->OnNetworkUnitCreated(message->supportMarker);
        }
        // The sender's state messages are accepted from now on; on a client the host is the null
        // player.
        if (MNetEntity* net = entity->GetNetEntity())
            net->AddObserver(Mode() == MMultiPlayer::kModeClient ? nullptr : SenderRecord(*message));
        DebugPrintf("MNetEntity: created %s id %d", entity->GetName(), entity->Id());
        SEntity* parent = message->parentId ? GetObjectById(message->parentId) : nullptr;
        cMatrix4 transform;
        MatrixFromAngles(transform, message->position, message->rotation,
                         cVector3{message->scale, message->scale, message->scale});
        // The message carries the world placement; under a parent (a weapon mount's unit) it
        // becomes a local one.
        if (parent) {
            cMatrix4 local;
            transform.Multiply(parent->GetInverseWorldMatrix(), local);
            transform = local;
        }
        entity->AddToScene(parent, g_World ? g_World->worldObjects.get() : nullptr, transform);
        MNetEntityFactory::ApplyFormation(*message, *entity);
    }
}

void MNetEntity::OnSyncReceived(SEntity* entity, MNetEntMsg& message) {
    MNetEntity* net = entity ? entity->GetNetEntity() : nullptr;
    if (!net || entity->frozen) return;
    // The host is the null player on a client.
    const PlayerRecord* from = Mode() == MMultiPlayer::kModeClient ? nullptr : SenderRecord(message);
    MNetObserver* observer = net->FindObserver(from);
    if (!observer) return;
    const uint16_t last = observer->lastReceivedTick;
    const auto tick = static_cast<uint16_t>(message.tick & 0xFFFF);
    if (tick >= last || last - tick > kTickWrapGap) {
        observer->lastReceivedTick = tick;
        net->OnSyncMessage(message);
    }
}

void MNetEntity::HandleMessage(SEntity* entity, MNetEntMsg& message, int32_t& result) {
    SGameEntity* unit = entity->AsGameEntity();
    if (!IsAcceptable(entity, message)) {
        DebugPrintf("MNetEntity: %s for %d refused", GetMessageTypeName(message.type), message.entityId);
        return;
    }
    if (message.relay && Mode() == MMultiPlayer::kModeHost) SendToObservers(entity, message, nullptr);
    switch (message.type) {
    case MT_ROLEOWNER:
        if (unit) {
            auto& role = static_cast<MRoleOwnerMsg&>(message);
            if (!role.entityWide && role.take == 1 && (role.roleMask & 1) &&
                IsPlayerSlot(static_cast<int32_t>(role.playerIndex)))
                ReleaseOtherUnits(entity, static_cast<int32_t>(role.playerIndex));
            ApplyRoleOwner(entity, *unit, role, result);
        }
        return;
    case MT_ROLEAVAILABLE:
        // A script's change of who may take the unit's roles, on every machine; the unit class
        // then hears of it as of any change of its roles.
        if (unit) {
            const auto& available = static_cast<const MRoleAvailableMsg&>(message);
            unit->SetRoleAvailability(static_cast<int32_t>(available.roleMask) & kAllRoles,
                                      static_cast<int32_t>(available.playerIndex));
        }
        HandleOwnMessage(entity, message, &result);
        return;
    case MT_RESUME_AI_CONTROL:
        // The flag of the unit itself, not of the unit it steers (a squadron's plane).
        if (unit) SetPlayerControl(entity, *unit, false);
        return;
    case MT_DEADMEAT: {
        auto& dead = static_cast<MDeadMeatMsg&>(message);
        entity->killReason = static_cast<int32_t>(dead.deathReason);
        AnnounceKill(entity, dead.flag ? 1 : 0);
        entity->Kill(dead.flag);
        return;
    }
    case MT_DESTROY:
        DebugPrintf("Killed %s(%s)", entity->GetTypeName(), entity->GetName());
        entity->Remove(static_cast<int32_t>(static_cast<MDestroyMsg&>(message).deathReason));
        return;
    case MT_ACTIVATE:
        if (static_cast<MActivateMsg&>(message).active)
            entity->ActivateTree(false);
        else
            entity->DeactivateTree(false);
        return;
    case MT_COMMAND:
        OnCommand(entity, static_cast<MCommandMsg&>(message));
        return;
    case MT_UNITSOLD:
        if (MNetEntity* net = entity->GetNetEntity()) net->OnUnitSold(message);
        return;
    default:
        HandleOwnMessage(entity, message, &result);
        return;
    }
}

bool MNetEntity::HandleOwnMessage(SEntity* entity, MNetEntMsg& message, int32_t* result) {
    if (!message.CanProcess()) {
        if (result) *result = MMultiPlayer::kKeep;
        return false;
    }
    switch (message.type) {
    case MT_GIVEUNIT:
        if (SGameEntity* unit = entity->AsGameEntity()) GiveUnit(entity, *unit, static_cast<MGiveUnitMsg&>(message));
        break;
    case MT_SETGUINAME: {
        auto& name = static_cast<MSetGuiNameMsg&>(message);
        entity->SetGuiName(name.guiName, name.value ? 1 : 0);
        break;
    }
    case MT_FORMATION_SET:
        SetFormationSlots(entity, static_cast<MFormationSetMsg&>(message));
        break;
    case MT_ENTITY_RELOCATE:
        Relocate(entity, static_cast<MEntityRelocateMsg&>(message));
        break;
    // A script's change of side on every machine: the party or the race, the other kept.
    case MT_VEHICLE_SET_PARTY:
        entity->SetPartyAndRace(static_cast<MVehicleSetPartyMsg&>(message).party, entity->race, nullptr);
        break;
    case MT_VEHICLE_SET_RACE:
        entity->SetPartyAndRace(entity->party, static_cast<MVehicleSetRaceMsg&>(message).race, nullptr);
        break;
    default:
        // A changed role reaches the unit class too: it hands its gun mounts over and marks the
        // command role as taken.
        HandleLocal(entity, message);
        break;
    }
    return true;
}

void MNetEntity::ApplyRoleMessage(SEntity* entity, MRoleOwnerMsg& message) {
    SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    if (!unit || message.playerIndex >= kPlayerValues) return;
    const int32_t player = static_cast<int32_t>(message.playerIndex);
    if (message.entityWide) {
        unit->SetOwner(player);
    } else {
        if (message.last) unit->SetRoleAvailability(static_cast<int32_t>(message.roleMask), player);
        unit->SetRoleOwners(static_cast<int32_t>(message.roleMask), message.take == 1 ? player : SGameEntity::kNoOwner);
    }
    HandleOwnMessage(entity, message, nullptr);
}
