#include "render/ShaderParameterTable.h"

#include "core/ScriptMemoryPool.h"

#include <string>
#include <vector>

namespace {
constexpr int32_t kBaseLibrary = 1;
}

sScriptPoolFirst::sScriptPoolFirst() {
    GetScriptMemoryPool();
}

cShaderParameterTable::cShaderParameterTable() {
    context.Open(kBaseLibrary);
}

cShaderParameterTable::~cShaderParameterTable() {
    context.Close();
}

void cShaderParameterTable::SetString(const cString& name, const cString& text) {
    context.Globals().SetFieldString(name, text);
}

cString cShaderParameterTable::GetString(const cString& name) {
    const cScriptValue value = context.Globals().Field(name);
    if (!value.IsString()) return cString();
    return cString(value.ToString());
}

void cShaderParameterTable::SetVec4(const cString& name, float x, float y, float z, float w) {
    cScriptValue globals = context.Globals();
    globals.SetFieldNewTable(name);
    const cScriptValue table = globals.Field(name);
    const float values[4] = {x, y, z, w};
    for (int32_t i = 0; i < 4; ++i)
        table.SetIndexFloat(i + 1, values[i]);
}

void cShaderParameterTable::GetVec4(const cString& name, float out[4]) {
    const cScriptValue table = context.Globals().Field(name);
    for (int32_t i = 0; i < 4; ++i) {
        if (!table.IsTable()) {
            out[i] = 1.0f;
            continue;
        }
        const cScriptValue element = table.Index(i + 1);
        out[i] = element.ToFloat();
    }
}

void cShaderParameterTable::SetAllStrings(const cString& text) {
    std::vector<std::string> keys;
    {
        const cScriptValue globals = context.Globals();
        cScriptValue key, value;
        for (bool more = globals.First(key, value); more; more = globals.Next(key, value))
            if (key.IsString()) keys.emplace_back(key.ToString());
    }
    for (const std::string& key : keys)
        context.Globals().SetFieldString(cScriptName(key.c_str()), text);
}

void cShaderParameterTable::Clear(const cString& name) {
    context.Globals().SetFieldNil(name);
}
