#include "gui/core/GuiManager.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/math/Matrix4.h"
#include "core/window/WindowBase.h"
#include "files/FileSystem.h"
#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiAnimIcon.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiClipBox.h"
#include "gui/elements/GuiCurve.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiGrid.h"
#include "gui/elements/GuiGroup.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiLine.h"
#include "gui/elements/GuiListbox.h"
#include "gui/elements/GuiModel.h"
#include "gui/elements/GuiMovie.h"
#include "gui/elements/GuiProgressbar.h"
#include "gui/elements/GuiScrollbar.h"
#include "gui/elements/GuiSection.h"
#include "gui/elements/GuiSound.h"
#include "gui/text/GuiText.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/InputDevice.h"
#include "media/InputDeviceManager.h"
#include "media/InputMouse.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/Viewport.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

struct sKindName {
    const char* suffix;
    int32_t kind;
};

const sKindName kKindNames[] = {
    {"Icon", kGuiIcon},         {"Text", kGuiText},           {"Group", kGuiGroup},       {"Progbar", kGuiProgbar},
    {"Line", kGuiLine},         {"Scrollbar", kGuiScrollbar}, {"Grid", kGuiGrid},         {"Model", kGuiModel},
    {"Movie", kGuiMovie},       {"Listbox", kGuiListbox},     {"AnimIcon", kGuiAnimIcon}, {"Curve", kGuiCurve},
    {"Sound", kGuiSound},       {"Button", kGuiButton},       {"ClipBox", kGuiClipBox},   {"Section", kGuiSection},
    {"FrameBox", kGuiFrameBox},
};

// A store as the log shows it: its address in hexadecimal.
unsigned long long StoreId(const sGuiCameraStore* store) {
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(store));
}

void ReleaseTexture(cTexture*& texture) {
    if (texture) texture->Release();
    texture = nullptr;
}

} // namespace

int32_t GuiKindFromName(const char* name) {
    if (!name) return kGuiNone;
    const char* underscore = std::strrchr(name, '_');
    const cString suffix(underscore ? underscore + 1 : name);
    for (const sKindName& entry : kKindNames)
        if (suffix.EqualsNoCase(entry.suffix)) return entry.kind;
    return kGuiNone;
}

cGuiElement* CreateGuiElementCopy(int32_t kind, const cGuiElement* source) {
    // A source of another kind copies nothing.
    if (source && source->GetKind() != kind) source = nullptr;
    if (source) return source->Copy();
    switch (kind) {
    case kGuiGroup:
        return new cGuiGroup();
    case kGuiText:
        return new cGuiText();
    case kGuiIcon:
        return new cGuiIcon(kGuiIcon);
    case kGuiButton:
        return new cGuiButton();
    case kGuiClipBox:
        return new cGuiClipBox();
    case kGuiListbox:
        return new cGuiListbox();
    case kGuiProgbar:
        return new cGuiProgressbar();
    case kGuiScrollbar:
        return new cGuiScrollbar();
    case kGuiSection:
        return new cGuiSection();
    case kGuiCurve:
        return new cGuiCurve();
    case kGuiAnimIcon:
        return new cGuiAnimIcon();
    case kGuiLine:
        return new cGuiLine();
    case kGuiGrid:
        return new cGuiGrid();
    case kGuiSound:
        return new cGuiSound();
    case kGuiModel:
        return new cGuiModel();
    case kGuiFrameBox:
        return new cGuiFrameBox();
    case kGuiMovie:
        return new cGuiMovie();
    default:
        // Layers come from GetScreen, and an unknown kind has no element.
        return nullptr;
    }
}

cGuiElement* CreateGuiElementWithNode(int32_t kind, const cString& name, const cGuiElement* source) {
    cGuiElement* element = CreateGuiElementCopy(kind, source);
    if (!element) return nullptr;
    element->SetNode(new c3dObject(name));
    element->Init();
    return element;
}

