// The ship's message handler and its sync messages.
#include "units/naval/Ship.h"

#include "ai/NavigatorBot.h"

#include "core/DebugLog.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/ShipMsgs.h"
#include "units/classes/ShipClass.h"
#include "units/Bullet.h"
#include "units/BulletBase.h"
#include "units/BulletClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PlayerRecord.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <new>

namespace {

constexpr int32_t kHelmRole = 1;
constexpr int32_t kGunType = 34;
constexpr float kStepLength = 0.05f;

int32_t GetAge(int32_t tick) {
    return g_World ? MShip::MessageAge(tick, g_World->WorldStepCount()) : 0;
}

template <class T> const T* As(const MNetEntMsg& message) {
    return dynamic_cast<const T*>(&message);
}

} // namespace

int32_t MShip::MessageAge(int32_t tick, int32_t now) {
    // A message built here carries tick 0; one from the future (or a wrapped count) is new.
    if (tick <= 0) return 0;
    const int64_t age = static_cast<int64_t>(now) - tick;
    return age > 0 ? static_cast<int32_t>(std::min<int64_t>(age, 1 << 20)) : 0;
}

bool MShip::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_ROLEOWNER:
        MVehicle::HandleMessage(message);
        return true;
    case MT_ROLEAVAILABLE:
        return true;
    case MT_SHIP_SET_EXPLOSIONFAILURE:
    case MT_SHIP_SET_STEERINGJAMFAILURE:
    case MT_SHIP_SET_ENGINEJAMFAILURE:
    case MT_SHIP_CLEAR_STEERINGJAMFAILURE:
    case MT_SHIP_CLEAR_ENGINEJAMFAILURE:
        ApplyFailureMessage(message);
        return true;
    case MT_SHIP_REPAIR_SETTINGS:
        if (const auto* settings = As<MShipRepairSettingsMsg>(message))
            for (size_t i = 0; i < repairPreferences.size(); ++i)
                repairPreferences[i] = settings->settings[i];
        return true;
    case MT_SHIP_KAMIKAZE_DETONATE:
        if (const auto* detonate = As<MShipKamikazeDetonateMsg>(message)) {
            if (IsFinite(detonate->position)) DetonateKamikaze(GetObjectById(detonate->otherId), detonate->position);
        }
        return true;
    case MT_VEHICLE_SHIPYARD_LAUNCH:
        if (const auto* launch = As<MVehicleShipyardLaunchMsg>(message)) shipYardLaunch = launch->flag ? 5 : 0;
        return true;
    case MT_VEHICLE_UNIT_LAUNCH:
        // A catapult launch toward the heading, paid by the sender (a local request: the local
        // player); a heading that is not finite launches nothing.
        if (const auto* launch = As<MVehicleUnitLaunchMsg>(message); launch && std::isfinite(launch->value)) {
            const int32_t payer = MNetEntity::PlayerIndexOf(message.player);
            UseCatapult(launch->value, MNetEntity::IsPlayerSlot(payer) ? payer : -1);
        }
        return true;
    case MT_VEHICLE_ADD_LAUNCHED:
        MVehicle::HandleMessage(message);
        return true;
    case MT_SHIP_HELMSMAN_CONTROL:
        if (const auto* helmsman = As<MShipHelmsmanControlMsg>(message)) {
            // Only the player who steers the ship (the helm role's controller) is obeyed; a message
            // without a player, or from one seated nowhere, reads as 8 and steers nothing.
            const int32_t sender = MNetEntity::PlayerIndexOf(message.player);
            if (!MNetEntity::IsPlayerSlot(sender) || sender != roleOwner[kHelmRole]) return true;
            // A captain's screen sends its helm every frame: only a change of orders is told.
            const HelmCommand& before = helm.Written();
            if (message.player && std::isfinite(helmsman->throttle) && std::isfinite(helmsman->rudder) &&
                (before.thrust != helmsman->throttle || before.toTurn != helmsman->rudder))
                DebugPrintf("MShip %s: helm %.2f %.2f from player %d", GetName(), helmsman->throttle, helmsman->rudder,
                            sender);
            ApplyHelmsmanControl(*helmsman);
        }
        return true;
    case MT_SHIP_AVOIDSIDE:
        // The passing side the two navigators agree on; a side outside 0..2 or a ship that is not
        // one is ignored.
        if (const auto* avoid = As<MShipAvoidSideMsg>(message); avoid && navigator) {
            SEntity* other = GetObjectById(avoid->otherId);
            if (other && other->IsType(EntityType::kShip) && avoid->side >= 0 && avoid->side <= 2)
                navigator->OnShipContact(static_cast<MShip*>(other), avoid->side);
        }
        return true;
    case MT_SHIP_LEAK:
        if (const auto* leak = As<MShipLeakMsg>(message))
            if (IsFinite(leak->position))
                leakManager.AddLeakAtLocal(static_cast<float>(leak->leakIndex) * 10.0f, leak->position);
        return true;
    case MT_SHIP_LEAKCHEATWATER:
        leakManager.Clear();
        return true;
    case MT_SHIP_SINK:
        if (const auto* sink = As<MShipSinkMsg>(message)) {
            const int32_t n = std::clamp(sink->count, 0, MShipSinkMsg::kMaxValues);
            for (int32_t i = 0; i < n; ++i)
                if (!std::isfinite(sink->values[static_cast<size_t>(i)])) return true;
            leakManager.SetLeaks(n, sink->values.data());
        }
        return true;
    case MT_SHIP_ADDTORQUE:
        if (const auto* torque = As<MShipAddTorqueMsg>(message))
            if (hull && IsFinite(torque->torque)) hull->AddTorque(torque->torque);
        return true;
    case MT_SHIP_STARTLANDING:
        // The result only matters to the script that asks directly.
        LaunchLandingShips();
        return true;
    case MT_SHIP_LANDINGSHIPSLAUNCHED:
        if (const auto* launched = As<MShipLandingShipsLaunchedMsg>(message))
            if (std::isfinite(launched->value)) landingShipCooldown = launched->value;
        return true;
    case MT_SHIP_SET_TORPEDOSTOCK:
        if (const auto* stock = As<MShipSetTorpedoStockMsg>(message))
            SetTorpedoStock(static_cast<int32_t>(std::min<uint32_t>(stock->torpedoStock, INT32_MAX)));
        return true;
    case MT_SHIP_WRECKED:
        BreakShip();
        return true;
    case MT_SHIP_EXPLODEONEPART:
        if (const auto* part = As<MShipExplodeOnePartMsg>(message))
            if (hull) hull->ExplodePart(static_cast<int32_t>(part->partIndex), cVector3{});
        return true;
    case MT_SHIP_EXPLODETOPARTS:
        ExplodeToParts();
        return true;
    case MT_SHIP_SECTIONFAILUREEFX:
        if (const auto* efx = As<MShipSectionFailureEfxMsg>(message))
            damageControl.SetSectionFailureEffect(static_cast<int32_t>(efx->effect), static_cast<int32_t>(efx->section),
                                                  efx->flag);
        return true;
    case MT_SHIP_TORPEDOGENERATE_HACK:
        if (const auto* generate = As<MShipTorpedoGenerateHackMsg>(message))
            if (IsFinite(generate->position) && std::isfinite(generate->value)) GenerateTorpedo(*generate);
        return true;
    case MT_SHIPREPAIR_ADDDAMAGE:
        if (const auto* add = As<MShipRepairAddDamageMsg>(message)) {
            if (!std::isfinite(add->damage)) return true;
            if (add->system == 0) {
                if (add->flag)
                    damageControl.AddFire(add->damage);
                else
                    damageControl.SetFire(add->damage);
            } else if (add->system == 1) {
                if (add->flag)
                    damageControl.AddLeak(add->damage);
                else
                    damageControl.SetLeak(add->damage);
            }
        }
        return true;
    case MT_SHIPREPAIR_BODYREPAIR:
        if (const auto* body = As<MShipRepairBodyRepairMsg>(message)) damageControl.SetBodyRepairEnabled(body->value);
        return true;
    case MT_SHIPREPAIR_REPAIRPRIORITY:
        if (const auto* priority = As<MShipRepairRepairPriorityMsg>(message))
            damageControl.SetRepairPriority(priority->priority);
        return true;
    case MT_SHIP_SYNC:
        if (const auto* sync = As<MShipSyncMsg>(message)) ReceiveSync(*sync);
        return true;
    case MT_SHIP_GUNS_SYNC:
        if (const auto* guns = As<MShipGunsSyncMsg>(message)) ApplyGunsSync(*guns);
        return true;
    default:
        return MVehicle::HandleMessage(message);
    }
}

