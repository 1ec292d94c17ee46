#include "units/air/squadron/SquadronGameUnit.h"

#include "core/random/RandomThreads.h"
#include "net/messages/EntityControlMsgs.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/FreeAttackController.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kFighterKind = 19;
// The leader's pilot role, and the mask of it a role message carries.
constexpr int32_t kPilotRole = 1;
constexpr int32_t kPilotRoleMask = 2;
constexpr int32_t kRandomStream = 1;

bool PlayerLed(const MPlane* leader) {
    return leader && MNetEntity::IsPlayerControlled(MNetEntity::RoleOwnerSlot(*leader, kPilotRole));
}

float HorizontalDistanceSquared(const cVector3& a, const cVector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool IsHomeward(const UnitOrderType* type) {
    UnitOrderKinds& k = g_orderKinds;
    return type == &k.retreat || type == &k.returntobase || type == &k.land;
}

} // namespace

MSquadronGameUnit::MSquadronGameUnit(MPlaneSquadron* owner, cPriorityList* host)
    : MGameUnit(owner, host), squadron(owner), freeAttack(std::make_unique<FreeAttackController>(this, owner)) {
    if (!owner) return;
    const MPlaneClass* cls = owner->PlaneClass();
    if (owner->behaviour == 0) {
        fireStanceFree = fireStanceChase = true;
    } else if (cls && cls->IsKindOf(kFighterKind)) {
        fireStanceFree = true;
        fireStanceChase = false;
    }
}

MSquadronGameUnit::~MSquadronGameUnit() = default;

void MSquadronGameUnit::ApplyAttribute(int32_t id, int32_t value) {
    MGameUnit::ApplyAttribute(id, value);
    if (id == kAttrFreeFire) fireStanceFree = value != 0;
    if (id == kAttrFreeAttack) fireStanceChase = value != 0;
}

int32_t MSquadronGameUnit::FireStanceValue() const {
    if (fireStanceFree) return 1 + (fireStanceChase ? 1 : 0);
    return fireStanceChase ? 3 : 0;
}

void MSquadronGameUnit::SetStanceMode(int32_t stance) {
    fireStanceFree = stance != 0;
    fireStanceChase = stance == 0;
}

void MSquadronGameUnit::StepKind() {
    freeAttack->Update(0.0f);
    Think();
}

bool MSquadronGameUnit::StartCommand(bool primary) {
    if (!MGameUnit::StartCommand(primary)) return false;
    OrderEntry& entry = primary ? orders[0] : internalCommand;
    if (!entry.type) return true;
    UnitOrderKinds& k = g_orderKinds;
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (primary && entry.type == &k.moveto && squadron && entry.target.GetEntity() == squadron && !PlayerLed(leader)) {
        const MPlaneClass* cls = squadron->PlaneClass();
        if (leader && squadron->Count() <= 1 && leader->State() == PlaneState::kWater && cls &&
            leader->GetSpeed() < 0.5f * cls->GetStallSpeed()) {
            entry.type = &k.stop;
            entry.target = OrderTarget{};
        } else {
            cVector3 hold = leader ? leader->GetWorldPosition() : squadron->GetWorldPosition();
            const MapBounds map = MPlane::PlayfieldBounds();
            hold.x = std::clamp(hold.x, map.minX, map.maxX);
            hold.z = std::clamp(hold.z, map.minZ, map.maxZ);
            const MPlaneGlobals* globals = GetPlaneGlobals();
            hold.y = (globals ? globals->pilot.general.cruisingAlt : 0.0f) + RandomFloat(kRandomStream, 0.0f, 100.0f);
            Unlink(entry.target);
            entry.target.SetPoint(hold, 0);
        }
        RaiseCommandState2(kStatePartlyDone);
    }
    if (IsSessionClient()) return true;
    if (entry.type == &k.land || entry.type == &k.retreat) {
        // A player who sends his squadron home hands its leader to the computer to fly there.
        if (!aiReturnIssued && PlayerLed(leader)) {
            MNetEntity::SendRoleOwner(leader, kPilotRoleMask, 0);
            MResumeAIControlMsg resume;
            resume.entityId = leader->Id();
            MNetEntity::PostMessage(leader, resume, 0);
        }
        // A retreat holds fire. A landing keeps its stance: the stance's change would send the
        // pilots' landing commands round again, out of their base's landing queue.
        if (entry.type == &k.retreat) PostFreeFire(false);
        aiReturnIssued = false;
    }
    return true;
}

bool MSquadronGameUnit::RejectsFurtherOrder(UnitOrderType* type, const OrderTarget& target) {
    UnitOrderKinds& k = g_orderKinds;
    // Only an idle squadron holds: a hold never waits behind other orders.
    SEntity* on = const_cast<OrderTarget&>(target).GetEntity();
    return squadron && on == squadron && (type == &k.moveto || type == &k.stop);
}

bool MSquadronGameUnit::HasRoom(UnitOrderType* type) const {
    if (!MGameUnit::HasRoom(type)) return false;
    const int32_t n = GetOrderCount();
    if (n == 0) return true;
    UnitOrderKinds& k = g_orderKinds;
    const OrderEntry& last = orders[static_cast<size_t>(n - 1)];
    if (IsHomeward(last.type)) return false;
    if (last.type == &k.moveto && last.target.hasEntity)
        return type->IsAttack() || type == &k.moveto || type == &k.moveonpath;
    if (last.type->IsAttack()) return type->IsAttack();
    return true;
}

