#include "ai/spawn/SpawnPlacement.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <cfloat>
#include <cmath>
#include <list>

namespace {

// The ground counts as land from this height up.
constexpr float kLandHeight = -10.0f;
// How far the shore outlines are looked for around a ship's point.
constexpr float kShoreMargin = 800.0f;
// The free water a ship has where the AI map has no outlines of its depth.
constexpr float kOpenWater = 10000.0f;
// The segment search's fixed windows: own party, then everyone else.
constexpr float kOwnWindow = 100.0f;
constexpr float kOwnRadius = 100.0f;
constexpr float kEnemyWindow = 500.0f;
constexpr float kEnemyRadius = 2000.0f;
constexpr float kBorderStep = 100.0f;

const std::list<SEntity*>* Vehicles() {
    if (!g_World || !g_World->worldObjects) return nullptr;
    return &g_World->worldObjects->TypeList(EntityType::kVehicle);
}

bool IsLand(float x, float z) {
    if (!g_World || !g_World->worldObjects) return false;
    const float point[3] = {x, 0.0f, z};
    float height = 0.0f;
    return g_World->worldObjects->GetHeightAt(point, height) && height > kLandHeight;
}

// Inside the playfield's rectangle (its boundary included).
bool InPlayfield(const cVector3& p) {
    if (!g_World) return true;
    const cPlayfield& field = g_World->playfield;
    return p.x >= field.NorthWest().x && p.x <= field.SouthEast().x && p.z >= field.SouthEast().z &&
           p.z <= field.NorthWest().z;
}

float ShipFreeWater(const MShipClass& ship, const cVector3& point) {
    const AiMap* map = GetAiMap();
    const ZoneGroup* group = map ? map->FindGroup(ship.avoidZoneGeneral) : nullptr;
    if (!group) return kOpenWater;
    return group->Distance(cVector2{point.x, point.z}, kShoreMargin);
}

cVector3 UnitDirection(const cVector3& from, const cVector3& to) {
    const cVector3 d = to - from;
    const float length = d.Length();
    return length > 0.0f ? d * (1.0f / length) : cVector3{};
}

} // namespace

bool IsShipClass(const MVehicleClass* vehicleClass) {
    const VehicleKindInfo* info = vehicleClass ? GetVehicleKindInfo(vehicleClass->Kind()) : nullptr;
    return info && info->family == VehicleFamily::Ship;
}

bool IsPlaneClass(const MVehicleClass* vehicleClass) {
    const VehicleKindInfo* info = vehicleClass ? GetVehicleKindInfo(vehicleClass->Kind()) : nullptr;
    return info && info->family == VehicleFamily::Plane;
}

bool IsSpawnPointFree(int32_t party, const cVector3& point, bool air, const MVehicleClass* vehicleClass,
                      const SpawnClearance& clearance) {
    if (!InPlayfield(point)) return false;
    if (g_World && g_World->IsInBorderZone(point)) return false;
    if (!air) {
        if (const MShipClass* ship = vehicleClass ? vehicleClass->AsShipClass() : nullptr) {
            if (ship->length > ShipFreeWater(*ship, point)) return false;
        } else {
            static constexpr float kOffsets[4][2] = {
                {-10.0f, -10.0f}, {-10.0f, 10.0f}, {10.0f, 10.0f}, {10.0f, -10.0f}};
            if (IsLand(point.x, point.z)) return false;
            for (const auto& offset : kOffsets)
                if (IsLand(point.x + offset[0], point.z + offset[1])) return false;
        }
    }
    if (const std::list<SEntity*>* vehicles = Vehicles()) {
        for (SEntity* unit : *vehicles) {
            const cVector3 d = unit->GetWorldMatrix().Translation() - point;
            const bool own = unit->party == party;
            if (std::fabs(d.y) > (own ? clearance.ownVertical : clearance.enemyVertical)) continue;
            if (d.LengthSquared() < (own ? clearance.ownHorizontalSquared : clearance.enemyHorizontalSquared))
                return false;
        }
    }
    return true;
}

