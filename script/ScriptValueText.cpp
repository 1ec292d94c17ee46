#include "script/ScriptValueText.h"

#include "script/LuaText.h"
#include "script/ScriptValue.h"

#include <cstdio>
#include <string>

namespace {

cString FloatText(float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return cString(text);
}

// The texts both renderings share; null for a number, whose text differs.
const char* SharedText(const cScriptValue& value, int32_t type) {
    switch (type) {
    case -1:
        return "none";
    case 0:
        return "nil";
    case 1:
        return value.ToBool() ? "true" : "false";
    case 4:
        return value.ToString();
    case 5:
        return "table";
    case 6:
        return "function";
    case 7:
        return "userdata";
    case 8:
        return "thread";
    default:
        return nullptr;
    }
}

} // namespace

const char* ScriptTypeNameText(int32_t type) {
    static const char* const kNames[] = {"none",   "nil",   "bool",     "lightuserdata", "number",
                                         "string", "table", "function", "userdata",      "thread"};
    if (type < -1 || type > 8) return "unknown";
    return kNames[type + 1];
}

cString ScriptTypeName(int32_t type) {
    return cString(ScriptTypeNameText(type));
}

cString cScriptValue::TypeName() const {
    return ScriptTypeName(GetType());
}

cString cScriptValue::ToText() const {
    const int32_t type = GetType();
    if (type == 3) return FloatText(ToFloat());
    if (type == 2) return cString("lightuserdata");
    const char* text = SharedText(*this, type);
    return cString(text ? text : (type == 4 ? "" : "Unknown"));
}

cString cScriptValue::ToDisplayText() const {
    const int32_t type = GetType();
    if (type == 3) {
        const float value = ToFloat();
        if (!IsIntegralFloat(value)) return FloatText(value);
        std::string text;
        AppendLuaNumber(text, value);
        return cString(text.c_str());
    }
    if (type == 2) return cString("ptr");
    const char* text = SharedText(*this, type);
    return cString(text ? text : (type == 4 ? "" : "unknown"));
}

cString cScriptValue::PathToText(const cString& path) const {
    cScriptValue reached;
    bool found = false;
    FieldPath(reached, path.CStr(), found);
    return found ? reached.ToDisplayText() : cString("invalid");
}