cVector3 MShip::TorpedoHeading(float angle) {
    // The bearing turned into an angle from +x toward +z, kept in [0, 2 pi).
    float b = kHalfPi - angle;
    if (b < 0.0f) b += kTwoPi;
    return {std::cos(b), 0.0f, std::sin(b)};
}

SEntity* MShip::GenerateTorpedo(const MShipTorpedoGenerateHackMsg& message) {
    MBulletClass* torpedoClass = GetPreparedBulletClass(kGeneratedTorpedoClass);
    if (!torpedoClass) return nullptr;
    MBulletBase* made = torpedoClass->CreateProjectile(message.small, party, message.position,
                                                       TorpedoHeading(message.value), false, false, nullptr);
    if (!made) return nullptr;
    made->Release(cVector3{}, cVector3{});
    made->playerIndex = MNetEntity::RoleOwnerSlot(*this, 0);
    return &made->Entity();
}

void MShip::ApplyHelmsmanControl(const MShipHelmsmanControlMsg& message) {
    if (!std::isfinite(message.throttle) || !std::isfinite(message.rudder)) return;
    const int32_t lag = std::min(GetAge(message.tick), ShipHelm::kDelay);
    helm.FillFromNetwork(message.throttle, message.rudder, message.flag, lag);
}

void MShip::CollectGuns(std::vector<MGun*>& out) const {
    out.clear();
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->IsType(kGunType))
            if (auto* gun = dynamic_cast<MGun*>(child)) out.push_back(gun);
}

