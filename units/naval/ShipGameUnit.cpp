#include "units/naval/ShipGameUnit.h"
#include "ai/ship/ShipTargetSelector.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

#include "core/math/Scalar.h"
#include "net/messages/EntityControlMsgs.h"
#include "units/Formation.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/orders/OrderExecutor.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int32_t kCommandBuildingType = 28;
constexpr int32_t kNavPointType = 65;
constexpr int32_t kNeutralParty = 2;

float GameTime() {
    return g_World ? g_World->WorldTime() : 0.0f;
}

bool IsHostile(const SEntity* target, const SEntity* unit) {
    return target->party != unit->party && target->party != kNeutralParty;
}

} // namespace

MShipGameUnit::MShipGameUnit(MShip* ship)
    : MWeaponGameUnit(ship, true, ship ? ship->GetUpdateCallback() : nullptr), ship(ship) {
    // The ship chooses its own targets: the selector is stepped with the orders each world step.
    aiHelper = std::make_unique<ShipTargetSelector>(this);
}

MShipGameUnit::~MShipGameUnit() = default;

void MShipGameUnit::SetAvoidance(int32_t kind, bool on) {
    if (kind < kAttrTorpedoAvoidance || kind > kAttrLandCollisionAvoidance) return;
    PostAttribute(kind, on);
}

bool MShipGameUnit::SetCruise(float steer, float heading, float thrust) {
    if (std::fabs(steer) >= kCruiseSteerMin) {
        cruiseIsHeading = false;
        cruiseSteerOrHeading = steer;
    } else {
        cruiseIsHeading = true;
        cruiseSteerOrHeading = heading;
    }
    cruiseThrust = thrust;
    return cruiseIsHeading;
}

void MShipGameUnit::ApplyAttribute(int32_t id, int32_t value) {
    switch (id) {
    case kAttrTorpedoAvoidance:
        torpedoAvoidance = value != 0;
        break;
    case kAttrShipCollisionAvoidance:
        shipCollisionAvoidance = value != 0;
        break;
    case kAttrLandCollisionAvoidance:
        landCollisionAvoidance = value != 0;
        break;
    default:
        MWeaponGameUnit::ApplyAttribute(id, value);
        break;
    }
}

bool MShipGameUnit::AddOrder(UnitOrderType* type, const OrderTarget& given) {
    OrderTarget target = given;
    NormaliseTarget(type, target);
    return MWeaponGameUnit::AddOrder(type, target);
}

OrderEntry* MShipGameUnit::LastQueued() {
    const int32_t n = GetOrderCount();
    return n > 0 ? &orders[static_cast<size_t>(n - 1)] : nullptr;
}

bool MShipGameUnit::RejectsFurtherOrder(UnitOrderType* type, const OrderTarget&) {
    const OrderEntry* last = LastQueued();
    if (!last || !type) return false;
    UnitOrderKinds& k = g_orderKinds;
    if ((last->type == &k.land || last->type == &k.follow) && GetOrderCount() >= 2) return true;
    if (last->type->IsAttack() && !type->IsAttack()) return true;
    return false;
}

bool MShipGameUnit::NormaliseTarget(UnitOrderType* type, OrderTarget& target) const {
    if (type != &g_orderKinds.cruise && type != &g_orderKinds.stop) return false;
    if (!target.hasEntity || target.GetEntity() != ship) return false;
    target.Clear();
    return true;
}

bool MShipGameUnit::StartCommand(bool primary) {
    OrderEntry& entry = primary ? orders[0] : internalCommand;
    UnitOrderType* type = entry.type;
    UnitOrderKinds& k = g_orderKinds;
    if (type && ship && ship->playerControl && (type == &k.cruise || type == &k.stop)) {
        (primary ? primaryStarted : internalStarted) = true;
        return true;
    }
    if (!MWeaponGameUnit::StartCommand(primary)) return false;
    if (!type || IsSessionClient() || !ship) return true;
    bool accepted = true;
    if (type == &k.follow) {
        SEntity* target = entry.target.GetEntity();
        accepted = IsFormationFollower(ship) || (target && ship->formation && target->IsType(EntityType::kVehicle) &&
                                                 static_cast<MVehicle*>(target)->formation == ship->formation);
    } else if (type == &k.cruise || type == &k.stop) {
        RaiseCommandState2(kStatePartlyDone);
        if (type == &k.cruise) SetCruise(ship->helm.toTurn, ship->heading, ship->helm.thrust);
    } else if (type == &k.attackmove) {
        SEntity* target = entry.target.GetEntity();
        const bool playerFree = ship->ownerSlot >= 8 || !ship->playerControl;
        if ((playerFree || !GetFireTarget()) && target && GetFireTarget() != target) SetFireTarget(target, primary);
    }
    (primary ? primaryStarted : internalStarted) = accepted;
    return accepted;
}

