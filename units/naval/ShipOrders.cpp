#include "units/UnitTypeId.h"
#include "units/naval/Ship.h"

#include "ai/NavigatorBot.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/math/Scalar.h"
#include "net/PlayerRecord.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "units/Formation.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
#include "units/paths/PathEntities.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr int32_t kNeutralParty = 2;
constexpr int32_t kLandingShipType = 12;
constexpr int32_t kPlaneType = 15;
constexpr int32_t kSquadronType = 24;
constexpr int32_t kEngineMovieMode = 9;
// A submarine deeper than this counts as submerged.
constexpr float kSurfaceDepth = -3.0f;

bool IsSubmerged(SEntity* entity) {
    return entity->IsType(UnitType::kSubmarine) && entity->GetWorldPosition().y < kSurfaceDepth;
}

} // namespace

cCommandObject* MShip::GetCommandObject() {
    return static_cast<MGameUnit*>(gameUnit.get());
}

void MShip::CreateCommandPart() {
    if (gameUnit) return;
    gameUnit = std::make_unique<MShipGameUnit>(this);
    navigatorSettings = &gameUnit->NavigatorSettings();
    navigator = CreateNavigatorBot(this);
}

bool MShip::HasWorkingMount(std::initializer_list<int32_t> accuracyClasses) const {
    for (MGun* gun : allGuns) {
        const MDeviceClass* cls = gun ? gun->DeviceClass() : nullptr;
        if (!cls || !gun->CheckStateFlags()) continue;
        for (int32_t wanted : accuracyClasses)
            if (cls->function == wanted) return true;
    }
    return false;
}

bool MShip::AcceptsOrderName(const char* name) const {
    if (!name) return false;
    static constexpr const char* kAlways[] = {"settarget",  "clearorders", "stop",   "moveto",
                                              "attackmove", "retreat",     "repair", "ZigZag"};
    for (const char* always : kAlways)
        if (std::strcmp(name, always) == 0) return true;
    if (std::strcmp(name, "cleartarget") == 0)
        return gameUnit && const_cast<MShipGameUnit&>(*gameUnit).GetFireTarget() != nullptr;
    if (std::strcmp(name, "artillery") == 0) return HasWorkingMount({2, 3, 4, 6});
    if (std::strcmp(name, "torpedo") == 0) return HasWorkingMount({7});
    return false;
}

bool MShip::AcceptsOrderOn(const char* name, SEntity* target) const {
    // A ship follows only another ship of its party into a formation (no submarine either way).
    if (name && strcasecmp(name, "follow") == 0) return MNetEntity::CanFollow(this, name, target);
    if (MVehicle::AcceptsOrder(name, target)) return true;
    if (!AcceptsOrderName(name)) return false;
    if (!target) {
        for (UnitOrderType* type = UnitOrderType::FindById(1); type; type = UnitOrderType::FindById(type->Id() + 1))
            if (std::strcmp(type->GetName(), name) == 0) return !type->NeedsTarget();
        return true;
    }
    if (!(target->IsType(5) || target->IsType(24) || target->IsType(26)) || !target->CheckStateFlags()) return false;
    if (std::strcmp(name, "attackmove") != 0) return true;
    if (target->party == party) return false;
    if (IsType(UnitType::kSubmarine)) {
        if (!target->IsType(EntityType::kShip)) return false;
        if (target->IsType(UnitType::kSubmarine)) return true;
        const MShip* ship = FromEntity(target);
        const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
        if (cls && cls->IsSmallCraft()) return false;
    }
    if (target->IsType(kPlaneType) || target->IsType(kSquadronType)) return false;
    if (!IsSubmerged(target)) return true;
    return HasWorkingMount({8, 9});
}

bool MShip::AcceptsOrder(const char* name, const SEntity* target) const {
    if (!target) return AcceptsOrderName(name) || MVehicle::AcceptsOrder(name, nullptr);
    return AcceptsOrderOn(name, const_cast<SEntity*>(target));
}

UnitOrderType* MShip::GetActiveOrder() const {
    return gameUnit ? gameUnit->GetCurrentOrder() : nullptr;
}

NavPoint* MShip::MakePointMarker(const cVector3& point) {
    if (!world) return nullptr;
    auto* marker = new NavPoint();
    marker->party = kNeutralParty;
    cMatrix4 pose;
    pose.SetTranslation(point);
    // The world owns it from here, as it owns the scene's own markers.
    marker->Insert(nullptr, world, pose);
    return marker;
}

