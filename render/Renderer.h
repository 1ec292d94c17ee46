#pragma once
// Minimal: makes an OpenGL context on the window and clears and presents it each frame, and keeps
// the settings the options give it; it lacks the graphics device layer, resources, drawing, real
// mode changes, device queries (the device capabilities are a fixed list until set), device loss,
// surfaces (CreateOffscreenSurface answers none, GetBackBuffer hands over nothing) and the
// frame-capture writer; camera clip planes and viewports are recorded, not sent to a device.
//
// The renderer: created by the application's Init, given its device by the window's Create.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/math/PlaneSet.h"
#include "core/math/Vector4.h"
#include "platform/graphics/PixelFormat.h"
#include "platform/window/SysWindowSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

class cCamera;
class cSurface;
class cViewport;

class cRenderer : public cRegisteredSingleton<cRenderer> {
public:
    // Clear flags, as Direct3D numbers them.
    static constexpr uint32_t D3DCLEAR_TARGET = 1;
    static constexpr uint32_t D3DCLEAR_ZBUFFER = 2;
    static constexpr uint32_t D3DCLEAR_STENCIL = 4;

    // D3DFMT_X8R8G8B8, the format of off-screen captures.
    static constexpr uint32_t kFormatX8R8G8B8 = 22;
    // D3DRS_CLIPPLANEENABLE: one bit per loaded user clip plane.
    static constexpr int32_t kMaxUserClipPlanes = 6;

    // The display settings record that viewports and cameras read the back-buffer size from.
    struct sDisplaySettings {
        // Width / height exceeds 4:3.
        bool wideScreen = false;
        int32_t value3 = 3;
        int32_t value0 = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    // A rectangle of Clear, as Direct3D lays it out.
    struct sClearRect {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    struct sDisplayMode {
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const sDisplayMode&) const = default;
    };
    // What the device offers, as the options query it.
    struct sDeviceCaps {
        std::vector<sDisplayMode> displayModes;
        // The highest shader model, derived from the pixel shader version.
        int32_t highestShaderModel = 3;
        // Major version in bits 8-15, minor version in bits 0-7 (0x300 is 3.0).
        uint32_t pixelShaderVersion = 0x300;
        // Direct3D multisample types (0 none, 2 to 16 samples).
        std::vector<uint32_t> multisampleTypes;
    };
    // The video mode the options set last.
    struct sVideoMode {
        int32_t width = 640;
        int32_t height = 480;
        bool fullScreen = false;
        int32_t antialias = 0;
        bool vsync = false;
        // Settings that need the device reset (shadows, water quality, motion blur) changed.
        bool settingsChanged = false;
    };

    cRenderer();
    ~cRenderer() override;

    // Creates the device on the window; flags bit 0 is vertical sync. Without a drawing context
    // (a headless window) the renderer runs with no device and draws nothing.
    void Init(platform::HWND window, bool fullScreen, int32_t width, int32_t height, uint32_t backBufferFormat,
              uint32_t backBufferCount, uint32_t multisampleType, uint32_t depthStencilFormat, uint32_t flags,
              uint32_t refreshRate);
    // Starts a frame (true; a frame already begun stays begun).
    bool BeginFrame();
    // Clears the parts the flags name to an ARGB colour, a depth and a stencil value.
    void Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil);
    // The same for a list of rectangles (none: the whole target); flags 0 sends and counts nothing.
    // This version clears the whole target whatever the rectangles.
    virtual void Clear(uint32_t rectCount, const sClearRect* rects, uint32_t flags, const uint32_t* colour, float z,
                       uint32_t stencil);
    uint32_t ClearCount() const { return clearCount; }