void MShip::FillSync(MShipSyncMsg& message) const {
    // A ship is a game entity: its own id, without the entity's look-up of its kind.
    message.entityId = id;
    const cVector3 position = const_cast<MShip*>(this)->GetWorldPosition();
    message.x = position.x;
    message.z = position.z;
    message.heading = heading;
    const cVector3 w = hull ? hull->GetAngularVelocity() : cVector3{};
    const cVector3 v = hull ? hull->GetVelocity() : cVector3{};
    message.turnRate = w.y;
    message.velocityX = v.x;
    message.velocityZ = v.z;
    message.firstControl = helm.thrust;
    message.secondControl = helm.toTurn;
    message.stateFlag = IsType(14) && helm.boostRequest;
    message.lowValue = damageSmoke.sinceHit < 0.5f;
    message.hullFlag = hull && hull->categoryEnabled != 0;
}

ShipSyncOutput MShip::SendSync(ShipSyncState& state, int32_t level, MShipSyncMsg& sync, MShipGunsSyncMsg& guns) {
    ShipSyncOutput out;
    ++state.sendCounter;
    out.full = state.sendCounter >= 3 * level + 1 || state.forceFull;
    if (out.full) state.sendCounter = 0;
    state.forceFull = false;
    FillSync(sync);

    bool changed = false;
    bool fullGuns = false;
    if (level <= 0) {
        if (state.lastLevelPositive) {
            out.gunsSent = true;
            fullGuns = true;
        } else {
            size_t i = 0;
            for (SEntity* child = firstChild; child && !changed; child = child->nextSibling) {
                auto* gun = child->IsType(kGunType) ? dynamic_cast<MGun*>(child) : nullptr;
                if (!gun) continue;
                MTurretAngleBlock probe;
                probe.angles = {gun->horizontalAngle, gun->verticalAngle, 0.0f, 0.0f};
                probe.lastSent = i < gunSyncAngles.size() ? &gunSyncAngles[i] : nullptr;
                changed = probe.IsChanged(0) || probe.IsChanged(1);
                ++i;
            }
            out.gunsSent = changed || state.lastGunsChanged;
        }
    } else {
        out.gunsSent = level < 5;
    }
    if (out.gunsSent) {
        out.gunsLimited = level > 1;
        out.gunsFull = level > 0 || fullGuns;
        guns.entityId = id;
        guns.coarse = out.gunsLimited;
        guns.anglesPresent = true;
        guns.guns.clear();
        size_t gunCount = 0;
        for (SEntity* child = firstChild; child; child = child->nextSibling)
            gunCount += child->IsType(kGunType) ? 1 : 0;
        gunSyncAngles.resize(std::min<size_t>(gunCount, MShipGunsSyncMsg::kMaxGuns));
        for (SEntity* child = firstChild; child; child = child->nextSibling) {
            auto* gun = child->IsType(kGunType) ? dynamic_cast<MGun*>(child) : nullptr;
            if (!gun) continue;
            // The message holds a bounded number of records; the guns beyond wait for the next one.
            if (static_cast<int32_t>(guns.guns.size()) >= MShipGunsSyncMsg::kMaxGuns) break;
            MTurretAngleBlock block;
            block.angles = {gun->horizontalAngle, gun->verticalAngle, 0.0f, 0.0f};
            std::array<float, 4>& sent = gunSyncAngles[guns.guns.size()];
            if (out.gunsFull) sent = block.angles;
            block.lastSent = out.gunsFull ? nullptr : &sent;
            guns.guns.push_back(block);
        }
    }
    state.lastGunsChanged = changed;
    state.lastLevelPositive = level > 0;
    return out;
}