void MShip::ExecuteCommand(const ShipCommandRequest& request) {
    if (!gameUnit) return;
    UnitOrderType* type = UnitOrderType::FindById(request.orderId);
    if (!type) return;
    UnitOrderKinds& k = g_orderKinds;
    OrderTarget target = request.target ? *request.target : OrderTarget{};
    SEntity* entity = target.GetEntity();
    MShipGameUnit& command = *gameUnit;
    if (type == &k.follow || type == &k.leave || type == &k.disband) {
        // Formation joins and leaves travel as the formation's own messages (not built yet).
        return;
    }
    if (type == &k.settarget) {
        command.SetFireTarget(entity, true);
        return;
    }
    if (type == &k.cleartarget) {
        command.holdTime = 3.0f;
        SEntity* fire = command.GetFireTarget();
        if (!fire && !request.replace) return;
        bool cleared = false;
        if (fire) {
            command.SetFireTarget(nullptr, true);
            cleared = true;
            if (fire == command.GetAttackTarget().GetEntity()) command.RaiseCommandState(MGameUnit::kStateDone);
        }
        const int32_t n = command.GetOrderCount();
        if (n == 0) return;
        OrderEntry& last = command.orders[static_cast<size_t>(n - 1)];
        if (last.type->IsAttack() && (last.target.GetEntity() == fire || (!fire && request.replace))) {
            if (n == 1)
                command.ClearCommands();
            else
                command.PostClearOrder(n - 1);
        } else if (!cleared && last.type == &k.moveonpath) {
            MOrderExecutor* executor = command.GetExecutor(n - 1);
            PathCursor& cursor = executor->pathCursor;
            const int32_t ahead = cursor.Forward() ? cursor.GetLastIndex() - cursor.Index() : cursor.Index();
            if (ahead > 1)
                cursor.Advance();
            else
                command.ClearCommands();
        }
        return;
    }
    if (type == &k.clearorders) {
        command.SetFireTarget(nullptr, true);
        if (IsFormationFollower(this)) return;
        command.ClearCommands();
        if (command.freeFire && command.freeAttack) {
            command.PostFreeFire(true);
            command.PostFreeAttack(false);
        }
        return;
    }
    if ((type == &k.attackmove || type == &k.artillery) && !entity) {
        // An attack on open water goes for a marker there: the executor treats a navigation point
        // as a place to reach, never as a foe to leave once it is beaten.
        if (NavPoint* marker = MakePointMarker(target.GetPoint())) {
            const uint32_t value = target.valueBits;
            target.SetEntity(marker);
            target.valueBits = value;
        }
        type = &k.attackmove;
    } else if (type == &k.moveto && entity && GetEntityPath(entity)) {
        type = &k.moveonpath;
    } else if (type == &k.land && !IsType(kLandingShipType)) {
        type = &k.attackmove;
    }
    if (request.replace)
        command.ClearCommands();
    else if (command.GetOrderCount() > 0 && command.RejectsFurtherOrder(type, target))
        return;
    command.SetCommand(type, target);
}

bool MShip::IsTorpedoThreat(const TorpedoTrack& torpedo) const {
    if (!torpedo.alive || !(torpedo.runTime > 0.0f)) return false;
    const MShipClass* cls = ShipClass();
    const cVector3 d = const_cast<MShip*>(this)->GetWorldPosition() - torpedo.position;
    if (IsType(UnitType::kSubmarine)) {
        if (std::fabs(d.y) > 6.0f) return false;
    } else {
        const float navigationDepth = cls ? static_cast<float>(cls->avoidZoneGeneral) : 0.0f;
        if (!(torpedo.position.y > -navigationDepth)) return false;
    }
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    const float t = torpedo.waterTravelSpeed > 0.0f ? h / torpedo.waterTravelSpeed : 0.0f;
    const float blend = std::clamp((t - 2.0f) / 4.0f, 0.0f, 1.0f);
    const float tolerance = 1.3962634f + (0.7853982f - 1.3962634f) * blend;
    float bearing = kPi / 2.0f - std::atan2(d.z, d.x);
    bearing = std::fmod(bearing, 2.0f * kPi);
    if (bearing < 0.0f) bearing += 2.0f * kPi;
    float course = std::fmod(torpedo.heading, 2.0f * kPi);
    if (course < 0.0f) course += 2.0f * kPi;
    if (std::fabs(AngleDiff(bearing, course)) < tolerance) return true;
    return cls && h < cls->length / 2.0f;
}

namespace {

// A player of the match commands or steers the unit: he holds its command role or its helm. On the
// host a client's player holds them, and the host's own player owns nothing of that ship, yet the
// host alone takes ships out of the scene: without this a client's ship sailed out through the
// zone would stay on both machines.
bool HeldByHumanPlayer(const MVehicle& unit) {
    for (const int32_t role : {0, 1}) {
        const PlayerRecord* record = MNetEntity::PlayerRecordOf(unit.roleOwner[role]);
        if (record && record->IsHuman()) return true;
    }
    return false;
}

bool SteeredByPlayer(const MVehicle& unit) {
    return unit.IsOwnedByLocalPlayer(0) || unit.playerControl || HeldByHumanPlayer(unit);
}

} // namespace

bool MShip::IsHeadingOut(bool checkPlayer) {
    if (checkPlayer) {
        if (SteeredByPlayer(*this)) return true;
        if (MVehicle* leader = GetFormationLeader(this))
            if (leader != this && SteeredByPlayer(*leader)) return true;
    }
    UnitOrderType* order = GetActiveOrder();
    UnitOrderKinds& k = g_orderKinds;
    if (!order || order == &k.stop || !g_World) return false;
    if (order == &k.retreat || order == &k.cruise) return true;
    if (order == &k.attackmove || order == &k.moveto) {
        OrderTarget& target = gameUnit->GetCurrentTarget();
        return target.hasPoint && g_World->IsInBorderZone(target.GetPosition());
    }
    if (order == &k.moveonpath) {
        const std::optional<cVector3> last = gameUnit->GetPathCursor(0).GetFinalPoint();
        return last && g_World->IsInBorderZone(*last);
    }
    return false;
}

void MShip::ExitZone(int32_t exitParty) {
    if (g_World && g_World->GetGameMode() == kEngineMovieMode) return;
    if (WarningManager* warnings = WarningManager::Instance()) {
        bool localOwner = false;
        for (int32_t role = 0; role < kRoleCount; ++role)
            localOwner = localOwner || IsOwnedByLocalPlayer(role);
        if (localOwner) warnings->OnExitZone(this, true);
    }
    DebugPrintf("MShip %s: left through the border zone of party %d", GetName(), exitParty);
    cLockGuard guard(GetScriptLock());
    Remove(4);
    if (hull) hull->DisableCollision();
    const cScriptValue table = GetScriptTable();
    if (table.IsTable()) table.SetFieldInt("ExitZoneParty", exitParty);
}
