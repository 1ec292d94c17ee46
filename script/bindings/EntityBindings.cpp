// Script functions that find entities, build vectors, create and delete script entities, give
// entities think functions and messages, and read formations, paths and cameras.
#include "app/Game.h"
#include "camera/BomberViewCamera.h"
#include "camera/FreeCamera.h"
#include "core/text/TextHelpers.h"
#include "screens/views/InGameView.h"
#include "script/ScriptArgReaders.h"
#include "script/bindings/BindingFrame.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/MathHelpers.h"
#include "world/entity/ScriptEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <lua.hpp>

namespace {

// The object lists that FindEntity walks, in its order.
constexpr int32_t kFindEntityLists[] = {6, 15, 24, 25, 26, 27, 28, 65, 68, 69, 70, 71, 74, 77};

WorldOperator* World() {
    return g_Game ? g_Game->worldObjects.get() : nullptr;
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

// Formations are not built yet: no unit belongs to one.
SCRIPT_BINDING(IsInFormation) {
    f.Entity(0);
    f.PushBool(false);
    return f.Results();
}

SCRIPT_BINDING(IsFormationLeader) {
    f.Entity(0);
    f.PushBool(false);
    return f.Results();
}

SCRIPT_BINDING(IsFormationFollower) {
    f.Entity(0);
    f.PushBool(false);
    return f.Results();
}

SCRIPT_BINDING(GetFormationLeader) {
    f.Entity(0);
    f.PushNil();
    return f.Results();
}

SCRIPT_BINDING(GetFormationShape) {
    f.Entity(0);
    f.PushInt(-1);
    return f.Results();
}

SCRIPT_BINDING(FillPathPoints) {
    // No entity carries a path yet: every path has no points.
    f.Entity(0);
    if (!f.Failed()) f.NewTable();
    return f.Results();
}

SCRIPT_BINDING(FreeCameraGetPos) {
    return 0;
}

SCRIPT_BINDING(FreeCameraSetPos) {
    const cVector3 position(f.Number(0), f.Number(1), f.Number(2));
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
    cBomberViewCamera::SetPendingAngles(f.Number(0), f.Number(1));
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
    MGameCamera* camera = g_Game ? g_Game->gameCamera.get() : nullptr;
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