    const sDisplaySettings* GetDisplaySettings() const { return &displaySettings; }
    // Makes the camera current: its frustum, its planes tagged for hardware clipping (tag bit 2 and
    // not bit 4) in clip space, and the colour of its fog.
    virtual void ApplyCameraClipPlanes(cCamera* camera);
    const cPlaneSet& GetCameraClipPlanes() const { return cameraClipPlanes; }
    int32_t GetClipPlaneCount() const { return clipPlaneCount; }
    const cVector4& GetClipPlane(int32_t index) const { return clipPlanes[index]; }
    uint32_t GetClipPlaneEnable() const { return clipPlaneEnable; }
    uint32_t GetFogColor() const { return fogColor; }
    // Applies the viewport (counted, so GetViewport answers the one applied last).
    virtual void SetViewport(cViewport* viewport);
    cViewport* GetViewport() const { return currentViewport.Get(); }
    // Hands back buffer 0 to the surface object; true whatever the device answers.
    virtual bool GetBackBuffer(cSurface* surface);
    // A system-memory surface for the caller, or none.
    virtual cSurface* CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t resourceFlags);
    // Ends the frame and presents it.
    void EndFrame();
    // Ends and presents the frame and hands it to the frame-capture writer under the file name.
    // This version has no capture writer: the name is only kept.
    void EndFrame(const cString& captureName);
    // The focus hook: reloads changed shader and texture files when the developer switch
    // "reloadresources" is on; there are none to reload yet.
    void ReloadChangedResources();

    // Device queries of the options.
    const std::vector<sDisplayMode>& GetDisplayModes() const { return caps.displayModes; }
    int32_t GetHighestShaderModel() const { return caps.highestShaderModel; }
    uint32_t GetPixelShaderVersion() const { return caps.pixelShaderVersion; }
    const std::vector<uint32_t>& GetMultisampleTypes() const { return caps.multisampleTypes; }
    const sDeviceCaps& GetDeviceCaps() const { return caps; }
    // Replaces what the device offers (the headless device's configurable capabilities).
    void SetDeviceCaps(const sDeviceCaps& deviceCaps) { caps = deviceCaps; }

    // The format of the scene's render target: D3DFMT_A16B16G16R16F or D3DFMT_A8R8G8B8.
    void SetSceneTargetFormat(uint32_t format) { sceneTargetFormat = format; }
    uint32_t GetSceneTargetFormat() const { return sceneTargetFormat; }
    // 0 is the best texture quality; the options pass 2 - their texture detail.
    void SetTextureQuality(int32_t quality) { textureQuality = quality; }
    int32_t GetTextureQuality() const { return textureQuality; }
    // Sets the video mode; the back buffer takes its size.
    void SetVideoMode(int32_t width, int32_t height, bool fullScreen, int32_t antialias, bool vsync,
                      bool settingsChanged);
    const sVideoMode& GetVideoMode() const { return videoMode; }
    int32_t GetBackBufferWidth() const { return backBufferWidth; }
    int32_t GetBackBufferHeight() const { return backBufferHeight; }

    // Loads a shader by file name; a new reference for the caller.
    class cShader* LoadShader(const cString& name);
    // Applies the options' gamma value.
    void SetGamma(float value) { gamma = value; }
    float Gamma() const { return gamma; }

    // The texture memory limit in bytes.
    void SetMemoryLimit(uint32_t bytes) { memoryLimit = bytes; }
    uint32_t MemoryLimit() const { return memoryLimit; }

    // A byte setting that a unit's drawing changes for the length of its draw call
    // (cRendererSettingScope).
    uint8_t DrawSetting() const { return drawSetting; }
    void SetDrawSetting(uint8_t value) { drawSetting = value; }
    const cString& LastCaptureName() const { return lastCaptureName; }
    uint32_t FramesCaptured() const { return framesCaptured; }

    bool HasDevice() const { return context != nullptr; }
    bool IsInFrame() const { return inFrame; }
    uint32_t FramesPresented() const { return framesPresented; }

    // Developer switch "reloadresources", set before the renderer exists.
    static inline bool reloadResources = false;

private:
    struct sGlFunctions;

    void SetBackBufferSize(int32_t width, int32_t height);

    sDeviceCaps caps;
    uint32_t sceneTargetFormat = D3DFMT_A8R8G8B8;
    int32_t textureQuality = 0;
    sVideoMode videoMode;
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    std::unique_ptr<platform::cSysGlContext> context;
    std::unique_ptr<sGlFunctions> gl;
    bool inFrame = false;
    uint32_t framesPresented = 0;
    float gamma = 1.0f;
    uint32_t memoryLimit = 1073741824u;
    cString lastCaptureName;
    uint32_t framesCaptured = 0;
    uint8_t drawSetting = 0;
    sDisplaySettings displaySettings;
    uint32_t clearCount = 0;
    cPlaneSet cameraClipPlanes;
    cVector4 clipPlanes[kMaxUserClipPlanes];
    int32_t clipPlaneCount = 0;
    uint32_t clipPlaneEnable = 0;
    uint32_t fogColor = 0;
    cRefPtr<cViewport> currentViewport;
};
