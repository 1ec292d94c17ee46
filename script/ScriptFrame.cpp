#include "script/ScriptFrame.h"

#include "script/ScriptContext.h"

#include <lua.hpp>

namespace {

// The context's state with room for one more value, or null.
lua_State* Room(cScriptContext* context) {
    lua_State* state = context ? context->State() : nullptr;
    return state && lua_checkstack(state, 1) ? state : nullptr;
}

} // namespace

cScriptFrame::cScriptFrame(cScriptContext* context) : cScriptValue(context, kKindFrame, 1, false) {}

int32_t cScriptFrame::Count() const {
    return Context() && Context()->State() ? Context()->GetTop() - frameBase : 0;
}

void cScriptFrame::PushNil() const {
    if (lua_State* state = Room(Context())) lua_pushnil(state);
}

void cScriptFrame::PushBool(bool value) const {
    if (lua_State* state = Room(Context())) lua_pushboolean(state, value);
}

void cScriptFrame::PushFloat(float value) const {
    if (lua_State* state = Room(Context())) lua_pushnumber(state, value);
}

void cScriptFrame::PushInt(int32_t value) const {
    if (lua_State* state = Room(Context())) lua_pushnumber(state, value);
}

void cScriptFrame::PushText(const char* text) const {
    lua_State* state = Room(Context());
    if (!state) return;
    if (text) {
        lua_pushstring(state, text);
    } else {
        lua_pushnil(state);
    }
}

void cScriptFrame::PushString(const cString& text) const {
    if (lua_State* state = Room(Context())) lua_pushlstring(state, text.CStr(), static_cast<size_t>(text.Length()));
}

cScriptValue cScriptFrame::NewTable() const {
    lua_State* state = Room(Context());
    if (!state) return {};
    lua_newtable(state);
    return cScriptValue(Context(), kKindSlot, lua_gettop(state), false);
}
