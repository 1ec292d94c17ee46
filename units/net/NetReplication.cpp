// The host's replication: each entity's urgency for each observer, and the sending of the most
// urgent states first. Urgency grows with the time since the last state message and falls with
// the distance from the player's camera, the angle off its view and the connection's send weight.
#include "units/net/NetEntity.h"
#include "units/UnitTypeId.h"
#include "units/net/NetSyncQueue.h"

#include "core/helpers/Interpolation.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "net/messages/EntityControlMsgs.h"
#include "scene/Camera.h"
#include "units/PlayerUnit.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kForcedLevel = 64;
constexpr int32_t kMapSegment = 6;
constexpr int32_t kRotationSteps = 12;
// Beyond this distance from the camera the angle off the view weighs in.
constexpr float kAngleWeightDistance = 150.0f;
// A camera report older than this many ticks gives no angle.
constexpr int32_t kCameraReportTicks = 30;
constexpr int32_t kHeldSegment = 3;
constexpr int32_t kPeerConnected = 8;

float SendWeight(MNetworkPeer* peer) {
    MMultiPlayer* session = MNetEntity::Session();
    MNetworkClient* transport = session ? session->Transport() : nullptr;
    return transport && peer ? transport->GetSendWeight(peer) : 1.0f;
}

// The distance weighted by where the entity lies in the player's view: half the distance straight
// ahead (with a field of view of 60 degrees), 1.2 times at the edge of the view, 6 times behind.
float ViewWeightedDistance(const PlayerRecord& player, const cVector3& position, float distance) {
    const cVector3 camera{player.cameraPosition[0], player.cameraPosition[1], player.cameraPosition[2]};
    const cVector3 view{player.cameraView[0], player.cameraView[1], player.cameraView[2]};
    const cVector3 toEntity = (position - camera) * (1.0f / distance);
    const float dot = toEntity.x * view.x + toEntity.y * view.y + toEntity.z * view.z;
    const float angle = dot > 1.0f ? 0.0f : dot < -1.0f ? std::numbers::pi_v<float> : std::acos(dot);
    const float fov = player.cameraFieldOfView;
    const float r = angle / std::max(0.4f, fov);
    const float factor = r < 1.2f ? LerpClamped(0.5f, fov / (std::numbers::pi_v<float> / 3.0f) * 0.5f, 1.2f, 1.2f, r)
                                  : LerpClamped(1.2f, 1.2f, 3.0f, 6.0f, r);
    return distance * factor;
}

} // namespace

MNetSyncQueue& MNetSyncQueue::Get() {
    static MNetSyncQueue queue;
    return queue;
}

void MNetEntity::OnSyncMessage(MNetEntMsg& message) {
    if (owner) HandleLocal(owner, message);
}

