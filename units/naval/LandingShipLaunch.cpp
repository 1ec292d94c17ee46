// Landing ships put into the water round a transport ship to storm another party's command
// building.
#include "core/LockGuard.h"
#include "core/math/FloatToInt.h"
#include "net/messages/ShipMsgs.h"
#include "script/proptree/PropTree.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/OrderTarget.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Water shallower than this (ground above it) cannot take a landing ship, and a unit whose top
// lies below it does not block one.
constexpr float kDepthLimit = -5.0f;

float PointSegmentDistance2D(const cVector3& p, const cVector3& a, const cVector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + dx * t - p.x;
    const float ez = a.z + dz * t - p.z;
    return std::sqrt(ex * ex + ez * ez);
}

float Cross2D(const cVector3& o, const cVector3& a, const cVector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

const MVehicleClass* ClassOf(const SEntity* entity) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
    return vehicle ? vehicle->VehicleClass() : nullptr;
}

} // namespace

float SegmentDistance2D(const cVector3& a0, const cVector3& a1, const cVector3& b0, const cVector3& b1) {
    const float d1 = Cross2D(a0, a1, b0);
    const float d2 = Cross2D(a0, a1, b1);
    const float d3 = Cross2D(b0, b1, a0);
    const float d4 = Cross2D(b0, b1, a1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0f;
    return std::min({PointSegmentDistance2D(a0, b0, b1), PointSegmentDistance2D(a1, b0, b1),
                     PointSegmentDistance2D(b0, a0, a1), PointSegmentDistance2D(b1, a0, a1)});
}

int32_t MShip::LaunchLandingShips() {
    const MShipClass* cls = ShipClass();
    MVehicleClass* lsClass = cls ? cls->landingShipClass : nullptr;
    if (!lsClass) return -1;
    if (cls->landingShipAmount == 0) return -2;
    if (landingShipCooldown > 0.0f) return -3;
    if (!world) return -5;
    int32_t error = 3;
    MCommandBuilding* building =
        MCommandBuilding::FindInRange(*world, GetWorldPosition(), party, MCommandBuilding::kLandingRange, error);
    if (!building) return error - 8;

    int32_t launched = 0;
    LandingPoint* target = nullptr;
    {
        cLockGuard guard(building->Lock());
        const float lsLength = lsClass->length;
        const float lsWidth = lsClass->width;
        const float spacing = lsLength * 1.25f;
        const float segment = lsLength * 2.0f;
        target = building->ReserveNearestLandingPoint(nullptr);
        const cMatrix4& frame = GetWorldMatrix();
        const float w = cls->width * 0.6f;
        const float l = cls->length * 0.6f;
        for (int32_t ring = 1; ring <= 4; ++ring) {
            if (!target) break;
            const float d = static_cast<float>(ring) * spacing;
            const std::array<cVector3, 4> local = {
                {{-w - d, 0.0f, -l - d}, {w + d, 0.0f, -l - d}, {w + d, 0.0f, l + d}, {-w - d, 0.0f, l + d}}};
            std::vector<cVector3> candidates;
            for (const cVector3& corner : local) {
                cVector3 p;
                TransformPoint(p, corner, frame);
                p.y = 0.0f;
                candidates.push_back(p);
            }
            for (size_t i = 0; i < 4; ++i) {
                const cVector3 a = candidates[i];
                const cVector3 b = candidates[(i + 1) % 4];
                const cVector3 edge = b - a;
                const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y + edge.z * edge.z);
                // A frame or a class of hostile measures gets no more points on a side than a
                // thousand.
                constexpr int32_t kMaxPoints = 1000;
                const int32_t n =
                    segment > 0.0f ? FloatToInt(static_cast<float>(FloatToInt(length)) / segment, 0, kMaxPoints) : 0;
                if (n >= 2)
                    for (int32_t j = 1; j < n; ++j)
                        candidates.push_back(a + edge * (static_cast<float>(j) / static_cast<float>(n)));
            }
            // The three nearest the landing point, nearest first (the earlier on a tie).
            const cVector3 goal = target->GetWorldPosition();
            std::vector<size_t> order(candidates.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            const auto distance2 = [&](size_t i) {
                const cVector3 e = candidates[i] - goal;
                return e.x * e.x + e.y * e.y + e.z * e.z;
            };
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return distance2(a) < distance2(b); });
            order.resize(std::min<size_t>(order.size(), 3));

            bool placed = false;
            for (size_t index : order) {
                const cVector3 p = candidates[index];
                cVector3 dir{goal.x - p.x, 0.0f, goal.z - p.z};
                const float dl = std::sqrt(dir.x * dir.x + dir.z * dir.z);
                dir = dl > 0.0f ? dir * (1.0f / dl) : cVector3{};
                const cVector3 bow = p + dir * (lsLength * 0.5f);
                const cVector3 stern = p - dir * (lsLength * 0.5f);
                bool rejected = false;
                for (const cVector3& end : {stern, bow}) {
                    const float at[3] = {end.x, end.y, end.z};
                    float ground = -1000.0f;
                    if (world->GetHeightAt(at, ground) && ground > kDepthLimit) rejected = true;
                }
                for (SEntity* unit = world->FirstEntity(); unit && !rejected; unit = unit->nextInWorld) {
                    const MVehicleClass* unitClass = ClassOf(unit);
                    if (!unitClass || unit->deadMeat) continue;
                    const cVector3 up = unit->GetWorldPosition();
                    if (up.y + unitClass->height <= kDepthLimit) continue;
                    const cVector3 e = up - p;
                    const float reach = lsLength + 0.5f * unitClass->length;
                    if (e.x * e.x + e.y * e.y + e.z * e.z > reach * reach) continue;
                    const cVector3 axis = unit->GetWorldMatrix().Axis(2) * (0.5f * unitClass->length);
                    if (SegmentDistance2D(up - axis, up + axis, stern, bow) < 0.5f * lsWidth + 0.5f * unitClass->width)
                        rejected = true;
                }
                if (rejected) continue;

                cMatrix4 pose;
                const cVector3 worldUp{0.0f, 1.0f, 0.0f};
                cVector3 right;
                cVector3::Cross(right, worldUp, dir);
                pose.SetAxis(0, right);
                pose.SetAxis(1, worldUp);
                pose.SetAxis(2, dir);
                pose.SetTranslation(p);
                SEntity* ship = lsClass->CreateUnit();
                if (!ship) break;
                ship->SetName("LandingShip");
                CPropTree properties;
                properties.SetInt("Type", lsClass->ClassIndex());
                properties.SetInt("Party", party);
                properties.SetInt("Race", race);
                properties.SetInt("Skill", 2);
                properties.SetInt("OwnerPlayer", 8);
                properties.SetInt("LandingCommanderPlayer", MNetEntity::RoleOwnerSlot(*this, 0));
                properties.SetInt("LandingPoint", target->Id());
                properties.SetInt("CommandBuilding", building->Id());
                properties.SetInt("SpawnPhase", std::max(3 - ring, 0));
                ship->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
                ship->Insert(nullptr, world, pose);
                target->SetOccupant(ship);
                ++launched;
                target = building->ReserveNearestLandingPoint(nullptr);
                landingLaunchTimer = 15.0f;
                placed = true;
                break;
            }
            // A ring that took a ship is tried again.
            if (placed) --ring;
        }
    }
    if (launched == 0) return target ? -8 : -4;
    landingShipCooldown =
        static_cast<float>(static_cast<uint32_t>(cls->landingShipCoolDown) * static_cast<uint32_t>(launched) /
                           static_cast<uint32_t>(cls->landingShipAmount));
    MShipLandingShipsLaunchedMsg message;
    message.entityId = Id();
    message.value = landingShipCooldown;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    return launched;
}

bool MShip::CanLaunchLandingShips(MCommandBuilding* building) {
    const MShipClass* cls = ShipClass();
    if (!cls || !cls->landingShipClass || cls->landingShipAmount == 0 || landingShipCooldown > 0.0f) return false;
    if (!building) {
        if (!world) return false;
        int32_t error = 3;
        building =
            MCommandBuilding::FindInRange(*world, GetWorldPosition(), party, MCommandBuilding::kLandingRange, error);
        if (!building) return false;
    }
    cLockGuard guard(building->Lock());
    return building->HasFreeLandingPoint();
}

MCommandBuilding* MShip::GetLandingTarget() {
    if (gameUnit) {
        OrderTarget& target = gameUnit->GetCurrentTarget();
        if (auto* building = dynamic_cast<MCommandBuilding*>(target.GetEntity())) return building;
    }
    if (!world) return nullptr;
    int32_t error = 3;
    return MCommandBuilding::FindInRange(*world, GetWorldPosition(), party, MCommandBuilding::kLandingRange, error);
}
