// Script functions that give a squadron's pilots their orders.
#include "bindings/BindingFrame.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/Playfield.h"
#include "world/entity/Entity.h"

#include <algorithm>

SCRIPT_BINDING(PilotMoveOnPath) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    int32_t followMode = 1;
    int32_t startMode = 5;
    if (f.Count() >= 3) followMode = f.Integer(2);
    if (f.Count() >= 4) startMode = f.Integer(3);
    OrderTarget target;
    f.Target(1, target);
    if (f.Failed()) return 0;
    SEntity* path = target.GetEntity();
    // A target that names no entity sends nothing.
    if (!path) return 0;
    MGameUnitMoveOnPathMsg message(path->Id(), std::clamp(followMode, 0, 3), std::clamp(startMode, 0, 15));
    message.entityId = squadron->Id();
    MNetEntity::PostMessage(squadron, message, 0);
    return 0;
}

namespace {

// Posts the squadron of argument 0 an order on the target of argument 1; the order names an entity
// (a base, a ship), so a target without one sends nothing.
int32_t PostSquadronOrderOnEntity(cBindingFrame& f, const UnitOrderType& order) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron) return 0;
    OrderTarget target;
    f.Target(1, target);
    if (f.Failed() || !target.GetEntity()) return 0;
    MGameUnitSetCmdMsg message;
    message.orderId = static_cast<uint32_t>(order.Id());
    message.target = target;
    message.value = target.Value();
    message.entityId = squadron->Id();
    MNetEntity::PostMessage(squadron, message, 0);
    return 0;
}

} // namespace

SCRIPT_BINDING(PilotLand) {
    return PostSquadronOrderOnEntity(f, g_orderKinds.land);
}

SCRIPT_BINDING(PilotCloseToShip) {
    return PostSquadronOrderOnEntity(f, g_orderKinds.closetoship);
}

// PilotCloseToShipDrop (squadron): the planes circling the ship let their ordnance go; only while
// the squadron flies the "closetoship" order.
static int32_t Body_PilotCloseToShipDrop(cBindingFrame& f) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    if (!unit || f.Failed() || unit->GetCurrentOrder() != &g_orderKinds.closetoship) return 0;
    squadron->RaiseAttackMode(2);
    return 0;
}

int luaQK_PilotCloseToShip_Drop(lua_State* state) {
    return RunBinding(state, "PilotCloseToShipDrop", Body_PilotCloseToShipDrop);
}

SCRIPT_BINDING(PilotStartAttackRun) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron || f.Failed()) return 0;
    MPlaneSquadronAttackRunMsg message;
    message.entityId = squadron->Id();
    message.flag = true;
    MNetEntity::PostMessage(squadron, message, 0);
    return 0;
}

namespace {

// Sets or clears one bit of the squadron's avoidance mask: SquadronEnable...Avoidance (squadron,
// on).
int SetSquadronAvoidance(cBindingFrame& f, int32_t bit) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const bool on = f.Bool(1);
    if (!squadron || f.Failed()) return 0;
    squadron->avoidanceMask = on ? (squadron->avoidanceMask | bit) : (squadron->avoidanceMask & ~bit);
    return 0;
}

} // namespace

SCRIPT_BINDING(SquadronEnableTerrainAvoidance) {
    return SetSquadronAvoidance(f, 1);
}

SCRIPT_BINDING(SquadronEnableVehicleAvoidance) {
    return SetSquadronAvoidance(f, 2);
}

SCRIPT_BINDING(SquadronEnableGunfireAvoidance) {
    return SetSquadronAvoidance(f, 4);
}

// SquadronSetTravelAlt (squadron, altitude, keep): the pilots fly at the altitude without their
// random part; kept (only when exactly three arguments are given) it stays until a script changes
// it, else it is fresh for half a second and the pilots may choose their own after that.
SCRIPT_BINDING(SquadronSetTravelAlt) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const float altitude = f.Number(1);
    const bool keep = f.Count() == 3 && f.Bool(2);
    if (!squadron || f.Failed()) return 0;
    squadron->SetScriptTravelAltitude(altitude, keep);
    return 0;
}

// SquadronSetAttackAlt and SquadronSetReleaseAlt (squadron, altitude, keep): as the travel
// altitude, for the height of the attack run and the highest release.
SCRIPT_BINDING(SquadronSetAttackAlt) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const float altitude = f.Number(1);
    const bool keep = f.Count() == 3 && f.Bool(2);
    if (!squadron || f.Failed()) return 0;
    squadron->SetScriptAttackAltitude(altitude, keep);
    return 0;
}

SCRIPT_BINDING(SquadronSetReleaseAlt) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const float altitude = f.Number(1);
    const bool keep = f.Count() == 3 && f.Bool(2);
    if (!squadron || f.Failed()) return 0;
    squadron->SetScriptReleaseAltitude(altitude, keep);
    return 0;
}

SCRIPT_BINDING(SquadronSetOldStyleBombing) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const bool on = f.Bool(1);
    if (!squadron || f.Failed()) return 0;
    squadron->oldStyleBombing = on;
    return 0;
}