void GetGuiAspectFactors(float& f, float& g) {
    const float aspect = IsGuiWideScreen() ? 16.0f / 9.0f : 4.0f / 3.0f;
    f = aspect / (4.0f / 3.0f);
    float display = 4.0f / 3.0f;
    if (const cRenderer* renderer = cRenderer::Instance()) {
        const auto [w, h] = renderer->GetBackBufferSize();
        if (w > 0 && h > 0) display = static_cast<float>(w) / static_cast<float>(h);
    }
    g = aspect / display;
}

void SetGuiOrthoProjection(cCamera* camera, float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
    if (!camera) return;
    float f = 1.0f;
    float g = 1.0f;
    GetGuiAspectFactors(f, g);
    cMatrix4 projection;
    MatrixOrthoOffCenter(projection, left * f, right * f, bottom * g, top * g, nearPlane, farPlane);
    camera->SetProjectionMatrix(projection);
    if (cViewport* viewport = camera->GetViewport()) {
        uint32_t w = 0;
        uint32_t h = 0;
        if (const cRenderer* renderer = cRenderer::Instance()) std::tie(w, h) = renderer->GetBackBufferSize();
        viewport->SetPosition({0, 0});
        viewport->SetSize({w, h});
    }
}

cGuiManager::cGuiManager() = default;

cGuiManager::~cGuiManager() {
    // Layers unlist themselves as they go.
    while (!layers.empty()) {
        cGuiLayer* layer = layers.back();
        layer->ReleaseNodes();
        delete layer;
    }
    ReleaseTexture(whiteTexture);
    ReleaseTexture(transparentTexture);
    for (auto& [order, store] : stores) {
        if (store->camera) store->camera->Release();
        if (store->scene) store->scene->Release();
    }
    stores.clear();
}

cGuiManager* GetGuiManager() {
    return cGuiManager::GetOrCreate();
}

void DestroyGuiManager() {
    if (!cGuiManager::Instance()) return;
    // Its destructor takes it off the registry, under the registry's lock.
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cGuiManager::Instance();
}

void cGuiManager::Init() {
    initialised = true;
    cRenderer* renderer = cRenderer::Instance();
    cString white("data/interface/textures/whiteGui.tga");
    if (cFileSystem* files = GetFileSystem(); renderer && files && files->FindFile(white)) {
        ReleaseTexture(whiteTexture);
        whiteTexture = renderer->GetTexture(white);
    }
    if (renderer) {
        ReleaseTexture(transparentTexture);
        transparentTexture = renderer->GetTexture("interface/textures/common/transparent.tga");
    }
    mouseLayer = GetScreen("_Mouse", true, false);
    mouseLayer->SetVisible(true);
    frontEndPointer = ClassCast<cGuiIcon>(mouseLayer->FindChild("MousePtrFE_Icon"));
    currentPointer = frontEndPointer;
    guiPointer = ClassCast<cGuiIcon>(mouseLayer->FindChild("MousePtrGUI_Icon"));
    if (guiPointer) guiPointer->SetVisible(false);
    if (currentPointer) currentPointer->SetVisible(false);
    cGuiLayer* highlight = GetScreen("_Highlight", true, false);
    highlight->SetVisible(true);
    const char* names[] = {"hl_FrameBox", "hlCircle_FrameBox", "safezone_43_FrameBox", "safezone_169_FrameBox"};
    cGuiFrameBox** slots[] = {&highlights[0], &highlights[1], &safeZones[0], &safeZones[1]};
    for (int i = 0; i < 4; ++i) {
        *slots[i] = ClassCast<cGuiFrameBox>(highlight->FindChild(names[i]));
        if (*slots[i]) (*slots[i])->SetVisible(false);
    }
    safeZoneShown = false;
}

void cGuiManager::ForgetElement(cGuiElement* element) {
    if (element == currentPointer) currentPointer = nullptr;
    if (element == frontEndPointer) frontEndPointer = nullptr;
    if (element == guiPointer) guiPointer = nullptr;
    if (element == mouseLayer) mouseLayer = nullptr;
    if (element == modalLayer) modalLayer = nullptr;
    if (element == mouseState.hit) mouseState.hit = nullptr;
    for (cGuiFrameBox*& frame : highlights)
        if (frame == element) frame = nullptr;
    for (cGuiFrameBox*& frame : safeZones)
        if (frame == element) frame = nullptr;
}

