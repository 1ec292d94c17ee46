#include "units/net/UnitNetServices.h"

#include "units/net/NetEntity.h"

#include "core/DebugLog.h"
#include "net/MultiPlayer.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MissionMsgs.h"
#include "units/Stationary.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"

namespace {

// Every this many ticks a session traces where its vehicles are.
constexpr int32_t kTraceTicks = 200;

// The host's and the clients' lines of one tick name the same ids: a client's vehicles are where
// the host's states put them.
void TracePositions(const MMultiPlayer* session) {
    const int32_t tick = MNetEntity::GetCurrentTick();
    if (!session || session->Mode() == MMultiPlayer::kModeNone || tick <= 0 || tick % kTraceTicks != 0) return;
    for (MNetEntity* entity : MNetEntity::All()) {
        SEntity* owner = entity->Owner();
        if (!owner || !owner->active || !dynamic_cast<MVehicle*>(owner)) continue;
        const cVector3 at = owner->GetWorldMatrix().Translation();
        const auto* vehicle = static_cast<MVehicle*>(owner);
        DebugPrintf("MNetEntity: tick %d %s id %d at %.1f %.1f %.1f party %d hp %.3f", tick, owner->GetName(),
                    owner->Id(), at.x, at.y, at.z, owner->party, vehicle->GetHPRatio());
    }
}

} // namespace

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
    TracePositions(session);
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
