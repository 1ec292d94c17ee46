// The script functions that create units at run time: Spawn (one entity of a scene template at a
// free spot near a point or a unit), GenerateObject and SpawnLight (one entity of a template where
// the script says), SpawnNew (a group queued with the support manager) and the look-up and removal
// of such groups by their script-given id.
#include "ai/SupportManager.h"
#include "ai/spawn/SpawnPlacement.h"
#include "bindings/BindingFrame.h"
#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "script/ScriptArgReaders.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/scene/SceneLoader.h"

#include <cmath>
#include <strings.h>

namespace {

// In a session the spawned units go to the player slots of their party.
void AssignSpawnedUnits() {
    if (!g_World || g_World->session.Mode() == MMultiPlayer::kModeNone) return;
    if (cGameFlow* flow = GetGameFlow()) flow->AssignUnitsToPlayers(false);
}

// A heading of a full turn or more keeps the template's own rotation.
constexpr float kKeepRotation = 10.0f;

// The template of argument n, or null with the call failed (an unknown name is the script's error).
const HiddenEntityRecord* Template(cBindingFrame& f, int32_t n, MSceneLoader*& loader) {
    loader = MSceneLoader::Instance();
    const char* name = f.Text(n);
    const HiddenEntityRecord* record = loader && name ? loader->FindHiddenEntity(name) : nullptr;
    if (!record) f.Fail(n);
    return record;
}

void IssuePendingCommands(MSceneLoader& loader) {
    loader.ProcessPendingCommands();
}

// The search without randomness: the first free point along the sector's bearing, else along the
// playfield's edge where the bearing leaves it, toward one corner and then the other.
bool FindAlongBearing(int32_t party, const cVector3& centre, float nearDistance, float farDistance, float height,
                      float minAngle, float maxAngle, cVector3& found) {
    cVector3 nearPoint;
    cVector3 farPoint;
    RandomPointPairInSector(centre, nearDistance, farDistance, height, minAngle, maxAngle, nearPoint, farPoint);
    if (FindFirstFreePointOnSegment(party, nearPoint, farPoint, found)) return true;
    if (!g_World) return false;
    cVector3 crossing;
    cVector3 corner1;
    cVector3 corner2;
    bool crosses = false;
    g_World->playfield.GetBorderCross(nearPoint, farPoint, crossing, corner1, corner2, crosses);
    if (!crosses) return false;
    crossing.y = height;
    corner1.y = height;
    corner2.y = height;
    return FindFirstFreePointOnSegment(party, crossing, corner1, found) ||
           FindFirstFreePointOnSegment(party, crossing, corner2, found);
}

} // namespace

SCRIPT_BINDING(Spawn) {
    MSceneLoader* loader = nullptr;
    const HiddenEntityRecord* record = Template(f, 0, loader);
    if (!record) return 0;
    const int32_t relative = f.Integer(1);
    const cScriptValue where = f.At(2);
    SEntity* centreEntity = cBindingFrame::LiveEntityOf(where);
    if (!centreEntity && !where.IsTable()) return f.Fail(2);
    const float nearDistance = f.Number(3);
    const float farDistance = f.Number(4);
    const float height = f.Number(5);
    float minAngle = f.Number(6) * kPi / 180.0f;
    float maxAngle = f.Number(7) * kPi / 180.0f;
    cString name = record->name;
    bool search = false;
    if (f.Has(8)) {
        const cScriptValue ninth = f.At(8);
        if (ninth.IsString())
            name = f.String(8);
        else if (!ninth.IsNil())
            search = f.Bool(8);
    }
    if (f.Has(9)) search = f.Bool(9);

    const bool air = strcasecmp(record->typeName.CStr(), "PlaneSquadronGen") == 0;
    cVector3 centre;
    if (centreEntity) {
        const cMatrix4& m = centreEntity->GetWorldMatrix();
        centre = m.Translation();
        // Angles relative to a vector have no heading to add: they stay absolute.
        if (relative == 1) {
            const float heading = std::atan2(m.m[2][2], m.m[2][0]) - kHalfPi;
            minAngle += heading;
            maxAngle += heading;
        }
    } else {
        centre = GetScriptVector(where);
    }

    cVector3 found;
    if (search) {
        found =
            FindFreeSpawnPosition(record->party, centre, nearDistance, farDistance, height, minAngle, maxAngle, air);
    } else if (!FindAlongBearing(record->party, centre, nearDistance, farDistance, height, minAngle, maxAngle, found)) {
        DebugPrintf("Spawn %s: no free place", record->name.CStr());
        f.PushNil();
        return 1;
    }
    // Facing the centre: the heading h turns the forward axis to (-sin h, cos h), which the template's
    // frame at a heading of -h gives (its heading turns the other way).
    const float heading = std::atan2(found.z - centre.z, found.x - centre.x) + kHalfPi;
    SEntity* entity = loader->SpawnHiddenEntityAt(record->name.CStr(), name.CStr(), found, -heading);
    if (!entity) {
        f.PushNil();
        return 1;
    }
    DebugPrintf("Spawn %s: placed at (%.1f, %.1f)", entity->GetName(), found.x, found.z);
    f.PushEntity(entity);
    IssuePendingCommands(*loader);
    AssignSpawnedUnits();
    return 1;
}

