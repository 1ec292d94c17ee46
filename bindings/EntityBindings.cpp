// Script functions that find entities, build vectors, create and delete script entities, give
// entities think functions and messages, and read formations, paths and cameras.
#include "bindings/BindingFrame.h"
#include "camera/FreeCamera.h"
#include "camera/GameCamera.h"
#include "core/math/MathHelpers.h"
#include "core/text/TextHelpers.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "screens/views/InGameView.h"
#include "script/ScriptArgReaders.h"
#include "units/Formation.h"
#include "units/Vehicle.h"
#include "units/cameras/BomberViewCamera.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/ScriptEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/SceneLoader.h"

#include <lua.hpp>

#include <vector>

namespace {

// The object lists that FindEntity walks, in its order.
constexpr int32_t kFindEntityLists[] = {6, 15, 24, 25, 26, 27, 28, 65, 68, 69, 70, 71, 74, 77};

WorldOperator* World() {
    return g_World ? g_World->worldObjects.get() : nullptr;
}

SGameEntity* GameEntity(cBindingFrame& f, int32_t n) {
    SEntity* entity = f.Entity(n);
    SGameEntity* game = entity ? entity->AsGameEntity() : nullptr;
    if (entity && !game) f.Fail(n);
    return game;
}

} // namespace

SCRIPT_BINDING(FindEntity) {
    const cString name = f.String(0);
    SEntity* found = nullptr;
    if (const WorldOperator* world = World()) {
        for (int32_t code : kFindEntityLists) {
            for (SEntity* entity : world->TypeList(code)) {
                if (!entity->CheckStateFlags()) continue;
                const char* own = entity->GetName();
                const bool match = name.Length() == 0 ? (!own || own[0] == 0) : StrCmpNoCaseNull(own, name.CStr()) == 0;
                if (match) {
                    found = entity;
                    break;
                }
            }
            if (found) break;
        }
    }
    f.PushEntity(found);
    return f.Results();
}

SCRIPT_BINDING(FindEntityByID) {
    const int32_t id = f.Integer(0) & 0xFFFF;
    f.PushEntity(EntityFromGameId(id));
    return f.Results();
}

SCRIPT_BINDING(DoVector3) {
    f.PushVector({f.Number(0), f.Number(1), f.Number(2)});
    return f.Results();
}

SCRIPT_BINDING(TrulyDead) {
    // The question is whether the table still names a live entity: a destroyed entity's table
    // keeps its "Ptr", so the pointer alone cannot tell.
    f.PushBool(cBindingFrame::LiveEntityOf(f.At(0)) == nullptr);
    return f.Results();
}

SCRIPT_BINDING(InitAll) {
    SEntity::InitAll(false);
    return 0;
}

SCRIPT_BINDING(CreateScript) {
    WorldOperator* world = World();
    if (!world) return 0;
    auto* entity = new SScriptEntity();
    entity->AddToScene(nullptr, world, cMatrix4::Identity());
    SEntity::InitOne(entity, false);
    const int32_t count = f.Count();
    entity->Call(f.String(0), nullptr, count >= 2 ? 2 : 0, count >= 2 ? count : 0);
    f.PushEntity(entity);
    return f.Results();
}

SCRIPT_BINDING(DeleteScript) {
    SEntity* entity = f.Entity(0);
    if (entity && !entity->removalPending && !entity->detached) entity->Remove(KillReason::kSoft);
    return 0;
}

SCRIPT_BINDING(Message) {
    SGameEntity* entity = GameEntity(f, 0);
    if (!entity || !entity->ThinkFunction()) return 0;
    const int32_t count = f.Count();
    entity->Call(cString(entity->ThinkFunction()), nullptr, count >= 2 ? 2 : 0, count >= 2 ? count : 0);
    return 0;
}

SCRIPT_BINDING(SetThink) {
    SGameEntity* entity = GameEntity(f, 0);
    if (entity) SGameEntity::SetThinkFunction(entity, f.Text(1));
    return 0;
}

SCRIPT_BINDING(ClearThink) {
    SGameEntity* entity = GameEntity(f, 0);
    if (entity) SGameEntity::SetThinkFunction(entity, nullptr);
    return 0;
}

SCRIPT_BINDING(SetWait) {
    SGameEntity* entity = GameEntity(f, 0);
    if (!entity) return 0;
    const float seconds = f.Number(1);
    entity->timing = seconds > 0.5f ? seconds : 0.5f;
    entity->hasTiming = true;
    return 0;
}

SCRIPT_BINDING(ClearWait) {
    SGameEntity* entity = GameEntity(f, 0);
    if (entity) entity->hasTiming = false;
    return 0;
}

