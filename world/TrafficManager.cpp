#include "world/TrafficManager.h"

#include "files/FileSystem.h"
#include "script/ScriptContext.h"

#include <lua.hpp>

void TrafficManager::Load(cScriptContext& context) {
    cFileSystem* fs = GetFileSystem();
    if (!fs || !fs->FileExists(cString(kGlobalsFile)) || !context.State()) return;
    lua_State* lua = context.State();
    const int top = lua_gettop(lua);
    loaded = context.RunFile(cString(kGlobalsFile), false) == 0;
    lua_settop(lua, top);
}
