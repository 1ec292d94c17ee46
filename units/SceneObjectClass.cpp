#include "units/SceneObjectClass.h"

#include "environment/EffectLibrary.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "script/ScriptValue.h"

void MSceneObjectClass::Load(const cScriptValue& entry) {
    LoadMesh(entry);
    cRefPtr<cSceneGeometryResource> loaded;
    if (meshName.Length() != 0) loaded.Attach(ToResource(meshName));
    mesh = loaded;
    const int32_t id = entry.Field("FakeFireEfx").ToIntOr(0);
    if (id != 0) {
        fireEffectId = id;
        cRefPtr<cEffectDef> effect;
        effect.Attach(GetEffectById(id, true));
        fakeFireEffect = effect;
    }
    ReadFirePoint();
}

void MSceneObjectClass::LoadMesh(const cScriptValue& entry) {
    entry.Field("Mesh").ToStringOr(meshName, "");
}

void MSceneObjectClass::SetMesh(cSceneGeometryResource* resource) {
    mesh = cRefPtr<cSceneGeometryResource>(resource);
    ReadFirePoint();
}

void MSceneObjectClass::ReadFirePoint() {
    hasFirePoint = false;
    if (!mesh) return;
    for (const MAux* aux : mesh->AuxObjects()) {
        if (!aux || !aux->identifier.EqualsNoCase("fire") || aux->points.empty()) continue;
        firePoint = aux->points.front();
        hasFirePoint = true;
        return;
    }
}
