#include "script/ScriptValueText.h"

const char* ScriptTypeNameText(int32_t type) {
    static const char* const kNames[] = {"none",   "nil",   "bool",     "lightuserdata", "number",
                                         "string", "table", "function", "userdata",      "thread"};
    if (type < -1 || type > 8) return "unknown";
    return kNames[type + 1];
}

cString ScriptTypeName(int32_t type) {
    return cString(ScriptTypeNameText(type));
}