bool RaySphereInterval(const cVector3& start, const cVector3& direction, const cVector3& centre, float radius,
                       float& t0, float& t1) {
    const float m = cVector3::Dot(direction, centre - start);
    const cVector3 closest = start + direction * m;
    const float d2 = (closest - centre).LengthSquared();
    const float r2 = radius * radius;
    if (d2 >= r2) return false;
    const float h = std::sqrt(r2 - d2);
    t0 = m - h;
    t1 = m + h;
    return true;
}

void MarkBlockedSpan(const cVector3& start, const cVector3& direction, float length, const cVector3& centre,
                     float radius, SpawnSlotBuffer& slots) {
    if (!(length > 0.0f)) return;
    const cVector3 level{centre.x, start.y, centre.z};
    float t0 = 0.0f;
    float t1 = 0.0f;
    if (!RaySphereInterval(start, direction, level, radius, t0, t1)) return;
    t0 = std::clamp(t0, 0.0f, length);
    t1 = std::clamp(t1, 0.0f, length);
    const auto first = static_cast<int32_t>(std::floor(t0 / length * 255.0f));
    const auto last = static_cast<int32_t>(std::floor(t1 / length * 255.0f));
    for (int32_t i = std::max(first, 0); i <= std::min(last, kSpawnSegmentSlots - 1); ++i)
        slots[static_cast<size_t>(i)] = false;
}

void RandomPointPairInSector(const cVector3& centre, float nearDistance, float farDistance, float height,
                             float minAngle, float maxAngle, cVector3& nearPoint, cVector3& farPoint) {
    const float a = RandomFloat(1, minAngle, maxAngle);
    const float s = std::sin(a);
    const float c = std::cos(a);
    nearPoint = {centre.x - s * nearDistance, height, centre.z + c * nearDistance};
    farPoint = {centre.x - s * farDistance, height, centre.z + c * farDistance};
}

bool FindFirstFreePointOnSegment(int32_t party, const cVector3& a, const cVector3& b, cVector3& result) {
    SpawnSlotBuffer slots;
    slots.fill(true);
    const float length = (b - a).Length();
    const cVector3 direction = UnitDirection(a, b);
    const float step = length / static_cast<float>(kSpawnSegmentSlots);
    for (int32_t i = 0; i < kSpawnSegmentSlots; ++i) {
        const cVector3 sample = a + direction * (static_cast<float>(i) * step);
        if (!InPlayfield(sample)) {
            slots[static_cast<size_t>(i)] = false;
            continue;
        }
        // Only a surface start needs water under its points; the slot is blocked by the first
        // land sample over its stretch.
        if (a.y < 10.0f && step > 0.0f)
            for (float along = 0.0f; along < step; along += 50.0f) {
                const cVector3 probe = sample + direction * along;
                if (IsLand(probe.x, probe.z)) {
                    slots[static_cast<size_t>(i)] = false;
                    break;
                }
            }
    }
    if (const std::list<SEntity*>* vehicles = Vehicles()) {
        for (SEntity* unit : *vehicles) {
            const cVector3 position = unit->GetWorldMatrix().Translation();
            const bool own = unit->party == party;
            if (std::fabs(a.y - position.y) > (own ? kOwnWindow : kEnemyWindow)) continue;
            MarkBlockedSpan(a, direction, length, position, own ? kOwnRadius : kEnemyRadius, slots);
        }
    }
    for (int32_t i = 0; i < kSpawnSegmentSlots; ++i)
        if (slots[static_cast<size_t>(i)]) {
            result = a + (b - a) * (static_cast<float>(i) / static_cast<float>(kSpawnSegmentSlots));
            return true;
        }
    result = b;
    return false;
}

namespace {

bool FirstFreeOnSector(int32_t party, const cVector3& nearPoint, const cVector3& farPoint, float raise, bool air,
                       cVector3& result) {
    const SpawnClearance clearance;
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        cVector3 p = nearPoint + (farPoint - nearPoint) * t;
        p.y += raise;
        if (IsSpawnPointFree(party, p, air, nullptr, clearance)) {
            result = p;
            return true;
        }
    }
    return false;
}