cTexture* cGuiManager::GetTexture(const cString& name, float uv[4], float size[2], float scale) {
    const cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    const cTextureAtlasItem* item = atlases ? atlases->FindItem(name.CStr()) : nullptr;
    cRenderer* renderer = cRenderer::Instance();
    if (!item) return renderer ? renderer->GetTexture(name) : nullptr;
    // uv is left, top, right, bottom; a mirrored request stays mirrored.
    const bool mirrorX = uv[2] < uv[0];
    const bool mirrorY = uv[3] < uv[1];
    uv[0] = mirrorX ? item->u2 : item->u1;
    uv[2] = mirrorX ? item->u1 : item->u2;
    uv[1] = mirrorY ? item->v2 : item->v1;
    uv[3] = mirrorY ? item->v1 : item->v2;
    cTexture* texture = item->Texture();
    if (size[0] == 0.0f && size[1] == 0.0f) {
        float width = 0.0f;
        float height = 0.0f;
        if (texture) {
            if (const platform::cGraphicsTexture* device = texture->GetDeviceTexture()) {
                width = static_cast<float>(device->GetDesc().Width);
                height = static_cast<float>(device->GetDesc().Height);
            }
        }
        size[0] = std::fabs(uv[2] - uv[0]) * width / 960.0f * scale;
        size[1] = std::fabs(uv[3] - uv[1]) * height / 720.0f * scale;
    }
    if (texture) texture->AddRef();
    return texture;
}

cTexture* cGuiManager::GetTextureByName(const cString& name) {
    float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float size[2] = {1.0f, 1.0f};
    return GetTexture(name, uv, size, 1.0f);
}

cGuiLayer* cGuiManager::FindLayer(const cString& name) const {
    for (cGuiLayer* layer : layers)
        if (layer->GetLayerName().EqualsNoCaseStr(name)) return layer;
    return nullptr;
}

cGuiLayer* cGuiManager::GetScreen(const cString& name, bool shareCamera, bool addReference) {
    if (cGuiLayer* layer = FindLayer(name)) {
        if (addReference) layer->AddRef();
        return layer;
    }
    auto* layer = new cGuiLayer(name, new c3dObject(name), shareCamera);
    InsertLayer(layer);
    return layer;
}

void cGuiManager::InsertLayer(cGuiLayer* layer) {
    RemoveLayer(layer);
    auto at = std::find_if(layers.begin(), layers.end(),
                           [layer](const cGuiLayer* other) { return other->GetPriority() > layer->GetPriority(); });
    layers.insert(at, layer);
}

void cGuiManager::RemoveLayer(cGuiLayer* layer) {
    layers.erase(std::remove(layers.begin(), layers.end(), layer), layers.end());
}

void cGuiManager::DeleteElement(cGuiElement* element) {
    auto at = std::find(layers.begin(), layers.end(), element);
    if (at == layers.end()) return;
    cGuiLayer* layer = *at;
    layers.erase(at);
    layer->ReleaseNodes();
    delete layer;
}

sGuiCameraStore* cGuiManager::FindCameraStore(const sGuiCameraDesc& desc) const {
    for (const auto& [order, store] : stores) {
        if (store->desc.SameStore(desc)) {
            DebugPrintf("cGuiManager:Re-use camera store 0x%llx/%s", StoreId(store.get()),
                        store->camera ? store->camera->GetName().CStr() : "");
            return store.get();
        }
    }
    return nullptr;
}

sGuiCameraStore* cGuiManager::NewCameraStore(cCamera* camera, cScene* scene, const sGuiCameraDesc& desc) {
    auto store = std::make_unique<sGuiCameraStore>();
    store->desc = desc;
    store->camera = camera;
    store->scene = scene;
    sGuiCameraStore* made = store.get();
    stores.emplace(desc.renderOrder, std::move(store));
    DebugPrintf("cGuiManager:New camerastore 0x%llx/%s", StoreId(made), camera ? camera->GetName().CStr() : "");
    return made;
}

