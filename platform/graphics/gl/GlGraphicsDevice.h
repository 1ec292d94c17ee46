#pragma once
// The OpenGL 3.3 core backend of the graphics device layer, on the window layer's context (Mesa
// llvmpipe where there is no GPU; SDL's offscreen driver without a display).
//
// It keeps Direct3D's conventions: depth runs 0..1 and the origin is the upper left (clip
// control), and pixel centres lie on integer coordinates (every position moves by half a pixel
// before rasterising). The back buffer is a framebuffer object whose row 0 is the top row, as a
// Direct3D surface's is; Present copies it upside down to the window and swaps. Reading the back
// buffer back (GetRenderTargetData, LoadSurfaceFromSurface) therefore needs no flip.
//
// The fixed-function draws the renderer makes itself (positions with the texture factor or a
// diffuse colour, pre-transformed positions with one texture) run on one small built-in program.
// Draws through vertex declarations and shader objects are the shader translation's and draw
// nothing yet. Everything else (memory of system surfaces and buffers, state read back by tests)
// is the null device's.
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "platform/window/SysWindowSystem.h"

#include <memory>

namespace platform {

class cGlGraphicsAdapter : public cGraphicsAdapter {
public:
    cGlGraphicsAdapter();

    const char* Name() const override { return "gl"; }
    uint32_t GetAdapterModeCount(uint32_t format) override;
    HRESULT EnumAdapterModes(uint32_t format, uint32_t index, D3DDISPLAYMODE& mode) override;
    HRESULT GetDeviceCaps(D3DCAPS9& caps) override;
    HRESULT CheckDeviceFormat(uint32_t adapterFormat, uint32_t usage, uint32_t resourceType, uint32_t format) override;
    HRESULT CheckDeviceMultiSampleType(uint32_t format, bool windowed, uint32_t multisampleType) override;
    std::string GetDescription() override { return description; }
    HRESULT CreateDevice(void* window, uint32_t behaviourFlags, D3DPRESENT_PARAMETERS& parameters,
                         std::unique_ptr<cGraphicsDevice>& device) override;

private:
    cNullGraphicsAdapter formats; // the same format answers as the null device
    std::string description = "OpenGL";
    uint32_t maxSamples = 4; // GL_MAX_SAMPLES, once a device has asked
};

} // namespace platform
