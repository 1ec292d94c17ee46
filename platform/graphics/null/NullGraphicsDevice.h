#pragma once
// The headless graphics backend: a device with real memory behind every surface, buffer and
// texture, which keeps the states, targets and transforms it is given so that tests read them
// back, clears 32-bit targets in memory and draws nothing else. Capabilities, display modes and
// the description are configurable; ForceDeviceLoss makes it behave as a device whose display
// was taken away (Present answers D3DERR_DEVICELOST, TestCooperativeLevel D3DERR_DEVICENOTRESET
// until a Reset).
//
// With a script attached (the scripted backend) every device call is also recorded, and the
// results of TestCooperativeLevel, Reset, Present and CreateDevice are taken from the script
// while it holds some.
#include "platform/graphics/GraphicsDevice.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One device call: its name and its arguments (objects as their addresses, floats as their bits).
struct sGraphicsCall {
    std::string name;
    std::vector<int64_t> args;
};

struct sGraphicsScript {
    std::vector<sGraphicsCall> calls;
    std::map<std::string, std::deque<HRESULT>> results;

    // The next call of that name answers result (in the order injected).
    void Inject(const std::string& call, HRESULT result) { results[call].push_back(result); }
    size_t Count(const std::string& call) const;
    // The calls of that name, in order.
    std::vector<sGraphicsCall> Calls(const std::string& call) const;
    void Clear() { calls.clear(); }
};

struct sNullAdapterConfig {
    D3DCAPS9 caps;
    std::vector<D3DDISPLAYMODE> modes;
    uint32_t maxSamples = 4;
    // Formats CheckDeviceFormat refuses whatever the usage (tests of format fallbacks).
    std::vector<uint32_t> refusedFormats;
    std::string description = "Null graphics device";
    // Formats the device refuses as render-target textures, and those it cannot blend into (tests
    // of machines without them).
    std::vector<uint32_t> refusedTargetFormats;
    std::vector<uint32_t> refusedBlendFormats;
    sNullAdapterConfig();
};

class cNullGraphicsDevice : public cGraphicsDevice {
public:
    cNullGraphicsDevice(const D3DPRESENT_PARAMETERS& parameters, std::shared_ptr<sGraphicsScript> script);
    ~cNullGraphicsDevice() override;

    // From now on the device is lost until Reset.
    void ForceDeviceLoss() { lost = true; }

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS& parameters) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present() override;

    HRESULT SetRenderState(uint32_t state, uint32_t value) override;
    HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    HRESULT SetTexture(uint32_t sampler, cGraphicsTexture* texture) override;
    HRESULT SetTransform(uint32_t state, const float matrix[16]) override;

    HRESULT SetStreamSource(uint32_t stream, cGraphicsBuffer* buffer, uint32_t offset, uint32_t stride) override;
    HRESULT SetStreamSourceFreq(uint32_t stream, uint32_t divider) override;
    HRESULT SetIndices(cGraphicsBuffer* buffer) override;
    HRESULT SetVertexDeclaration(cGraphicsDeclaration* declaration) override;
    HRESULT SetFVF(uint32_t fvf) override;
    HRESULT SetVertexShader(cGraphicsShader* shader) override;
    HRESULT SetPixelShader(cGraphicsShader* shader) override;
    HRESULT SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) override;
    HRESULT SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) override;

    HRESULT DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;
    HRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override;
    HRESULT DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
    HRESULT DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                   const void* indices, uint32_t indexFormat, const void* vertices,
                                   uint32_t stride) override;
    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil) override;

    HRESULT SetRenderTarget(uint32_t index, cGraphicsSurface* surface) override;
    HRESULT GetRenderTarget(uint32_t index, cGraphicsSurface** surface) override;
    HRESULT SetDepthStencilSurface(cGraphicsSurface* surface) override;
    HRESULT GetDepthStencilSurface(cGraphicsSurface** surface) override;
    HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, cGraphicsSurface** surface) override;
    HRESULT SetViewport(const D3DVIEWPORT9& viewport) override;
    HRESULT SetScissorRect(const RECT& rect) override;
    HRESULT SetClipPlane(uint32_t index, const float plane[4]) override;

    HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                        cGraphicsSurface** surface) override;
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, cGraphicsTexture** texture) override;
    HRESULT CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                              cGraphicsTexture** texture) override;
    HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                uint32_t format, uint32_t pool, cGraphicsTexture** texture) override;
    HRESULT CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType,
                               bool lockable, cGraphicsSurface** surface) override;
    HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType,
                                      bool discard, cGraphicsSurface** surface) override;
    HRESULT CreateQuery(uint32_t type, cGraphicsQuery** query) override;
    HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               cGraphicsBuffer** buffer) override;
    HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                              cGraphicsBuffer** buffer) override;
    HRESULT CreateVertexShader(const void* code, uint32_t size, cGraphicsShader** shader) override;
    HRESULT CreatePixelShader(const void* code, uint32_t size, cGraphicsShader** shader) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, uint32_t count,
                                    cGraphicsDeclaration** declaration) override;
    HRESULT GetRenderTargetData(cGraphicsSurface* source, cGraphicsSurface* destination) override;
    HRESULT ColorFill(cGraphicsSurface* surface, const RECT* rect, uint32_t colour) override;
    HRESULT LoadSurfaceFromSurface(cGraphicsSurface* destination, cGraphicsSurface* source) override;
    // Scales in memory: nearest texel, or bilinear for D3DTEXF_LINEAR.
    HRESULT StretchRect(cGraphicsSurface* source, const RECT* sourceRect, cGraphicsSurface* destination,
                        const RECT* destRect, uint32_t filter) override;

    void SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP& ramp) override;
    bool ShowCursor(bool show) override;

    // What tests read back.
    const D3DPRESENT_PARAMETERS& Parameters() const { return parameters; }
    uint32_t RenderState(uint32_t state) const { return state < kRenderStateCount ? renderStates[state] : 0; }
    const D3DVIEWPORT9& Viewport() const { return viewport; }
    const RECT& ScissorRect() const { return scissor; }
    const float* ClipPlane(uint32_t index) const { return clipPlanes[index % 6]; }
    const D3DGAMMARAMP& GammaRamp() const { return gammaRamp; }
    uint32_t PresentCount() const { return presents; }
    bool IsInScene() const { return inScene; }
    bool IsCursorVisible() const { return cursorVisible; }
    cGraphicsSurface* BackBufferSurface() const { return backBuffer; }
    cGraphicsSurface* RenderTarget(uint32_t index) const { return index < 4 ? targets[index] : nullptr; }

