#pragma once
// The renderer: the one object through which the engine reaches the graphics device. Created by
// the application's Init (which makes it the renderer singleton), given its device by the
// window's Create, destroyed by the singleton registry at process end.
//
// Every state change goes through the device state cache, so only differences reach the device.
// Frames begin and end here; a lost device is noticed at Present and handled at the next
// BeginFrame on the device's thread (reset, or re-creation after ten lost checks or a failed
// reset; the two frames after a reset are not drawn). While threaded mode is on (the refresh
// thread draws loading frames) every operation that touches the device holds the device lock;
// outside it no lock is taken. When re-creating the device fails no device exists: every
// operation that would reach it does nothing, and BeginFrame tries again.
//
// Named resources come from three caches (vertex formats, textures, shader files); the renderer
// creates device resources with one retry on a new device, and shares and applies state blocks.
#include "core/RecursiveLock.h"
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/PlaneSet.h"
#include "core/math/Vector4.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/PixelFormat.h"
#include "platform/window/SysWindowSystem.h"
#include "render/DeviceStateCache.h"
#include "render/RenderStatistics.h"
#include "render/VertexDeclaration.h"
#include "render/resources/DeviceResourceList.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class cCamera;
class cD3DCubeTexture;
class cD3DTexture2D;
class cD3DVolumeTexture;
class cD3DVertexBuffer;
class cD3DBufferStore;
class cOcclusionQuery;
class cD3DIndexStore;
class cD3DVertexStore;
class cFrameCaptureQueue;
class cD3DIndexBuffer;
class cRenderRefreshThread;
class cRenderStateNames;
class cRenderTargetSet;
class cShaderDefinition;
class cShaderFileCache;
class cShaderObject;
class cSurface;
class cTexture;
class cTextureCache;
class cVertexDeclaration;
class cVertexFormat;
class cVertexFormatCache;
class cViewport;
class cRenderer;

// The renderer's registration as the process's renderer.
using cRendererSingleton = cRegisteredSingleton<cRenderer>;

class cRenderer : public cRendererSingleton {
public:
    static constexpr uint32_t D3DCLEAR_TARGET = ::D3DCLEAR_TARGET;
    static constexpr uint32_t D3DCLEAR_ZBUFFER = ::D3DCLEAR_ZBUFFER;
    static constexpr uint32_t D3DCLEAR_STENCIL = ::D3DCLEAR_STENCIL;
    // The format of off-screen captures.
    static constexpr uint32_t kFormatX8R8G8B8 = D3DFMT_X8R8G8B8;
    static constexpr int32_t kMaxUserClipPlanes = 6;
    // Lost checks in a row after which a focused window re-creates the device.
    static constexpr uint32_t kLostChecksBeforeRecreate = 10;

    // The display settings record that viewports and cameras read the back-buffer size from.
    struct sDisplaySettings {
        bool wideScreen = false; // width / height exceeds 4:3
        int32_t value3 = 3;
        int32_t value0 = 0;
        int32_t width = 0;
        int32_t height = 0;
        D3DPRESENT_PARAMETERS presentParameters;
    };
    using sClearRect = D3DRECT;