float MShip::GetSyncLevel(float distance) const {
    static constexpr float kDistances[] = {0.0f, 600.0f, 1400.0f, 4000.0f};
    static constexpr float kLevels[] = {1.0f, 3.0f, 4.0f, 5.0f};
    if (!(distance > 0.0f)) return kLevels[0];
    for (size_t i = 1; i < 4; ++i)
        if (distance < kDistances[i]) {
            const float t = (distance - kDistances[i - 1]) / (kDistances[i] - kDistances[i - 1]);
            return kLevels[i - 1] + t * (kLevels[i] - kLevels[i - 1]);
        }
    return 6.0f;
}

void MShip::ReceiveSync(const MShipSyncMsg& message) {
    const float values[] = {message.x,         message.z,         message.heading,      message.turnRate,
                            message.velocityX, message.velocityZ, message.firstControl, message.secondControl};
    for (float value : values)
        if (!std::isfinite(value)) return;
    if (hull && (hull->categoryEnabled != 0) != message.hullFlag) hull->categoryEnabled = message.hullFlag ? 1 : 0;
    if (syncTimer > 1.0f) return;
    const int32_t age = GetAge(message.tick);
    const float dt = static_cast<float>(age) * kStepLength;
    if (hull) {
        float h = message.heading + message.turnRate * dt;
        h = AngleSum(h, 0.0f);
        hull->SetNetSync({message.velocityX, message.velocityZ, message.x + message.velocityX * dt,
                          message.z + message.velocityZ * dt, h, message.turnRate, 0.0f, 0.0f});
    }
    if (!IsOwnedByLocalPlayer(kHelmRole))
        helm.FillFromNetwork(message.firstControl, message.secondControl, message.stateFlag,
                             std::min(age, ShipHelm::kDelay));
    if (message.lowValue) damageSmoke.sinceHit = 0.0f;
    if (IsType(14)) helm.boostRequest = message.stateFlag;
}

void MShip::ApplyGunsSync(const MShipGunsSyncMsg& message) {
    size_t i = 0;
    for (SEntity* child = firstChild; child && i < message.guns.size(); child = child->nextSibling) {
        auto* gun = child->IsType(kGunType) ? dynamic_cast<MGun*>(child) : nullptr;
        if (!gun) continue;
        const MTurretAngleBlock& block = message.guns[i++];
        if (block.changed[0] && std::isfinite(block.angles[0])) gun->horizontalAngle = block.angles[0];
        if (block.changed[1] && std::isfinite(block.angles[1])) gun->verticalAngle = block.angles[1];
    }
}

void MShip::AnnounceUnitTo(PlayerRecord* player) {
    MShipCreateMsg create;
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}

void MShip::ComputeUnitSync(MNetObserver& observer) {
    static constexpr MNetEntity::SyncStep kTable[] = {
        {0.0f, 1}, {600.0f, 3}, {1400.0f, 4}, {4000.0f, 5}, {std::numeric_limits<float>::max(), 6}};
    if (MNetEntity* net = GetNetEntity())
        MNetEntity::ComputeSyncLevel(*net, observer, forcedSync > 0.5f, kTable,
                                     static_cast<int32_t>(std::size(kTable)));
}

void MShip::SendUnitSync(MNetObserver& observer, int32_t segment) {
    if (!observer.syncBuffer) {
        observer.syncBuffer = std::make_unique<uint8_t[]>(sizeof(ShipSyncState));
        new (observer.syncBuffer.get()) ShipSyncState();
    }
    auto* state = std::launder(reinterpret_cast<ShipSyncState*>(observer.syncBuffer.get()));
    MShipSyncMsg sync;
    MShipGunsSyncMsg guns;
    const ShipSyncOutput out = SendSync(*state, segment, sync, guns);
    MNetEntity::SendToPlayer(this, observer.player, sync);
    if (out.gunsSent) MNetEntity::SendToPlayer(this, observer.player, guns);
    observer.lastSyncTick = MNetEntity::GetCurrentTick();
}
