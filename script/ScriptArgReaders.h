#pragma once
// The fixed meanings of the tables that script functions pass for entities and positions: an
// entity is a table whose field "Ptr" holds the entity's address as a light userdata (and whose
// field "ID" holds its id); a position is a table of exactly the number fields x, y and z. The
// readers that need more of an entity than its address live with the entities
// (world/ScriptEntityReaders.h).
#include "core/math/Vector3.h"

#include <vector>

class cScriptValue;
class SEntity;

// The address in the value's field "Ptr" when it is a light userdata, else null.
SEntity* GetScriptEntity(const cScriptValue& value);
// A table whose field "Ptr" is a light userdata with a non-null address.
bool IsScriptEntity(const cScriptValue& value);
// The fields "x", "y" and "z" (exactly these keys, case counts) as floats; a missing one is 0.
cVector3 GetScriptVector(const cScriptValue& value);
// A table of exactly three number fields whose keys are x, y and z in any case.
bool IsScriptVector(const cScriptValue& value);
// Sets the table's fields "x", "y" and "z".
void PushScriptVector(const cScriptValue& table, float x, float y, float z);
// Appends the "Ptr" address of every value of the table in traversal order, null included.
void GetScriptEntityList(std::vector<SEntity*>& entities, const cScriptValue& table);
