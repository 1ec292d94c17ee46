#pragma once
// Writes live script values and whole script tables as Lua text that restores them when it runs
// (the mission save's globals). Strings and string keys pass through the one escaper; numbers are
// narrowed to single precision; values Lua cannot read back as themselves (light userdata,
// functions, userdata, threads) become marker strings that the save's reader interprets. Tables
// nested past the depth budget are written as nil with a comment.
#include "core/String.h"

#include <cstdint>
#include <string>

class cScriptValue;
struct lua_State;

// Sets out to the text of one value and returns it: nil, true or false, a number (an integer when
// it has no fraction at single precision), an escaped string, or a marker string: "_ptr_<id>_" for
// a light userdata (its entity's id; "_ptr_x_" for null), "_function_<address>_" for a function and
// "_other_type:_<type name>_" for anything else, the empty handle included.
cString& ScriptTableWriteValue(cString& out, const cScriptValue& value);
// Writes the table to the text target; the mission save calls it with level 0 and budget 16.
void ScriptTableWrite(const cScriptValue& table, int32_t level, int32_t budget);

// The same on a raw stack index.

// The text of the value at the stack index, appended to out.
void ScriptTableWriteValueAt(std::string& out, lua_State* L, int index);
// Writes the table at the stack index, one entry per line, to the text target (cScriptTextTarget):
// lines indented by level tabs, tables nested deeper than budget levels written as nil.
void ScriptTableWriteAt(lua_State* L, int index, int32_t level, int32_t budget);
