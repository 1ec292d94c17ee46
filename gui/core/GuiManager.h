#pragma once
// The root of the GUI: the screen layers in priority order, the camera stores they are drawn
// through, the mouse pointer, the highlight and safe-zone frames. It creates elements by kind,
// hands out textures from the atlases, updates the layers once a frame, finds the element under
// the pointer and queues the stores for drawing. Created on first use (GetGuiManager), destroyed
// by DestroyGuiManager at shut-down.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiMouse.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cCamera;
class cGuiFrameBox;
class cGuiIcon;
class cGuiLayer;
class cScene;
class cTexture;

// What a camera store is known by; layers with equal descriptions may share one store.
struct sGuiCameraDesc {
    int32_t mode = 0;
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    float scale = 1.0f;
    int32_t priority = 0;
    float renderOrder = 0.0f;

    // Priority is not part of a store's identity.
    bool SameStore(const sGuiCameraDesc& other) const {
        return mode == other.mode && nearPlane == other.nearPlane && farPlane == other.farPlane &&
               scale == other.scale && renderOrder == other.renderOrder;
    }
};

// One camera and scene drawn for a group of layers.
struct sGuiCameraStore {
    sGuiCameraDesc desc;
    cCamera* camera = nullptr;
    cScene* scene = nullptr;
    // Drawn only while some of its layers are shown.
    int32_t shownLayers = 0;
    // The layers that use it; the store goes with the last of them.
    int32_t layers = 0;
    // The camera's drawing mode: the description's mode with bits 2 and 4 set.
    int32_t renderMode = 6;
};

class cGuiManager : public cSingleton<cGuiManager> {
public:
    // The pointer's clamps: 0.01 to 0.99, and -0.15666667 to 1.15666663 across a wide display.
    static constexpr float kPointerMin = 0.01f;
    static constexpr float kPointerMax = 0.99f;
    static constexpr float kWidePointerMin = -0.15666667f;
    static constexpr float kWidePointerMax = 1.15666663f;

    cGuiManager();
    ~cGuiManager() override;

    // Loads the white and transparent textures and the fixed screens "_Mouse" and "_Highlight".
    void Init();
    bool IsInitialised() const { return initialised; }

    // The texture of a name: an atlas item's (its rectangle into uv, keeping the caller's mirroring,
    // and, when size is (0, 0), its size on the 960 x 720 reference screen times scale), else the
    // texture file's. One reference for the caller; null without a renderer.
    cTexture* GetTexture(const cString& name, float uv[4], float size[2], float scale);
    cTexture* GetTextureByName(const cString& name);

    // The layer of the name, loaded from "interface/<name>.lua" when not loaded yet.
    cGuiLayer* GetScreen(const cString& name, bool shareCamera = true, bool addReference = false);
    cGuiLayer* FindLayer(const cString& name) const;
    void InsertLayer(cGuiLayer* layer);
    void RemoveLayer(cGuiLayer* layer);
    // Deletes a listed layer (whatever its reference count); other elements are left alone.
    void DeleteElement(cGuiElement* element);
    const std::vector<cGuiLayer*>& Layers() const { return layers; }

    sGuiCameraStore* FindCameraStore(const sGuiCameraDesc& desc) const;
    sGuiCameraStore* NewCameraStore(cCamera* camera, cScene* scene, const sGuiCameraDesc& desc);
    void DeleteCameraStore(sGuiCameraStore* store);
    size_t CameraStoreCount() const { return stores.size(); }
    // The stores in drawing order.
    std::vector<sGuiCameraStore*> CameraStores() const;

    // The frame's update: pointer and hit test (unless gui only), then every shown or animated layer.
    void Update(float dt, bool guiOnly = false);
    // Updates the given layers with the first as the modal layer.
    void UpdateLayers(const std::vector<cGuiLayer*>& list, float dt);
    // Queues every store with shown layers as a render batch, but for those DrawElementsNow
    // queued since the last call.
    void RenderCameraStores();
    // Hands the layer's drawing to the renderer's refresh thread while the main thread loads; the
    // thread calls the callback with data before each of its rate frames a second.
    void StartLoadingScreen(cGuiLayer* layer, void (*callback)(void*), void* data, float rate);
    // Stops the refresh thread and presents one frame.
    void EndLoadingScreen();
    // Queues the stores of the elements' layers at once, in list order and each store once, for
    // a frame drawn outside the game's frame. frameTime is the time the caller's drawing stands
    // for; the elements are drawn as they stand, since stepping a movie element may end its
    // movie. Nothing is queued while the refresh thread draws: the batch it keeps shows them
    // already, and one added now would be kept too and race the thread's frame.
    void DrawElementsNow(const std::vector<cGuiElement*>& elements, float frameTime);
    void RefreshLayout();
    // Has every text element build its text again in the current language.
    void RefreshTexts();
    void PauseMovies(bool pause);
    bool AreMoviesPaused() const { return moviesPaused; }

