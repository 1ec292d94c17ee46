#include "ai/spawn/SpawnRequest.h"

#include "ai/HighLvlAIPlayer.h"

#include "ai/SupportScreenLink.h"
#include "ai/spawn/SpawnPlacement.h"
#include "core/math/Matrix4.h"
#include "script/ScriptArg.h"
#include "script/ScriptHost.h"
#include "script/ScriptValueArray.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/OrderTarget.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

float ClassMass(const SpawnMember& member) {
    return member.Class() ? member.Class()->mass : 0.0f;
}
float ClassWidth(const SpawnMember& member) {
    return member.Class() ? member.Class()->width : 0.0f;
}
float ClassLength(const SpawnMember& member) {
    return member.Class() ? member.Class()->length : 0.0f;
}

// The playfield's diagonal: no search ring needs to reach further.
float PlayfieldDiagonal() {
    if (!g_World) return 0.0f;
    const cVector3 span = g_World->playfield.SouthEast() - g_World->playfield.NorthWest();
    return std::sqrt(span.x * span.x + span.z * span.z);
}

cVector3 Normalised(const cVector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : cVector3{};
}

} // namespace

MSpawnRequest::MSpawnRequest(SpawnRequestRecord&& record)
    : members(std::move(record.members)), reference(record.reference), angleMin(record.angleMin),
      angleMax(record.angleMax), distanceMin(record.distanceMin), distanceMax(record.distanceMax), party(record.party),
      id(record.id), player(record.player), callbackText(record.callbackText), clearance(record.clearance),
      idText(record.idText), callback(record.callback), callbackData(record.callbackData) {
    std::stable_sort(members.begin(), members.end(),
                     [](const SpawnMember& a, const SpawnMember& b) { return ClassMass(a) > ClassMass(b); });
    LayOutFormation();
}

void MSpawnRequest::LayOutFormation() {
    const size_t count = members.size();
    offsets.assign(count, cVector3{});
    float z = 0.0f;
    for (size_t row = 0; row * 3 < count; ++row) {
        const size_t centre = row * 3;
        const bool hasLeft = centre + 1 < count;
        const bool hasRight = centre + 2 < count;
        const float start = clearance.formationHorizontal > 0.0f ? clearance.formationHorizontal : 0.0f;
        float lateral = start;
        float spacing = start;
        if (hasLeft)
            lateral = std::max(lateral, (ClassWidth(members[centre + 1]) + ClassWidth(members[centre])) * 0.5f);
        if (hasRight)
            lateral = std::max(lateral, (ClassWidth(members[centre + 2]) + ClassWidth(members[centre])) * 0.5f);
        if (row > 0) {
            const size_t before = centre - 3;
            spacing = std::max(spacing, (ClassLength(members[centre]) + ClassLength(members[before])) * 0.5f);
            if (hasLeft)
                spacing =
                    std::max(spacing, (ClassLength(members[centre + 1]) + ClassLength(members[before + 1])) * 0.5f);
            if (hasRight)
                spacing =
                    std::max(spacing, (ClassLength(members[centre + 2]) + ClassLength(members[before + 2])) * 0.5f);
        }
        lateral = 2.5f * lateral + 5.0f;
        spacing = 1.5f * spacing + 5.0f;
        if (row > 0) z -= spacing;
        if (hasLeft && !hasRight) {
            offsets[centre] = {-lateral * 0.5f, 0.0f, z};
            offsets[centre + 1] = {lateral * 0.5f, 0.0f, z};
        } else {
            offsets[centre] = {0.0f, 0.0f, z};
            if (hasLeft) offsets[centre + 1] = {-lateral, 0.0f, z};
            if (hasRight) offsets[centre + 2] = {lateral, 0.0f, z};
        }
    }
}

cMatrix4 MSpawnRequest::Candidate(const cMatrix4& frame, float angle, float distance) {
    cMatrix4 turn;
    MatrixRotationY(turn, angle);
    cMatrix4 ahead = cMatrix4::Identity();
    ahead.SetTranslation({0.0f, 0.0f, distance});
    cMatrix4 back;
    MatrixRotationY(back, -angle);
    cMatrix4 a;
    turn.Multiply(ahead, a);
    cMatrix4 b;
    a.Multiply(back, b);
    cMatrix4 result;
    b.Multiply(frame, result);
    return result;
}

bool MSpawnRequest::TryCandidate(const cMatrix4& frame, float angle, float distance, bool delay) {
    const MVehicleClass* lead = members.empty() ? nullptr : members.front().Class();
    cMatrix4 candidate = Candidate(frame, angle, distance);
    if (delay && IsPlaneClass(lead) && g_World && g_World->session.Mode() != 0 && g_World->worldObjects) {
        const MGlobals* globals = GetGlobals();
        const float range = globals ? globals->spawnPlaneDelayRange : 300.0f;
        const float pull = globals ? globals->spawnPlaneDelayDistance : 300.0f;
        float offset = 0.0f;
        bool changed = true;
        for (int32_t pass = 0; pass < kDelayPasses && changed; ++pass) {
            changed = false;
            candidate = Candidate(frame, angle, distance + offset);
            for (SEntity* squadron : g_World->worldObjects->TypeList(EntityType::kPlaneSquadron)) {
                if (squadron->party != party) continue;
                const cVector3 d = squadron->GetWorldMatrix().Translation() - candidate.Translation();
                if (std::fabs(d.y) > 500.0f || d.x * d.x + d.z * d.z > range * range) continue;
                offset -= pull;
                changed = true;
                candidate = Candidate(frame, angle, distance + offset);
            }
        }
    }
    if (IsShipClass(lead)) candidate.m[3][1] = 0.0f;
    return TestPlacement(candidate);
}