void cGuiManager::DeleteCameraStore(sGuiCameraStore* store) {
    DebugPrintf("cGuiManager:Removing camerastore 0x%llx", StoreId(store));
    drawnNow.erase(std::remove(drawnNow.begin(), drawnNow.end(), store), drawnNow.end());
    for (auto it = stores.begin(); it != stores.end(); ++it) {
        if (it->second.get() != store) continue;
        DebugPrintf("cGuiManager:Deleting camerastore 0x%llx/%s", StoreId(store),
                    store->camera ? store->camera->GetName().CStr() : "");
        if (store->camera) store->camera->Release();
        if (store->scene) store->scene->Release();
        stores.erase(it);
        return;
    }
}

std::vector<sGuiCameraStore*> cGuiManager::CameraStores() const {
    std::vector<sGuiCameraStore*> list;
    for (const auto& [order, store] : stores)
        list.push_back(store.get());
    return list;
}

void cGuiManager::ReadMouse() {
    if (mouseOverride) return;
    mouseInput.leftWasDown = mouseInput.leftDown;
    mouseInput.rightWasDown = mouseInput.rightDown;
    mouseInput.present = false;
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    const auto* mouse =
        devices ? dynamic_cast<const cInputMouse*>(devices->GetDevice(cInputDevice::kMouse, 0)) : nullptr;
    if (!mouse) return;
    mouseInput.present = true;
    // The motion sums are the mouse's position: the pointer update moves by their change.
    mouseInput.x = static_cast<float>(mouse->GetMotionX());
    mouseInput.y = static_cast<float>(mouse->GetMotionY());
    mouseInput.leftDown = mouse->IsDown(0);
    mouseInput.rightDown = mouse->IsDown(1);
    mouseInput.doubleClickTime = mouse->GetDoubleClickTime();
    bool buttons = false;
    for (int32_t key = 0; key < 8; ++key)
        buttons = buttons || mouse->IsDown(key);
    mouseInput.activity = buttons || mouse->GetMotionX() != 0 || mouse->GetMotionY() != 0 || mouse->GetMotionZ() != 0;
}

cGuiElement* cGuiManager::RunHitTest() {
    mouseState.x = pointerX;
    mouseState.y = pointerY;
    mouseState.hit = nullptr;
    mouseState.nearest = 1e10f;
    for (cGuiLayer* layer : layers) {
        if (!layer->IsShown() || (modalLayer && layer != modalLayer)) continue;
        layer->HitTest({0.0f, 0.0f, 0.0f});
    }
    return mouseState.hit;
}

void cGuiManager::UpdatePointer() {
    ReadMouse();
    if (!mouseInput.present) return;
    if (!hasPreviousMouse) {
        hasPreviousMouse = true;
        previousMouseX = mouseInput.x;
        previousMouseY = mouseInput.y;
    }
    const float dx = mouseInput.x - previousMouseX;
    const float dy = mouseInput.y - previousMouseY;
    previousMouseX = mouseInput.x;
    previousMouseY = mouseInput.y;
    if (!pointerEnabled) return;
    movementX = dx * 2.0f / 960.0f;
    movementY = dy * 2.0f / 960.0f;
    pointerX += movementX;
    pointerY += movementY;
    if (currentPointer && !currentPointer->IsShown() &&
        std::sqrt(movementX * movementX + movementY * movementY) > 0.01f)
        currentPointer->SetVisible(true);
    const bool wide = IsGuiWideScreen();
    pointerX = std::clamp(pointerX, wide ? kWidePointerMin : kPointerMin, wide ? kWidePointerMax : kPointerMax);
    pointerY = std::clamp(pointerY, kPointerMin, kPointerMax);
    if (currentPointer) currentPointer->SetPosXY(pointerX, pointerY);
    cGuiElement* hit = RunHitTest();
    if (hit && !hit->IsMouseBlock() && mouseInput.activity) hit->Activate();
    if (currentPointer) currentPointer->ShowState(hit && !hit->IsMouseBlock() ? 1 : 0, 0, 1.0f);
}

