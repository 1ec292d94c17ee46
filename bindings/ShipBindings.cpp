// Script functions that steer and sink ships, read and change their water and speed, drive
// submarines, test points for land, ships and free water, and set the crew level of units.
#include "ai/NavigatorSettings.h"
#include "bindings/BindingFrame.h"
#include "net/messages/ShipMsgs.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"
#include "units/naval/LeakManager.h"
#include "units/naval/ShipHull.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "units/weapons/SkillLevels.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/PowerupManager.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kPostEverywhere =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;
// The power-up kind that scales a ship's speed cap.
constexpr int32_t kSpeedPowerup = 4;
constexpr int32_t kShipType = 6;

MSubmarine* SubmarineOf(SEntity* entity) {
    return entity && entity->IsType(MSubmarine::kTypeCode) ? dynamic_cast<MSubmarine*>(entity) : nullptr;
}

// The water (or leak) of the hull's compartments summed over six equal runs of them.
std::array<float, 6> SectionRuns(const MLeakManager& leaks, bool leak) {
    std::array<float, 6> runs{};
    const int32_t n = std::clamp(leaks.count, 0, MLeakManager::kCount);
    for (int32_t i = 0; i < n; ++i)
        runs[static_cast<size_t>(i * 6 / n)] += (leak ? leaks.leak : leaks.water)[static_cast<size_t>(i)];
    return runs;
}

// The total, then the runs in the order 3, 6, 1, 4, 2, 5, each as a fraction of the capacity that
// saturates at 1. A hull without capacity reads dry rather than dividing by nothing.
int32_t PushSections(cBindingFrame& f, bool leak) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    const std::array<float, 6> s = SectionRuns(ship->leakManager, leak);
    const float capacity = ship->leakManager.capacityBase;
    auto fraction = [capacity](float v) {
        return capacity > 0.0f ? std::min(1.0f, v * 10000.0f * 1.5f / capacity) : 0.0f;
    };
    f.PushFloat(fraction(s[0] + s[1] + s[2] + s[3] + s[4] + s[5]));
    for (size_t run : {2u, 5u, 0u, 3u, 1u, 4u})
        f.PushFloat(fraction(s[run]));
    return f.Results();
}

bool InMultiplayer() {
    return g_World && IsMultiplayerMode(g_World->GetGameMode());
}

} // namespace

SCRIPT_BINDING(SetShipMaxSpeed) {
    if (MShip* ship = MShip::FromEntity(f.Entity(0))) ship->maxSpeed = f.Number(1);
    return 0;
}

SCRIPT_BINDING(GetShipMaxSpeed) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    f.PushFloat(ship->maxSpeed * MPowerupManager::GetMultiplierChecked(kSpeedPowerup, ship));
    return f.Results();
}

// The navigator holds the ordered speed as its limit, so an order under way keeps to it.
SCRIPT_BINDING(SetShipSpeed) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    MNavigatorSettings* settings = ship ? ship->navigatorSettings : nullptr;
    if (!settings) return 0;
    settings->speedLimit = std::max(f.Number(1), 0.0f);
    settings->speedLimitIndex = 0;
    settings->speedOrderTime = g_World ? g_World->WorldTime() : 0.0f;
    return 0;
}

SCRIPT_BINDING(GetShipSpeed) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    f.PushFloat(entity->GetSpeed());
    return f.Results();
}

SCRIPT_BINDING(EnableEngineSound) {
    if (MShip* ship = MShip::FromEntity(f.Entity(0))) ship->soundsEnabled = f.Bool(1);
    return 0;
}

// The hull's body stays where it is and takes no more physics.
SCRIPT_BINDING(DisablePhysics) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (ship && ship->hull) ship->hull->frozen = true;
    return 0;
}

SCRIPT_BINDING(BreakShip) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (ship && ship->hull && ship->hull->GetFrontNode() && ship->hull->GetBackNode()) ship->BreakShip();
    return 0;
}

SCRIPT_BINDING(GetWaterLoad) {
    return PushSections(f, false);
}

SCRIPT_BINDING(GetLeaks) {
    return PushSections(f, true);
}

