#include "units/AmbientObjectClass.h"

#include "script/ScriptValue.h"

void MAmbientObjectClass::Load(const cScriptValue& entry) {
    LoadMesh(entry);
    fireEffectId = entry.Field("FakeFireEfx").ToIntOr(0);
}

void MAmbientObjectClass::LoadMesh(const cScriptValue& entry) {
    entry.Field("Mesh").ToStringOr(meshName, "");
}