    // Pointer.
    void SetMousePointerEnabled(bool enabled);
    bool IsMousePointerEnabled() const { return pointerEnabled; }
    void SelectMousePointer(bool frontEnd);
    void ShowMousePointer(bool shown);
    void SetMousePointerState(int32_t state);
    void GetMousePointerPosition(float& x, float& y) const {
        x = pointerX;
        y = pointerY;
    }
    void SetMousePointerPosition(float x, float y);
    void ApplyMousePointerPosition();
    // Moves the pointers to the mouse position and hides them.
    void HideMousePointers();
    cGuiIcon* GetCurrentPointer() const { return currentPointer; }
    cGuiFrameBox* GetHighlightFrame(int32_t which) const;
    void HideHighlights();
    void ShowSafeZone(bool show);
    bool IsSafeZoneShown() const { return safeZoneShown; }
    // The element effect the game applies to the pointer after its state changes.
    void (*elementEffect)(cGuiElement* element, bool pulsing) = nullptr;

    // The mouse as read this frame; tests and tools may set it in place of the input devices.
    const sGuiMouseInput& MouseInput() const { return mouseInput; }
    void SetMouseInput(const sGuiMouseInput& input) {
        mouseInput = input;
        mouseOverride = true;
    }
    sGuiMouseState& MouseState() { return mouseState; }
    const sGuiMouseState& MouseState() const { return mouseState; }
    // The hit test over the shown layers (the modal one only, when set) at the pointer position.
    cGuiElement* RunHitTest();
    // Forgets the element under the pointer: the screens it belonged to are going, and the next
    // hit test finds the new one.
    void ClearPointerElement() { mouseState.hit = nullptr; }
    bool IsGuiOnlyUpdate() const { return guiOnly; }

    // Counts for the frame loop's checks.
    int32_t Updates() const { return updates; }
    int32_t Renders() const { return renders; }
    float LastUpdateTime() const { return lastUpdateTime; }
    bool WasLastUpdateRestricted() const { return lastUpdateRestricted; }
    int32_t LayoutRefreshes() const { return layoutRefreshes; }
    int32_t TextRefreshes() const { return textRefreshes; }
    // The batches RenderCameraStores queued in the last frame.
    int32_t QueuedBatches() const { return queuedBatches; }

    // An element leaves the manager's pointers as it is destroyed.
    void ForgetElement(cGuiElement* element);

private:
    void ReadMouse();
    void UpdatePointer();
    void QueueStore(sGuiCameraStore& store);

    std::multimap<float, std::unique_ptr<sGuiCameraStore>> stores;
    std::vector<cGuiLayer*> layers;
    cTexture* whiteTexture = nullptr;
    cTexture* transparentTexture = nullptr;
    bool pointerEnabled = false;
    cGuiLayer* mouseLayer = nullptr;
    cGuiIcon* currentPointer = nullptr;
    cGuiIcon* frontEndPointer = nullptr;
    cGuiIcon* guiPointer = nullptr;
    float pointerX = 0.5f;
    float pointerY = 0.5f;
    float movementX = 0.0f;
    float movementY = 0.0f;
    bool hasPreviousMouse = false;
    float previousMouseX = 0.0f;
    float previousMouseY = 0.0f;
    cGuiLayer* modalLayer = nullptr;
    bool guiOnly = false;
    cGuiFrameBox* highlights[2] = {nullptr, nullptr};
    cGuiFrameBox* safeZones[2] = {nullptr, nullptr};
    bool safeZoneShown = false;
    bool initialised = false;
    bool moviesPaused = false;
    sGuiMouseInput mouseInput;
    bool mouseOverride = false;
    sGuiMouseState mouseState;
    bool lastUpdateRestricted = false;
    float lastUpdateTime = 0.0f;
    int32_t updates = 0;
    int32_t renders = 0;
    int32_t layoutRefreshes = 0;
    int32_t textRefreshes = 0;
    int32_t queuedBatches = 0;
    // The stores DrawElementsNow queued since the last RenderCameraStores.
    std::vector<const sGuiCameraStore*> drawnNow;
};

cGuiManager* GetGuiManager();
void DestroyGuiManager();

// The kind of a layout entry's name: the text after its last "_" (the whole name without one),
// without regard to case; 0 when it names no kind.
int32_t GuiKindFromName(const char* name);
// A new element of the kind, copied from source when given; null for kinds without a class.
cGuiElement* CreateGuiElementCopy(int32_t kind, const cGuiElement* source);
// As CreateGuiElementCopy, then a new scene node of the name and Init.
cGuiElement* CreateGuiElementWithNode(int32_t kind, const cString& name, const cGuiElement* source);
// (f, g): the wide or 4:3 aspect over 4:3, and over the display's aspect.
void GetGuiAspectFactors(float& f, float& g);
// Gives the camera an orthographic projection (left and right widened by f, bottom and top by g of
// GetGuiAspectFactors) and a viewport of the whole back buffer.
void SetGuiOrthoProjection(cCamera* camera, float left, float right, float bottom, float top, float nearPlane,
                           float farPlane);
