#pragma once
// The script forms of entities: an entity reference in saved tables and script arguments is the
// game entity's id, and a script table names its entity through "Ptr". Installs the conversions
// that the script readers and writers use for entity-typed values.
#include <cstdint>

void InstallEntityScriptCallbacks();

class SEntity;
// The game entity holding the id, or null.
SEntity* EntityFromGameId(int32_t id);
