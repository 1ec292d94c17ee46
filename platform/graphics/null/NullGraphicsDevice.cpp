#include "platform/graphics/null/NullGraphicsDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

namespace platform {

namespace {

// The description of a surface the device makes.
D3DSURFACE_DESC SurfaceDesc(uint32_t width, uint32_t height, uint32_t format, uint32_t usage, uint32_t pool,
                            uint32_t multisampleType) {
    D3DSURFACE_DESC desc;
    desc.Width = width;
    desc.Height = height;
    desc.Format = format;
    desc.Usage = usage;
    desc.Pool = pool;
    desc.MultiSampleType = multisampleType;
    return desc;
}

int64_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Fills the part of a 32-bit surface inside rect with colour.
void Fill(cGraphicsSurface& surface, RECT rect, uint32_t colour) {
    const D3DSURFACE_DESC& desc = surface.GetDesc();
    if (GetFormatBitsPerPixel(desc.Format) != 32 || IsDepthFormat(desc.Format)) return;
    rect.left = std::clamp<int32_t>(rect.left, 0, static_cast<int32_t>(desc.Width));
    rect.right = std::clamp<int32_t>(rect.right, rect.left, static_cast<int32_t>(desc.Width));
    rect.top = std::clamp<int32_t>(rect.top, 0, static_cast<int32_t>(desc.Height));
    rect.bottom = std::clamp<int32_t>(rect.bottom, rect.top, static_cast<int32_t>(desc.Height));
    if (rect.top == rect.bottom || rect.left == rect.right) return;
    // The first row is filled pixel by pixel and copied to the others: a whole-target clear happens
    // several times a frame, and block copies keep it cheap in the checked builds too.
    const size_t bytes = static_cast<size_t>(rect.right - rect.left) * sizeof(uint32_t);
    auto* first = reinterpret_cast<uint32_t*>(surface.Bits() + static_cast<size_t>(rect.top) * surface.Pitch());
    std::fill(first + rect.left, first + rect.right, colour);
    for (int32_t y = rect.top + 1; y < rect.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.Bits() + static_cast<size_t>(y) * surface.Pitch());
        std::memcpy(row + rect.left, first + rect.left, bytes);
    }
}

} // namespace

size_t sGraphicsScript::Count(const std::string& call) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const sGraphicsCall& c) { return c.name == call; }));
}

std::vector<sGraphicsCall> sGraphicsScript::Calls(const std::string& call) const {
    std::vector<sGraphicsCall> found;
    for (const sGraphicsCall& c : calls)
        if (c.name == call) found.push_back(c);
    return found;
}

// Shader model 3 with 256 vertex constants and 6 clip planes, full-screen gamma without
// calibration, and the usual desktop modes (640 x 480 twice, at two refresh rates).
sNullAdapterConfig::sNullAdapterConfig() {
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.DevCaps2 = D3DDEVCAPS2_STREAMOFFSET;
    caps.MaxTextureWidth = caps.MaxTextureHeight = 8192;
    caps.MaxVolumeExtent = 2048;
    caps.MaxAnisotropy = 16;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxUserClipPlanes = 6;
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.MaxVertexShaderConst = 256;
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.DeclTypes = 0x3FF;
    for (const auto& [w, h, rate] : {std::tuple{640u, 480u, 60u},
                                     {640u, 480u, 75u},
                                     {800u, 600u, 60u},
                                     {1024u, 768u, 60u},
                                     {1280u, 720u, 60u},
                                     {1920u, 1080u, 60u}})
        modes.push_back({w, h, rate, D3DFMT_X8R8G8B8});
}

cNullGraphicsDevice::cNullGraphicsDevice(const D3DPRESENT_PARAMETERS& parameters,
                                         std::shared_ptr<sGraphicsScript> script)
    : parameters(parameters), script(std::move(script)) {
    MakeDefaultSurfaces();
    SetDefaultRenderStates();
}