bool MSpawnRequest::TryPlace() {
    cMatrix4 frame = reference.GetMatrix();
    for (int row = 0; row < 3; ++row)
        frame.SetAxis(row, Normalised(frame.Axis(row)));
    const float middle = (angleMin + angleMax) * 0.5f;
    const float half = std::fabs(angleMax - angleMin) * 0.5f;
    if (distanceMax < distanceMin) return false;
    // A script may ask for any range; no ring beyond the playfield's diagonal can hold a place.
    const float diagonal = PlayfieldDiagonal();
    const float last = diagonal > 0.0f ? std::min(distanceMax, std::max(distanceMin, diagonal)) : distanceMax;
    for (float distance = distanceMin; distance <= last; distance += kSearchStep) {
        for (float arc = 0.0f; arc <= distance * half; arc += kSearchStep) {
            const float turn = distance > 0.0f ? arc / distance : 0.0f;
            if (TryCandidate(frame, middle + turn, distance, true)) return true;
            if (arc > 0.0f && TryCandidate(frame, middle - turn, distance, false)) return true;
        }
    }
    return false;
}

bool MSpawnRequest::TestPlacement(const cMatrix4& candidate) {
    for (size_t i = 0; i < members.size(); ++i) {
        const MVehicleClass* vehicleClass = members[i].Class();
        cMatrix4 place = cMatrix4::Identity();
        place.SetTranslation(offsets[i]);
        cMatrix4 world;
        place.Multiply(candidate, world);
        if (!IsSpawnPointFree(party, world.Translation(), IsPlaneClass(vehicleClass), vehicleClass, clearance))
            return false;
    }
    SpawnMembers(candidate);
    return true;
}

void MSpawnRequest::SpawnMembers(const cMatrix4& candidate) {
    placedAt = candidate;
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    for (size_t i = 0; i < members.size(); ++i) {
        SpawnMember& member = members[i];
        MVehicleClass* vehicleClass = member.Class();
        cMatrix4 place = cMatrix4::Identity();
        place.SetTranslation(offsets[i]);
        cMatrix4 matrix;
        place.Multiply(candidate, matrix);
        SEntity* entity = nullptr;
        if (IsShipClass(vehicleClass)) {
            entity = vehicleClass->CreateUnit();
        } else if (vehicleClass) {
            entity = new MPlaneSquadron();
            if (g_World && g_World->GetGameMode() > 3) matrix.m[3][1] += 50.0f;
        }
        // A member without a usable class is left out of the group.
        if (!entity || !world) {
            delete entity;
            continue;
        }
        // The entity puts itself into the world at the matrix when it reads its properties.
        CPropTree& properties = member.Properties();
        WorldParams::ApplyHierarchy(properties, nullptr, matrix);
        entity->SetName(member.Name().CStr());
        entity->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
        // The units carry the request's id, so a client drops its pending copy when the first
        // of them arrives.
        if (MNetEntity* net = entity->GetNetEntity()) net->supportMarker = id;
        spawnedUnits.push_back(entity);
    }
    for (SpawnMember& member : members)
        member.TakeProperties().reset();
    SEntity::InitAll(false);
    // The ships after the first join the first one's formation (an order needs an initialised
    // unit).
    SEntity* first = nullptr;
    for (SEntity* unit : spawnedUnits) {
        if (!unit->IsType(EntityType::kShip)) continue;
        if (!first)
            first = unit;
        else
            MNetEntity::PostCommand(unit, &g_orderKinds.follow, OrderTarget(first), 0);
    }
    RunCallback();
    spawned = true;
}

void MSpawnRequest::RunCallback() {
    if (callbackText.Length() == 0) return;
    if (callbackText.CStr()[0] == '[') {
        if (strcasecmp(callbackText.CStr(), "[supportmanager]") == 0) {
            if (cSupportScreenLink* screen = cSupportScreenLink::Current()) screen->OnPurchaseSpawned(spawnedUnits);
        } else if (!spawnedUnits.empty()) {
            // The strategic AI's own texts ("[capture]<id>", "[defend]<id>", "[duel]" ...).
            HighLvlAIPlayer::AdoptSpawnedUnits(callbackText, spawnedUnits);
        }
        return;
    }
    cScriptValueArray arguments;
    for (SEntity* unit : spawnedUnits)
        arguments.Add(cScriptArg::FromEntity(unit));
    MScriptHost* host = GetGameFlow() ? GetGameFlow()->ScriptHost() : MScriptHost::Current();
    if (host) host->Call(nullptr, callbackText, &arguments);
}

float MSpawnRequest::GetResourceUsage() const {
    float sum = 0.0f;
    for (const SpawnMember& member : members)
        sum += member.ResourceUsage();
    return sum;
}

float MSpawnRequest::GetPlayerResourceUsage(int32_t slot) const {
    float sum = 0.0f;
    for (const SpawnMember& member : members)
        if (member.OwnerPlayer() == slot) sum += member.ResourceUsage();
    return sum;
}
