// A plane made on another machine: the creation message and the control factors that follow it,
// and the set-up the receiving machine runs from them.
#include "units/air/Plane.h"

#include "core/math/Matrix4.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneSession.h"
#include "units/air/PlaneSync.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>
#include <type_traits>

namespace {

// The squadron index travels in four bits: -1 arrives as 15 (or -1 read signed).
constexpr int32_t kSquadronPlaces = 5;
// The largest velocity component MT_PLANE_SYNC carries.
constexpr float kMaxCreateSpeed = 1024.0f;

} // namespace

void MPlane::FillCreateMessage(MPlaneCreateMsg& out) {
    out.entityId = static_cast<uint16_t>(Id());
    out.unitId = static_cast<uint16_t>(Id());
    out.classId = planeClass ? static_cast<uint32_t>(std::max(planeClass->ClassIndex(), 0)) : 0u;
    const cMatrix4& world = GetWorldMatrix();
    out.position = world.Translation();
    MatrixToAngles(world, out.rotation);
    out.active = active;
    out.ownerId = static_cast<uint16_t>(Squadron() ? squadronId : 0);
    out.vector = dynamics->V;
    out.first = squadronIndex;
    out.second = originalEquipmentIndex;
    out.state = static_cast<uint32_t>(category) & 0xFu;
    out.value = static_cast<uint32_t>(std::clamp(flight.planestate, 0, 7));
    out.flag = launchTimer > 0.0f;
    out.lastValue = vehicleKey >= 0 ? std::min(vehicleKey, 255) : -1;
}

bool MPlane::SendCreate(MPlaneCreateMsg& create, MPlaneControlFactorMsg& factors) {
    FillCreateMessage(create);
    if (rollFactor == 1.0f && pitchFactor == 1.0f && pwrFactor == 1.0f) return false;
    factors.entityId = static_cast<uint16_t>(Id());
    factors.factors = {rollFactor, pitchFactor, pwrFactor};
    factors.engineFactors = engFactors;
    factors.local = false;
    return true;
}

void MPlane::ApplyCreateMessage(const MPlaneCreateMsg& message) {
    // First phase: equipment and the squadron place. A place outside the squadron's five (-1 for
    // none, or anything a peer made up) takes none.
    originalEquipmentIndex = message.second;
    const int32_t place = message.first;
    if (message.ownerId != 0 && place >= 0 && place < kSquadronPlaces) {
        if (auto* squadron = MPlaneSquadron::FromEntity(EntityFromGameId(message.ownerId))) {
            squadronId = message.ownerId;
            squadronIndex = place;
            squadron->SetPlane(place, this);
        }
    }

    // Second phase: the plane's own set-up, then what the message says of its motion and state.
    InitPlane();
    launchTimer = message.flag ? 5.0f : -1.0f;
    // Raw floats from a peer: within the range the sync carries, and none that is not a number.
    cVector3 v = message.vector;
    for (float* c : {&v.x, &v.y, &v.z})
        *c = std::isfinite(*c) ? std::clamp(*c, -kMaxCreateSpeed, kMaxCreateSpeed) : 0.0f;
    dynamics->SetWorldVelocity(v);
    category = static_cast<int32_t>(message.state);
    SetStateRaw(static_cast<int32_t>(message.value & 7u));
    vehicleKey = message.lastValue;
    FindPilotGuns();
    if (PlaneSessionMode() != 2) {
        if (HasGunnerGuns()) CreateWeaponDirector();
        pilotBot = std::make_unique<MPilotBot>(this);
    }
}

void MPlane::AnnounceUnitTo(PlayerRecord* player) {
    MPlaneCreateMsg create;
    MNetEntityFactory::FillFrom(create, 0, this, true);
    MPlaneControlFactorMsg factors;
    const bool withFactors = SendCreate(create, factors);
    MNetEntity::SendToPlayer(this, player, create);
    if (withFactors) MNetEntity::SendToPlayer(this, player, factors);
}

void MPlane::ComputeUnitSync(MNetObserver& observer) {
    static constexpr MNetEntity::SyncStep kTable[] = {{0.0f, 1},
                                                      {400.0f, 3},
                                                      {800.0f, 6},
                                                      {1200.0f, 10},
                                                      {1600.0f, 15},
                                                      {3000.0f, 20},
                                                      {std::numeric_limits<float>::max(), 35}};
    MNetEntity* net = GetNetEntity();
    if (!net || !IsInMotionState()) return;
    const int32_t slot = MNetEntity::PlayerIndexOf(observer.player);
    const bool controlled = HasRoleOwner(slot);
    MNetEntity::ComputeSyncLevel(*net, observer, controlled, kTable, static_cast<int32_t>(std::size(kTable)));
}

void MPlane::SendUnitSync(MNetObserver& observer, int32_t segment) {
    // The buffer is freed as bytes: the record must need no destructor.
    static_assert(std::is_trivially_destructible_v<PlaneSyncPeer>);
    if (!observer.syncBuffer) {
        observer.syncBuffer = std::make_unique<uint8_t[]>(sizeof(PlaneSyncPeer));
        new (observer.syncBuffer.get()) PlaneSyncPeer();
    }
    auto* peer = std::launder(reinterpret_cast<PlaneSyncPeer*>(observer.syncBuffer.get()));
    const int32_t now = MNetEntity::GetCurrentTick();
    const int32_t slot = MNetEntity::PlayerIndexOf(observer.player);
    const bool owns = roleOwner[0] == slot;
    MPlaneSyncMsg sync;
    if (SendSync(*peer, segment, false, owns, now, sync)) MNetEntity::SendToPlayer(this, observer.player, sync);
    observer.lastSyncTick = now;
}