SCRIPT_BINDING(GenerateObject) {
    MSceneLoader* loader = nullptr;
    const HiddenEntityRecord* record = Template(f, 0, loader);
    if (!record) return 0;
    cString name = record->name;
    int32_t next = 1;
    bool hasPosition = false;
    cVector3 position;
    if (f.Has(1) && f.At(1).IsTable()) {
        position = f.Vector(1);
        hasPosition = true;
        next = 2;
    } else {
        if (f.Has(1) && f.At(1).IsString()) name = f.String(1);
        if (f.Has(2)) {
            if (!f.At(2).IsTable()) return f.Fail(2);
            position = f.Vector(2);
            hasPosition = true;
            next = 3;
        }
    }
    const float heading = hasPosition && f.Has(next) ? f.Number(next) : kKeepRotation;
    SEntity* entity = hasPosition ? loader->SpawnHiddenEntityAt(record->name.CStr(), name.CStr(), position, heading)
                                  : loader->SpawnHiddenEntity(record->name.CStr(), name.CStr(), nullptr);
    f.PushEntity(entity);
    IssuePendingCommands(*loader);
    AssignSpawnedUnits();
    return 1;
}

SCRIPT_BINDING(SpawnLight) {
    MSceneLoader* loader = nullptr;
    const HiddenEntityRecord* record = Template(f, 0, loader);
    if (!record) return 0;
    const cVector3 position = f.Vector(1);
    const cVector3 rotation = f.Has(2) ? f.Vector(2) : cVector3{};
    const cString name = f.Count() >= 4 ? f.String(3) : record->name;
    if (f.Failed()) return 0;
    SEntity* entity = loader->SpawnHiddenEntity(record->name.CStr(), name.CStr(), nullptr);
    if (!entity) return 0;
    cMatrix4 rz;
    cMatrix4 ry;
    cMatrix4 rx;
    MatrixRotationZ(rz, -rotation.z);
    MatrixRotationY(ry, -rotation.y);
    MatrixRotationX(rx, -rotation.x);
    cMatrix4 zy;
    rz.Multiply(ry, zy);
    cMatrix4 local;
    zy.Multiply(rx, local);
    local.SetTranslation(position);
    entity->SetLocalMatrix(local);
    entity->InvalidateWorldMatrix();
    IssuePendingCommands(*loader);
    AssignSpawnedUnits();
    return 0;
}

SCRIPT_BINDING(SpawnNew) {
    MSupportManager* support = MSupportManager::Instance();
    const cScriptValue table = f.At(0);
    if (!support || !table.IsTable()) return f.Fail(0);
    const cScriptValue area = table.Field("area");
    SEntity* reference = area.IsTable() ? cBindingFrame::LiveEntityOf(area.Field("refPos")) : nullptr;
    cString error;
    if (!support->SpawnNew(table, reference, error)) {
        DebugPrintf("SpawnNew: %s", error.CStr());
        return f.Fail(0);
    }
    return 0;
}

SCRIPT_BINDING(SpawnNewIDIsRequested) {
    const MSupportManager* support = MSupportManager::Instance();
    f.PushBool(support && support->IsIdRequested(f.String(0).CStr()));
    return 1;
}

SCRIPT_BINDING(SpawnNewIDRemove) {
    if (MSupportManager* support = MSupportManager::Instance()) support->RemoveById(f.String(0).CStr());
    return 0;
}
