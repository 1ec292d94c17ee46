#include "units/net/UnitNetServices.h"

#include "units/net/NetEntity.h"

#include "net/MultiPlayer.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MissionMsgs.h"
#include "units/Stationary.h"
#include "world/GameWorld.h"

MUnitNetServices::MUnitNetServices() : previous(Current()) {
    SetCurrent(this);
    // The game's world is made before its services: its session hands its entity messages to the
    // network entities' dispatch from now on.
    if (g_World) {
        g_World->session.SetKindHandler(
            MT_NETENT, [](MMultiMsg& message, int32_t& result) { MNetEntity::DispatchNetMessage(message, result); });
        g_World->session.SetKindHandler(MT_STATIONARY_SET_DEADMEAT, [](MMultiMsg& message, int32_t&) {
            if (const auto* dead = dynamic_cast<const MStationarySetDeadMeatMsg*>(&message))
                MStationary::OnSetDeadMeat(*dead);
        });
    }
}

MUnitNetServices::~MUnitNetServices() {
    if (Current() == this) SetCurrent(previous);
}

void MUnitNetServices::PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags) {
    MNetEntity::PostMessage(entity, message, flags);
}

void MUnitNetServices::CreatePendingEntities() {
    MNetEntity::CreatePendingEntities();
    // The host's per-step duties run here too, once per world step before the session sends:
    // the announcements to new observers and the replication pass.
    const MMultiPlayer* session = MNetEntity::Session();
    // A client tells the host where it looks from, which weighs the host's replication.
    if (session && session->Mode() == MMultiPlayer::kModeClient) MNetEntity::SendCamera();
    if (!session || session->Mode() != MMultiPlayer::kModeHost) return;
    MNetEntity::AnnounceNewObservers();
    MNetEntity::ReplicateAll();
}

void MUnitNetServices::AddPresentPlayers(SEntity* entity) {
    MNetEntity::AddPresentPlayers(entity);
}

void MUnitNetServices::ApplyHit(SEntity* entity, HitRecord& hit) {
    MNetEntity::ApplyHit(entity, hit);
}

void MUnitNetServices::PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t flags) {
    MNetEntity::PostCommand(entity, order, target, flags);
}