bool MSquadronGameUnit::ReplaceLastAttackOrder(UnitOrderType* type, const OrderTarget& target) {
    if (MGameUnit::ReplaceLastAttackOrder(type, target)) return true;
    UnitOrderKinds& k = g_orderKinds;
    if (!type || !(type->IsAttack() || (type == &k.moveto && target.hasEntity))) return false;
    const int32_t n = GetOrderCount();
    if (n == 0) return false;
    const OrderEntry& last = orders[static_cast<size_t>(n - 1)];
    if (last.type != &k.moveto || !last.target.hasEntity) return false;
    PostClearOrder(n - 1);
    return true;
}

void MSquadronGameUnit::Think() {
    if (!squadron) return;
    UnitOrderKinds& k = g_orderKinds;
    MPlane* leader = squadron->Leader();
    const bool playerLed = PlayerLed(leader);
    OrderEntry& head = orders[0];
    const int32_t count = GetOrderCount();
    const bool selfMoveto = head.type == &k.moveto && head.target.GetEntity() == squadron;
    bool goHome = false;
    // Only a squadron in the air holds: one still in its hangar, on its lift or taking off is
    // its base's.
    bool idle = !head.type && leader && leader->State() == PlaneState::kFlying && count == 0;

    // Ordnance: a bomber or torpedo squadron that has dropped everything and cannot reload aloft.
    const MPlaneClass* cls = squadron->PlaneClass();
    if (!(cls && cls->IsKindOf(kFighterKind))) {
        if (squadron->ComputeEquipmentRatio() > 0.0f) {
            hadOrdnance = true;
            ordnanceSpent = false;
        }
        else if (hadOrdnance && !(squadron->reloadEnabled && MVehicle::deviceReloadEnabled))
            ordnanceSpent = true;
    }

    // 1. A hold ends once a player flies the leader (a computer-led one stays until the queue has
    // more); a player's move counts as reached near its point.
    if (selfMoveto && playerLed) RaiseCommandState2(kStateDone);
    if (playerLed && head.type == &k.moveto && head.target.hasPoint && primaryState == kStateRunning &&
        HorizontalDistanceSquared(squadron->GetWorldPosition(), head.target.GetPoint()) < kHoldReachedSquared)
        RaiseCommandState2(kStatePartlyDone);
    // 2. A stop is reached at once.
    if (head.type == &k.stop) RaiseCommandState2(kStatePartlyDone);
    // 3. Catching up: the queue moves on to a last order whose unit is already near.
    if (count > 1 && primaryState < kStatePartlyDone && head.type && !head.type->IsAttack() && leader) {
        OrderEntry& last = orders[static_cast<size_t>(count - 1)];
        SEntity* near = last.target.GetEntity();
        const MPlaneGlobals* globals = GetPlaneGlobals();
        const float guard = globals ? globals->pilot.general.guardDist : 0.0f;
        if (near && last.type && (last.type->IsAttack() || last.type == &k.moveto)) {
            const float r = last.type->IsAttack() ? guard : 0.7f * guard;
            if (HorizontalDistanceSquared(near->GetWorldPosition(), leader->GetWorldPosition()) < r * r)
                RaiseCommandState2(kStateDone);
        }
    }
    // 4. A path is followed point by point; its end finishes the order.
    if (primaryState < kStateDone && head.type == &k.moveonpath && leader) {
        if (MOrderExecutor* executor = GetExecutor(0)) {
            // A point is reached once the leader could turn onto the next one.
            const float arrival = std::max(cls ? cls->turnCircleRadius : 0.0f, 150.0f);
            const cVector3 position = leader->GetWorldPosition();
            const cVector3 forward = leader->GetWorldMatrix().Axis(2);
            if (executor->pathCursor.AdvanceWhenReached(position.x, position.z, arrival, executor->IsValid(),
                                                        std::atan2(forward.x, forward.z), 0.5f, false)) {
                RaiseCommandState2(kStateDone);
                if (WarningManager* warnings = WarningManager::Instance())
                    warnings->OnCommand(squadron, nullptr, k.moveonpath.GetName(), "finished");
            }
        }
    }
    // 5. A reached order ends when there is more to do.
    if (primaryState == kStatePartlyDone && (count > 1 || (playerLed && !selfMoveto))) RaiseCommandState2(kStateDone);
    if (internalState == kStatePartlyDone) RaiseCommandState(kStateDone);
    // 6. After the last order: home, or an idle hold.
    if (head.type && primaryState == kStateDone && count <= 1) {
        if (ordnanceSpent || IsHomeward(head.type))
            goHome = true;
        else
            idle = true;
    }
    if (internalCommand.type && internalState == kStateDone && ordnanceSpent) goHome = true;
    // 7. and 8. A squadron that cannot reload goes home whenever it is not attacking.
    const bool cannotReload = !squadron->reloadEnabled;
    if ((cannotReload && (idle || !head.type || !head.type->IsAttack())) || goHome) {
        if (TryReturn()) return;
    } else if (!idle) {
        return;
    }
    // 9. The idle hold; a player flying the leader needs none (his hold would end at once).
    if (!playerLed && (count == 0 || (count == 1 && primaryState == kStateDone)))
        SetCommand(&k.moveto, OrderTarget(squadron, 0));
}

bool MSquadronGameUnit::TryReturn() {
    if ((squadron->reloadEnabled && MVehicle::deviceReloadEnabled) || aiRetreatDisabled) return false;
    const HomeBaseOrder home = GetHomeBaseTarget(*squadron);
    if (!home.order) return false;
    ClearCommands();
    SetCommand(home.order, home.target);
    aiReturnIssued = true;
    return true;
}