bool MNetEntity::ComputeSyncLevel(MNetEntity& entity, MNetObserver& observer, bool force, const SyncStep* table,
                                  int32_t rows) {
    const PlayerRecord* player = observer.player;
    if (!player || !table || rows < 2) return false;
    const bool map = player->cameraFlag;
    SEntity* owner = entity.owner;
    const bool ship = owner && owner->IsType(UnitType::kShip);
    int32_t segment = 0;
    if (force && !map) {
        entity.syncLevel = kForcedLevel;
    } else {
        entity.syncLevel = 0;
        // With the map open only ships are followed closely; the rest come up by rotation.
        if (map && !ship && !force && entity.GetSyncSlot() != rotationSlot) return false;
    }
    const float weight = SendWeight(player->peer);
    if (entity.syncLevel == kForcedLevel || (map && entity.GetSyncSlot() == rotationSlot)) {
        if (map) {
            entity.syncLevel = kForcedLevel;
            segment = kMapSegment;
        }
    } else {
        float interval = static_cast<float>(table[0].interval);
        if (!force && owner) {
            const cVector3 position = owner->GetWorldPosition();
            const cVector3 camera{player->cameraPosition[0], player->cameraPosition[1], player->cameraPosition[2]};
            const cVector3 offset = position - camera;
            float d = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            if (d > kAngleWeightDistance && GetCurrentTick() - player->cameraTick < kCameraReportTicks)
                d = ViewWeightedDistance(*player, position, d);
            const bool held = entity.holdUntilTick >= GetCurrentTick();
            segment = 1;
            while (segment < rows - 1 && table[segment].distance <= d && !(held && segment >= kHeldSegment))
                ++segment;
            const SyncStep& from = table[segment - 1];
            const SyncStep& to = table[segment];
            interval = LerpClamped(from.distance, static_cast<float>(from.interval), to.distance,
                                   static_cast<float>(to.interval), d);
        }
        const float elapsed = static_cast<float>(GetCurrentTick() - observer.lastSyncTick);
        const float g = weight >= 1.0f ? weight : LerpClamped(10.0f, weight, 30.0f, 1.0f, interval);
        const float u = g * elapsed / interval;
        const double level = -7.0 - std::trunc(-8.0 * static_cast<double>(u));
        entity.syncLevel = static_cast<int32_t>(std::clamp(level, 0.0, static_cast<double>(kForcedLevel)));
    }
    if (entity.syncLevel <= 0) return false;
    return MNetSyncQueue::Get().Add(entity.syncLevel, &entity, &observer, segment);
}

void MNetEntity::ReplicateAll() {
    MNetSyncQueue& queue = MNetSyncQueue::Get();
    queue.Clear();
    for (MNetEntity* entity : All()) {
        if (!entity->owner || !entity->owner->active) continue;
        for (MNetObserver& observer : entity->observers)
            if (observer.player && observer.player->peer && observer.player->peer->state == kPeerConnected)
                entity->ComputeSync(observer);
    }
    queue.ForEachByUrgency(
        [](const MNetSyncQueue::Entry& entry) { entry.entity->SendSync(*entry.observer, entry.segment); });
    rotationSlot = GetCurrentTick() % kRotationSteps;
}

void MNetEntity::AnnounceNewObservers() {
    if (!observersChanged) return;
    bool kept = false;
    for (MNetEntity* entity : All()) {
        // A unit that only the host makes keeps its announcements for the first pass after the load.
        if (!announce && entity->announceFromScene && !entity->pendingAnnouncements.empty()) {
            kept = true;
            continue;
        }
        if (announce)
            for (PlayerRecord* player : entity->pendingAnnouncements)
                entity->AnnounceTo(player);
        entity->pendingAnnouncements.clear();
    }
    observersChanged = kept;
}

void MNetEntity::SendCamera() {
    MMultiPlayer* session = Session();
    if (!session || session->Mode() != MMultiPlayer::kModeClient || !g_World) return;
    if (g_World->camera) {
        cCamera& camera = *g_World->camera;
        const cMatrix4& world = camera.GetWorldMatrix();
        MCameraMsg message;
        message.position = world.Translation();
        const cVector3 forward = world.Axis(2);
        const float length = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
        if (length > 1e-6f) message.view = {forward.x / length, forward.y / length, forward.z / length};
        message.fieldOfView = camera.GetFov();
        session->SendToServer(message);
    }
    // The plane the local player flies (itself, or the first of a squadron it commands) reports
    // its own state while the player holds its first role.
    SEntity* controlled = GetControlledEntity();
    SEntity* unit = nullptr;
    if (controlled && controlled->IsType(EntityType::kPlane))
        unit = controlled;
    else if (controlled && controlled->IsType(EntityType::kPlaneSquadron))
        unit = GetPlayerUnit();
    const SGameEntity* game = unit ? unit->AsGameEntity() : nullptr;
    MNetEntity* net = unit ? unit->GetNetEntity() : nullptr;
    if (game && net && game->IsOwnedByLocalPlayer(1))
        net->SendOwnerSync(net->observers.empty() ? nullptr : &net->observers.front());
}
