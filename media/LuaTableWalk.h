#pragma once
// Small readers for the input data tables, which run in Lua states of their own: numbers are Lua
// numbers or numeric strings truncated to integers (anything else reads 0), arrays run from index
// 1 to the first missing index, other tables are walked in Lua's traversal order.
#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace inputtables {

// The value at the stack index as an integer.
int32_t ToInt(lua_State* state, int index);
// The value at the stack index as text (strings and numbers), else empty.
std::string ToText(lua_State* state, int index);
// Calls visit for each key and value of the table at the index, both on the stack top (key at -2,
// value at -1); nothing when it is not a table.
void ForEachPair(lua_State* state, int index, const std::function<void()>& visit);
// Calls visit(i) with element i (1 upward) on the stack top.
void ForEachElement(lua_State* state, int index, const std::function<void(int32_t)>& visit);
// Pushes field name of the table at the index (nil for a non-table); the caller pops it.
void PushField(lua_State* state, int index, const char* name);
// Pushes element i of the table at the index (nil for a non-table).
void PushElement(lua_State* state, int index, int32_t i);

} // namespace inputtables
