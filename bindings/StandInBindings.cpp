// Minimal: the script functions whose game objects are not built yet; each takes its arguments and
// returns no result until its subsystem binds it for real.
#include "bindings/ScriptFunctionTable.h"

// A distinct function per row: scripts and tests tell the rows apart by function identity.
#define STAND_IN(function)                                                                                             \
    int function(lua_State* state) {                                                                                   \
        return 0;                                                                                                      \
    }

STAND_IN(luaQK_SortByDistance)
