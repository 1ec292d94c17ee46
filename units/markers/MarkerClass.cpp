#include "units/markers/MarkerClass.h"

#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <strings.h>

namespace {

// Names without case; the empty name sorts first.
struct NoCaseLess {
    bool operator()(const cString& a, const cString& b) const { return strcasecmp(a.CStr(), b.CStr()) < 0; }
};

std::map<cString, std::unique_ptr<MMarkerClass>, NoCaseLess>& Registry() {
    static std::map<cString, std::unique_ptr<MMarkerClass>, NoCaseLess> registry;
    return registry;
}

} // namespace

MMarkerClass::MMarkerClass(const cString& name, const cString& meshName, int32_t anim, bool synchronized)
    : name(name), meshName(meshName), anim(anim), synchronized(synchronized) {
    mesh = ToResource(meshName);
}

MMarkerClass::~MMarkerClass() {
    ReleaseRef(mesh);
}

void LoadMarkerClasses(const cScriptValue& table) {
    if (!table.IsTable()) return;
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        // A number key is converted on a copy: converting the walk's own key would break the walk.
        const cString name = key.IsString() ? cString(key.ToString()) : key.ToDisplayText();
        cString meshName;
        value.Field("Mesh").ToStringOr(meshName, "");
        const int32_t anim = value.Field("Anim").ToIntOr(0);
        const bool synchronized = value.Field("Synchronized").ToBoolOr(false);
        auto made = std::make_unique<MMarkerClass>(name, meshName, anim, synchronized);
        auto& registry = Registry();
        // The later entry wins, also over a name in other letter case.
        registry.erase(name);
        registry.emplace(name, std::move(made));
    }
}

void LoadMarkerClasses() {
    if (cScriptContext* context = GetGameScriptContext()) LoadMarkerClasses(context->Globals().Field("MarkerClasses"));
}

void ReleaseMarkerClassesTable() {
    if (cScriptContext* context = GetGameScriptContext()) context->DoString("MarkerClasses=nil\n");
}

void ClearMarkerClasses() {
    Registry().clear();
}

MMarkerClass* FindMarkerClass(const cString& name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it != registry.end() ? it->second.get() : nullptr;
}

int32_t MarkerClassCount() {
    return static_cast<int32_t>(Registry().size());
}