// The values a new or reset Direct3D device starts with, where they are not 0.
void cNullGraphicsDevice::SetDefaultRenderStates() {
    std::fill(std::begin(renderStates), std::end(renderStates), 0u);
    for (const auto& [state, value] : {std::pair{D3DRS_ZENABLE, parameters.EnableAutoDepthStencil ? 1u : 0u},
                                       {D3DRS_FILLMODE, D3DFILL_SOLID},
                                       {D3DRS_ZWRITEENABLE, 1u},
                                       {D3DRS_SRCBLEND, D3DBLEND_ONE},
                                       {D3DRS_DESTBLEND, D3DBLEND_ZERO},
                                       {D3DRS_CULLMODE, D3DCULL_CCW},
                                       {D3DRS_ZFUNC, 4u},
                                       {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
                                       {D3DRS_DITHERENABLE, 0u},
                                       {D3DRS_STENCILFAIL, 1u},
                                       {D3DRS_STENCILZFAIL, 1u},
                                       {D3DRS_STENCILPASS, 1u},
                                       {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
                                       {D3DRS_STENCILMASK, 0xFFFFFFFFu},
                                       {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
                                       {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
                                       {D3DRS_MULTISAMPLEANTIALIAS, 1u},
                                       {D3DRS_COLORWRITEENABLE, 0xFu},
                                       {D3DRS_BLENDOP, 1u},
                                       {D3DRS_CCW_STENCILFAIL, 1u},
                                       {D3DRS_CCW_STENCILZFAIL, 1u},
                                       {D3DRS_CCW_STENCILPASS, 1u},
                                       {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
                                       {D3DRS_COLORWRITEENABLE1, 0xFu},
                                       {D3DRS_COLORWRITEENABLE2, 0xFu},
                                       {D3DRS_COLORWRITEENABLE3, 0xFu},
                                       {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
                                       {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
                                       {D3DRS_BLENDOPALPHA, 1u}})
        renderStates[state] = value;
}

cNullGraphicsDevice::~cNullGraphicsDevice() {
    for (cGraphicsSurface*& target : targets)
        Hold(target, nullptr);
    Hold(depth, nullptr);
    Hold(backBuffer, nullptr);
    Hold(autoDepth, nullptr);
}

void cNullGraphicsDevice::Hold(cGraphicsSurface*& slot, cGraphicsSurface* surface) {
    if (surface) surface->AddRef();
    if (slot) slot->Release();
    slot = surface;
}

void cNullGraphicsDevice::MakeDefaultSurfaces() {
    D3DSURFACE_DESC desc;
    desc.Width = std::max(parameters.BackBufferWidth, 1u);
    desc.Height = std::max(parameters.BackBufferHeight, 1u);
    desc.Format = parameters.BackBufferFormat ? parameters.BackBufferFormat : D3DFMT_X8R8G8B8;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.MultiSampleType = parameters.MultiSampleType;
    cGraphicsSurface* made = new cGraphicsSurface(desc);
    Hold(backBuffer, made);
    made->Release();
    Hold(targets[0], backBuffer);
    Hold(autoDepth, nullptr);
    if (parameters.EnableAutoDepthStencil) {
        desc.Format = parameters.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth = new cGraphicsSurface(desc);
    }
    Hold(depth, autoDepth);
    viewport = {0, 0, desc.Width, desc.Height, 0.0f, 1.0f};
}

void cNullGraphicsDevice::Note(const char* call, std::initializer_list<int64_t> args) {
    if (script) script->calls.push_back({call, args});
}

HRESULT cNullGraphicsDevice::Answer(const char* call, HRESULT normal) {
    if (!script) return normal;
    auto found = script->results.find(call);
    if (found == script->results.end() || found->second.empty()) return normal;
    const HRESULT result = found->second.front();
    found->second.pop_front();
    return result;
}

HRESULT cNullGraphicsDevice::TestCooperativeLevel() {
    Note("TestCooperativeLevel");
    return Answer("TestCooperativeLevel", lost ? D3DERR_DEVICENOTRESET : D3D_OK);
}

HRESULT cNullGraphicsDevice::Reset(D3DPRESENT_PARAMETERS& newParameters) {
    Note("Reset", {newParameters.BackBufferWidth, newParameters.BackBufferHeight, newParameters.Windowed});
    const HRESULT result = Answer("Reset", D3D_OK);
    if (!Succeeded(result)) return result;
    parameters = newParameters;
    lost = false;
    MakeDefaultSurfaces();
    SetDefaultRenderStates();
    return result;
}

HRESULT cNullGraphicsDevice::BeginScene() {
    Note("BeginScene");
    if (inScene) return D3DERR_INVALIDCALL;
    inScene = true;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::EndScene() {
    Note("EndScene");
    if (!inScene) return D3DERR_INVALIDCALL;
    inScene = false;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::Present() {
    Note("Present");
    const HRESULT result = Answer("Present", lost ? D3DERR_DEVICELOST : D3D_OK);
    if (Succeeded(result)) ++presents;
    return result;
}

HRESULT cNullGraphicsDevice::SetRenderState(uint32_t state, uint32_t value) {
    Note("SetRenderState", {state, value});
    if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    renderStates[state] = value;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    Note("SetTextureStageState", {stage, type, value});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    Note("SetSamplerState", {sampler, type, value});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetTexture(uint32_t sampler, cGraphicsTexture* texture) {
    Note("SetTexture", {sampler, Id(texture)});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetTransform(uint32_t state, const float matrix[16]) {
    Note("SetTransform", {state});
    const int slot = state == D3DTS_WORLD ? 0 : state == D3DTS_VIEW ? 1 : state == D3DTS_PROJECTION ? 2 : -1;
    if (slot < 0 || !matrix) return D3DERR_INVALIDCALL;
    std::memcpy(transforms[slot], matrix, sizeof transforms[slot]);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetStreamSource(uint32_t stream, cGraphicsBuffer* buffer, uint32_t offset,
                                             uint32_t stride) {
    Note("SetStreamSource", {stream, Id(buffer), offset, stride});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetStreamSourceFreq(uint32_t stream, uint32_t divider) {
    Note("SetStreamSourceFreq", {stream, divider});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetIndices(cGraphicsBuffer* buffer) {
    Note("SetIndices", {Id(buffer)});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetVertexDeclaration(cGraphicsDeclaration* declaration) {
    Note("SetVertexDeclaration", {Id(declaration)});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetFVF(uint32_t format) {
    Note("SetFVF", {format});
    fvf = format;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetVertexShader(cGraphicsShader* shader) {
    Note("SetVertexShader", {Id(shader)});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetPixelShader(cGraphicsShader* shader) {
    Note("SetPixelShader", {Id(shader)});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) {
    Note("SetVertexShaderConstantF", {first, count});
    return data || count == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT cNullGraphicsDevice::SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) {
    Note("SetPixelShaderConstantF", {first, count});
    return data || count == 0 ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT cNullGraphicsDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    Note("DrawPrimitive", {type, startVertex, primitiveCount});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex,
                                                  uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) {
    Note("DrawIndexedPrimitive", {type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount});
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                             uint32_t stride) {
    Note("DrawPrimitiveUP", {type, primitiveCount, stride});
    return vertices ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT cNullGraphicsDevice::DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                                    uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                                    const void* vertices, uint32_t stride) {
    Note("DrawIndexedPrimitiveUP", {type, minIndex, vertexCount, primitiveCount, indexFormat, stride});
    return vertices && indices ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT cNullGraphicsDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                                   uint32_t stencil) {
    Note("Clear", {count, flags, colour, Bits(z), stencil});
    if (!(flags & D3DCLEAR_TARGET) || !targets[0]) return D3D_OK;
    const RECT whole{static_cast<int32_t>(viewport.X), static_cast<int32_t>(viewport.Y),
                     static_cast<int32_t>(viewport.X + viewport.Width),
                     static_cast<int32_t>(viewport.Y + viewport.Height)};
    if (count == 0 || !rects) {
        Fill(*targets[0], whole, colour);
        return D3D_OK;
    }
    for (uint32_t i = 0; i < count; ++i)
        Fill(*targets[0],
             {std::max(rects[i].x1, whole.left), std::max(rects[i].y1, whole.top), std::min(rects[i].x2, whole.right),
              std::min(rects[i].y2, whole.bottom)},
             colour);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetRenderTarget(uint32_t index, cGraphicsSurface* surface) {
    Note("SetRenderTarget", {index, Id(surface)});
    if (index >= 4 || (index == 0 && !surface)) return D3DERR_INVALIDCALL;
    Hold(targets[index], surface);
    // Binding target 0 sets the viewport to the whole of it, as Direct3D does.
    if (index == 0) viewport = {0, 0, surface->GetDesc().Width, surface->GetDesc().Height, 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::GetRenderTarget(uint32_t index, cGraphicsSurface** surface) {
    Note("GetRenderTarget", {index});
    if (index >= 4 || !surface || !targets[index]) return D3DERR_NOTAVAILABLE;
    targets[index]->AddRef();
    *surface = targets[index];
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetDepthStencilSurface(cGraphicsSurface* surface) {
    Note("SetDepthStencilSurface", {Id(surface)});
    Hold(depth, surface);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::GetDepthStencilSurface(cGraphicsSurface** surface) {
    Note("GetDepthStencilSurface");
    if (!surface || !depth) return D3DERR_NOTAVAILABLE;
    depth->AddRef();
    *surface = depth;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::GetBackBuffer(uint32_t swapChain, uint32_t index, cGraphicsSurface** surface) {
    Note("GetBackBuffer", {swapChain, index});
    if (swapChain != 0 || index != 0 || !surface) return D3DERR_INVALIDCALL;
    backBuffer->AddRef();
    *surface = backBuffer;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetViewport(const D3DVIEWPORT9& newViewport) {
    Note("SetViewport", {newViewport.X, newViewport.Y, newViewport.Width, newViewport.Height});
    viewport = newViewport;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetScissorRect(const RECT& rect) {
    Note("SetScissorRect", {rect.left, rect.top, rect.right, rect.bottom});
    scissor = rect;
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    Note("SetClipPlane", {index});
    if (index >= 6 || !plane) return D3DERR_INVALIDCALL;
    std::memcpy(clipPlanes[index], plane, sizeof clipPlanes[index]);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format,
                                                         uint32_t pool, cGraphicsSurface** surface) {
    Note("CreateOffscreenPlainSurface", {width, height, format, pool});
    HRESULT result = Answer("CreateOffscreenPlainSurface", D3D_OK);
    if (!surface || width == 0 || height == 0 || GetFormatBitsPerPixel(format) == 0) result = D3DERR_INVALIDCALL;
    if (!Succeeded(result)) return result;
    *surface = new cGraphicsSurface(SurfaceDesc(width, height, format, 0, pool, 0));
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                           uint32_t format, uint32_t pool, cGraphicsTexture** texture) {
    Note("CreateTexture", {width, height, levels, usage, format, pool});
    if (!texture || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    if (const HRESULT injected = Answer("CreateTexture", D3D_OK); !Succeeded(injected)) return injected;
    *texture = new cGraphicsTexture(width, height, levels, usage, format, pool);
    return D3D_OK;
}

namespace {
// Direct3D 9's largest texture side and volume extent.
constexpr uint32_t kMaxTextureSide = 16384;
constexpr uint32_t kMaxVolumeSide = 2048;
} // namespace

HRESULT cNullGraphicsDevice::CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, uint32_t format,
                                               uint32_t pool, cGraphicsTexture** texture) {
    Note("CreateCubeTexture", {edgeLength, levels, usage, format, pool});
    if (!texture || edgeLength == 0 || edgeLength > kMaxTextureSide || GetFormatBitsPerPixel(format) == 0)
        return D3DERR_INVALIDCALL;
    if (const HRESULT injected = Answer("CreateCubeTexture", D3D_OK); !Succeeded(injected)) return injected;
    *texture = new cGraphicsTexture(D3DRTYPE_CUBETEXTURE, edgeLength, edgeLength, 1, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                                 uint32_t usage, uint32_t format, uint32_t pool,
                                                 cGraphicsTexture** texture) {
    Note("CreateVolumeTexture", {width, height, depth, levels, usage, format, pool});
    if (!texture || width == 0 || height == 0 || depth == 0 || width > kMaxVolumeSide || height > kMaxVolumeSide ||
        depth > kMaxVolumeSide || GetFormatBitsPerPixel(format) == 0 || (usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    if (const HRESULT injected = Answer("CreateVolumeTexture", D3D_OK); !Succeeded(injected)) return injected;
    *texture = new cGraphicsTexture(D3DRTYPE_VOLUMETEXTURE, width, height, depth, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format,
                                                uint32_t multisampleType, bool, cGraphicsSurface** surface) {
    Note("CreateRenderTarget", {width, height, format, multisampleType});
    if (!surface || width == 0 || height == 0 || GetFormatBitsPerPixel(format) == 0 || IsDepthFormat(format))
        return D3DERR_INVALIDCALL;
    *surface = new cGraphicsSurface(
        SurfaceDesc(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, multisampleType));
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                                       uint32_t multisampleType, bool, cGraphicsSurface** surface) {
    Note("CreateDepthStencilSurface", {width, height, format, multisampleType});
    if (!surface || width == 0 || height == 0 || !IsDepthFormat(format)) return D3DERR_INVALIDCALL;
    *surface = new cGraphicsSurface(
        SurfaceDesc(width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, multisampleType));
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateQuery(uint32_t type, cGraphicsQuery** query) {
    Note("CreateQuery", {type});
    if (type != D3DQUERYTYPE_OCCLUSION) return D3DERR_NOTAVAILABLE;
    if (!query) return D3D_OK; // asks only whether the type exists
    *query = new cGraphicsQuery(type);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                                cGraphicsBuffer** buffer) {
    Note("CreateVertexBuffer", {length, usage, format, pool});
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    if (const HRESULT injected = Answer("CreateVertexBuffer", D3D_OK); !Succeeded(injected)) return injected;
    *buffer = new cGraphicsBuffer(D3DRTYPE_VERTEXBUFFER, length, usage, format, pool);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                               cGraphicsBuffer** buffer) {
    Note("CreateIndexBuffer", {length, usage, format, pool});
    if (!buffer || length == 0) return D3DERR_INVALIDCALL;
    if (const HRESULT injected = Answer("CreateIndexBuffer", D3D_OK); !Succeeded(injected)) return injected;
    *buffer = new cGraphicsBuffer(D3DRTYPE_INDEXBUFFER, length, usage, format, pool);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateVertexShader(const void* code, uint32_t size, cGraphicsShader** shader) {
    Note("CreateVertexShader", {size});
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = new cGraphicsShader(false, code, size);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreatePixelShader(const void* code, uint32_t size, cGraphicsShader** shader) {
    Note("CreatePixelShader", {size});
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = new cGraphicsShader(true, code, size);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, uint32_t count,
                                                     cGraphicsDeclaration** declaration) {
    Note("CreateVertexDeclaration", {count});
    if (!declaration || (!elements && count)) return D3DERR_INVALIDCALL;
    *declaration = new cGraphicsDeclaration(elements, count);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::GetRenderTargetData(cGraphicsSurface* source, cGraphicsSurface* destination) {
    Note("GetRenderTargetData", {Id(source), Id(destination)});
    if (!source || !destination) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& from = source->GetDesc();
    const D3DSURFACE_DESC& to = destination->GetDesc();
    if (from.Width != to.Width || from.Height != to.Height || from.Format != to.Format) return D3DERR_INVALIDCALL;
    std::memcpy(destination->Bits(), source->Bits(), static_cast<size_t>(to.Height) * destination->Pitch());
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::ColorFill(cGraphicsSurface* surface, const RECT* rect, uint32_t colour) {
    Note("ColorFill", {Id(surface), colour});
    if (!surface) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& desc = surface->GetDesc();
    Fill(*surface, rect ? *rect : RECT{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)},
         colour);
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::LoadSurfaceFromSurface(cGraphicsSurface* destination, cGraphicsSurface* source) {
    Note("LoadSurfaceFromSurface", {Id(destination), Id(source)});
    if (!source || !destination) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& from = source->GetDesc();
    const D3DSURFACE_DESC& to = destination->GetDesc();
    if (from.Width != to.Width || from.Height != to.Height || GetFormatBitsPerPixel(from.Format) != 32 ||
        GetFormatBitsPerPixel(to.Format) != 32)
        return D3DERR_INVALIDCALL;
    // X8R8G8B8 and A8R8G8B8 share their layout; the alpha of an X8 source is whatever it holds.
    std::memcpy(destination->Bits(), source->Bits(), static_cast<size_t>(to.Height) * destination->Pitch());
    return D3D_OK;
}

HRESULT cNullGraphicsDevice::StretchRect(cGraphicsSurface* source, const RECT* sourceRect,
                                         cGraphicsSurface* destination, const RECT* destRect, uint32_t filter) {
    Note("StretchRect", {Id(source), Id(destination), filter});
    if (!source || !destination || source == destination) return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& from = source->GetDesc();
    const D3DSURFACE_DESC& to = destination->GetDesc();
    if (GetFormatBitsPerPixel(from.Format) != 32 || GetFormatBitsPerPixel(to.Format) != 32 ||
        IsDepthFormat(from.Format) || IsDepthFormat(to.Format))
        return D3DERR_INVALIDCALL;
    RECT s, d;
    if (!ResolveStretchRects(from, sourceRect, to, destRect, s, d)) return D3DERR_INVALIDCALL;
    const float scaleX = static_cast<float>(s.right - s.left) / static_cast<float>(d.right - d.left);
    const float scaleY = static_cast<float>(s.bottom - s.top) / static_cast<float>(d.bottom - d.top);
    const auto texel = [&](int32_t x, int32_t y) {
        x = std::clamp(x, s.left, s.right - 1);
        y = std::clamp(y, s.top, s.bottom - 1);
        return source->Bits() + static_cast<size_t>(y) * source->Pitch() + static_cast<size_t>(x) * 4;
    };
    for (int32_t y = d.top; y < d.bottom; ++y)
        for (int32_t x = d.left; x < d.right; ++x) {
            // The destination texel's centre, in source texels.
            const float sx = static_cast<float>(s.left) + (static_cast<float>(x - d.left) + 0.5f) * scaleX;
            const float sy = static_cast<float>(s.top) + (static_cast<float>(y - d.top) + 0.5f) * scaleY;
            uint8_t* out =
                destination->Bits() + static_cast<size_t>(y) * destination->Pitch() + static_cast<size_t>(x) * 4;
            if (filter != D3DTEXF_LINEAR) {
                std::memcpy(out, texel(static_cast<int32_t>(sx), static_cast<int32_t>(sy)), 4);
                continue;
            }
            const float fx = sx - 0.5f, fy = sy - 0.5f;
            const int32_t x0 = static_cast<int32_t>(std::floor(fx)), y0 = static_cast<int32_t>(std::floor(fy));
            const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
            for (int c = 0; c < 4; ++c) {
                const float top = texel(x0, y0)[c] * (1 - ax) + texel(x0 + 1, y0)[c] * ax;
                const float bottom = texel(x0, y0 + 1)[c] * (1 - ax) + texel(x0 + 1, y0 + 1)[c] * ax;
                out[c] = static_cast<uint8_t>(std::lround(top * (1 - ay) + bottom * ay));
            }
        }
    destination->Touch();
    return D3D_OK;
}

void cNullGraphicsDevice::SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP& ramp) {
    Note("SetGammaRamp", {swapChain, flags});
    gammaRamp = ramp;
}

bool cNullGraphicsDevice::ShowCursor(bool show) {
    Note("ShowCursor", {show});
    return std::exchange(cursorVisible, show);
}

uint32_t cNullGraphicsAdapter::GetAdapterModeCount(uint32_t format) {
    return format == D3DFMT_X8R8G8B8 ? static_cast<uint32_t>(config.modes.size()) : 0;
}

HRESULT cNullGraphicsAdapter::EnumAdapterModes(uint32_t format, uint32_t index, D3DDISPLAYMODE& mode) {
    if (format != D3DFMT_X8R8G8B8 || index >= config.modes.size()) return D3DERR_INVALIDCALL;
    mode = config.modes[index];
    return D3D_OK;
}

HRESULT cNullGraphicsAdapter::GetDeviceCaps(D3DCAPS9& caps) {
    caps = config.caps;
    return D3D_OK;
}

// Every format with a pixel size is a texture format; depth formats are depth-stencil and not
// colour targets; block formats are neither; 32-bit float formats do not blend; float formats of
// 16 and 32 bits serve as vertex textures.
HRESULT cNullGraphicsAdapter::CheckDeviceFormat(uint32_t, uint32_t usage, uint32_t resourceType, uint32_t format) {
    if (GetFormatBitsPerPixel(format) == 0) return D3DERR_NOTAVAILABLE;
    for (uint32_t refused : config.refusedFormats)
        if (refused == format) return D3DERR_NOTAVAILABLE;
    const bool depthFormat = IsDepthFormat(format);
    const bool blockFormat = format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 ||
                             format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
    if ((usage & D3DUSAGE_DEPTHSTENCIL) && !depthFormat) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) && (depthFormat || blockFormat)) return D3DERR_NOTAVAILABLE;
    const bool float32 = format == D3DFMT_R32F || format == D3DFMT_G32R32F || format == D3DFMT_A32B32G32R32F;
    if ((usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING) && float32) return D3DERR_NOTAVAILABLE;
    const auto listed = [format](const std::vector<uint32_t>& list) {
        return std::find(list.begin(), list.end(), format) != list.end();
    };
    if ((usage & D3DUSAGE_RENDERTARGET) && listed(config.refusedTargetFormats)) return D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING) && listed(config.refusedBlendFormats))
        return D3DERR_NOTAVAILABLE;
    const bool float16 = format == D3DFMT_R16F || format == D3DFMT_G16R16F || format == D3DFMT_A16B16G16R16F;
    if ((usage & D3DUSAGE_QUERY_VERTEXTEXTURE) && !float32 && !float16) return D3DERR_NOTAVAILABLE;
    return resourceType == D3DRTYPE_SURFACE || resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_CUBETEXTURE
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT cNullGraphicsAdapter::CheckDeviceMultiSampleType(uint32_t, bool, uint32_t multisampleType) {
    return multisampleType == 0 || (multisampleType >= 2 && multisampleType <= config.maxSamples) ? D3D_OK
                                                                                                  : D3DERR_NOTAVAILABLE;
}

HRESULT cNullGraphicsAdapter::CreateDevice(void*, uint32_t behaviourFlags, D3DPRESENT_PARAMETERS& parameters,
                                           std::unique_ptr<cGraphicsDevice>& device) {
    if (script) script->calls.push_back({"CreateDevice", {behaviourFlags}});
    if (script) {
        auto found = script->results.find("CreateDevice");
        if (found != script->results.end() && !found->second.empty()) {
            const HRESULT result = found->second.front();
            found->second.pop_front();
            if (!Succeeded(result)) return result;
        }
    }
    auto made = std::make_unique<cNullGraphicsDevice>(parameters, script);
    lastDevice = made.get();
    device = std::move(made);
    return D3D_OK;
}

} // namespace platform