void MShipGameUnit::SetEngaged(bool on) {
    float& stamp = navigatorSettings.engagementTime;
    if (!on || (stamp >= 0.0f && std::floor(GameTime()) - stamp > 1.0f)) stamp = -1.0f;
}

bool MShipGameUnit::PathEndReached() {
    MOrderExecutor* executor = GetExecutor(0);
    if (!executor || !ship) return false;
    const MShipClass* cls = ship->ShipClass();
    const float halfLength = cls ? cls->length / 2.0f : 0.0f;
    const float turnRadius = cls ? cls->GetTurnRadius() : 0.0f;
    const float arrival = std::min(2.5f * halfLength, 1.2f * turnRadius);
    const cVector3 position = ship->GetWorldPosition();
    // The navigator does not yet report reaching a point on its own: only the arrival distance
    // moves the cursor on.
    return executor->pathCursor.AdvanceWhenReached(position.x, position.z, arrival, executor->IsValid(), ship->heading,
                                                   0.5f, false);
}

void MShipGameUnit::UpdateOrders() {
    if (!ship) return;
    ValidateFireTarget();
    UnitOrderKinds& k = g_orderKinds;
    const bool idle = commandMode == 0 && GetOrderCount() == 0 && !internalCommand.type;
    int32_t queued = GetOrderCount();

    if (primaryState == kStatePartlyDone && (queued > 1 || ship->playerControl)) RaiseCommandState2(kStateDone);
    if (internalState == kStatePartlyDone) RaiseCommandState(kStateDone);

    UnitOrderType* current = GetCurrentOrder();
    if (queued > 1 && primaryState < kStatePartlyDone && current && !current->IsAttack()) {
        OrderEntry* last = LastQueued();
        SEntity* target = last->target.GetEntity();
        if (last->type->IsAttack() && target) {
            const cVector3 d = target->GetWorldPosition() - ship->GetWorldPosition();
            if (d.x * d.x + d.z * d.z < kAttackCloseSquared) RaiseCommandState2(kStateDone);
        }
    }

    current = GetCurrentOrder();
    if (current && primaryState != kStateDone) {
        OrderTarget& target = GetCurrentTarget();
        SEntity* entity = target.GetEntity();
        if (current == &k.follow) {
            MVehicle* leader = GetFormationLeader(ship);
            if (!ship->formation || leader == ship || (entity && entity != leader) || queued > 1)
                RaiseCommandState2(kStateDone);
        } else if (current == &k.attackmove) {
            if (!entity) {
                RaiseCommandState2(kStateDone);
            } else if (entity->IsType(kNavPointType)) {
                // A navigation point stays the goal.
            } else if (entity->IsType(kCommandBuildingType)) {
                if (entity->frozen || entity->party == ship->party) {
                    // The attack's end goes first: its clear takes the head of the queue, which
                    // would be the move if that were issued before it.
                    const OrderTarget building = target;
                    RaiseCommandState2(kStateDone);
                    SetCommand(&k.moveto, building);
                }
            } else if (!entity->CheckStateFlags() || !IsHostile(entity, ship)) {
                RaiseCommandState2(kStateDone);
            }
        } else if (current == &k.moveonpath && commandMode == 1) {
            // An order that has just moved to the head has no path cursor yet: its end is judged
            // once the unit's own update has started it.
            if (primaryStarted && PathEndReached()) {
                RaiseCommandState2(kStateDone);
                if (WarningManager* warnings = WarningManager::Instance())
                    warnings->OnCommand(ship, entity, k.moveonpath.GetName(), "finished");
            }
        } else if (current == &k.stop) {
            if (queued > 1 || ship->playerControl || navigatorSettings.engagementTime >= 0.0f)
                RaiseCommandState2(kStateDone);
        }
    }
    if (internalCommand.type == &k.attackmove && internalState != kStateDone) {
        SEntity* entity = internalCommand.target.GetEntity();
        const bool building = entity && entity->IsType(kCommandBuildingType) && entity->party >= 2;
        if (!entity || (!building && (!entity->CheckStateFlags() || !IsHostile(entity, ship))))
            RaiseCommandState(kStateDone);
    }

    queued = GetOrderCount();
    const bool done = primaryState == kStateDone;
    if (((done && queued < 2) || idle) && queued <= (done ? 1 : 0)) {
        SetEngaged(true);
        if (IsFormationFollower(ship)) {
            SetCommand(&k.follow, OrderTarget(GetFormationLeader(ship)));
        } else {
            UnitOrderType* next = ship->playerControl || navigatorSettings.engagementTime >= 0.0f ? &k.cruise : &k.stop;
            SetCommand(next, OrderTarget(static_cast<SEntity*>(ship)));
        }
    }
}

