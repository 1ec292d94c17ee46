#include "app/MissionSave.h"

#include "app/Checkpoint.h"
#include "app/Game.h"
#include "files/SaveData.h"
#include "mission/ScoreRecord.h"
#include "screens/views/InGameView.h"
#include "script/SaveScriptState.h"
#include "script/SaveTree.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunctionNames.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableText.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "units/PlayerUnit.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/IdAllocator.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// The saved script globals, in the order the save writes them.
constexpr const char* kSavedGlobals[] = {"Mission", "MissionGlobals", "MessageSender", "thisTable"};

lua_State* GameState() {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->State() : nullptr;
}

// The entity of the running scene with that id, or null.
SEntity* FindEntityById(int32_t id) {
    if (!g_Game || !g_World->worldObjects) return nullptr;
    return EntityFromGameId(id);
}

bool IsSaved(const SEntity* entity) {
    return !entity->detached && !MMissionSave::IsUnsavedEntityKind(entity->TypeCode());
}

void WriteEntities(cScriptTextWriter& writer) {
    if (!g_Game || !g_World->worldObjects) return;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld) {
        if (!IsSaved(entity)) continue;
        writer.BeginTable(cPropertyKey::Index(entity->Id()));
        entity->Save(writer);
        writer.EndTable();
    }
}

void CollectGarbage(lua_State* L) {
    if (L) lua_gc(L, LUA_GCCOLLECT, 0);
}

void DoNothing(cSaveData*) {}

} // namespace

void MMissionSave::Save() {
    cSaveData* saveData = cSaveData::Instance();
    if (!saveData || saveData->GetStatus() == cSaveData::kStatusFailed || !g_Game) return;
    cScriptTextWriter writer;
    writer.BeginTable(GetSaveDataTableName());
    writer.WriteField("playerSlot", cTypedValue::Text(g_Game->Profile().StorageName().CStr()));
    writer.WriteField("missionID", cTypedValue::Text(g_Game->missionKey.CStr()));
    writer.WriteField("actSceneFile",
                      cTypedValue::Text(g_World->currentScene ? g_World->currentScene->path.CStr() : ""));
    writer.WriteField("gameTime", cTypedValue::Float(GetWorldClock().worldTime));
    writer.WriteField("actUnitID", cTypedValue::Entity(GetControlledEntity()));
    writer.BeginTable(GetScoringTableName());
    if (MScoreRecord* record = g_Game->GetActivePlayerRecord()) record->Write(writer);
    writer.EndTable();
    writer.BeginTable("_game");
    writer.EndTable();
    writer.BeginTable(GetSavedEntitiesTableName());
    WriteEntities(writer);
    writer.EndTable();
    writer.BeginTable("entIDcont");
    SaveIdPools(writer, g_World->worldObjects.get());
    writer.EndTable();
    writer.EndTable();

    lua_State* L = GameState();
    SaveTree::CollectFunctionNames(L);
    SaveTree::Prepare(L);
    for (const char* name : kSavedGlobals)
        WriteGlobal(L, name);
    SaveTree::Restore(L);
    GetScriptFunctionNames()->Clear();
    CollectGarbage(L);
    WaitForSaveData(DoNothing);
}

void MMissionSave::WriteGlobal(lua_State* L, const char* name) {
    cScriptTextTarget& target = cScriptTextTarget::Get();
    if (!L || !lua_checkstack(L, 2)) {
        target.Write(std::string(name) + " = nil\n");
        return;
    }
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (lua_istable(L, -1)) {
        target.Write(std::string(name) + " =\n");
        ScriptTableWriteAt(L, -1, 0, 16);
    } else {
        std::string value;
        ScriptTableWriteValueAt(value, L, -1);
        target.Write(std::string(name) + " = " + value + "\n");
    }
    lua_pop(L, 1);
}

void MMissionSave::ResetMissionGlobals() {
    lua_State* L = GameState();
    if (!L) return;
    for (const char* name : {"scoring", "thisTable", "Mission", "MissionGlobals", "MessageSender"}) {
        lua_pushnil(L);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }
}

void MMissionSave::LoadAndWait(tSaveDataStep step) {
    cSaveData* saveData = cSaveData::Instance();
    if (!saveData || !g_Game) return;
    saveData->RequestLoad(g_Game->Profile().StorageName(), cSaveData::kKindGame);
    WaitForSaveData(step);
}

bool MMissionSave::BeginRestore() {
    cScriptContext* game = GetGameScriptContext();
    cScriptContext* saved = GetSaveScriptContext();
    if (!game || !game->State() || !saved || !saved->State() || !g_Game) return false;
    {
        // The loaded text ran through the saved-text runner into the save data's state; only its
        // _savedata table and the saved script globals come over, as plain data.
        const cScriptValue savedGlobals(saved, cScriptValue::kKindGlobals, 0, false);
        if (!savedGlobals.Field(GetSaveDataTableName()).IsTable()) return false;
        const cScriptValue gameGlobals(game, cScriptValue::kKindGlobals, 0, false);
        gameGlobals.SetFieldNil(GetSaveDataTableName());
        for (const char* name : kSavedGlobals)
            gameGlobals.SetFieldNil(name);
        cScriptValue key;
        cScriptValue value;
        for (bool more = savedGlobals.First(key, value); more; more = savedGlobals.Next(key, value)) {
            if (!key.IsString()) continue;
            const char* name = key.ToString();
            bool restored = strcmp(name, GetSaveDataTableName()) == 0;
            for (const char* global : kSavedGlobals)
                restored = restored || strcmp(name, global) == 0;
            if (restored) MCheckpoint::CopyEntry(gameGlobals, key, value);
        }
    }
    saved->CloseState();

    const cScriptValue gameGlobals(game, cScriptValue::kKindGlobals, 0, false);
    cScriptTableVisitor reader(gameGlobals.Field(GetSaveDataTableName()));
    cString playerSlot;
    cString sceneFile;
    reader.Read("playerSlot", cTypedRef::String(&playerSlot));
    reader.Read("missionID", cTypedRef::String(&g_Game->missionKey));
    reader.Read("actSceneFile", cTypedRef::String(&sceneFile));
    g_Game->SetMission(sceneFile, cString());
    BuildNameTable();
    return true;
}