// Puts a walker that ran past an edge of the square back on it and turns it along the edge;
// false when it stayed inside.
bool TurnAtEdge(cVector3& p, cVector3& step, float half, bool clockwise) {
    const float sign = clockwise ? 1.0f : -1.0f;
    if (p.x > half) {
        p.x = half;
        step = {0.0f, 0.0f, sign * kBorderStep};
    } else if (p.z > half) {
        p.z = half;
        step = {-sign * kBorderStep, 0.0f, 0.0f};
    } else if (p.x < -half) {
        p.x = -half;
        step = {0.0f, 0.0f, -sign * kBorderStep};
    } else if (p.z < -half) {
        p.z = -half;
        step = {sign * kBorderStep, 0.0f, 0.0f};
    } else {
        return false;
    }
    return true;
}

} // namespace

cVector3 FindFreeSpawnPosition(int32_t party, const cVector3& centre, float nearDistance, float farDistance,
                               float height, float minAngle, float maxAngle, bool air) {
    cVector3 nearPoint;
    cVector3 farPoint;
    cVector3 found;
    for (int32_t round = 0; round < 8; ++round) {
        RandomPointPairInSector(centre, nearDistance, farDistance, height, minAngle, maxAngle, nearPoint, farPoint);
        if (FirstFreeOnSector(party, nearPoint, farPoint, 0.0f, air, found)) return found;
        if (air && FirstFreeOnSector(party, nearPoint, farPoint, 1000.0f, air, found)) return found;
    }
    if (!g_World) return {0.0f, 10.0f, 0.0f};
    const cPlayfield& field = g_World->playfield;
    const float half = field.SouthEast().x;
    cVector3 aim = InPlayfield(nearPoint) ? nearPoint + UnitDirection(nearPoint, farPoint) * 40000.0f : centre;
    cVector3 edge;
    cVector3 edgeStart;
    cVector3 edgeEnd;
    bool crosses = false;
    field.GetBorderCross(nearPoint, aim, edge, edgeStart, edgeEnd, crosses);
    if (!crosses && !InPlayfield(centre) && g_World->IsInBorderZone(nearPoint)) {
        aim.x = std::clamp(aim.x, 1.0f - half, half - 1.0f);
        aim.z = std::clamp(aim.z, 1.0f - half, half - 1.0f);
        field.GetBorderCross(nearPoint, aim, edge, edgeStart, edgeEnd, crosses);
    }
    // The walkers' first steps, walker 0 then walker 1, by the edge the crossing lies on.
    std::array<cVector3, 2> steps{};
    if (half <= edge.x + 1.0f) {
        edge.x = half - 1.0f;
        steps = {cVector3{0.0f, 0.0f, -kBorderStep}, cVector3{0.0f, 0.0f, kBorderStep}};
    } else if (half <= edge.z + 1.0f) {
        edge.z = half - 1.0f;
        steps = {cVector3{-kBorderStep, 0.0f, 0.0f}, cVector3{kBorderStep, 0.0f, 0.0f}};
    } else if (-half >= edge.x - 1.0f) {
        edge.x = 1.0f - half;
        steps = {cVector3{0.0f, 0.0f, kBorderStep}, cVector3{0.0f, 0.0f, -kBorderStep}};
    } else if (-half >= edge.z - 1.0f) {
        edge.z = 1.0f - half;
        steps = {cVector3{kBorderStep, 0.0f, 0.0f}, cVector3{-kBorderStep, 0.0f, 0.0f}};
    }
    edge.y = height;
    const SpawnClearance clearance;
    if (IsSpawnPointFree(party, edge, air, nullptr, clearance)) return edge;
    std::array<cVector3, 2> walkers{edge, edge};
    std::array<int32_t, 2> budgets{2, 2};
    while (budgets[0] >= 0 || budgets[1] >= 0) {
        for (size_t w = 0; w < 2; ++w) {
            if (budgets[w] < 0) continue;
            walkers[w] = walkers[w] + steps[w];
            if (TurnAtEdge(walkers[w], steps[w], half, w == 0)) --budgets[w];
            walkers[w].y = height;
            if (IsSpawnPointFree(party, walkers[w], air, nullptr, clearance)) return walkers[w];
        }
    }
    return {0.0f, 10.0f, 0.0f};
}
