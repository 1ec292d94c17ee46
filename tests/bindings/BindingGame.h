#pragma once
// A game whose script host started with the full function table, sharing its Lua state with the
// game's script context, and a world for entities that scripts reach through "thisTable".
#include "app/Game.h"
#include "bindings/ScriptFunctionTable.h"
#include "environment/Environment.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "support/ScriptText.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

class cBindingGame {
public:
    cBindingGame() {
        game.ScriptHost()->SetFunctionTable(ScriptFunctionTable);
        EXPECT_TRUE(game.ScriptHost()->Start());
        game.Context().SetState(game.ScriptHost()->State()->Get());
        game.ScriptHost()->SetScriptContext(&game.Context());
        game.world.worldObjects = std::make_unique<WorldOperator>();
        game.world.environment = std::make_unique<MEnvironment>();
        // The scripts' listeners live in the warning manager: the game holds it as a loaded scene
        // does, so that it goes with the game and no listener reaches the next test.
        game.managers.TakeWarningManager();
        // A scene is loaded, play not yet begun: what units post about themselves takes effect.
        game.state = cGameFlow::kStateSceneLoaded;
        Run("thisTable = thisTable or {}");
        SetWorldTime(0.0f);
        SGameEntity::SetThinkTimer(0.0f);
    }
    ~cBindingGame() { game.world.worldObjects.reset(); }
    cBindingGame(const cBindingGame&) = delete;
    cBindingGame& operator=(const cBindingGame&) = delete;

    // Runs a chunk; false (with the error in lastError) when it failed.
    bool Run(const std::string& text) { return RunScriptText(game.Context(), text, &lastError); }
    // The value of an expression as text ("nil" for nil, "<error>" when it raised).
    std::string Text(const std::string& expression) { return ScriptExpressionText(game.Context(), expression); }

    // A game entity with the name and type code at the position, initialised (so it has its
    // "thisTable" entry), listed under its type code, and stored in the script global of its name.
    SGameEntity* Add(const char* name, int32_t typeCode = EntityType::kGameEntity, cVector3 position = {}) {
        return Adopt(new SGameEntity(true, 0), name, typeCode, position);
    }
    // Add for an entity made by the caller.
    template <class Entity> Entity* Adopt(Entity* entity, const char* name, int32_t typeCode, cVector3 position) {
        entity->SetName(name);
        entity->SetTypeCode(typeCode);
        cMatrix4 local;
        local.SetTranslation(position);
        entity->AddToScene(nullptr, game.world.worldObjects.get(), local);
        SEntity::InitOne(entity, false);
        if (typeCode != EntityType::kGameEntity) game.world.worldObjects->JoinTypeList(typeCode, entity);
        Run(std::string(name) + " = thisTable['" + entity->Key().CStr() + "']");
        return entity;
    }

    lua_State* State() { return game.Context().State(); }
    GGame game{""};
    std::string lastError;
};
