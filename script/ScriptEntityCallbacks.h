#pragma once
// The three conversions between entities and their script forms, installed once at start-up by
// the save-data code: entity from its 16-bit id, entity from its script table (the light userdata
// in "Ptr") and id from entity. Entity-typed values (type 4) of the script readers and writers and
// the entity arguments of script calls use them; until they are installed every entity is null
// and every id 0.
#include <cstdint>

class cScriptValue;

using ScriptEntityFromId = void* (*)(int32_t id);
using ScriptEntityFromTable = void* (*)(const cScriptValue& table);
using ScriptIdFromEntity = int32_t (*)(void* entity);

void SetScriptEntityCallbacks(ScriptEntityFromId fromId, ScriptEntityFromTable fromTable, ScriptIdFromEntity toId);

// The installed conversions; null entity or id 0 when none is installed (and id 0 gives null).
void* ScriptEntityById(int32_t id);
void* ScriptEntityByTable(const cScriptValue& table);
int32_t ScriptEntityId(void* entity);
