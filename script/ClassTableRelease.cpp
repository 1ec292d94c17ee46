#include "script/ClassTableRelease.h"

#include "script/ScriptState.h"
#include "script/ScriptValue.h"

#include <vector>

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
            if (!built && key.GetWholeNumber(index)) unbuilt.push_back(index);
        }
    }
    // The table changes only now that the walk is over.
    for (int32_t index : unbuilt) {
        const cString text = cString(name).Concat("[").ConcatInt(index).Concat("]=nil");
        RunReleaseText(context, text.CStr());
    }
}