    struct sDisplayMode {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const sDisplayMode&) const = default;
    };
    // What the device offers, as the options read it.
    struct sDeviceCaps {
        std::vector<sDisplayMode> displayModes;
        int32_t highestShaderModel = 3;
        uint32_t pixelShaderVersion = 0x300; // major in bits 8-15, minor in bits 0-7
        std::vector<uint32_t> multisampleTypes;
    };
    // One texture format the adapter accepts, with what it can serve as.
    struct sTextureFormat {
        uint32_t format = 0;
        bool renderTarget = false;
        bool depthStencil = false;
        bool dynamic = false;
        bool blendable = false;
    };
    // The capability record the adapter detection fills.
    struct sCapabilities {
        uint32_t maxTextureWidth = 0, maxTextureHeight = 0, maxVolumeExtent = 0, maxAnisotropy = 0;
        uint32_t maxSimultaneousTextures = 0;
        uint32_t samplerCount = 0;
        bool shaderModel2 = false;
        uint32_t pixelShaderVersion = 0, vertexShaderVersion = 0; // low 16 bits of the caps
        uint32_t shaderClass = 0;
        uint32_t maxVertexShaderConstants = 0;
        bool hardwareInstancing = false, userClipPlanes = false, streamOffsets = false;
        bool fullScreenGamma = false, gammaCalibration = false, alphaToCoverage = false;
        std::vector<uint32_t> declTypes;
        std::vector<sTextureFormat> textureFormats;
        bool softwareVertexProcessing = false;
    };
    // The video mode the options set last.
    struct sVideoMode {
        int32_t width = 640;
        int32_t height = 480;
        bool fullScreen = false;
        int32_t antialias = 0;
        bool vsync = false;
        bool settingsChanged = false;
    };

    // On the adapter the environment names (platform::CreateGraphicsAdapter).
    cRenderer();
    // On a given adapter (tests: the scripted one).
    explicit cRenderer(std::unique_ptr<platform::cGraphicsAdapter> adapter);
    ~cRenderer() override;

    // --- Device and frames
    // Creates the device on the window; flags bit 0 is vertical sync. Without a device (no
    // drawing context) the renderer draws nothing.
    virtual void Init(platform::HWND window, bool fullScreen, int32_t width, int32_t height, uint32_t backBufferFormat,
                      uint32_t backBufferCount, uint32_t multisampleType, uint32_t depthStencilFormat, uint32_t flags,
                      uint32_t refreshRate);
    // Applies a display mode; a change of size only is applied at the next BeginFrame, a change
    // of window mode at once. Zero width or height keeps the current one.
    bool SetDisplayMode(int32_t width, int32_t height, bool fullScreen, uint32_t multisampleType, bool vsync,
                        bool force);
    virtual bool BeginFrame();
    virtual void EndFrame();
    // Captures the back buffer into the named image, then ends the frame.
    virtual void EndFrameWithCapture(const cString& imageName);
    void EndFrame(const cString& imageName) { EndFrameWithCapture(imageName); }
    bool IsDrawingAllowed() const { return framesToSkip == 0 && !deviceLost; }
    virtual bool IsInFrame() const { return inFrame; }
    bool HasDevice() const { return device != nullptr; }
    platform::cGraphicsDevice* GetDevice() const { return device.get(); }
    platform::cGraphicsAdapter* GetAdapter() const { return adapter.get(); }
    bool IsDeviceLost() const { return deviceLost; }
    uint32_t FramesToSkip() const { return framesToSkip; }
    uint32_t FramesPresented() const { return frameCounter; }
    // Present answered D3DERR_DEVICELOST; the next BeginFrame looks into it.
    static inline std::atomic<bool> deviceLostDetected{false};
    // A reset is due at the next BeginFrame.
    static inline std::atomic<bool> resetRequested{false};
    // The pauses around a reset that let a driver settle, in milliseconds (tests set 0).
    static inline uint32_t resetPauseMs = 100;
    // Whether the window may reset the device now: it holds the keyboard focus.
    bool IsWindowActiveAndFocused() const;

    // --- States (through the cache)
    // The per-draw path: a repeated value outside threaded mode is filtered here, inline; the
    // rest (and everything in threaded mode, under the device lock) goes to SendRenderState.
    void SetRenderState(uint32_t state, uint32_t value) {
        if (state < kRenderStateCount && cache.renderStateValid[state] && cache.renderStateValues[state] == value &&
            !IsThreadedMode())
            return;
        SendRenderState(state, value);
    }
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    void SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    virtual void SetTexture(uint32_t sampler, cTexture* texture);
    void SetPixelShader(cShaderObject* shader);
    void SetVertexShader(cShaderObject* shader);
    void SetVertexShaderConstants(uint32_t first, const float* data, uint32_t count);
    void SetPixelShaderConstants(uint32_t first, const float* data, uint32_t count);
    virtual void SetVertexDeclaration(cVertexDeclaration* declaration);
    void SetDefaultStates();
    cDeviceStateCache& GetStateCache() { return cache; }
    cRenderStatistics& GetStatistics() { return statistics; }

    // --- Geometry and draws
    virtual void SetStreamSource(uint32_t stream, cD3DVertexBuffer* buffer);
    void SetStreamSourceFreq(uint32_t stream, uint32_t divider);
    virtual void SetIndices(cD3DIndexBuffer* buffer, int32_t baseVertexIndex);
    virtual void DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                      uint32_t primitiveCount);
    virtual void DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
    // Clears the rectangles (none: the whole viewport) of the current targets; flags 0 sends and
    // counts nothing. Sent even while drawing is not allowed.
    virtual void Clear(uint32_t rectCount, const sClearRect* rects, uint32_t flags, const uint32_t* colour, float z,
                       uint32_t stencil);
    void Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
        Clear(0, nullptr, flags, &colour, z, stencil);
    }
    uint32_t ClearCount() const { return clearCount; }
    void UnbindAll();
    void ResetBindings();
    // Six plane normals 400 units long, in red.
    virtual void DrawDebugPlaneNormals(const float planes[6][4], cCamera* camera);
    // The edges of the normalised-device box placed by matrix, in 0xFFF00FFF.
    virtual void DrawDebugFrustum(const cMatrix4& matrix, cCamera* camera);
    // The same box in white (the texture factor the overlay state leaves).
    void DrawDebugBox(const cMatrix4& matrix, cCamera* camera);
    // Debug drawing through cDebugDraw (render/debug/): the Add operations may run on any thread.
    void AddDebugLine(const cVector3& a, const cVector3& b, uint32_t colourA, uint32_t colourB);
    void AddDebugLine2D(float ax, float ay, float bx, float by, uint32_t colourA, uint32_t colourB);
    void AddDebugSphere(const cVector3& centre, float radius, cCamera* camera, uint32_t colourCode);
    void AddDebugSprite(cTexture* texture, float x, float y, float width, float height, uint32_t colour, float u0,
                        float v0, float u1, float v1);
    void DrawDebugLines(cCamera* camera);
    // The developer's quick look at a texture: drawn at once over the top left of the target, a
    // square of 320 pixels (under the device lock, framed by "Texture db {" and "}" in the debug
    // output) or, unlocked and silent, of 512 pixels. The second argument is not used.
    static constexpr float kTextureViewEdge = 320.0f;
    static constexpr float kTextureViewUnlockedEdge = 512.0f;
    void ShowTexture(cTexture* texture);
    void ShowTextureUnlocked(cTexture* texture, int32_t unused);
    void ClearDebugLines();

    // --- Targets, viewports and clip planes
    void SetRenderTarget(uint32_t index, cSurface* surface);
    void SetDepthStencil(cSurface* surface);
    virtual void SetRenderTargetSet(cRenderTargetSet* set);
    virtual cRenderTargetSet* GetRenderTargetSet() const { return cache.renderTargetSet.Get(); }
    virtual void SetViewport(cViewport* viewport);
    virtual cViewport* GetViewport() const { return cache.viewport.Get(); }
    void SetClipPlane(uint32_t index, const float plane[4]);
    // Loads the next free user clip plane and enables it; refused (logged) past the sixth.
    bool PushClipPlane(const float plane[4]);
    // Back to the planes the camera loaded.
    void RestoreClipPlanes();
    // Makes the camera current: its frustum, its planes tagged for hardware clipping (tag bit 2
    // and not bit 4) in clip space, and the colour of its fog.
    virtual void ApplyCameraClipPlanes(cCamera* camera);
    const cPlaneSet& GetCameraClipPlanes() const { return cache.cameraFrustum; }
    int32_t GetClipPlaneCount() const { return cameraPlaneCount; }
    int32_t GetNextClipPlane() const { return nextClipPlane; }
    cVector4 GetClipPlane(int32_t index) const;
    uint32_t GetClipPlaneEnable() const { return clipPlaneEnable; }
    uint32_t GetFogColor() const { return fogColor; }
    void AcquireDefaultSurfaces();
    virtual cSurface* GetBackBufferSurface() const { return surfaces[0]; }
    virtual cSurface* GetDepthStencilSurface() const { return defaultDepthStencil; }
    // Hands back buffer 0 to the surface object; true whatever the device answers.
    virtual bool GetBackBuffer(cSurface* surface);
    // A new system-memory surface for the caller, or null.
    virtual cSurface* CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t resourceFlags);
    HRESULT GetRenderTargetData(cSurface* source, cSurface* destination);
    virtual void ColorFill(cSurface* surface, const uint32_t* colour);
    // Copies the back buffer (opaque) into the frame-capture queue under name; nothing for an
    // empty name, and the frame is skipped when no capture surface can be had.
    virtual void CaptureFrame(const cString& name);
    cFrameCaptureQueue& GetFrameCaptureQueue() { return *captureQueue; }
    const cString& LastCaptureName() const { return lastCaptureName; }
    uint32_t FramesCaptured() const { return framesCaptured; }

    // --- Formats, gamma and cursor
    virtual bool CheckTextureFormat(uint32_t adapterFormat, uint32_t resourceFlags, uint32_t resourceType,
                                    uint32_t format);
    bool IsRenderTargetFormatBlendable(uint32_t format);
    bool IsVertexTextureFormat(uint32_t format);
    // The gamma ramp for a brightness (0 identity, 10 brighter, -10 black); a value that is not
    // finite counts as 0.
    virtual void SetGamma(float brightness);
    virtual float GetGamma() const { return cache.gamma; }
    float Gamma() const { return GetGamma(); }
    virtual void ShowCursor(uint8_t show);

    // --- Device lock and refresh thread
    // True when the lock was taken (threaded mode on); the nesting count moves in every case.
    bool LockDevice();
    void UnlockDevice();
    // Switches threaded mode; while a device lock is outstanding the switch waits until the
    // nesting count is back at 0.
    void SetThreadedMode(bool on);
    static bool IsThreadedMode() { return threadedMode.load(std::memory_order_acquire); }
    static int32_t LockNesting() { return lockNesting.load(std::memory_order_acquire); }
    virtual void StartRefreshThread(void (*callback)(uint32_t), uint32_t userValue, uint32_t rate);
    virtual void StopRefreshThread();
    cRenderRefreshThread* GetRefreshThread() const { return refreshThread.get(); }
    bool IsDeviceBusy() const { return busyLock.RecursionCount() > 0; }

    // --- Adapter capabilities
    void EnumerateDisplayModes();
    void DetectGpu();
    void EnumerateMultisampleTypes(uint32_t backBufferFormat);
    virtual const sCapabilities* GetSettings() const { return &capabilities; }
    const std::vector<sDisplayMode>* GetDisplayModeList() const { return &caps.displayModes; }
    const std::vector<uint32_t>* GetMultisampleList() const { return &caps.multisampleTypes; }
    int32_t GetMaxShaderLevel() const { return capabilities.pixelShaderVersion < 0x200 ? 1 : 2; }
    bool IsNvidia() const { return nvidia; }
    // The adapter's own description (on GL the renderer string) as it read when the device was made.
    const std::string& GetAdapterDescription() const { return adapterDescription; }

    cD3DVertexStore* GetDynamicVertexStore() const { return dynamicVertices.Get(); }
    cD3DIndexStore* GetDynamicIndexStore() const { return dynamicIndices.Get(); }

    // --- Device loss walk over the lists of device objects. Release (nothing unless the default
    // surfaces are marked acquired; the mark is cleared) unbinds every texture, stream and the
    // indices, then makes give up their device objects: the default depth-stencil surface and the
    // back buffer, the queries, the default-pool textures, the surfaces, the default-pool vertex
    // and index buffers; then it resets the state cache. Restore (nothing when the mark is set or
    // the device is lost; sets it) wraps the new back buffer and depth-stencil surface and makes
    // the same objects again: textures, surfaces, vertex and index buffers, then the queries.
    void ReleaseDefaultPoolResources();
    void RestoreDefaultPoolResources();
    bool DefaultSurfacesAcquired() const { return defaultSurfacesAcquired; }
    void ReleaseDynamicBuffers();

    // --- Small operations
    virtual void EmptyHookA() {}
    virtual void EmptyHookB() {}
    virtual void EmptyHookC(uint32_t) {}
    virtual void EmptyHookD(uint32_t) {}
    virtual void EmptyHookE() {}
    virtual void EmptyHookF() {}
    virtual void EmptyHookG(uint32_t) {}
    virtual void EmptyHookH(uint32_t) {}
    virtual void EmptyHookI(uint32_t) {}
    virtual void EmptyHookJ(uint32_t, uint32_t) {}
    virtual void* GetNoObject(uint32_t) { return nullptr; }
    virtual uint32_t* GetZeroColor(uint32_t* colour) {
        *colour = 0;
        return colour;
    }
    virtual void OnBatchClear(uint32_t) {}
    virtual bool IsBufferTrackingOn() const { return false; }
    virtual std::pair<uint32_t, uint32_t> GetBackBufferSize() const {
        return {display.presentParameters.BackBufferWidth, display.presentParameters.BackBufferHeight};
    }
    virtual uint32_t GetDisplayModeWord() const { return 0; }
    virtual float GetUnitScale() const { return 1.0f; }
    virtual const sDisplaySettings* GetDisplaySettings() const { return &display; }
    void SetShaderLevel(int32_t) {}
    void SetTextureDetailShift(uint32_t shift) { textureDetailShift = shift; }
    uint32_t GetTextureDetailShift() const { return textureDetailShift; }

    // --- What the options read and set
    const std::vector<sDisplayMode>& GetDisplayModes() const { return caps.displayModes; }
    int32_t GetHighestShaderModel() const { return caps.highestShaderModel; }
    uint32_t GetPixelShaderVersion() const { return caps.pixelShaderVersion; }
    const std::vector<uint32_t>& GetMultisampleTypes() const { return caps.multisampleTypes; }
    const sDeviceCaps& GetDeviceCaps() const { return caps; }
    // Replaces what the options see of the device (tests).
    void SetDeviceCaps(const sDeviceCaps& deviceCaps) { caps = deviceCaps; }
    // The format of the scene's render target: D3DFMT_A16B16G16R16F or D3DFMT_A8R8G8B8.
    void SetSceneTargetFormat(uint32_t format) { sceneTargetFormat = format; }
    uint32_t GetSceneTargetFormat() const { return sceneTargetFormat; }
    // 0 is the best texture quality; the options pass 2 - their texture detail.
    void SetTextureQuality(int32_t quality) { SetTextureDetailShift(static_cast<uint32_t>(quality)); }
    int32_t GetTextureQuality() const { return static_cast<int32_t>(textureDetailShift); }
    // Whether a trilinear sampler blends two mip levels. Off (the lowest texture detail), it reads
    // the nearest level only: half the texels a read, which a software rasteriser pays for in every
    // pixel of every textured surface.
    void SetMipBlending(bool on);
    bool IsMipBlending() const { return mipBlending; }
    // The options' video mode: applied as a display mode (antialias is the multisample type).
    void SetVideoMode(int32_t width, int32_t height, bool fullScreen, int32_t antialias, bool vsync,
                      bool settingsChanged);
    const sVideoMode& GetVideoMode() const { return videoMode; }
    int32_t GetBackBufferWidth() const { return display.width; }
    int32_t GetBackBufferHeight() const { return display.height; }
    // The texture memory limit in bytes.
    void SetMemoryLimit(uint32_t bytes) { memoryLimit = bytes; }
    uint32_t MemoryLimit() const { return memoryLimit; }
    // A byte setting that a unit's drawing changes for the length of its draw call.
    uint8_t DrawSetting() const { return drawSetting; }
    void SetDrawSetting(uint8_t value) { drawSetting = value; }
    // The focus hook: reloads changed shader and texture files when the developer switch
    // "reloadresources" is on.
    void ReloadChangedResources();
    // Developer switch "reloadresources", set before the renderer exists.
    static inline bool reloadResources = false;
    // The application uses sRGB writes: render-target sets then switch them (set at start-up).
    static inline bool srgbWrites = false;

    // Shader compilation for the pass builder's development modes: the text's entry "main" for the
    // profile, created on the device into *out. A vertex compile writes its listing to
    // "shaderfx/debug/<name>.vsa"; a pixel compile given both mask arrays writes "<name>.psa1" and
    // ors into them the components of each TEXCOORD (10 masks) and COLOR (2 masks) input it reads,
    // or, when the first TEXCOORD mask is 500 (a final compile), writes "<name>.psa2" only. A
    // failed compile leaves *out untouched and writes nothing.
    HRESULT CompileVertexShader(const cString& name, const char* profile, const char* text,
                                platform::cGraphicsShader** out);
    HRESULT CompilePixelShader(const cString& name, const char* profile, const char* text,
                               platform::cGraphicsShader** out, uint32_t* texcoordMasks, uint32_t* colorMasks);
    static constexpr uint32_t kVertexShaderFlags = 0x1200;
    static constexpr uint32_t kPixelShaderFlags = 0x1400;
    static constexpr uint32_t kFinalCompileMark = 500;
    // The helper library's compile flags for a pixel shader of the name (0 for "shore" shaders).
    static uint32_t PixelShaderFlags(const cString& name);
    // Ors into the masks the components each "dcl_texcoordN"/"dcl_colorN" line of a listing
    // names (all four when it names none); registers past the arrays are passed over.
    static void ReadInputMasks(const std::string& listing, uint32_t* texcoordMasks, uint32_t* colorMasks);

    // Destroys the device and makes a new one, walking every device object across.
    void RecreateDevice();

    // --- Named resources (each with a reference for the caller, to be released)
    // The vertex format a ".mvfm" name stands for; null when the name is no layout.
    cVertexFormat* GetVertexFormat(const cString& name);
    // The shader definition of the file name (".mshd" served by ".shfx"), "error.shfx" for a
    // missing one, null when that is missing too.
    cShaderDefinition* GetShader(const cString& name);
    // The texture of a file name, loaded on first use; the error texture for a missing file.
    // loaded is told of a texture made by this call.
    cTexture* GetTexture(const cString& name, void (*loaded)(cTexture*) = nullptr);
    // As GetTexture, but loads nothing: null for a file that was never loaded.
    cTexture* FindTexture(const cString& name, void (*loaded)(cTexture*) = nullptr);
    // Drops the cache entry that has the name (the texture itself lives on with its holders).
    bool RemoveTexture(const cString& name);
    // The file sizes of the cached textures.
    uint32_t GetTextureCacheTotal() const;
    // Resets every shader data source and clears the used flag of every shader definition.
    void ResetShaderStates();
    // Loads, unloads or refreshes the textures of every shader definition of the shader-file cache.
    void LoadShaderTextures();
    void UnloadShaderTextures();
    void RefreshShaderDefinitions();
    cVertexFormatCache& GetVertexFormatCache() { return *vertexFormats; }
    cTextureCache& GetTextureCache() { return *textures; }
    cShaderFileCache& GetShaderFileCache() { return *shaderFiles; }

    // --- Resource creation (under the device lock). A device refusal other than lack of memory
    // re-creates the device and tries once more; a second failure, or lack of memory, gives null.
    // Each returns a new object with a reference for the caller.
    cD3DTexture2D* CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                 uint32_t resourceFlags);
    cD3DCubeTexture* CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t format, uint32_t resourceFlags);
    cD3DVolumeTexture* CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                           uint32_t format, uint32_t resourceFlags);
    // A vertex buffer of count vertices of the format: dynamic ones (flags bits 12-15 = 1) take
    // ranges of the shared dynamic buffer, others get a device buffer of their own (without one
    // when the device refuses, so that locks go to scratch memory). Null for a size the device
    // cannot have (count x stride beyond 32 bits, or 0 for a static buffer).
    cD3DVertexBuffer* CreateVertexBuffer(uint32_t count, uint32_t resourceFlags, cVertexFormat* format);
    // An index buffer of count indices, index format 101 (16-bit) or 102 (32-bit); null as above
    // or for another format.
    cD3DIndexBuffer* CreateIndexBuffer(uint32_t count, uint32_t resourceFlags, uint32_t indexFormat);
    // Render-target textures count into the texture memory estimate (width x height x bytes per
    // pixel).
    uint64_t GetTextureMemoryEstimate() const { return textureMemory; }

    // --- Vertex declarations: one per ordered set of stream formats, with a reference added.
    cVertexDeclaration* GetVertexDeclaration(const sVertexDeclarationKey& key);
    // The declaration of the one stream whose layout the ".mvfm" name spells, with a reference
    // for the caller; null when the name is no layout.
    cVertexDeclaration* CreateVertexDeclarationFor(const cString& formatName);
    // Drops the declaration from its list and the set whose declaration it is (the declaration's
    // destructor calls it).
    void ForgetVertexDeclaration(cVertexDeclaration* declaration);
    size_t VertexDeclarationCount() const { return vertexDeclarations.size(); }

    // --- Shared state blocks: the caller hands in its reference to a fresh block and gets back
    // the listed equal one (its own block being dropped) or its block, now listed.
    cRenderStateBlock* ShareRenderStateBlock(cRenderStateBlock* block);
    cTextureStageBlock* ShareTextureStageBlock(cTextureStageBlock* block);
    cSamplerBlock* ShareSamplerBlock(cSamplerBlock* block);
    // Makes the block current and sets its states through the cache; the current block again does
    // nothing. A null block only becomes current.
    void ApplyRenderStateBlock(cRenderStateBlock* block);
    void ApplyTextureStageBlock(cTextureStageBlock* block);
    void ApplySamplerBlock(cSamplerBlock* block);

    // --- The lists of objects holding device objects, one per kind, each object listing itself
    // as it is made (registering again moves it to the end) and leaving as it goes (true when it
    // was listed). Textures list themselves; the surface list holds the surfaces made below.
    void RegisterVertexBuffer(cD3DBufferStore* store) { resourceLists.vertexBuffers.Register(store); }
    bool UnregisterVertexBuffer(cD3DBufferStore* store) { return resourceLists.vertexBuffers.Unregister(store); }
    void RegisterIndexBuffer(cD3DBufferStore* store) { resourceLists.indexBuffers.Register(store); }
    bool UnregisterIndexBuffer(cD3DBufferStore* store) { return resourceLists.indexBuffers.Unregister(store); }
    void RegisterVertexShader(cShaderObject* shader) { resourceLists.vertexShaders.Register(shader); }
    bool UnregisterVertexShader(cShaderObject* shader) { return resourceLists.vertexShaders.Unregister(shader); }
    void RegisterPixelShader(cShaderObject* shader) { resourceLists.pixelShaders.Register(shader); }
    bool UnregisterPixelShader(cShaderObject* shader) { return resourceLists.pixelShaders.Unregister(shader); }
    void RegisterTexture(cTexture* texture) { resourceLists.textures.Register(texture); }
    void ForgetTexture(cTexture* texture) { resourceLists.textures.Unregister(texture); }
    void RegisterSurface(cSurface* surface) { resourceLists.surfaces.Register(surface); }
    void ForgetSurface(cSurface* surface) { resourceLists.surfaces.Unregister(surface); }
    void RegisterVertexDeclaration(cVertexDeclaration* declaration) {
        resourceLists.declarations.Register(declaration);
    }
    const sDeviceResourceLists& GetDeviceResourceLists() const { return resourceLists; }
    // A render-target or depth-stencil surface on the device (listed), with a reference for the
    // caller; null as for textures. Both count into the surface memory estimate.
    cSurface* CreateRenderTargetSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType);
    cSurface* CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType,
                                        float multisampleQuality, bool discard);
    uint64_t GetSurfaceMemoryEstimate() const { return surfaceMemory; }
    // The occlusion queries, listed as they are made: the waiting ones are polled at the end of
    // every frame.
    void RegisterQuery(cOcclusionQuery* query) { resourceLists.queries.Register(query); }
    // True when the query was listed.
    bool UnregisterQuery(cOcclusionQuery* query) { return resourceLists.queries.Unregister(query); }
    // A new occlusion query on the device (listed), with a reference for the caller.
    cOcclusionQuery* CreateOcclusionQuery();
    // Takes the query off the list (it is then no longer polled); true when it was listed.
    bool RemoveOcclusionQuery(cOcclusionQuery* query) { return UnregisterQuery(query); }

