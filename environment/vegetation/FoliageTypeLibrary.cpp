#include "environment/vegetation/FoliageTypeLibrary.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"

#include <string>

namespace {

cString Key(const char* stem, int32_t n) {
    return cString((std::string(stem) + std::to_string(n)).c_str());
}

cString TextOf(const cScriptValue& value) {
    const char* text = value.IsString() ? value.ToString() : nullptr;
    return cString(text ? text : "");
}

} // namespace

void cFoliageTypeLibrary::Load() {
    types.clear();
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    context.RunFileAll(cString(kFileName), false);
    const cScriptValue foliages = context.Globals().Field("Foliages");
    if (!foliages.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = foliages.Index(i);
        if (entry.IsNil() || !entry.IsTable()) break;
        FoliageType type;
        type.name = TextOf(entry.Field("name"));
        int32_t total = 0;
        for (int32_t n = 1;; ++n) {
            const cScriptValue percent = entry.FieldString(Key("percent", n));
            if (percent.IsNil()) break;
            FoliageVariant variant;
            const cScriptValue model = entry.FieldString(Key("model", n));
            const cScriptValue top = entry.FieldString(Key("uptexture", n));
            if (!model.IsNil()) {
                variant.isModel = 1;
                variant.model = TextOf(model);
                variant.modelType = entry.FieldString(Key("modeltype", n)).ToInt();
                variant.scale = 1.0f;
                variant.height = 1.0f;
                variant.topHeight = 0.5f;
            } else if (!top.IsNil()) {
                variant.topTexture = TextOf(top);
                variant.sideTexture = TextOf(entry.FieldString(Key("sidetexture", n)));
                variant.scale = entry.FieldString(Key("scale", n)).ToFloat();
                variant.height = entry.FieldString(Key("height", n)).ToFloat();
                variant.topHeight = entry.FieldString(Key("topheight", n)).ToFloat();
            } else {
                DebugPrintf("Foliage '%s' se modell, se uptexture nincs megadva!", type.name.CStr());
                continue;
            }
            variant.percent = percent.ToInt();
            total += variant.percent;
            type.variants.push_back(std::move(variant));
        }
        if (total != 100) DebugPrintf("Foliage '%s' \xF6sszeg nem 100%%!", type.name.CStr());
        types.push_back(std::move(type));
    }
}
