#pragma once
// Minimal: makes an OpenGL context on the window and clears and presents it each frame; it lacks
// the graphics device layer, resources, drawing, display modes, device loss and the frame-capture
// writer.
//
// The renderer: created by the application's Init, given its device by the window's Create.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "platform/window/SysWindowSystem.h"

#include <cstdint>
#include <memory>

class cRenderer : public cRegisteredSingleton<cRenderer> {
public:
    // Clear flags, as Direct3D numbers them.
    static constexpr uint32_t D3DCLEAR_TARGET = 1;
    static constexpr uint32_t D3DCLEAR_ZBUFFER = 2;
    static constexpr uint32_t D3DCLEAR_STENCIL = 4;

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
    // Ends the frame and presents it.
    void EndFrame();
    // Ends and presents the frame and hands it to the frame-capture writer under the file name.
    // This version has no capture writer: the name is only kept.
    void EndFrame(const cString& captureName);
    // The focus hook: reloads changed shader and texture files when the developer switch
    // "reloadresources" is on; there are none to reload yet.
    void ReloadChangedResources();

    // Loads a shader by file name; a new reference for the caller.
    class cShader* LoadShader(const cString& name);
    // Applies the options' gamma value.
    void SetGamma(float value) { gamma = value; }
    float Gamma() const { return gamma; }

    // The texture memory limit in bytes.
    void SetMemoryLimit(uint32_t bytes) { memoryLimit = bytes; }
    uint32_t MemoryLimit() const { return memoryLimit; }
    const cString& LastCaptureName() const { return lastCaptureName; }
    uint32_t FramesCaptured() const { return framesCaptured; }

    bool HasDevice() const { return context != nullptr; }
    bool IsInFrame() const { return inFrame; }
    uint32_t FramesPresented() const { return framesPresented; }

    // Developer switch "reloadresources", set before the renderer exists.
    static inline bool reloadResources = false;

private:
    struct sGlFunctions;

    std::unique_ptr<platform::cSysGlContext> context;
    std::unique_ptr<sGlFunctions> gl;
    bool inFrame = false;
    uint32_t framesPresented = 0;
    float gamma = 1.0f;
    uint32_t memoryLimit = 1073741824u;
    cString lastCaptureName;
    uint32_t framesCaptured = 0;
};
