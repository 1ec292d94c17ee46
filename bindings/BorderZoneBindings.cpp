// Script functions of the playfield's border zones, the player's input, the pause and the training
// ground's end.
#include "bindings/BindingFrame.h"
#include "core/math/Matrix4.h"
#include "media/InputActionMap.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"
#include "world/entity/Entity.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// A script's request to switch the player's input off holds every requester below this level.
constexpr int32_t kScriptInputRequester = 30;
constexpr int32_t kInputOffLevel = 5;
// The default distance beyond the border of GetClosestBorderZone.
constexpr float kBeyondBorder = 500.0f;
// How far a course is followed to find where it leaves the playfield.
constexpr float kCourseLength = 50000.0f;

// An entity table gives its entity's position (and, when asked, its heading); any other argument
// is read as a vector.
cVector3 PositionOf(cBindingFrame& f, int32_t n, SEntity** entity = nullptr) {
    if (SEntity* named = f.OptionalEntity(n)) {
        if (entity) *entity = named;
        return named->GetWorldPosition();
    }
    return f.Vector(n);
}

} // namespace

SCRIPT_BINDING(SetBorderZoneParty) {
    const cVector3 point = f.Vector(0);
    const int32_t party = f.Integer(1);
    // A point inside the playfield lies in no zone.
    if (BorderZone* zone = g_World && !f.Failed() ? g_World->GetBorderZoneAt(point) : nullptr) zone->party = party;
    return 0;
}

SCRIPT_BINDING(IsInBorderZone) {
    const cVector3 point = PositionOf(f, 0);
    if (!g_World || f.Failed() || !g_World->IsInBorderZone(point)) return 0;
    const BorderZone* zone = g_World->GetBorderZoneAt(point);
    if (!zone) return 0;
    f.PushInt(zone->party);
    return 1;
}

SCRIPT_BINDING(GetBorderZone) {
    const cVector3 first = g_World ? g_World->playfield.NorthWest() : cVector3();
    const cVector3 second = g_World ? g_World->playfield.SouthEast() : cVector3();
    f.PushVector(first);
    f.PushVector(second);
    return 2;
}

// A point the distance beyond the border nearest to the point: along the line from the point to
// the border when the point is inside, else straight out of the nearest side.
SCRIPT_BINDING(GetClosestBorderZone) {
    const cVector3 point = f.Vector(0);
    const float distance = f.Count() == 2 && f.At(1).IsNumber() ? f.Number(1) : kBeyondBorder;
    cVector3 nearest, normal;
    if (!g_World || f.Failed() || !FindClosestBorderZone(g_World->playfield, point, -1, &nearest, &normal)) return 0;
    const float dx = nearest.x - point.x;
    const float dz = nearest.z - point.z;
    const float squared = dx * dx + dz * dz;
    cVector3 result;
    if (distance > 0.0f && !g_World->IsInBorderZone(point) && squared > 1.0f) {
        const float scale = distance / std::sqrt(squared);
        result = {nearest.x + dx * scale, nearest.y, nearest.z + dz * scale};
    } else {
        result = {nearest.x + normal.x * distance, nearest.y + normal.y * distance, nearest.z + normal.z * distance};
    }
    f.PushVector(result);
    return 1;
}

// Where the course (an entity's heading turned by the angle, or the angle itself for a point) leaves
// the playfield; from the border zone the course runs to the world's centre instead.
SCRIPT_BINDING(GetBorderCross) {
    SEntity* entity = nullptr;
    const cVector3 position = PositionOf(f, 0, &entity);
    float angle = f.Number(1) * static_cast<float>(M_PI) / 180.0f;
    if (entity) {
        const cVector3 forward = entity->GetWorldMatrix().Axis(2);
        angle += std::atan2(forward.z, forward.x) - static_cast<float>(M_PI) / 2.0f;
    }
    if (!g_World || f.Failed()) return 0;
    const cVector3 direction{-std::sin(angle), 0.0f, std::cos(angle)};
    const cVector3 end =
        g_World->IsInBorderZone(position)
            ? cVector3{0.0f, position.y, 0.0f}
            : cVector3{position.x + direction.x * kCourseLength, position.y, position.z + direction.z * kCourseLength};
    cVector3 crossing, edgeStart, edgeEnd;
    bool found = false;
    g_World->playfield.GetBorderCross(position, end, crossing, edgeStart, edgeEnd, found);
    if (!found) {
        f.PushNil();
        return 1;
    }
    f.PushVector({crossing.x, 0.0f, crossing.z});
    return 1;
}

// false lets only the actions of the highest requesters and those of every level through; true
// withdraws the script's request.
SCRIPT_BINDING(EnableInput) {
    GetInputManager()->SetLayerLevel(kScriptInputRequester, f.Bool(0) ? 0 : kInputOffLevel);
    return 0;
}

SCRIPT_BINDING(Pause) {
    if (cGameFlow* flow = GetGameFlow()) flow->SetPause(f.Bool(0), false, true);
    return 0;
}

// The training ground ends as abandoned.
SCRIPT_BINDING(TraingingGroundEndScene) {
    if (cGameFlow* flow = GetGameFlow()) flow->EndScene(true);
    return 0;
}

// ReplaceSceneBorder(north-west corner, south-east corner): the zones stretch with their sides.
SCRIPT_BINDING(ReplaceSceneBorder) {
    const cVector3 first = f.Vector(0);
    const cVector3 second = f.Vector(1);
    if (f.Failed() || !g_World) return 0;
    for (const cVector3* corner : {&first, &second})
        if (!std::isfinite(corner->x) || !std::isfinite(corner->z)) return 0;
    // A side's zones are equal thirds of it, so stretching them with the side lays them out as a
    // fresh set-up of the new rectangle would; the zones keep their parties.
    cPlayfield& playfield = g_World->playfield;
    std::array<std::vector<int32_t>, cPlayfield::kSides> parties;
    for (int32_t side = 0; side < cPlayfield::kSides; ++side)
        for (const auto& zone : playfield.Zones(side))
            parties[static_cast<size_t>(side)].push_back(zone->party);
    std::array<cVector3, cPlayfield::kModes * 2> corners{};
    corners[0] = first;
    corners[1] = second;
    playfield.Setup(0, corners, 0.0f, 0.0f);
    for (int32_t side = 0; side < cPlayfield::kSides; ++side) {
        const auto& zones = playfield.Zones(side);
        const std::vector<int32_t>& kept = parties[static_cast<size_t>(side)];
        for (size_t i = 0; i < zones.size() && i < kept.size(); ++i)
            zones[i]->party = kept[i];
    }
    return 0;
}
