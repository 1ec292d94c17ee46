#include "script/ScriptTableText.h"

#include "script/LuaText.h"
#include "script/ScriptContext.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptValue.h"
#include "script/ScriptValueText.h"

extern "C" {
#include <lua.h>
}

#include <cstdint>

namespace {

int AbsoluteIndex(lua_State* L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

void AppendMarker(std::string& out, const char* kind, const std::string& detail) {
    out += "\"_";
    out += kind;
    out += "_";
    out += detail;
    out += "\"";
}

} // namespace

void ScriptTableWriteValueAt(std::string& out, lua_State* L, int index) {
    const int type = lua_type(L, index);
    switch (type) {
    case LUA_TNIL:
        out += "nil";
        return;
    case LUA_TBOOLEAN:
        out += lua_toboolean(L, index) ? "true" : "false";
        return;
    case LUA_TNUMBER:
        // Never lua_tolstring here: it would turn a number key into a string in place.
        AppendLuaNumber(out, lua_tonumber(L, index));
        return;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        AppendLuaQuoted(out, text, length);
        return;
    }
    case LUA_TLIGHTUSERDATA: {
        void* pointer = lua_touserdata(L, index);
        if (!pointer)
            out += "\"_ptr_x_\"";
        else
            AppendMarker(out, "ptr", std::to_string(ScriptEntityId(pointer)) + "_");
        return;
    }
    case LUA_TFUNCTION:
        // The whole pointer: nothing is cut on 64-bit.
        AppendMarker(out, "function", std::to_string(reinterpret_cast<uintptr_t>(lua_topointer(L, index))) + "_");
        return;
    default:
        AppendMarker(out, "other_type:", std::string(ScriptTypeNameText(type)) + "_");
        return;
    }
}

void ScriptTableWriteAt(lua_State* L, int index, int32_t level, int32_t budget) {
    cScriptTextTarget& target = cScriptTextTarget::Get();
    const std::string indent(static_cast<size_t>(level > 0 ? level : 0), '\t');
    if (budget < 0) {
        // The parent wrote the key already; at the top there is no table to hold the comma.
        target.Write(indent + (level > 0 ? "\tnil, -- too deep recursion\n" : "\tnil -- too deep recursion\n"));
        return;
    }
    index = AbsoluteIndex(L, index);
    target.Write(indent + "{\n");
    lua_checkstack(L, 3);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        std::string line = indent + "\t[";
        ScriptTableWriteValueAt(line, L, -2);
        line += "] =";
        if (lua_type(L, -1) == LUA_TTABLE) {
            line += "\n";
            target.Write(line);
            ScriptTableWriteAt(L, -1, level + 1, budget - 1);
        } else {
            line += " ";
            ScriptTableWriteValueAt(line, L, -1);
            line += ",\n";
            target.Write(line);
        }
        lua_pop(L, 1);
    }
    target.Write(indent + (level != 0 ? "},\n" : "}\n"));
}

cString& ScriptTableWriteValue(cString& out, const cScriptValue& value) {
    std::string text;
    lua_State* L = value.Context() ? value.Context()->State() : nullptr;
    if (value.IsInvalid() || !L || !lua_checkstack(L, 1)) {
        AppendMarker(text, "other_type:", "none_");
    } else {
        value.Push();
        ScriptTableWriteValueAt(text, L, -1);
        lua_pop(L, 1);
    }
    out.AssignText(text.c_str());
    return out;
}

void ScriptTableWrite(const cScriptValue& table, int32_t level, int32_t budget) {
    lua_State* L = table.Context() ? table.Context()->State() : nullptr;
    if (!table.IsTable() || !L || !lua_checkstack(L, 1)) return;
    table.Push();
    ScriptTableWriteAt(L, -1, level, budget);
    lua_pop(L, 1);
}