// Killed at once; the second argument is read and has no effect. An invincible or dead ship stays.
static int32_t Body_Sink(cBindingFrame& f) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship || ship->deadMeat || ship->killed || ship->invincible > 0.0f) return 0;
    ship->killReason = KillReason::kHarm;
    ship->Kill(true);
    ship->sinkTime = 0.0f;
    ship->submergedTime = 0.0f;
    return 0;
}

int luaQK_ShipSink(lua_State* state) {
    return RunBinding(state, "Sink", Body_Sink);
}

SCRIPT_BINDING(SetPump) {
    f.Entity(0);
    return 0;
}

// Code k: odd starboard, even port; 0 and 1 the bow, 2 and 3 midships, 4 and up the stern.
SCRIPT_BINDING(AddWaterLoad) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    const int32_t code = f.Integer(1);
    const float amount = f.Number(2);
    const MShipClass* cls = ship->ShipClass();
    if (!cls || !(amount > 0.0f) || ship->IsType(MSubmarine::kTypeCode)) return 0;
    const int32_t size = static_cast<int32_t>(std::clamp(amount / 10.0f, 0.0f, 63.0f));
    if (size == 0) return 0;
    MShipLeakMsg message;
    message.entityId = ship->Id();
    message.leakIndex = static_cast<uint32_t>(size);
    message.position = {cls->width / 2.0f * (code % 2 != 0 ? 1.0f : -1.0f), 0.0f,
                        cls->length / 2.0f *
                            (code <= 1   ? 1.0f
                             : code <= 3 ? 0.0f
                                         : -1.0f)};
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
    return 0;
}

SCRIPT_BINDING(GetDraught) {
    MShip* ship = MShip::FromEntity(f.Entity(0));
    if (!ship) return 0;
    const MShipClass* cls = ship->ShipClass();
    float deepest = 0.0f;
    if (cls)
        for (size_t i = 0; i < cls->buoyancyPoints.size(); ++i)
            deepest = i == 0 ? cls->buoyancyPoints[i].depth : std::max(deepest, cls->buoyancyPoints[i].depth);
    f.PushFloat(deepest);
    return f.Results();
}

SCRIPT_BINDING(GetSubmarineAirSupply) {
    MSubmarine* sub = SubmarineOf(f.Entity(0));
    if (!sub) return 0;
    f.PushFloat(sub->air);
    return f.Results();
}

SCRIPT_BINDING(SetSubmarineAirSupply) {
    if (MSubmarine* sub = SubmarineOf(f.Entity(0))) sub->air = f.Number(1);
    return 0;
}

SCRIPT_BINDING(SetUnlimitedAirSupply) {
    if (MSubmarine* sub = SubmarineOf(f.Entity(0))) sub->unlimitedAir = f.Bool(1);
    return 0;
}

SCRIPT_BINDING(ForceSubmarinePeriscope) {
    if (MSubmarine* sub = SubmarineOf(f.Entity(0))) sub->periscopeForced = f.Bool(1);
    return 0;
}

// Periscope depth needs a periscope that works.
SCRIPT_BINDING(SetSubmarineDepthLevel) {
    MSubmarine* sub = SubmarineOf(f.Entity(0));
    if (!sub) return 0;
    int32_t level = f.Integer(1);
    if (level == 1 && (sub->periscopeState == MSubmarine::kPeriscopeBroken || !sub->periscopeNode)) level = 0;
    sub->SetDepthLevel(level);
    return 0;
}

// A submarine that is dead, out of air or launching from its catapult reads as surfaced, as it
// rises for it whatever its level (a kamikaze craft keeps its level).
SCRIPT_BINDING(GetSubmarineDepthLevel) {
    MSubmarine* sub = SubmarineOf(f.Entity(0));
    if (!sub) return 0;
    const bool surfaced = !sub->IsKamikaze() && (sub->deadMeat || sub->needAir || sub->IsCatapultBusy());
    f.PushInt(surfaced ? 0 : sub->depthLevel);
    return f.Results();
}

SCRIPT_BINDING(GetSubmarineOnSurface) {
    MSubmarine* sub = SubmarineOf(f.Entity(0));
    if (!sub) return 0;
    f.PushBool(sub->IsOnSurface());
    return f.Results();
}

