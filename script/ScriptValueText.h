#pragma once
// Names of script value types as diagnostics and saved texts show them. The texts of single values
// (cScriptValue::TypeName, ToText, ToDisplayText, PathToText) are defined beside them, in
// ScriptValueText.cpp.
#include "core/String.h"

#include <cstdint>

// The name of a Lua type code: -1 "none", 0 "nil", 1 "bool", 2 "lightuserdata", 3 "number",
// 4 "string", 5 "table", 6 "function", 7 "userdata", 8 "thread", any other "unknown".
cString ScriptTypeName(int32_t type);
const char* ScriptTypeNameText(int32_t type);
