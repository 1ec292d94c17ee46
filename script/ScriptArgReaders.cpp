#include "script/ScriptArgReaders.h"

#include "core/text/TextHelpers.h"
#include "script/ScriptValue.h"

namespace {

SEntity* PtrField(const cScriptValue& value) {
    const cScriptValue ptr = value.Field("Ptr");
    return ptr.IsLightUserdata() ? static_cast<SEntity*>(ptr.ToUserdata()) : nullptr;
}

} // namespace

SEntity* GetScriptEntity(const cScriptValue& value) {
    return PtrField(value);
}

bool IsScriptEntity(const cScriptValue& value) {
    return value.IsTable() && PtrField(value) != nullptr;
}

cVector3 GetScriptVector(const cScriptValue& value) {
    cVector3 v;
    cScriptValue key, element;
    for (bool more = value.First(key, element); more; more = value.Next(key, element)) {
        if (key.Equals("x"))
            v.x = element.ToFloat();
        else if (key.Equals("y"))
            v.y = element.ToFloat();
        else if (key.Equals("z"))
            v.z = element.ToFloat();
    }
    return v;
}

bool IsScriptVector(const cScriptValue& value) {
    int32_t pairs = 0;
    cScriptValue key, element;
    for (bool more = value.First(key, element); more; more = value.Next(key, element)) {
        if (!key.IsString() || !element.IsNumber()) return false;
        const char* name = key.ToString();
        if (StrCmpNoCaseNull(name, "x") != 0 && StrCmpNoCaseNull(name, "y") != 0 && StrCmpNoCaseNull(name, "z") != 0)
            return false;
        if (++pairs > 3) return false;
    }
    return pairs == 3;
}

void PushScriptVector(const cScriptValue& table, float x, float y, float z) {
    table.SetFieldFloat("x", x);
    table.SetFieldFloat("y", y);
    table.SetFieldFloat("z", z);
}

void GetScriptEntityList(std::vector<SEntity*>& entities, const cScriptValue& table) {
    cScriptValue key, element;
    for (bool more = table.First(key, element); more; more = table.Next(key, element))
        entities.push_back(PtrField(element));
}