void MMissionSave::BuildNameTable() {
    names.clear();
    cScriptContext* game = GetGameScriptContext();
    if (!game || !game->State()) return;
    const cScriptValue entities = cScriptValue(game, cScriptValue::kKindGlobals, 0, false).Field("thisTable");
    cScriptValue key;
    cScriptValue table;
    for (bool more = entities.First(key, table); more; more = entities.Next(key, table)) {
        if (!table.IsTable()) continue;
        const cScriptValue dead = table.Field("Dead");
        const bool isDead = dead.IsBool() && dead.ToBool();
        const cScriptValue name = table.Field("Name");
        if (isDead || !name.IsString()) continue;
        // The key as text without converting the key in its slot.
        int32_t id = 0;
        if (key.IsNumber())
            id = key.ToInt();
        else if (key.IsString())
            id = static_cast<int32_t>(std::strtol(key.ToString(), nullptr, 10));
        auto [entry, added] = names.emplace(cString(name.ToString()), id);
        if (!added) entry->second = kAmbiguousName;
    }
}

void MMissionSave::RestoreHierarchy() {
    cScriptContext* game = GetGameScriptContext();
    if (game && game->State()) {
        const cScriptValue savedData =
            cScriptValue(game, cScriptValue::kKindGlobals, 0, false).Field(GetSaveDataTableName());
        const cScriptValue entities = savedData.Field(GetSavedEntitiesTableName());
        std::vector<int32_t> keys;
        cScriptValue key;
        cScriptValue value;
        for (bool more = entities.First(key, value); more; more = entities.Next(key, value))
            if (key.IsNumber() && value.IsTable()) keys.push_back(key.ToInt());
        std::sort(keys.begin(), keys.end());
        for (int32_t id : keys)
            if (SEntity* entity = FindEntityById(id)) RestoreEntityFrame(entity, id);
    }
    names.clear();
}

void MMissionSave::RestoreEntityFrame(SEntity* entity, int32_t key) {
    cScriptContext* game = GetGameScriptContext();
    if (!entity || !game || !game->State()) return;
    const cScriptValue table = cScriptValue(game, cScriptValue::kKindGlobals, 0, false)
                                   .Field(GetSaveDataTableName())
                                   .Field(GetSavedEntitiesTableName())
                                   .Index(key);
    cScriptTableVisitor reader(table);
    int32_t parentId = 0;
    cMatrix4 frame = entity->localMatrix;
    reader.Read("parentID", cTypedRef::Int(&parentId));
    if (!reader.HasField("localFrame")) return;
    reader.Read("localFrame", cTypedRef::Matrix4(&frame));
    SEntity* parent = FindEntityById(parentId);
    // An entity never goes under itself or one of its own descendants.
    for (SEntity* above = parent; above; above = above->parent)
        if (above == entity) parent = nullptr;
    entity->AddToScene(parent, g_World->worldObjects.get(), frame);
}

void MMissionSave::FinishRestore() {
    if (!g_Game) return;
    cScriptContext* game = GetGameScriptContext();
    lua_State* L = game ? game->State() : nullptr;
    MScoreRecord* record = g_Game->GetActivePlayerRecord();
    // Without a script state there is no saved text to read, but the mission still goes on at the
    // record's difficulty from world time 0.
    void* controlled = nullptr;
    if (L) {
        const cScriptValue globals(game, cScriptValue::kKindGlobals, 0, false);
        cScriptTableVisitor reader(globals.Field(GetSaveDataTableName()));
        if (record) {
            reader.EnterTable(GetScoringTableName());
            record->Read(reader, 2);
            reader.LeaveTable();
        }
        reader.ReadOr("actUnitID", cTypedRef::Entity(&controlled), cTypedValue::Entity(nullptr));
    }
    if (record) g_Game->Profile().difficulty = record->difficulty;
    SetWorldTime(0.0f);
    // The player goes on with the unit it controlled when the game was saved.
    if (controlled && g_InGameView && g_InGameView->selector)
        g_InGameView->selector->SetSelectedUnit(static_cast<SEntity*>(controlled));
    if (!L) return;
    SaveTree::CollectFunctionNames(L);
    SaveTree::Restore(L);
    GetScriptFunctionNames()->Clear();
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, GetSaveDataTableName());
    CollectGarbage(L);
}

bool MMissionSave::IsUnsavedEntityKind(int32_t kind) {
    return kind == 54 || kind == 65 || kind == 68 || kind == 71 || kind == 74;
}

bool MMissionSave::IsStaticSceneClassName(const char* name) {
    if (!name) return false;
    for (const char* staticName : {"Landscape", "Stationary", "Path", "CameraPath", "NavPoint"})
        if (strcasecmp(name, staticName) == 0) return true;
    return false;
}
