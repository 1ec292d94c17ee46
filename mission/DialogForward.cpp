#include "mission/DialogForward.h"

#include "script/LuaText.h"
#include "script/SavedTextRunner.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <memory>
#include <string>

cString BuildDialogForwardText(const cString& dialogId, const std::vector<cString>& messages) {
    std::string text = "Dialogues = { [";
    AppendLuaQuoted(text, dialogId.CStr(), static_cast<size_t>(dialogId.Length()));
    text += "]={[\"sequence\"]={";
    for (const cString& message : messages) {
        text += "{ [\"message\"]= ";
        AppendLuaQuoted(text, message.CStr(), static_cast<size_t>(message.Length()));
        text += ",},";
    }
    text += "},},};";
    return cString(text.c_str());
}

namespace {

struct StateCloser {
    void operator()(lua_State* state) const { lua_close(state); }
};

} // namespace

bool ReadDialogForwardText(const char* text, size_t length, const cString& dialogId, std::vector<cString>& messages) {
    messages.clear();
    if (!text) return false;
    // The text only defines data; it lands in a state of its own, never in the game's.
    std::unique_ptr<lua_State, StateCloser> state(luaL_newstate());
    if (!state) return false;
    lua_State* L = state.get();
    cSavedTextRunner runner;
    runner.SetInstructionLimit(1000000);
    runner.SetMemoryLimit(4u * 1024u * 1024u);
    if (!runner.Run(L, text, length, "dialogue forward")) return false;
    lua_getglobal(L, "Dialogues");
    if (!lua_istable(L, -1)) return false;
    lua_pushlstring(L, dialogId.CStr(), static_cast<size_t>(dialogId.Length()));
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) return false;
    lua_pushstring(L, "sequence");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) return false;
    for (int index = 1; messages.size() < kMaxForwardedMessages; ++index) {
        lua_rawgeti(L, -1, index);
        if (lua_isnil(L, -1)) break;
        if (lua_istable(L, -1)) {
            lua_pushstring(L, "message");
            lua_rawget(L, -2);
            // Only a string is a message id (a number would be converted in its slot).
            if (lua_type(L, -1) == LUA_TSTRING) {
                size_t size = 0;
                const char* message = lua_tolstring(L, -1, &size);
                messages.emplace_back(std::string(message, size).c_str());
            }
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    return true;
}