namespace {

MFormation* FormationOf(SEntity* unit) {
    const auto* vehicle = dynamic_cast<MVehicle*>(unit);
    return vehicle ? vehicle->formation : nullptr;
}

// The unit asks to leave its formation (or to drop the member); the handler of the message acts.
void PostLeave(SEntity* unit, SEntity* member) {
    MFormationLeaveMsg message;
    message.entityId = unit->Id();
    message.memberId = member ? member->Id() : 0;
    MNetEntity::PostMessage(unit, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

} // namespace

SCRIPT_BINDING(IsInFormation) {
    SEntity* unit = f.Entity(0);
    f.PushBool(FormationOf(unit) != nullptr);
    return f.Results();
}

SCRIPT_BINDING(IsFormationLeader) {
    SEntity* unit = f.Entity(0);
    f.PushBool(IsFormationLeader(unit));
    return f.Results();
}

SCRIPT_BINDING(IsFormationFollower) {
    SEntity* unit = f.Entity(0);
    f.PushBool(IsFormationFollower(unit));
    return f.Results();
}

SCRIPT_BINDING(GetFormationLeader) {
    SEntity* unit = f.Entity(0);
    f.PushEntity(GetFormationLeader(unit));
    return f.Results();
}

SCRIPT_BINDING(GetFormationShape) {
    const MFormation* formation = FormationOf(f.Entity(0));
    f.PushInt(formation ? formation->shape : -1);
    return f.Results();
}

SCRIPT_BINDING(SetFormationShape) {
    SEntity* unit = f.Entity(0);
    const int32_t shape = f.Integer(1);
    MFormation* formation = FormationOf(unit);
    // Only the three shape tables can be laid out.
    if (!formation || shape < 1 || shape > 3) return 0;
    formation->LayoutSlots(shape);
    MFormationSetMsg message;
    message.entityId = unit->Id();
    FillFormationSetMsg(*formation, message);
    MNetEntity::SendUpdate(unit, message);
    return 0;
}

SCRIPT_BINDING(JoinFormation) {
    SEntity* unit = f.Entity(0);
    SEntity* leader = f.Entity(1);
    const auto* vehicle = dynamic_cast<MVehicle*>(unit);
    if (!vehicle || !leader || !vehicle->AcceptsOrder("follow", leader)) return 0;
    MFormationJoinMsg message;
    message.entityId = unit->Id();
    message.followId = static_cast<uint16_t>(leader->Id());
    MNetEntity::PostMessage(unit, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return 0;
}

SCRIPT_BINDING(LeaveFormation) {
    SEntity* unit = f.Entity(0);
    if (FormationOf(unit)) PostLeave(unit, nullptr);
    return 0;
}

SCRIPT_BINDING(DisbandFormation) {
    SEntity* unit = f.Entity(0);
    const MFormation* formation = FormationOf(unit);
    if (!formation) return 0;
    // The followers in slot order, the leader last. A leave handled at once changes the
    // formation (and the last one deletes it), so the members are collected first.
    MVehicle* leader = formation->Leader();
    std::vector<MVehicle*> followers;
    for (int32_t i = 0; i < formation->Count(); ++i)
        if (MVehicle* member = formation->Unit(i); member && member != leader) followers.push_back(member);
    for (MVehicle* member : followers)
        PostLeave(member, nullptr);
    if (leader) PostLeave(leader, nullptr);
    return 0;
}

// The points of the entity's path in the world, in order, as the path's owner stands now; an
// empty table for an entity that carries no path.
SCRIPT_BINDING(FillPathPoints) {
    SEntity* entity = f.Entity(0);
    if (f.Failed()) return 0;
    const cScriptValue table = f.NewTable();
    const PathBase* path = entity ? GetEntityPath(entity) : nullptr;
    for (int32_t i = 0; path && i < path->GetPointCount(); ++i) {
        const cVector3 point = path->GetWorldPoint(i);
        table.SetIndexNewTable(i + 1);
        PushScriptVector(table.Index(i + 1), point.x, point.y, point.z);
    }
    return f.Results();
}

SCRIPT_BINDING(FreeCameraGetPos) {
    return 0;
}

SCRIPT_BINDING(FreeCameraSetPos) {
    const cVector3 position{f.Number(0), f.Number(1), f.Number(2)};
    // Degrees to radians with pi as a float, as the camera's own angles are kept.
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    const float heading = f.Number(3) * kRadiansPerDegree;
    const float pitch = f.Number(4) * kRadiansPerDegree;
    FreeCamera* camera = g_InGameView ? g_InGameView->freeCameraController.get() : nullptr;
    if (!camera) return 0;
    cMatrix4 frame;
    MatrixFromEulerAngles(frame, pitch, heading, 0.0f);
    frame.SetTranslation(position);
    camera->Place(frame);
    return 0;
}

SCRIPT_BINDING(FindHiddenEntity) {
    const char* name = f.Text(0);
    f.PushBool(name && GetSceneLoader()->HasHiddenEntity(name));
    return f.Results();
}

SCRIPT_BINDING(PlayerSetBomberView) {
    MBomberViewCamera::SetPendingAngles(f.Number(0), f.Number(1));
    return 0;
}

namespace {

// A table whose keys are all strings and whose values are all numbers.
bool IsPointTable(const cScriptValue& value) {
    if (!value.IsTable()) return false;
    cScriptValue key, element;
    for (bool more = value.First(key, element); more; more = value.Next(key, element))
        if (!key.IsString() || !element.IsNumber()) return false;
    return true;
}

} // namespace

SCRIPT_BINDING(GameCameraLookAtTarget) {
    const int32_t count = f.Count();
    const float a = count > 1 ? f.Number(1) : 2.0f;
    const float b = count > 2 ? f.Number(2) : 99999.0f;
    const float c = count > 3 ? f.Number(3) : 0.0f;
    const float d = count > 4 ? f.Number(4) : 0.0f;
    MGameCamera* camera = g_World ? g_World->gameCamera.get() : nullptr;
    if (!camera) return 0;
    SEntity* entity = f.OptionalEntity(0);
    if (entity && entity->IsType(EntityType::kGameEntity)) {
        camera->LookAtEntity(entity, a, b, c, d);
    } else if (!entity && IsPointTable(f.At(0))) {
        const cVector3 point = GetScriptVector(f.At(0));
        camera->LookAtPoint(point.x, point.y, point.z, a, b, c, d);
    }
    return 0;
}