protected:
    void Note(const char* call, std::initializer_list<int64_t> args = {});
    HRESULT Answer(const char* call, HRESULT normal);
    static int64_t Id(const void* object) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(object)); }
    // Makes the back buffer and the automatic depth-stencil surface of the parameters' size.
    void MakeDefaultSurfaces();
    void SetDefaultRenderStates();
    static void Hold(cGraphicsSurface*& slot, cGraphicsSurface* surface);

    D3DPRESENT_PARAMETERS parameters;
    std::shared_ptr<sGraphicsScript> script;
    bool lost = false;
    bool inScene = false;
    bool cursorVisible = true;
    uint32_t presents = 0;
    uint32_t renderStates[kRenderStateCount] = {};
    uint32_t fvf = 0;
    float transforms[3][16] = {}; // world, view, projection
    cGraphicsSurface* backBuffer = nullptr;
    cGraphicsSurface* autoDepth = nullptr;
    cGraphicsSurface* targets[4] = {};
    cGraphicsSurface* depth = nullptr;
    D3DVIEWPORT9 viewport;
    RECT scissor;
    float clipPlanes[6][4] = {};
    D3DGAMMARAMP gammaRamp = {};
};

class cNullGraphicsAdapter : public cGraphicsAdapter {
public:
    explicit cNullGraphicsAdapter(sNullAdapterConfig config = {}, std::shared_ptr<sGraphicsScript> script = nullptr)
        : config(std::move(config)), script(std::move(script)) {}

    const char* Name() const override { return script ? "scripted" : "null"; }
    uint32_t GetAdapterModeCount(uint32_t format) override;
    HRESULT EnumAdapterModes(uint32_t format, uint32_t index, D3DDISPLAYMODE& mode) override;
    HRESULT GetDeviceCaps(D3DCAPS9& caps) override;
    HRESULT CheckDeviceFormat(uint32_t adapterFormat, uint32_t usage, uint32_t resourceType, uint32_t format) override;
    HRESULT CheckDeviceMultiSampleType(uint32_t format, bool windowed, uint32_t multisampleType) override;
    std::string GetDescription() override { return config.description; }
    HRESULT CreateDevice(void* window, uint32_t behaviourFlags, D3DPRESENT_PARAMETERS& parameters,
                         std::unique_ptr<cGraphicsDevice>& device) override;

    sNullAdapterConfig& Config() { return config; }
    // The device made last (owned by its caller), for tests.
    cNullGraphicsDevice* LastDevice() const { return lastDevice; }

private:
    sNullAdapterConfig config;
    std::shared_ptr<sGraphicsScript> script;
    cNullGraphicsDevice* lastDevice = nullptr;
};

} // namespace platform