private:
    friend class cDeviceLockGuard;

    void Construct();
    HRESULT CreateDeviceNow();
    void AfterDeviceCreated();
    void HandleDeviceLoss();
    void SetBackBufferSize(int32_t width, int32_t height);
    void ApplyThreadedMode(bool on);
    void DrawDebugBoxLines(const cMatrix4& matrix, cCamera* camera, uint32_t colour);
    void SetDebugOverlayState();
    void ReapplyGamma();
    void CreateDynamicBuffers();
    void SendRenderState(uint32_t state, uint32_t value);
    // Runs create; when it fails for another reason than lack of memory, re-creates the device
    // and runs it once more. create must use the renderer's device of the moment.
    template <class F> HRESULT CreateWithRetry(F create);
    template <class F> void ForEachShaderDefinition(F visit);
    // A device texture made by make(device, out) with the retry of CreateWithRetry; null on failure.
    template <class Make> platform::cGraphicsTexture* CreateDeviceTexture(Make make);

    // First, so that it goes last: objects that other members let go of still find their list.
    sDeviceResourceLists resourceLists;
    cDeviceStateCache cache;
    cRenderStatistics statistics;
    std::unique_ptr<cVertexFormatCache> vertexFormats;
    std::unique_ptr<cTextureCache> textures;
    std::unique_ptr<cShaderFileCache> shaderFiles;
    // The state words of shader definitions, while the renderer exists.
    std::unique_ptr<cRenderStateNames> stateNames;
    // One reference per listed block.
    std::vector<cRenderStateBlock*> renderStateBlocks;
    std::vector<cTextureStageBlock*> textureStageBlocks;
    std::vector<cSamplerBlock*> samplerBlocks;
    uint64_t textureMemory = 0;
    uint64_t surfaceMemory = 0;
    // Not owned: a declaration leaves the map when its last holder releases it.
    std::map<sVertexDeclarationKey, cVertexDeclaration*> vertexDeclarations;
    std::unique_ptr<platform::cGraphicsAdapter> adapter;
    std::unique_ptr<platform::cGraphicsDevice> device;
    std::unique_ptr<cRenderRefreshThread> refreshThread;
    std::unique_ptr<cFrameCaptureQueue> captureQueue;
    cRefPtr<cD3DVertexStore> dynamicVertices;
    cRefPtr<cD3DIndexStore> dynamicIndices;
    bool dynamicBuffersHeld = false;
    cSurface* surfaces[4] = {};
    cSurface* defaultDepthStencil = nullptr;
    mutable cRecursiveLock deviceLock;
    mutable cRecursiveLock busyLock;
    sDisplaySettings display;
    sDeviceCaps caps;
    sCapabilities capabilities;
    sVideoMode videoMode;
    platform::HWND window = nullptr;
    uint32_t behaviourFlags = 0;
    bool inFrame = false;
    bool firstEndFrame = true;
    bool deviceLost = false;
    bool defaultSurfacesAcquired = false;
    bool nvidia = false;
    std::string adapterDescription;
    uint32_t framesToSkip = 0;
    uint32_t lostChecks = 0;
    uint32_t frameCounter = 0;
    std::thread::id deviceThread;
    int32_t nextClipPlane = 0;
    int32_t cameraPlaneCount = 0;
    uint32_t clipPlaneEnable = 0;
    uint32_t fogColor = 0;
    uint32_t clearCount = 0;
    uint32_t textureDetailShift = 0;
    bool mipBlending = true;
    uint32_t sceneTargetFormat = D3DFMT_A8R8G8B8;
    uint32_t memoryLimit = 1073741824u;
    uint8_t drawSetting = 0;
    cString lastCaptureName;
    uint32_t framesCaptured = 0;
    bool pendingThreadedMode = false;
    bool threadedModeSwitchPending = false;

    static inline std::atomic<bool> threadedMode{false};
    static inline std::atomic<int32_t> lockNesting{0};
};

// Holds the device lock for one operation when threaded mode is on at its start.
class cDeviceLockGuard {
public:
    explicit cDeviceLockGuard(cRenderer& renderer) : renderer(renderer), entered(cRenderer::IsThreadedMode()) {
        if (entered) renderer.LockDevice();
    }
    ~cDeviceLockGuard() {
        if (entered) renderer.UnlockDevice();
    }
    cDeviceLockGuard(const cDeviceLockGuard&) = delete;
    cDeviceLockGuard& operator=(const cDeviceLockGuard&) = delete;

private:
    cRenderer& renderer;
    bool entered;
};