static int32_t Body_SubmarineAttack(cBindingFrame& f) {
    MSubmarine* sub = SubmarineOf(f.Entity(0));
    if (!sub) return 0;
    OrderTarget target;
    f.Target(1, target);
    if (f.Failed()) return 0;
    MNetEntity::PostCommand(sub, &g_orderKinds.attackmove, target, 1);
    return 0;
}

int luaQK_SetSubmarineAttack(lua_State* state) {
    return RunBinding(state, "SubmarineAttack", Body_SubmarineAttack);
}

SCRIPT_BINDING(IsLandscape) {
    const cVector3 point = f.Vector(0);
    if (f.Failed()) return 0;
    const float at[3] = {point.x, 0.0f, point.z};
    float height = 0.0f;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (world && world->GetHeightAt(at, height) && height > 0.0f)
        f.PushFloat(height);
    else
        f.PushNil();
    return f.Results();
}

// A vertical segment from 50 m down to the water line; the answer is the x of the ship it meets.
SCRIPT_BINDING(IsShip) {
    const cVector3 point = f.Vector(0);
    if (f.Failed()) return 0;
    HitRecord hit;
    cSpatialGrid* grid = cSpatialGrid::Instance();
    if (grid && grid->QuerySegment({point.x, 50.0f, point.z}, {point.x, 0.0f, point.z}, nullptr, hit) &&
        hit.hitEntity && hit.hitEntity->IsType(kShipType))
        f.PushFloat(point.x);
    else
        f.PushNil();
    return f.Results();
}

// Free water: no ship in the square and no ground above -10 m at its centre or its two corners.
namespace {

// Whether an entry of any kind in the cells under the box overlaps it.
bool AnyEntryInBox(const cSpatialGrid& grid, const cVector3& boxMin, const cVector3& boxMax) {
    const int32_t last = cSpatialGrid::kCellsPerAxis - 1;
    const int32_t x0 = std::max(cSpatialGrid::CellIndex(boxMin.x), 0);
    const int32_t z0 = std::max(cSpatialGrid::CellIndex(boxMin.z), 0);
    const int32_t x1 = std::min(cSpatialGrid::CellIndex(boxMax.x), last);
    const int32_t z1 = std::min(cSpatialGrid::CellIndex(boxMax.z), last);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z)
            for (const cSpatialGridItem* item : grid.CellEntries(x, z))
                if (item->OverlapsBox(boxMin, boxMax)) return true;
    return false;
}

} // namespace

SCRIPT_BINDING(IsAreaEmpty) {
    const cVector3 centre = f.Vector(0);
    if (f.Failed()) return 0;
    const float h = f.Number(1);
    bool empty = true;
    if (const cSpatialGrid* grid = cSpatialGrid::Instance())
        empty = !AnyEntryInBox(*grid, {centre.x - h, -h, centre.z - h}, {centre.x + h, h, centre.z + h});
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    const float probes[3][3] = {
        {centre.x, 0.0f, centre.z}, {centre.x + h, 0.0f, centre.z + h}, {centre.x - h, 0.0f, centre.z - h}};
    for (const auto& probe : probes) {
        float height = 0.0f;
        if (empty && world && world->GetHeightAt(probe, height) && height > -10.0f) empty = false;
    }
    f.PushBool(empty);
    return f.Results();
}

SCRIPT_BINDING(SetCrewLevel) {
    if (auto* unit = dynamic_cast<MVehicle*>(f.Entity(0)))
        unit->SetSkillLevel(CrewLevelToSkillLevel(f.Integer(1), InMultiplayer()));
    return 0;
}

SCRIPT_BINDING(GetCrewLevel) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    if (!unit) return 0;
    f.PushInt(SkillLevelToCrewLevel(unit->GetSkillLevel(), InMultiplayer()));
    return f.Results();
}

SCRIPT_BINDING(SetSkillLevel) {
    if (auto* unit = dynamic_cast<MVehicle*>(f.Entity(0))) unit->SetSkillLevel(f.Integer(1));
    return 0;
}

SCRIPT_BINDING(GetSkillLevel) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    if (!unit) return 0;
    f.PushInt(unit->GetSkillLevel());
    return f.Results();
}
