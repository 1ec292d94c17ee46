#include "units/SceneObjectClass.h"

#include "script/ScriptValue.h"

void MSceneObjectClass::Load(const cScriptValue& entry) {
    LoadMesh(entry);
    fireEffectId = entry.Field("FakeFireEfx").ToIntOr(0);
}

void MSceneObjectClass::LoadMesh(const cScriptValue& entry) {
    entry.Field("Mesh").ToStringOr(meshName, "");
}