SCRIPT_BINDING(SquadronSetForceRelease) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    const bool on = f.Bool(1);
    if (!squadron || f.Failed()) return 0;
    squadron->forceRelease = on;
    return 0;
}

namespace {

constexpr int32_t kKamikazePlaneType = 23;
constexpr int32_t kBomberType = 16;
// The ordnance a kamikaze carrier drops.
constexpr int32_t kDroppedKamikazeType = 47;

// Posts the squadron of argument 0 the order, replacing its orders, as a player's order goes.
int32_t PostSquadronOrder(cBindingFrame& f, UnitOrderType& order, const OrderTarget& target) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron || f.Failed()) return 0;
    MNetEntity::PostCommand(squadron, &order, target, 1);
    return 0;
}

int32_t PostSquadronOrderOnTarget(cBindingFrame& f, UnitOrderType& order) {
    OrderTarget target;
    f.Target(1, target);
    return PostSquadronOrder(f, order, target);
}

bool HoldsType(const SEntity* entity, int32_t code) {
    for (const SEntity* child = entity->firstChild; child; child = child->nextSibling)
        if (child->IsType(code) || HoldsType(child, code)) return true;
    return false;
}

// Whether a plane of the squadron (at most five) carries the ordnance on a weapon platform.
bool CarriesOrdnanceType(const MPlaneSquadron& squadron, int32_t code) {
    for (int32_t place = 0; place < std::min(MPlaneSquadron::kPlaces, 5); ++place)
        if (const SEntity* plane = squadron.Plane(place); plane && HoldsType(plane, code)) return true;
    return false;
}

bool IsLive(const SEntity* entity) {
    return entity && entity->active && !entity->deadMeat && !entity->killed && !entity->removalPending;
}

} // namespace

SCRIPT_BINDING(PilotMoveTo) {
    return PostSquadronOrderOnTarget(f, g_orderKinds.moveto);
}

// With exactly three arguments the third is the range the squadron keeps from the target.
SCRIPT_BINDING(PilotMoveToRange) {
    OrderTarget target;
    f.Target(1, target);
    target.SetRange(f.Count() == 3 ? f.Number(2) : 0.0f);
    return PostSquadronOrder(f, g_orderKinds.moveto, target);
}

// Toward the middle of the party's nearest border zone, at sea level; nothing without one.
SCRIPT_BINDING(PilotRetreat) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    if (!squadron || !g_World) return 0;
    squadron->UpdateWorldMatrix();
    const BorderZone* zone = FindClosestBorderZone(g_World->playfield, squadron->GetWorldPosition(), squadron->party);
    if (!zone) return 0;
    cVector3 centre;
    for (const cVector3& corner : zone->corners) {
        centre.x += corner.x / 4.0f;
        centre.z += corner.z / 4.0f;
    }
    MNetEntity::PostCommand(squadron, &g_orderKinds.retreat, OrderTarget(centre), 1);
    return 0;
}

// The squadron picks the attack for the target: mode 2 forbids ordnance, mode 3 guns.
SCRIPT_BINDING(PilotSetTarget) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.Entity(0));
    OrderTarget target;
    f.Target(1, target);
    if (!IsLive(squadron) || f.Failed()) return 0;
    const int32_t mode = f.Count() == 3 ? f.Integer(2) : 1;
    SEntity* entity = target.GetEntity();
    UnitOrderType* order = squadron->ChooseAttackOrder(entity, mode != 2, mode != 3);
    if (IsLive(entity) && order) MNetEntity::PostCommand(squadron, order, target, 1);
    return 0;
}

SCRIPT_BINDING(PilotBomb) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.OptionalEntity(0));
    UnitOrderType* order = &g_orderKinds.divebomb;
    if (squadron && CarriesOrdnanceType(*squadron, kDroppedKamikazeType))
        order = &g_orderKinds.dropkamikaze;
    else if (squadron && squadron->IsType(kBomberType))
        order = &g_orderKinds.levelbomb;
    return PostSquadronOrderOnTarget(f, *order);
}

SCRIPT_BINDING(PilotTorpedo) {
    return PostSquadronOrderOnTarget(f, g_orderKinds.torpedo);
}

// Air targets are fought; a kamikaze squadron dives on anything else, others strafe it.
SCRIPT_BINDING(PilotGunFire) {
    MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(f.OptionalEntity(0));
    OrderTarget target;
    f.Target(1, target);
    const SEntity* entity = target.GetEntity();
    const SEntity* first = squadron ? squadron->Plane(0) : nullptr;
    UnitOrderType* order = &g_orderKinds.strafe;
    if (entity && (entity->IsType(MPlaneSquadron::kTypeCode) || entity->IsType(EntityType::kPlane)))
        order = &g_orderKinds.dogfight;
    else if (first && first->IsType(kKamikazePlaneType))
        order = &g_orderKinds.kamikaze;
    return PostSquadronOrder(f, *order, target);
}

SCRIPT_BINDING(PilotStop) {
    return PostSquadronOrder(f, g_orderKinds.stop, OrderTarget{});
}

SCRIPT_BINDING(PilotClearOrders) {
    return PostSquadronOrder(f, g_orderKinds.clearorders, OrderTarget{});
}
