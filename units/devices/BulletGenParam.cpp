#include "units/devices/BulletGenParam.h"

#include "core/properties/PropertySink.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <cstring>

namespace {

// A finite saved number, else the value kept.
void ReadFinite(const cScriptValue& saved, const char* key, float& value) {
    const cScriptValue field = saved.Field(key);
    if (!field.IsNumber()) return;
    const float read = field.ToFloat();
    if (std::isfinite(read)) value = read;
}

} // namespace

void MBulletGenParam::Save(cPropertySink& visitor) const {
    visitor.WriteField("type", cTypedValue::Text(TypeName()));
    SaveValues(visitor);
}

void MFlakGenParam::Visit(const cScriptValue& saved) {
    ReadFinite(saved, "distErr", distErr);
}

void MFlakGenParam::SaveValues(cPropertySink& visitor) const {
    visitor.WriteField("distErr", cTypedValue::Float(distErr));
}

void MTorpedoGenParam::Visit(const cScriptValue& saved) {
    ReadFinite(saved, "heading", heading);
    ReadFinite(saved, "swimdepth", swimDepth);
}

void MTorpedoGenParam::SaveValues(cPropertySink& visitor) const {
    visitor.WriteField("heading", cTypedValue::Float(heading));
    visitor.WriteField("swimdepth", cTypedValue::Float(swimDepth));
}

std::unique_ptr<MBulletGenParam> LoadBulletGenParam(const cScriptValue& saved) {
    if (!saved.IsTable()) return nullptr;
    const cScriptValue type = saved.Field("type");
    const char* text = type.IsString() ? type.ToString() : nullptr;
    std::unique_ptr<MBulletGenParam> param;
    if (text && std::strcmp(text, "flak") == 0)
        param = std::make_unique<MFlakGenParam>();
    else if (text && std::strcmp(text, "torpedo") == 0)
        param = std::make_unique<MTorpedoGenParam>();
    if (param) param->Visit(saved);
    return param;
}
