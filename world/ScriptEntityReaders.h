#pragma once
// The script argument readers that look into entities: type tests of entity tables, order targets
// and finding an entity by name. The readers of plain tables are in script/ScriptArgReaders.h.
#include "core/String.h"

class cScriptValue;
class SEntity;
struct OrderTarget;

// An entity table (IsScriptEntity) whose entity answers the type code.
bool IsScriptEntityOfType(const cScriptValue& value, int32_t typeCode);
// An entity table of a game entity (type code 1), or a position table.
bool IsScriptTarget(const cScriptValue& value);
// A value without field "ID" is a position (the point target); otherwise the target is the entity
// of its "Ptr" (none when that is null), at the zero point.
void GetScriptTarget(OrderTarget& target, const cScriptValue& value);
// The first live entity (SEntity::CheckStateFlags) of the lists of the named type codes whose name
// equals the given one without case; the empty name finds the first unnamed entity.
SEntity* FindEntityByName(const cString& name);