void MShipGameUnit::SaveState(cPropertySink& visitor) const {
    MWeaponGameUnit::SaveState(visitor);
    visitor.WriteField("torpedoAvoidance", cTypedValue::Bool(torpedoAvoidance));
    visitor.WriteField("shipCollisionAvoidance", cTypedValue::Bool(shipCollisionAvoidance));
    visitor.WriteField("landCollisionAvoidance", cTypedValue::Bool(landCollisionAvoidance));
    visitor.WriteField("cruiseIsHeading", cTypedValue::Bool(cruiseIsHeading));
    visitor.WriteField("cruiseSteerOrHeading", cTypedValue::Float(cruiseSteerOrHeading));
    visitor.WriteField("cruiseThrust", cTypedValue::Float(cruiseThrust));
    // The order at the head of the queue, so that a restored ship sails on under it (a path order
    // is left out: its path is not saved, and the ship's step ends it).
    const OrderEntry& head = orders[0];
    if (commandMode != 1 || !head.type || head.type == &g_orderKinds.moveonpath) return;
    visitor.WriteField("order", cTypedValue::Int(head.type->Id()));
    visitor.WriteField("orderState", cTypedValue::Int(primaryState));
    if (head.target.hasEntity)
        visitor.WriteField("orderTargetID", cTypedValue::Entity(const_cast<OrderTarget&>(head.target).GetEntity()));
    if (head.target.hasPoint) visitor.WriteField("orderPoint", cTypedValue::Pointer(kTypeVector3, &head.target.point));
    visitor.WriteField("orderValue", cTypedValue::Int(head.target.Argument()));
}

void MShipGameUnit::LoadState(cPropertyVisitor& visitor) {
    MWeaponGameUnit::LoadState(visitor);
    for (auto [key, field] : {std::pair<const char*, bool*>{"torpedoAvoidance", &torpedoAvoidance},
                              {"shipCollisionAvoidance", &shipCollisionAvoidance},
                              {"landCollisionAvoidance", &landCollisionAvoidance},
                              {"cruiseIsHeading", &cruiseIsHeading}})
        visitor.ReadOr(key, cTypedRef::Bool(field), cTypedValue::Bool(*field));
    for (auto [key, field] : {std::pair<const char*, float*>{"cruiseSteerOrHeading", &cruiseSteerOrHeading},
                              {"cruiseThrust", &cruiseThrust}}) {
        float value = *field;
        visitor.ReadOr(key, cTypedRef::Float(&value), cTypedValue::Float(*field));
        if (std::isfinite(value)) *field = value;
    }
    LoadHeadOrder(visitor);
}

void MShipGameUnit::LoadHeadOrder(cPropertyVisitor& visitor) {
    int32_t id = UnitOrderType::kNoOrderId;
    visitor.ReadOr("order", cTypedRef::Int(&id), cTypedValue::Int(id));
    UnitOrderType* type = UnitOrderType::FindById(id);
    if (!type || type == &g_orderKinds.moveonpath || GetOrderCount() > 0) return;
    int32_t state = kStateRunning;
    visitor.ReadOr("orderState", cTypedRef::Int(&state), cTypedValue::Int(state));
    if (state != kStateRunning && state != kStatePartlyDone) return;
    void* entity = nullptr;
    visitor.ReadOr("orderTargetID", cTypedRef::Entity(&entity), cTypedValue::Entity(nullptr));
    cVector3 point;
    const bool hasPoint = visitor.HasField("orderPoint");
    if (hasPoint) visitor.ReadOr("orderPoint", cTypedRef::Vector3(&point), cTypedValue::Pointer(kTypeVector3, &point));
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
    int32_t argument = 0;
    visitor.ReadOr("orderValue", cTypedRef::Int(&argument), cTypedValue::Int(argument));
    OrderTarget target;
    if (entity)
        target = hasPoint ? OrderTarget(static_cast<SEntity*>(entity), point, argument)
                          : OrderTarget(static_cast<SEntity*>(entity), argument);
    else if (hasPoint)
        target = OrderTarget(point, argument);
    else
        target.SetArgument(argument);
    if (!AddOrder(type, target)) return;
    // The order runs on where it was: not started again (a start would take the cruise values
    // afresh from the helm and report the start once more).
    primaryStarted = true;
    primaryState = state;
}
