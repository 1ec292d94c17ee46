#include "gui/core/GuiLayer.h"

#include "core/DebugLog.h"
#include "gui/core/GuiPropertyWriter.h"
#include "render/Viewport.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/EntityHandle.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cmath>

namespace {

// Gives a new store's scene its lights and its camera a place in it, a viewport and fog that
// fogs nothing: the GUI is lit by a grey ambient light and a black directional light only.
void SetUpStoreScene(cScene* scene, cCamera* camera) {
    cRefPtr<cLightSet> lights;
    lights.Attach(new cLightSet("GuiLights"));
    cRefPtr<cAmbientLight> ambient;
    ambient.Attach(new cAmbientLight());
    ambient->SetAmbientColor({0.5f, 0.5f, 0.5f, 1.0f});
    lights->SetAmbientLight(ambient.Get());
    scene->SetLightSet(lights.Get());

    // The scene's root list holds a reference of its own to each root.
    camera->AddRef();
    camera->SetScene(scene);
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    camera->SetViewport(viewport.Get());
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    fog->SetDistDensity(0.0f);
    fog->SetHeightDensity(0.0f);
    camera->SetFogSettings(fog.Get());

    // Joins the scene's light set as it enters the scene, which then holds its only reference.
    auto* light = new cDirectionalLight("GuiDirectionalLight");
    light->SetLocalMatrix(cMatrix4::Identity());
    light->SetDirection({0.0f, 0.0f, 1.0f});
    light->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    light->SetScene(scene);
}

} // namespace

DEFINE_CLASS_INFO(cGuiLayer, cGuiElement, "cGuiLayer")

cGuiLayer::cGuiLayer(const cString& name, c3dObject* root, bool shareCamera)
    : cGuiElement(kGuiLayer), layerName(name), shareCamera(shareCamera) {
    size[0] = size[1] = 1.0f;
    SetNode(root);
    Load();
}

cGuiLayer::cGuiLayer(const cGuiLayer& other)
    : cGuiElement(other), shown(other.shown), priority(other.priority), layerName(other.layerName),
      shareCamera(other.shareCamera) {
    Build();
    if (shown && store) ++store->shownLayers;
}

cGuiLayer::~cGuiLayer() {
    if (cGuiManager* gui = cGuiManager::Instance()) gui->RemoveLayer(this);
    ReleaseNodes();
    ReleaseStore();
}

void cGuiLayer::ReleaseStore() {
    if (!store) return;
    if (shown) --store->shownLayers;
    // The store goes with the last layer that uses it, so that sharers never keep a freed one.
    if (--store->layers <= 0) {
        if (cGuiManager* gui = cGuiManager::Instance()) gui->DeleteCameraStore(store);
    }
    store = nullptr;
    ownsStore = false;
}

cString cGuiLayer::GetLayoutPath() const {
    cString path("interface/");
    path.Append(layerName);
    path.Append(".lua");
    return path;
}

bool cGuiLayer::TakeLayoutElement(const cString& name) {
    if (layoutElementsLeft > 0) {
        --layoutElementsLeft;
        return true;
    }
    if (layoutElementsLeft == 0)
        DebugPrintLine("GUI layout %s: more than %d elements: %s and the elements after it not read",
                       GetLayoutPath().CStr(), kMaxLayoutElements, name.CStr());
    layoutElementsLeft = -1;
    return false;
}

void cGuiLayer::Load() {
    layoutElementsLeft = kMaxLayoutElements;
    cScriptContext context;
    // Layouts come from downloadable content too: a stopped script is one that raised, and the
    // layer is built from what "GuiScreen" holds by then.
    if (context.Open(cScriptContext::kMaskInterface, kDataScriptLimits)) {
        context.RunFileAll("interface/_Common.lua", false);
        context.RunFileAll(GetLayoutPath(), false);
        const bool stoppedRunning = context.LimitReached();
        const cScriptValue screen = context.Globals().Field("GuiScreen");
        if (screen.IsTable()) {
            ReadProperties(screen, 0);
        } else {
            // No layout table: an empty layer that still has its store.
            Build();
            if (node && store && store->scene) node->SetScene(store->scene);
        }
        // A metamethod of the table that a limit stopped: the reads only name the field access.
        if (!stoppedRunning && context.LimitReached())
            DebugPrintf("GUI layout %s: %s while reading GuiScreen", GetLayoutPath().CStr(),
                        context.LimitText().CStr());
    }
    // Loaded layers start hidden: out of every scene.
    UnlinkGuiNode(node);
    context.Close();
}

void cGuiLayer::ReadProperties(const cScriptValue& table, int32_t depth) {
    priority = 0;
    desc.priority = 0;
    desc.renderOrder = 0.0f;
    const cScriptValue priorityValue = table.Field("Priority");
    if (priorityValue.IsNumber()) priority = desc.priority = priorityValue.ToInt();
    const cScriptValue order = table.Field("RenderOrder");
    if (order.IsNumber()) desc.renderOrder = order.ToFloat();
    Build();
    if (node && store && store->scene && !node->GetScene()) node->SetScene(store->scene);
    position = {};
    cGuiElement::ReadProperties(table, depth);
}

void cGuiLayer::WriteProperties(cGuiPropertyWriter& out) const {
    if (priority != 0) out.Int("Priority", priority);
    if (desc.renderOrder != 0.0f) out.Float("RenderOrder", desc.renderOrder);
    cGuiElement::WriteProperties(out);
}

void cGuiLayer::Build() {
    ReleaseStore();
    cGuiManager* gui = GetGuiManager();
    sGuiCameraStore* existing = gui->FindCameraStore(desc);
    if (existing && shareCamera) {
        store = existing;
        ownsStore = false;
    } else {
        // The scene is a weakly held object: its handle lock must exist before the manager that
        // releases the scene, so that the registry destroys the lock after it.
        GetEntityHandleLock();
        auto* scene = new cScene(layerName);
        cString cameraName("GuiCam_");
        cameraName.Append(layerName);
        auto* camera = new cCamera(cameraName);
        SetUpStoreScene(scene, camera);
        store = gui->NewCameraStore(camera, scene, desc);
        // Modes 2 and 4 are always on: the GUI's own drawing mode.
        store->renderMode = desc.mode | 6;
        ownsStore = true;
    }
    ++store->layers;
    if (desc.priority != priority) {
        priority = desc.priority;
        gui->InsertLayer(this);
    }
    if (node) node->SetBoundingSphere({0.5f, 0.5f, 0.0f, std::sqrt(2.0f)});
}

void cGuiLayer::SetVisible(bool value) {
    if (value != shown && store) store->shownLayers += value ? 1 : -1;
    PropagateVisibility(true, true, value, true);
    if (node) {
        if (value && store && store->scene) {
            if (node->GetScene() != store->scene) node->SetScene(store->scene);
        } else if (!value) {
            UnlinkGuiNode(node);
        }
    }
    if (value != shown && visibilityObserver) visibilityObserver(layerName, value);
    shown = value;
}