void cGuiManager::Update(float dt, bool restricted) {
    ++updates;
    lastUpdateTime = dt;
    lastUpdateRestricted = restricted;
    guiOnly = restricted;
    if (!restricted) UpdatePointer();
    HideHighlights();
    for (cGuiLayer* layer : std::vector<cGuiLayer*>(layers))
        if (std::find(layers.begin(), layers.end(), layer) != layers.end() &&
            (layer->IsShown() || layer->HasAnimationTrack()))
            layer->Update(dt);
    guiOnly = false;
}

void cGuiManager::UpdateLayers(const std::vector<cGuiLayer*>& list, float dt) {
    modalLayer = list.empty() ? nullptr : list.front();
    UpdatePointer();
    for (cGuiLayer* layer : list)
        if (layer->IsShown()) layer->Update(dt);
    modalLayer = nullptr;
}

void cGuiManager::QueueStore(sGuiCameraStore& store) {
    uint32_t w = 960;
    uint32_t h = 720;
    if (const cRenderer* renderer = cRenderer::Instance()) {
        const auto size = renderer->GetBackBufferSize();
        if (size.first > 0 && size.second > 0) {
            w = size.first;
            h = size.second;
        }
    }
    const float cx = 0.5f + 0.5f / static_cast<float>(w);
    const float cy = 0.375f + 0.5f / static_cast<float>(h);
    if (store.camera) store.camera->LookAtUp({cx, cy, -10000.0f}, {cx, cy, 0.0f}, {0.0f, 1.0f, 0.0f});
    // Bottom before top: GUI y grows downward on the screen.
    SetGuiOrthoProjection(store.camera, -0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 20000.0f);
    GetRenderBatchManager()->AddBatch(store.scene, store.camera, nullptr, "X");
    ++queuedBatches;
}

void cGuiManager::RenderCameraStores() {
    ++renders;
    queuedBatches = 0;
    for (auto& [order, store] : stores)
        if (store->shownLayers > 0 && std::find(drawnNow.begin(), drawnNow.end(), store.get()) == drawnNow.end())
            QueueStore(*store);
    drawnNow.clear();
}

void cGuiManager::DrawElementsNow(const std::vector<cGuiElement*>& elements, float /*frameTime*/) {
    cRenderBatchManager* batches = GetRenderBatchManager();
    if (batches->IsSuspended()) return;
    for (cGuiElement* element : elements) {
        cGuiElement* top = element;
        while (top && top->GetParent())
            top = top->GetParent();
        const auto* layer = dynamic_cast<const cGuiLayer*>(top);
        sGuiCameraStore* store = layer ? layer->GetCameraStore() : nullptr;
        if (!store || std::find(drawnNow.begin(), drawnNow.end(), store) != drawnNow.end()) continue;
        drawnNow.push_back(store);
        QueueStore(*store);
    }
}

void cGuiManager::StartLoadingScreen(cGuiLayer* layer, void (*callback)(void*), void* data, float rate) {
    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->SetMode(1);
    if (layer && layer->GetCameraStore()) QueueStore(*layer->GetCameraStore());
    batches->SetMode(2);
    if (cRenderer* renderer = cRenderer::Instance()) {
        // The refresh thread passes one word; the loading screens hand their data through it.
        static void (*loadingCallback)(void*) = nullptr;
        static void* loadingData = nullptr;
        loadingCallback = callback;
        loadingData = data;
        renderer->StartRefreshThread(
            [](uint32_t) {
                if (loadingCallback) loadingCallback(loadingData);
                // The renderer's frame presents but does not draw the batches (the game's drawing
                // does): the thread's frame draws those the loading mode keeps, under the device
                // lock, and the thread then ends and presents it. A device being reset is left be.
                cRenderer* frameRenderer = cRenderer::Instance();
                cRenderBatchManager* kept = cRenderBatchManager::Instance();
                if (!frameRenderer || !kept) return;
                cDeviceLockGuard guard(*frameRenderer);
                if (frameRenderer->IsDeviceBusy() || !frameRenderer->BeginFrame()) return;
                kept->RenderAll();
            },
            0, static_cast<uint32_t>(rate > 0.0f ? rate : 0.0f));
    }
}

