#include "net/NetEntity.h"

#include "app/Game.h"
#include "app/world/WorldClock.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/NetEntMsg.h"
#include "units/Fragile.h"
#include "units/PartyRecon.h"
#include "units/paths/PathEntities.h"
#include "world/entity/GameEntity.h"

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
    const bool client = g_Game && g_Game->session.Mode() == MMultiPlayer::kModeClient;
    const bool local = (flags & kDeliverLocal) != 0 || (flags == 0 && !client);
    if (!local) return;
    if (auto* fragile = dynamic_cast<MFragile*>(entity))
        fragile->HandleMessage(message);
    else if (auto* path = dynamic_cast<NetPath*>(entity))
        path->HandleMessage(message);
}

void MNetEntity::SendRoleOwner(SEntity* unit, int32_t roles, int32_t value) {
    if (!unit || !g_Game || !g_Game->HasLocalPlayerSlot()) return;
    const bool session = g_Game->session.Mode() != MMultiPlayer::kModeNone;
    if (session ? g_Game->State() != GGame::kStateInGame : g_Game->State() < GGame::kStateInGame) return;
    MRoleOwnerMsg message;
    message.playerIndex = static_cast<uint32_t>(g_Game->localPlayer);
    message.roleMask = static_cast<uint32_t>(roles) & 0x1FFu;
    message.take = value != 0 ? 1u : 0u;
    PostMessage(unit, message, 0);
}

void MNetEntity::SendUpdate(SEntity*, const MNetEntMsg&) {
    sentUpdates.Record();
}

void MNetEntity::PostCommand(SEntity*, UnitOrderType*, const OrderTarget&, int32_t) {
    postedCommands.Record();
}

bool MNetEntity::IsPlayerControlled(int32_t ownerSlot) {
    if (ownerSlot >= GGame::kSlots) return false;
    if (!g_Game) return true;
    if (g_Game->session.Mode() != MMultiPlayer::kModeNone) {
        const PlayerRecord* record = ownerSlot >= 0 ? g_Game->players[ownerSlot] : nullptr;
        return !record || !record->computer;
    }
    const PlayerRecord* local = g_Game->LocalPlayerRecord();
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
    if (!IsPlayerSlot(slot) || !g_Game) return false;
    const PlayerRecord* record = g_Game->players[static_cast<size_t>(slot)];
    return record && record->computer;
}

bool MNetEntity::IsSlotFreeOrFlagged(const SEntity& entity, int32_t index) {
    const int32_t slot = RoleOwnerSlot(entity, index);
    return slot == SGameEntity::kNoOwner || GetPlayerSlotFlag(slot);
}
