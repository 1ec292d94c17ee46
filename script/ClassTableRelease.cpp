#include "script/ClassTableRelease.h"

#include "script/ScriptState.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <cstdint>
#include <lua.hpp>
#include <vector>

namespace {

// The entry's key as a 32-bit integer when it is a number without fraction in that range.
bool WholeNumberKey(const cScriptValue& key, int32_t& out) {
    if (!key.IsNumber()) return false;
    // The handle converts through a float, which rounds large keys and fractions near them to
    // whole numbers: the exact value decides.
    const double value = lua_tonumber(key.Context()->State(), key.StackIndex());
    if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

} // namespace

void RunReleaseText(cScriptContext* context, const char* text) {
    if (!context || !context->State()) return;
    cScriptState state(context->State());
    state.DoString(text, nullptr, nullptr, 2);
}

void ReleaseScriptTable(cScriptContext* context, const char* name) {
    const cString text = cString(name).Concat("=nil\n");
    RunReleaseText(context, text.CStr());
}

void ReleaseUnbuiltEntries(cScriptContext* context, const char* name) {
    if (!context || !context->State()) return;
    std::vector<int32_t> unbuilt;
    {
        const cScriptValue table = context->Globals().Field(name);
        cScriptValue key;
        cScriptValue value;
        for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
            cScriptValue got = value.Field("Got");
            const bool built = got.IsBool();
            got.Release();
            int32_t index = 0;
            if (!built && WholeNumberKey(key, index)) unbuilt.push_back(index);
        }
    }
    // The table changes only now that the walk is over.
    for (int32_t index : unbuilt) {
        const cString text = cString(name).Concat("[").ConcatInt(index).Concat("]=nil");
        RunReleaseText(context, text.CStr());
    }
}
