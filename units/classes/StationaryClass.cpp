#include "units/classes/StationaryClass.h"

#include "core/DebugLog.h"
#include "core/StringNoCaseMap.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "script/ClassTableRelease.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/Stationary.h"

#include <memory>

namespace {

cStringNoCaseMap<std::unique_ptr<MStationaryClass>>& Registry() {
    static cStringNoCaseMap<std::unique_ptr<MStationaryClass>> registry;
    return registry;
}

} // namespace

MStationaryClass::~MStationaryClass() = default;

MStationaryClass* MStationaryClass::Get(const cString& name) {
    auto& registry = Registry();
    if (auto found = registry.find(name); found != registry.end()) {
        found->second->Validate();
        return found->second.get();
    }
    cScriptContext* context = GetGameScriptContext();
    const cScriptValue table =
        context && context->State() ? context->Globals().Field("StationaryClass") : cScriptValue();
    const cScriptValue entry = table.IsTable() ? table.Field(name) : cScriptValue();
    if (!entry.IsTable()) {
        // Building it with defaults would make an object that the first hit destroys.
        DebugPrintLine("StationaryClass %s not found: the object is not created", name.CStr() ? name.CStr() : "");
        return nullptr;
    }
    auto built = std::make_unique<MStationaryClass>();
    built->name = name;
    built->LoadParams(entry);
    MStationaryClass* made = built.get();
    registry[name] = std::move(built);
    made->PrepareResources();
    made->Validate();
    return made;
}

void MStationaryClass::ReleaseTable() {
    RunReleaseText(GetGameScriptContext(), "StationaryClass=nil\n");
}

void MStationaryClass::ClearRegistry() {
    Registry().clear();
}

int32_t MStationaryClass::RegistryCount() {
    return static_cast<int32_t>(Registry().size());
}

MStationary* MStationaryClass::CreateEntity() {
    auto* entity = new MStationary();
    entity->InitFromClass(*this);
    return entity;
}

void MStationaryClass::LoadParams(const cScriptValue& entry) {
    entry.Field("Mesh").ToStringOr(mesh, "");
    hitPoints = entry.Field("HPBlack").ToFloatOr(0.0f);
    armour = entry.Field("Armor").ToFloatOr(0.0f);
    height = entry.Field("Height").ToFloatOr(0.0f);
    const cScriptValue effectId = entry.Field("ExplosionEfx");
    const int32_t id =
        effectId.IsNumber() ? effectId.ToInt() : GetEffectLibrary()->FindByName(cString("ObjectExplosion"));
    explosionEffect.Attach(GetEffectById(id, false));
    fakeExplosionGroup = entry.Field("FakeExplosionGroup").ToIntOr(-1);
}

void MStationaryClass::PrepareResources() {
    if (prepared) return;
    prepared = true;
    if (!model && mesh.Length() > 0) model.Attach(ToResource(mesh));
    explosionPoint = cVector3{};
    if (!model) return;
    for (const MAux* aux : model->AuxObjects())
        if (aux && aux->identifier.EqualsNoCase("explosion") && !aux->points.empty()) {
            explosionPoint = aux->points.front();
            break;
        }
}

void MStationaryClass::UseModel(cSceneGeometryResource* resource) {
    model.Assign(resource);
}