void cGuiManager::EndLoadingScreen() {
    cRenderBatchManager* batches = GetRenderBatchManager();
    cRenderer* renderer = cRenderer::Instance();
    // Leaving the refresh mode stops the renderer's refresh thread first.
    batches->SetMode(0);
    // The last frame draws the kept batches once more and lets them go, as any frame's drawing
    // does in mode 0; without a renderer they simply go.
    if (renderer && renderer->BeginFrame()) {
        batches->RenderAll();
        renderer->EndFrame();
    } else {
        batches->DeleteAll();
    }
}

void cGuiManager::RefreshLayout() {
    ++layoutRefreshes;
    for (cGuiLayer* layer : std::vector<cGuiLayer*>(layers))
        layer->RefreshLayout();
}

namespace {

void RefreshTextTree(cGuiElement* element) {
    if (element->GetKind() == kGuiText) {
        auto* text = static_cast<cGuiText*>(element);
        const cString key = text->GetTextKey();
        text->SetText(".", true);
        text->SetText(key, true);
    }
    for (cGuiElement* child : element->Children())
        RefreshTextTree(child);
}

void PauseMovieTree(cGuiElement* element, bool pause) {
    if (element->GetKind() == kGuiMovie) static_cast<cGuiMovie*>(element)->Pause(pause);
    for (cGuiElement* child : element->Children())
        PauseMovieTree(child, pause);
}

} // namespace

void cGuiManager::RefreshTexts() {
    ++textRefreshes;
    for (cGuiLayer* layer : layers)
        RefreshTextTree(layer);
}

void cGuiManager::PauseMovies(bool pause) {
    moviesPaused = pause;
    for (cGuiLayer* layer : layers)
        PauseMovieTree(layer, pause);
}

void cGuiManager::SetMousePointerEnabled(bool enabled) {
    pointerEnabled = enabled;
    if (!enabled && currentPointer) currentPointer->SetVisible(false);
}

void cGuiManager::SelectMousePointer(bool frontEnd) {
    if (currentPointer) currentPointer->SetVisible(false);
    currentPointer = frontEnd ? frontEndPointer : guiPointer;
}

void cGuiManager::ShowMousePointer(bool shown) {
    if (currentPointer) currentPointer->SetVisible(shown);
}

void cGuiManager::SetMousePointerState(int32_t state) {
    if (!currentPointer) return;
    currentPointer->ShowState(state, 0, 1.0f);
    if (elementEffect) elementEffect(currentPointer, false);
}

void cGuiManager::SetMousePointerPosition(float x, float y) {
    pointerX = x;
    pointerY = y;
    ApplyMousePointerPosition();
}

void cGuiManager::ApplyMousePointerPosition() {
    if (currentPointer) currentPointer->SetPosXY(pointerX, pointerY);
}

void cGuiManager::HideMousePointers() {
    for (cGuiIcon* pointer : {frontEndPointer, guiPointer}) {
        if (!pointer) continue;
        pointer->SetPosXY(pointerX, pointerY);
        pointer->SetVisible(false);
    }
}

cGuiFrameBox* cGuiManager::GetHighlightFrame(int32_t which) const {
    if (which == 1) return highlights[0];
    if (which == 2) return highlights[1];
    return nullptr;
}

void cGuiManager::HideHighlights() {
    for (cGuiFrameBox* frame : highlights) {
        if (!frame) continue;
        frame->SetAbsolutePosition({-1.0f, -1.0f, 0.0f});
        frame->SetVisible(false);
    }
}

void cGuiManager::ShowSafeZone(bool show) {
    if (show && !safeZoneShown) {
        if (cGuiFrameBox* frame = safeZones[IsGuiWideScreen() ? 1 : 0]) frame->SetVisible(true);
        safeZoneShown = true;
    } else if (!show && safeZoneShown) {
        for (cGuiFrameBox* frame : safeZones)
            if (frame) frame->SetVisible(false);
        safeZoneShown = false;
    }
}
