#include "units/AnimClass.h"

#include "script/ScriptValue.h"

void MAnimClass::Load(const cScriptValue& entry) {
    MSceneObjectClass::Load(entry);
    radius = entry.Field("Radius").ToFloatOr(0.0f);
}
