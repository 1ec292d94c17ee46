#include "render/Renderer.h"

#include "core/DebugLog.h"
#include "render/DebugBoxCorners.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/RenderRefreshThread.h"
#include "render/RenderTargetSet.h"
#include "render/ResourceFlags.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/ShaderDefinition.h"
#include "render/ShaderFileCache.h"
#include "render/ShaderObject.h"
#include "render/ShaderParameterTable.h"
#include "render/StageTimer.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "render/VertexDeclaration.h"
#include "render/VertexFormatCache.h"
#include "render/Viewport.h"
#include "render/capture/FrameCaptureQueue.h"
#include "render/debug/DebugDraw.h"
#include "render/resources/D3DBufferStore.h"
#include "render/resources/D3DCubeTexture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/resources/D3DVolumeTexture.h"
#include "render/resources/DeviceResource.h"
#include "render/resources/OcclusionQuery.h"
#include "render/shaders/RenderStateNames.h"
#include "render/shaders/SystemConstants.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

using namespace platform;

namespace {

// The per-thread record of which LockDevice calls took the lock, so that UnlockDevice releases
// exactly those, whatever threaded mode says by then.
thread_local std::vector<bool> t_lockTaken;

void Pause(uint32_t ms) {
    if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

cRenderer::cRenderer() : cRenderer(CreateGraphicsAdapter()) {}

cRenderer::cRenderer(std::unique_ptr<cGraphicsAdapter> madeAdapter) : adapter(std::move(madeAdapter)) {
    Construct();
}

void cRenderer::Construct() {
    cache.Reset();
    stateNames = std::make_unique<cRenderStateNames>();
    vertexFormats = std::make_unique<cVertexFormatCache>();
    textures = std::make_unique<cTextureCache>(*this);
    shaderFiles = std::make_unique<cShaderFileCache>(*this);
    // The system shader constants; the registry or the destructor deletes them.
    new cSystemConstants();
    // Lives on with the other singletons after the renderer.
    if (!cShaderParameterTable::Instance()) new cShaderParameterTable();
    captureQueue = std::make_unique<cFrameCaptureQueue>();
    dynamicVertices.Attach(new cD3DVertexStore());
    dynamicIndices.Attach(new cD3DIndexStore());
    resetRequested = false;
    deviceLostDetected = false;
    EnumerateDisplayModes();
    adapterDescription = adapter->GetDescription();
    nvidia = adapterDescription.find("NVIDIA") != std::string::npos;
    frameCounter = 0;
    DetectGpu();
    EnumerateMultisampleTypes(D3DFMT_X8R8G8B8);
    refreshThread = std::make_unique<cRenderRefreshThread>(*this);
}

cRenderer::~cRenderer() {
    refreshThread.reset();
    if (IsThreadedMode()) ApplyThreadedMode(false);
    if (device) device->AttachThread();
    UnbindAll();
    cache.Reset();
    // The caches release what they own while the device still exists.
    shaderFiles.reset();
    textures.reset();
    vertexFormats.reset();
    for (cRenderStateBlock*& block : renderStateBlocks)
        ReleaseRef(block);
    for (cTextureStageBlock*& block : textureStageBlocks)
        ReleaseRef(block);
    for (cSamplerBlock*& block : samplerBlocks)
        ReleaseRef(block);
    for (cSurface*& surface : surfaces)
        ReleaseRef(surface);
    ReleaseRef(defaultDepthStencil);
    captureQueue.reset();
    ReleaseDynamicBuffers();
    device.reset();
    delete cSystemConstants::Instance();
    stateNames.reset();
}

// --- Device and frames

void cRenderer::Init(HWND hwnd, bool fullScreen, int32_t width, int32_t height, uint32_t backBufferFormat,
                     uint32_t backBufferCount, uint32_t multisampleType, uint32_t depthStencilFormat, uint32_t flags,
                     uint32_t refreshRate) {
    D3DPRESENT_PARAMETERS& p = display.presentParameters;
    p = {};
    p.BackBufferCount = backBufferCount;
    p.BackBufferFormat = backBufferFormat;
    p.hDeviceWindow = hwnd;
    p.MultiSampleType = multisampleType;
    p.AutoDepthStencilFormat = depthStencilFormat;
    p.FullScreen_RefreshRateInHz = refreshRate;
    p.BackBufferWidth = static_cast<uint32_t>(width);
    p.BackBufferHeight = static_cast<uint32_t>(height);
    p.EnableAutoDepthStencil = depthStencilFormat != 0;
    p.PresentationInterval = (flags & 1) ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    p.MultiSampleQuality = 0;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = 1;
    p.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    SetBackBufferSize(width, height);
    window = hwnd;

    D3DCAPS9 deviceCaps;
    adapter->GetDeviceCaps(deviceCaps);
    const bool hardware =
        (deviceCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && (deviceCaps.VertexShaderVersion & 0xFFFF) >= 0x101;
    behaviourFlags = (hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING) |
                     D3DCREATE_MULTITHREADED;
    deviceThread = std::this_thread::get_id();
    if (!Succeeded(CreateDeviceNow())) return;
    deviceLost = false;
    defaultSurfacesAcquired = true;
    // The device is always made windowed; the first reset applies the window mode.
    p.Windowed = fullScreen ? 0 : 1;
    AfterDeviceCreated();
    CreateDynamicBuffers();
    SetGamma(0.0f);
    resetRequested = true;
    HandleDeviceLoss();
}

HRESULT cRenderer::CreateDeviceNow() {
    device.reset();
    D3DPRESENT_PARAMETERS created = display.presentParameters;
    created.Windowed = 1;
    const HRESULT result = adapter->CreateDevice(window, behaviourFlags, created, device);
    if (!Succeeded(result)) {
        device.reset();
        DebugPrintf("ERROR: The graphics device could not be created (0x%08X)", static_cast<uint32_t>(result));
        return result;
    }
    // The adapter may describe itself better once a device exists.
    adapterDescription = adapter->GetDescription();
    nvidia = adapterDescription.find("NVIDIA") != std::string::npos;
    return result;
}

void cRenderer::AfterDeviceCreated() {
    SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, display.presentParameters.MultiSampleType != 0);
    AcquireDefaultSurfaces();
    SetDefaultStates();
    for (uint32_t stream = 0; stream < cDeviceStateCache::kStreamCount; ++stream)
        SetStreamSourceFreq(stream, 1);
}

bool cRenderer::IsWindowActiveAndFocused() const {
    cSysWindowSystem* system = GetWindowSystem();
    return system && window && system->GetFocus() == window;
}

bool cRenderer::SetDisplayMode(int32_t width, int32_t height, bool fullScreen, uint32_t multisampleType, bool vsync,
                               bool force) {
    cDeviceLockGuard guard(*this);
    cLockGuard busy(busyLock);
    D3DPRESENT_PARAMETERS& p = display.presentParameters;
    const bool currentVsync = p.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    const bool changed = (width && static_cast<uint32_t>(width) != p.BackBufferWidth) ||
                         (height && static_cast<uint32_t>(height) != p.BackBufferHeight) ||
                         multisampleType != p.MultiSampleType || (p.Windowed != 0) == fullScreen ||
                         vsync != currentVsync;
    if (!force && !changed) return true;
    const bool windowModeChanged = (p.Windowed != 0) == fullScreen;
    if (width && height) {
        p.BackBufferWidth = static_cast<uint32_t>(width);
        p.BackBufferHeight = static_cast<uint32_t>(height);
    }
    framesToSkip = 2;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.MultiSampleType = multisampleType;
    p.MultiSampleQuality = 0;
    p.PresentationInterval = vsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    p.Windowed = fullScreen ? 0 : 1;
    p.Flags = D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL;
    // Before Init there is no device to change: the parameters wait for it.
    if (device && windowModeChanged)
        RecreateDevice();
    else if (device)
        resetRequested = true;
    SetBackBufferSize(static_cast<int32_t>(p.BackBufferWidth), static_cast<int32_t>(p.BackBufferHeight));
    ReapplyGamma();
    return true;
}

void cRenderer::SetVideoMode(int32_t width, int32_t height, bool fullScreen, int32_t antialias, bool vsync,
                             bool settingsChanged) {
    videoMode = {width, height, fullScreen, antialias, vsync, settingsChanged};
    SetDisplayMode(width, height, fullScreen, static_cast<uint32_t>(std::max(antialias, 0)), vsync, settingsChanged);
}

bool cRenderer::BeginFrame() {
    cDeviceLockGuard guard(*this);
    if (inFrame) return true;
    inFrame = true;
    // Each frame's pass statistics start empty.
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->ClearStatistics();
    if (framesToSkip > 0) --framesToSkip;
    // A failed re-creation left no device: try again on the device thread.
    if (!device && window && std::this_thread::get_id() == deviceThread) RecreateDevice();
    if (device) HandleDeviceLoss();
    if (device && IsDrawingAllowed()) device->BeginScene();
    return true;
}

void cRenderer::EndFrame() {
    EndFrameWithCapture(cString());
}

void cRenderer::EndFrameWithCapture(const cString& imageName) {
    cDeviceLockGuard guard(*this);
    if (!inFrame) return;
    if (cDebugDraw* debugDraw = cDebugDraw::Instance()) debugDraw->DrawEndOfFrame();
    for (uint32_t i = 0; i < cDeviceStateCache::kSamplerCount; ++i)
        SetTexture(i, nullptr);
    for (uint32_t s = 0; s < cDeviceStateCache::kStreamCount; ++s)
        SetStreamSource(s, nullptr);
    SetIndices(nullptr, 0);
    dynamicVertices->Rewind();
    dynamicIndices->Rewind();
    if (!(imageName.Length() == 0)) {
        lastCaptureName = imageName;
        ++framesCaptured;
        CaptureFrame(imageName);
    }
    for (const auto& [state, value] : {std::pair{D3DRS_DITHERENABLE, 0u},
                                       {D3DRS_DITHERENABLE, 0u},
                                       {D3DRS_FOGENABLE, 0u},
                                       {D3DRS_ZENABLE, 0u},
                                       {D3DRS_ZWRITEENABLE, 0u},
                                       {D3DRS_ZFUNC, D3DCMP_LESS},
                                       {D3DRS_STENCILENABLE, 0u},
                                       {D3DRS_ALPHATESTENABLE, 0u},
                                       {D3DRS_ALPHABLENDENABLE, 0u},
                                       {D3DRS_CULLMODE, D3DCULL_CCW},
                                       {D3DRS_SPECULARENABLE, 0u},
                                       {D3DRS_FILLMODE, D3DFILL_SOLID},
                                       {D3DRS_COLORWRITEENABLE, 0xFu},
                                       {D3DRS_STENCILENABLE, 0u},
                                       {D3DRS_SCISSORTESTENABLE, 0u},
                                       {D3DRS_SRGBWRITEENABLE, 0u}})
        SetRenderState(state, value);
    const bool draw = device && IsDrawingAllowed();
    if (draw) device->EndScene();
    cache.Reset();
    statistics.RollOver();
    inFrame = false;
    if (firstEndFrame) {
        firstEndFrame = false;
        Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    }
    // The stage table names the present's own share (the back buffer into the window).
    cRenderBatchManager* batches = cRenderBatchManager::Instance();
    cStageTimer* timer = batches ? batches->GetStageTimer() : nullptr;
    if (timer && draw) timer->Begin();
    if (draw && device->Present() == D3DERR_DEVICELOST) deviceLostDetected = true;
    if (timer && draw) timer->End("(present)");
    resourceLists.queries.ForEach([](cOcclusionQuery* query) {
        if (query->GetState() == cOcclusionQuery::kWaiting) query->Poll();
    });
    ++frameCounter;
}

void cRenderer::HandleDeviceLoss() {
    if (!device || std::this_thread::get_id() != deviceThread) return;
    if (!resetRequested && !deviceLostDetected) return;
    HRESULT result = D3D_OK;
    if (deviceLostDetected) {
        result = device->TestCooperativeLevel();
        if (result == D3DERR_DEVICELOST) {
            ++lostChecks;
            deviceLost = true;
            if (lostChecks > kLostChecksBeforeRecreate && IsWindowActiveAndFocused()) {
                lostChecks = 0;
                RecreateDevice();
            }
            return;
        }
        if (result != D3DERR_DEVICENOTRESET && !resetRequested) return;
    }
    if (!IsWindowActiveAndFocused()) return;
    if (result == D3DERR_DEVICENOTRESET || result == D3D_OK) {
        deviceLost = true;
        Pause(resetPauseMs);
        ReleaseDynamicBuffers();
        ReleaseDefaultPoolResources();
        Pause(resetPauseMs);
        display.presentParameters.hDeviceWindow = window;
        if (Succeeded(device->Reset(display.presentParameters))) {
            deviceLost = false;
            framesToSkip = 2;
            RestoreDefaultPoolResources();
            if (!dynamicBuffersHeld) CreateDynamicBuffers();
            SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, display.presentParameters.MultiSampleType != 0);
            cache.Reset();
            SetDefaultStates();
            ReapplyGamma();
            resetRequested = false;
            deviceLostDetected = false;
        } else {
            RecreateDevice();
        }
    } else {
        RecreateDevice();
    }
    Pause(resetPauseMs);
}

void cRenderer::RecreateDevice() {
    cDeviceLockGuard guard(*this);
    cLockGuard busy(busyLock);
    deviceLost = false;
    if (device) {
        SetRenderTargetSet(nullptr);
        UnbindAll();
        ReleaseDynamicBuffers();
        ReleaseDefaultPoolResources();
        // Every other object gives up its device object while the old device can still be read.
        const auto release = [](cDeviceResource* resource) { resource->ReleaseDeviceObject(); };
        resourceLists.declarations.ForEach(release);
        resourceLists.vertexBuffers.ForEach(release);
        resourceLists.indexBuffers.ForEach(release);
        resourceLists.vertexShaders.ForEach(release);
        resourceLists.pixelShaders.ForEach(release);
        resourceLists.textures.ForEach(release);
    }
    cache.Reset();
    if (!Succeeded(CreateDeviceNow())) return;
    if (IsThreadedMode() && deviceLock.RecursionCount() > 0) device->AttachThread();
    SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, display.presentParameters.MultiSampleType != 0);
    SetDefaultStates();
    for (uint32_t stream = 0; stream < cDeviceStateCache::kStreamCount; ++stream)
        SetStreamSourceFreq(stream, 1);
    ReapplyGamma();
    RestoreDefaultPoolResources();
    if (!dynamicBuffersHeld && !deviceLost) CreateDynamicBuffers();
    const auto recreate = [this](cDeviceResource* resource) {
        if (!resource->RecreateDeviceObject(*device))
            DebugPrintf("ERROR: A device object could not be made again on the new device");
    };
    resourceLists.declarations.ForEach(recreate);
    resourceLists.vertexBuffers.ForEach(recreate);
    resourceLists.indexBuffers.ForEach(recreate);
    resourceLists.vertexShaders.ForEach(recreate);
    resourceLists.pixelShaders.ForEach(recreate);
    resourceLists.textures.ForEach(recreate);
}

void cRenderer::CreateDynamicBuffers() {
    dynamicBuffersHeld = device && dynamicVertices->Recreate(*device) && dynamicIndices->Recreate(*device);
}

void cRenderer::SetBackBufferSize(int32_t width, int32_t height) {
    display.width = width;
    display.height = height;
    display.presentParameters.BackBufferWidth = static_cast<uint32_t>(width);
    display.presentParameters.BackBufferHeight = static_cast<uint32_t>(height);
    display.wideScreen = height > 0 && static_cast<float>(static_cast<uint32_t>(width)) /
                                               static_cast<float>(static_cast<uint32_t>(height)) >
                                           1.3333334f;
}

// --- States

namespace {

// Caches the value of an entry of a state table; false when the entry already held it, so that
// the device is not told again.
bool CacheStateChange(uint8_t* valid, uint32_t* values, uint32_t index, uint32_t value) {
    if (valid[index] && values[index] == value) return false;
    valid[index] = 1;
    values[index] = value;
    return true;
}

} // namespace

void cRenderer::SendRenderState(uint32_t state, uint32_t value) {
    if (state >= kRenderStateCount) {
        DebugPrintf("ERROR: Render state %u is outside the table", state);
        return;
    }
    cDeviceLockGuard guard(*this);
    if (!CacheStateChange(cache.renderStateValid, cache.renderStateValues, state, value)) return;
    if (device) device->SetRenderState(state, value);
    ++statistics.current.renderStates;
}

void cRenderer::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= cDeviceStateCache::kSamplerCount || type >= kTextureStageStateCount) {
        DebugPrintf("ERROR: Texture stage %u state %u is outside the table", stage, type);
        return;
    }
    cDeviceLockGuard guard(*this);
    cDeviceStateCache::sTextureUnit& unit = cache.units[stage];
    if (!CacheStateChange(unit.valid, unit.values, type, value)) return;
    if (device) device->SetTextureStageState(stage, type, value);
    ++statistics.current.textureStageStates;
}

void cRenderer::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
    if (sampler >= cDeviceStateCache::kSamplerCount || type >= kSamplerStateCount) {
        DebugPrintf("ERROR: Sampler %u state %u is outside the table", sampler, type);
        return;
    }
    if (!mipBlending && type == D3DSAMP_MIPFILTER && value == D3DTEXF_LINEAR) value = D3DTEXF_POINT;
    cDeviceLockGuard guard(*this);
    cDeviceStateCache::sSamplerRecord& record = cache.samplers[sampler];
    if (!CacheStateChange(record.valid, record.values, type, value)) return;
    if (device) device->SetSamplerState(cDeviceStateCache::DeviceSampler(sampler), type, value);
    ++statistics.current.samplerStates;
}

void cRenderer::SetMipBlending(bool on) {
    if (on == mipBlending) return;
    cDeviceLockGuard guard(*this);
    mipBlending = on;
    // The cache holds the filters as sent, so a request differs from them and goes to the device;
    // only a block applied again would be skipped whole.
    cache.samplerBlock.Assign(nullptr);
}

void cRenderer::SetTexture(uint32_t sampler, cTexture* texture) {
    if (sampler >= cDeviceStateCache::kSamplerCount) {
        DebugPrintf("ERROR: Sampler %u is outside the table", sampler);
        return;
    }
    cDeviceLockGuard guard(*this);
    cDeviceStateCache::sTextureUnit& unit = cache.units[sampler];
    if (unit.texture.Get() == texture) return;
    unit.texture.Assign(texture);
    if (device)
        device->SetTexture(cDeviceStateCache::DeviceSampler(sampler), texture ? texture->GetBaseTexture() : nullptr);
    ++statistics.current.textures;
}

void cRenderer::SetPixelShader(cShaderObject* shader) {
    cDeviceLockGuard guard(*this);
    cShaderObject* cached = cache.pixelShader;
    if (cached && shader && cached->GetDeviceShader() == shader->GetDeviceShader()) return;
    cache.pixelShader = shader;
    if (!shader && !cached) return;
    if (device) device->SetPixelShader(shader ? shader->GetDeviceShader() : nullptr);
    ++statistics.current.pixelShaders;
}

void cRenderer::SetVertexShader(cShaderObject* shader) {
    cDeviceLockGuard guard(*this);
    cShaderObject* cached = cache.vertexShader;
    if (cached && shader && cached->GetDeviceShader() == shader->GetDeviceShader()) return;
    cache.vertexShader = shader;
    if (!shader && !cached) return;
    if (device) device->SetVertexShader(shader ? shader->GetDeviceShader() : nullptr);
    ++statistics.current.vertexShaders;
}

void cRenderer::SetVertexShaderConstants(uint32_t first, const float* data, uint32_t count) {
    if (count == 0) return;
    cDeviceLockGuard guard(*this);
    if (device) device->SetVertexShaderConstantF(first, data, count);
    ++statistics.current.vertexConstantUploads;
    statistics.current.vertexConstantBytes += 16 * count;
}

void cRenderer::SetPixelShaderConstants(uint32_t first, const float* data, uint32_t count) {
    if (count == 0) return;
    cDeviceLockGuard guard(*this);
    if (device) device->SetPixelShaderConstantF(first, data, count);
    ++statistics.current.pixelConstantUploads;
    statistics.current.pixelConstantBytes += 16 * count;
}

void cRenderer::SetVertexDeclaration(cVertexDeclaration* declaration) {
    if (cache.declaration.Get() == declaration) return;
    cDeviceLockGuard guard(*this);
    cache.declaration.Assign(declaration);
    if (declaration && device) device->SetVertexDeclaration(declaration->GetDeviceDeclaration());
    ++statistics.current.vertexDeclarations;
}

void cRenderer::SetDefaultStates() {
    for (const auto& [state, value] : {std::pair{D3DRS_DITHERENABLE, 1u},
                                       {D3DRS_FOGENABLE, 0u},
                                       {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
                                       {D3DRS_ZENABLE, 1u},
                                       {D3DRS_ZWRITEENABLE, 1u},
                                       {D3DRS_ZFUNC, D3DCMP_LESS},
                                       {D3DRS_STENCILENABLE, 0u},
                                       {D3DRS_TWOSIDEDSTENCILMODE, 0u},
                                       {D3DRS_SCISSORTESTENABLE, 0u},
                                       {D3DRS_ALPHATESTENABLE, 0u},
                                       {D3DRS_ALPHABLENDENABLE, 0u},
                                       {D3DRS_CULLMODE, D3DCULL_CCW},
                                       {D3DRS_SPECULARENABLE, 0u},
                                       {D3DRS_FILLMODE, D3DFILL_SOLID},
                                       {D3DRS_COLORWRITEENABLE, 15u},
                                       {D3DRS_COLORWRITEENABLE1, 15u},
                                       {D3DRS_COLORWRITEENABLE2, 15u},
                                       {D3DRS_COLORWRITEENABLE3, 15u},
                                       {D3DRS_SRGBWRITEENABLE, 0u}})
        SetRenderState(state, value);
    for (uint32_t sampler = 0; sampler < cDeviceStateCache::kSamplerCount; ++sampler)
        for (const auto& [type, value] : {std::pair{D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
                                          {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
                                          {D3DSAMP_MIPFILTER, D3DTEXF_POINT},
                                          {D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP},
                                          {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
                                          {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP},
                                          {D3DSAMP_BORDERCOLOR, 0xFFFFFFFFu}})
            SetSamplerState(sampler, type, value);
}

// --- Geometry and draws

void cRenderer::SetStreamSource(uint32_t stream, cD3DVertexBuffer* buffer) {
    if (stream >= cDeviceStateCache::kStreamCount) return;
    cDeviceLockGuard guard(*this);
    cDeviceStateCache::sStream& record = cache.streams[stream];
    cD3DVertexBuffer* cached = record.buffer.Get();
    // A dynamic buffer without a range this frame binds at 0; its draws are skipped.
    const uint32_t offset = buffer ? static_cast<uint32_t>(std::max<int64_t>(buffer->GetOffset(), 0)) : 0;
    // The same buffer moves only when a dynamic one took a new range.
    if (cached == buffer && (!buffer || offset == record.offset)) return;
    // Buffers taking ranges of one shared device buffer: nothing changes on the device.
    if (cached && buffer && cached->GetDeviceBuffer() == buffer->GetDeviceBuffer() &&
        buffer->GetStride() == record.stride && offset == record.offset) {
        record.buffer.Assign(buffer);
        return;
    }
    record.buffer.Assign(buffer);
    record.stride = buffer ? buffer->GetStride() : 0;
    record.offset = offset;
    if (device)
        device->SetStreamSource(stream, buffer ? buffer->GetDeviceBuffer() : nullptr, record.offset, record.stride);
    ++statistics.current.streamSources;
}

void cRenderer::SetStreamSourceFreq(uint32_t stream, uint32_t divider) {
    if (stream >= cDeviceStateCache::kStreamCount) return;
    cDeviceLockGuard guard(*this);
    if (cache.streams[stream].frequency == divider) return;
    if (device) device->SetStreamSourceFreq(stream, divider);
    cache.streams[stream].frequency = divider;
}

void cRenderer::SetIndices(cD3DIndexBuffer* buffer, int32_t baseVertexIndex) {
    cDeviceLockGuard guard(*this);
    cache.baseVertexIndex = baseVertexIndex;
    if (cache.indexBuffer.Get() == buffer) return;
    cache.indexBuffer.Assign(buffer);
    if (device) device->SetIndices(buffer ? buffer->GetDeviceBuffer() : nullptr);
    ++statistics.current.indexBuffers;
}

void cRenderer::DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                                     uint32_t primitiveCount) {
    cDeviceLockGuard guard(*this);
    if (!device || !IsDrawingAllowed() || vertexCount == 0 || primitiveCount == 0) return;
    const cD3DVertexBuffer* stream0 = cache.streams[0].buffer.Get();
    if (stream0 && stream0->Word() == cD3DVertexBuffer::kKindCheckedCount && stream0->GetVertexCount() < vertexCount)
        return;
    // A dynamic buffer not written this frame has nothing to draw.
    if (stream0 && stream0->GetOffset() < 0) return;
    device->DrawIndexedPrimitive(type, cache.baseVertexIndex, minIndex, vertexCount, startIndex, primitiveCount);
}

void cRenderer::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    cDeviceLockGuard guard(*this);
    if (!device || !IsDrawingAllowed() || primitiveCount == 0) return;
    if (const cD3DVertexBuffer* stream0 = cache.streams[0].buffer.Get(); stream0 && stream0->GetOffset() < 0) return;
    device->DrawPrimitive(type, startVertex, primitiveCount);
}

void cRenderer::Clear(uint32_t rectCount, const sClearRect* rects, uint32_t flags, const uint32_t* colour, float z,
                      uint32_t stencil) {
    if (flags == 0) return;
    cDeviceLockGuard guard(*this);
    if (device) device->Clear(rectCount, rects, flags, colour ? *colour : 0u, z, stencil);
    ++clearCount;
    ++statistics.current.clears;
}

void cRenderer::UnbindAll() {
    for (uint32_t i = 0; i < cDeviceStateCache::kSamplerCount; ++i)
        SetTexture(i, nullptr);
    for (uint32_t s = 0; s < cDeviceStateCache::kStreamCount; ++s)
        SetStreamSource(s, nullptr);
    SetIndices(nullptr, 0);
    {
        cDeviceLockGuard guard(*this);
        if (std::exchange(cache.pixelShader, nullptr)) {
            if (device) device->SetPixelShader(nullptr);
            ++statistics.current.pixelShaders;
        }
        if (std::exchange(cache.vertexShader, nullptr)) {
            if (device) device->SetVertexShader(nullptr);
            ++statistics.current.vertexShaders;
        }
    }
    SetVertexDeclaration(nullptr);
    for (uint32_t i = 0; i < 4; ++i)
        SetRenderTarget(i, nullptr);
    cDeviceLockGuard guard(*this);
    if (device) device->SetDepthStencilSurface(nullptr);
}

void cRenderer::ResetBindings() {
    for (uint32_t i = 0; i < cDeviceStateCache::kSamplerCount; ++i)
        SetTexture(i, nullptr);
    for (uint32_t s = 0; s < cDeviceStateCache::kStreamCount; ++s)
        SetStreamSource(s, nullptr);
    SetIndices(nullptr, 0);
    cache.Reset();
    SetRenderTarget(0, surfaces[0]);
    cDeviceLockGuard guard(*this);
    if (device) device->SetDepthStencilSurface(nullptr);
}

void cRenderer::SetDebugOverlayState() {
    for (const auto& [state, value] : {std::pair{D3DRS_FILLMODE, D3DFILL_WIREFRAME},
                                       {D3DRS_ZENABLE, 1u},
                                       {D3DRS_ALPHABLENDENABLE, 0u},
                                       {D3DRS_LIGHTING, 0u},
                                       {D3DRS_CULLMODE, D3DCULL_NONE},
                                       {D3DRS_ALPHABLENDENABLE, 0u},
                                       {D3DRS_ALPHATESTENABLE, 0u},
                                       {D3DRS_FOGENABLE, 0u},
                                       {D3DRS_SPECULARENABLE, 0u},
                                       {D3DRS_ALPHATESTENABLE, 0u},
                                       {D3DRS_ALPHABLENDENABLE, 0u},
                                       {D3DRS_FILLMODE, D3DFILL_WIREFRAME}})
        SetRenderState(state, value);
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
}

void cRenderer::DrawDebugPlaneNormals(const float planes[6][4], cCamera* camera) {
    if (!camera) return;
    float vertices[12][3];
    for (int i = 0; i < 6; ++i) {
        const float* p = planes[i];
        for (int k = 0; k < 3; ++k) {
            vertices[i * 2][k] = p[k] * p[3];
            vertices[i * 2 + 1][k] = p[k] * (p[3] + 400.0f);
        }
    }
    cDeviceLockGuard guard(*this);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_TEXTUREFACTOR, 0x00FF0000u);
    SetVertexShader(nullptr);
    SetPixelShader(nullptr);
    if (device) {
        device->SetVertexDeclaration(nullptr);
        device->SetFVF(D3DFVF_XYZ);
    }
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    if (device) {
        device->SetTransform(D3DTS_WORLD, kIdentity);
        device->SetTransform(D3DTS_VIEW, &camera->GetViewMatrix().m[0][0]);
        device->SetTransform(D3DTS_PROJECTION, &camera->GetProjectionMatrix().m[0][0]);
    }
    SetStreamSource(0, nullptr);
    SetIndices(nullptr, cache.baseVertexIndex);
    if (device && IsDrawingAllowed()) device->DrawPrimitiveUP(D3DPT_LINELIST, 6, vertices, 12);
    SetDebugOverlayState();
}

void cRenderer::DrawDebugBoxLines(const cMatrix4& matrix, cCamera* camera, uint32_t colour) {
    if (!camera) return;
    cDeviceLockGuard guard(*this);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_STENCILENABLE, 0);
    SetRenderState(D3DRS_ZENABLE, 1);
    SetRenderState(D3DRS_ZWRITEENABLE, 1);
    SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    SetVertexShader(nullptr);
    SetPixelShader(nullptr);
    if (device) {
        device->SetVertexDeclaration(nullptr);
        device->SetFVF(D3DFVF_XYZ);
    }
    SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    if (device) {
        device->SetTransform(D3DTS_WORLD, &matrix.m[0][0]);
        device->SetTransform(D3DTS_VIEW, &camera->GetViewMatrix().m[0][0]);
        device->SetTransform(D3DTS_PROJECTION, &camera->GetProjectionMatrix().m[0][0]);
    }
    SetStreamSource(0, nullptr);
    SetIndices(nullptr, cache.baseVertexIndex);
    if (device && IsDrawingAllowed())
        device->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, 8, 12, kDebugBoxEdges, D3DFMT_INDEX16, DebugBoxCorners, 12);
    SetDebugOverlayState();
}

void cRenderer::DrawDebugFrustum(const cMatrix4& matrix, cCamera* camera) {
    DrawDebugBoxLines(matrix, camera, 0xFFF00FFFu);
}

void cRenderer::DrawDebugBox(const cMatrix4& matrix, cCamera* camera) {
    DrawDebugBoxLines(matrix, camera, 0xFFFFFFFFu);
}

// --- Targets, viewports and clip planes

void cRenderer::SetRenderTarget(uint32_t index, cSurface* surface) {
    if (index >= 4) return;
    cDeviceLockGuard guard(*this);
    if (surface) {
        if (device) device->SetRenderTarget(index, surface->GetDeviceSurface());
        ++statistics.current.renderStates;
    } else if (index == 0) {
        if (device && surfaces[0]) device->SetRenderTarget(0, surfaces[0]->GetDeviceSurface());
    } else if (device) {
        device->SetRenderTarget(index, nullptr);
    }
}

void cRenderer::SetDepthStencil(cSurface* surface) {
    cDeviceLockGuard guard(*this);
    if (device) device->SetDepthStencilSurface(surface ? surface->GetDeviceSurface() : nullptr);
    if (surface) ++statistics.current.depthStencils;
}

void cRenderer::SetRenderTargetSet(cRenderTargetSet* set) {
    cDeviceLockGuard guard(*this);
    if (cache.renderTargetSet.Get() == set) return;
    cache.renderTargetSet.Assign(set);
    if (!set) {
        // Leaving a set: the device's own back buffer and depth-stencil again, so that batches
        // without targets never draw into the targets of the batch before them (a shadow split).
        for (uint32_t i = 1; i < 4; ++i)
            SetRenderTarget(i, nullptr);
        SetRenderTarget(0, nullptr);
        SetDepthStencil(defaultDepthStencil);
        return;
    }
    if (srgbWrites) SetRenderState(D3DRS_SRGBWRITEENABLE, set->GetSrgbWrite());
    for (uint32_t i = 1; i < 4; ++i)
        SetRenderTarget(i, nullptr);
    for (uint32_t i = 0; i < 4; ++i)
        SetRenderTarget(i, set->GetRenderTarget(static_cast<int32_t>(i)));
    SetDepthStencil(set->GetDepthStencil());
}

void cRenderer::SetViewport(cViewport* viewport) {
    if (!viewport) return;
    cDeviceLockGuard guard(*this);
    const cViewport::sPair position = viewport->GetPosition();
    const D3DVIEWPORT9 box{position.first, position.second, viewport->GetWidth(), viewport->GetHeight(), 0.0f, 1.0f};
    if (device) device->SetViewport(box);
    ++statistics.current.viewports;
    cache.viewport.Assign(viewport);
    SetRenderState(D3DRS_SCISSORTESTENABLE, viewport->GetScissorEnable());
    if (viewport->GetScissorEnable() && device) {
        const cViewport::sRect& r = viewport->GetScissorRect();
        device->SetScissorRect({r.left, r.top, r.right, r.bottom});
    }
}

void cRenderer::SetClipPlane(uint32_t index, const float plane[4]) {
    if (index >= cDeviceStateCache::kClipPlaneCount) return;
    cDeviceLockGuard guard(*this);
    std::memcpy(cache.clipPlanes[index], plane, sizeof cache.clipPlanes[index]);
    if (device) device->SetClipPlane(index, plane);
}

bool cRenderer::PushClipPlane(const float plane[4]) {
    if (nextClipPlane >= kMaxUserClipPlanes) {
        DebugPrintf("ERROR: No user clip plane is left for another push");
        return false;
    }
    SetClipPlane(static_cast<uint32_t>(nextClipPlane), plane);
    ++nextClipPlane;
    clipPlaneEnable = (1u << nextClipPlane) - 1u;
    SetRenderState(D3DRS_CLIPPLANEENABLE, clipPlaneEnable);
    return true;
}

void cRenderer::RestoreClipPlanes() {
    clipPlaneEnable = (1u << cameraPlaneCount) - 1u;
    SetRenderState(D3DRS_CLIPPLANEENABLE, clipPlaneEnable);
    nextClipPlane = cameraPlaneCount;
}

cVector4 cRenderer::GetClipPlane(int32_t index) const {
    if (index < 0 || index >= kMaxUserClipPlanes) return {};
    const float* p = cache.clipPlanes[index];
    return {p[0], p[1], p[2], p[3]};
}

void cRenderer::ApplyCameraClipPlanes(cCamera* camera) {
    if (!camera) return;
    SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    cache.cameraFrustum = camera->GetFrustum();
    cameraPlaneCount = 0;
    nextClipPlane = 0;
    clipPlaneEnable = 0;
    if (capabilities.userClipPlanes) {
        // Planes move to clip space by the inverse transpose of the view-projection (row vectors).
        cMatrix4 inverse, toClip;
        MatrixInverse(inverse, camera->GetViewProjMatrix());
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                toClip.m[r][c] = inverse.m[c][r];
        int32_t count = 0;
        for (int32_t i = 0; i < cache.cameraFrustum.GetCount() && count < kMaxUserClipPlanes; ++i) {
            const cPlane& plane = cache.cameraFrustum.GetPlane(i);
            if (!(plane.flags & 2) || (plane.flags & 4)) continue;
            const cVector4 row{plane.normal.x, plane.normal.y, plane.normal.z, -plane.distance};
            cVector4 clip;
            row.Transform(toClip, clip);
            const float values[4] = {clip.x, clip.y, clip.z, clip.w};
            SetClipPlane(static_cast<uint32_t>(count++), values);
        }
        cameraPlaneCount = count;
        RestoreClipPlanes();
    }
    if (const cFogSettings* fog = camera->GetFogSettings()) {
        const float(&c)[4] = fog->GetFogColor();
        const auto channel = [](float v) {
            const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
        };
        fogColor = channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
        SetRenderState(D3DRS_FOGCOLOR, fogColor);
    }
}

void cRenderer::AcquireDefaultSurfaces() {
    if (!device) return;
    // The objects stay the same across resets: whoever holds them sees the new surfaces.
    const auto wrap = [](cSurface*& held, cGraphicsSurface* made) {
        if (held)
            held->SetSurface(made);
        else
            held = new cD3DSurface(made, 0, 0);
        made->Release();
    };
    cGraphicsSurface* surface = nullptr;
    if (Succeeded(device->GetRenderTarget(0, &surface)) && surface) wrap(surfaces[0], surface);
    surface = nullptr;
    if (Succeeded(device->GetDepthStencilSurface(&surface)) && surface) wrap(defaultDepthStencil, surface);
    SetDepthStencil(defaultDepthStencil);
}

bool cRenderer::GetBackBuffer(cSurface* surface) {
    cDeviceLockGuard guard(*this);
    cGraphicsSurface* backBuffer = nullptr;
    if (!device || !surface || !Succeeded(device->GetBackBuffer(0, 0, &backBuffer))) return true;
    surface->SetSurface(backBuffer);
    backBuffer->Release();
    return true;
}

cSurface* cRenderer::CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t resourceFlags) {
    cGraphicsSurface* surface = nullptr;
    if (!device || !Succeeded(device->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, &surface)))
        return nullptr;
    auto* made = new cD3DSurface(surface, resourceFlags, 0);
    surface->Release();
    return made;
}

HRESULT cRenderer::GetRenderTargetData(cSurface* source, cSurface* destination) {
    if (!device || !source || !destination) return D3DERR_INVALIDCALL;
    // The copy reads the target through the device's context, which in threaded mode only the
    // lock's holder has.
    cDeviceLockGuard guard(*this);
    return device->GetRenderTargetData(source->GetDeviceSurface(), destination->GetDeviceSurface());
}

void cRenderer::ColorFill(cSurface* surface, const uint32_t* colour) {
    cDeviceLockGuard guard(*this);
    if (device && surface && colour) device->ColorFill(surface->GetDeviceSurface(), nullptr, *colour);
}

void cRenderer::CaptureFrame(const cString& name) {
    if (name.Length() == 0 || !device || !surfaces[0]) return;
    cGraphicsSurface* capture = captureQueue->Push(*device);
    if (!capture) return; // no surface for this frame: it is skipped, not queued empty
    device->LoadSurfaceFromSurface(capture, surfaces[0]->GetDeviceSurface());
    const D3DSURFACE_DESC& desc = capture->GetDesc();
    for (uint32_t y = 0; y < desc.Height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(capture->Bits() + static_cast<size_t>(y) * capture->Pitch());
        for (uint32_t x = 0; x < desc.Width; ++x)
            row[x] |= 0xFF000000u;
    }
    captureQueue->Commit(name);
}

// --- Formats, gamma and cursor

bool cRenderer::CheckTextureFormat(uint32_t adapterFormat, uint32_t resourceFlags, uint32_t resourceType,
                                   uint32_t format) {
    uint32_t usage = 0, pool = kPoolUnset;
    DecodeResourceFlags(resourceFlags, resourceType, usage, pool);
    return Succeeded(adapter->CheckDeviceFormat(adapterFormat, usage, resourceType, format));
}

bool cRenderer::IsRenderTargetFormatBlendable(uint32_t format) {
    return adapter->CheckDeviceFormat(D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING,
                                      D3DRTYPE_TEXTURE, format) == D3D_OK;
}

bool cRenderer::IsVertexTextureFormat(uint32_t format) {
    return adapter->CheckDeviceFormat(D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET | D3DUSAGE_QUERY_VERTEXTEXTURE,
                                      D3DRTYPE_TEXTURE, format) == D3D_OK;
}

void cRenderer::SetGamma(float brightness) {
    if (!capabilities.fullScreenGamma) return;
    // A value that is not finite would become an undefined integer below.
    if (!std::isfinite(brightness)) brightness = 0.0f;
    cDeviceLockGuard guard(*this);
    if (brightness == cache.gamma) return;
    cache.gamma = brightness;
    const float b = std::clamp((brightness + 10.0f) / 20.0f, 0.0f, 1.0f);
    const float exponent = 1.0f / (2.0f * b);
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i) {
        const float v = std::pow(static_cast<float>(i) / 255.0f, exponent) * 65535.0f;
        const uint16_t value = static_cast<uint16_t>(std::clamp(v, 0.0f, 65535.0f));
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    if (device) device->SetGammaRamp(0, capabilities.gammaCalibration ? D3DSGR_CALIBRATE : D3DSGR_NO_CALIBRATION, ramp);
}

// The cached value sent again (after a reset, a re-creation or a mode change).
void cRenderer::ReapplyGamma() {
    if (!capabilities.fullScreenGamma) return;
    const float gamma = cache.gamma;
    cache.gamma = std::nanf("");
    SetGamma(gamma);
}

void cRenderer::ShowCursor(uint8_t show) {
    if (device) device->ShowCursor(show != 0);
}

// --- Device lock and refresh thread

bool cRenderer::LockDevice() {
    lockNesting.fetch_add(1, std::memory_order_acq_rel);
    const bool take = IsThreadedMode();
    t_lockTaken.push_back(take);
    if (!take) return false;
    deviceLock.Enter();
    if (deviceLock.RecursionCount() == 1 && device) device->AttachThread();
    return true;
}

void cRenderer::UnlockDevice() {
    const bool taken = !t_lockTaken.empty() && t_lockTaken.back();
    if (!t_lockTaken.empty()) t_lockTaken.pop_back();
    if (taken) {
        if (deviceLock.RecursionCount() == 1 && device) device->DetachThread();
        deviceLock.Leave();
    }
    if (lockNesting.fetch_sub(1, std::memory_order_acq_rel) == 1 && threadedModeSwitchPending) {
        threadedModeSwitchPending = false;
        ApplyThreadedMode(pendingThreadedMode);
    }
}

void cRenderer::SetThreadedMode(bool on) {
    if (LockNesting() > 0) {
        pendingThreadedMode = on;
        threadedModeSwitchPending = true;
        return;
    }
    ApplyThreadedMode(on);
}

// The device's context follows the lock while threaded mode is on; outside it the main thread
// keeps it.
void cRenderer::ApplyThreadedMode(bool on) {
    if (on == IsThreadedMode()) return;
    threadedMode.store(on, std::memory_order_release);
    if (!device) return;
    if (on)
        device->DetachThread();
    else
        device->AttachThread();
}

void cRenderer::StartRefreshThread(void (*callback)(uint32_t), uint32_t userValue, uint32_t rate) {
    if (!refreshThread) return;
    SetThreadedMode(true);
    refreshThread->Start(callback, userValue, rate);
}

void cRenderer::StopRefreshThread() {
    if (refreshThread) refreshThread->Stop();
    SetThreadedMode(false);
    ResetBindings();
    Pause(resetPauseMs);
}

// --- Adapter capabilities

void cRenderer::EnumerateDisplayModes() {
    caps.displayModes.clear();
    const uint32_t count = adapter->GetAdapterModeCount(D3DFMT_X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode;
        if (!Succeeded(adapter->EnumAdapterModes(D3DFMT_X8R8G8B8, i, mode))) continue;
        if (mode.Width < 640 || mode.Height < 480) continue;
        const sDisplayMode entry{static_cast<int32_t>(mode.Width), static_cast<int32_t>(mode.Height)};
        if (std::find(caps.displayModes.begin(), caps.displayModes.end(), entry) == caps.displayModes.end())
            caps.displayModes.push_back(entry);
    }
    std::sort(caps.displayModes.begin(), caps.displayModes.end(), [](const sDisplayMode& a, const sDisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
}

void cRenderer::DetectGpu() {
    capabilities = {};
    D3DCAPS9 d;
    adapter->GetDeviceCaps(d);
    capabilities.maxTextureWidth = d.MaxTextureWidth;
    capabilities.maxTextureHeight = d.MaxTextureHeight;
    capabilities.maxVolumeExtent = d.MaxVolumeExtent;
    capabilities.maxAnisotropy = d.MaxAnisotropy;
    capabilities.maxSimultaneousTextures = d.MaxSimultaneousTextures;
    capabilities.pixelShaderVersion = d.PixelShaderVersion & 0xFFFF;
    capabilities.vertexShaderVersion = d.VertexShaderVersion & 0xFFFF;
    capabilities.fullScreenGamma = (d.Caps2 & D3DCAPS2_FULLSCREENGAMMA) != 0;
    capabilities.gammaCalibration = (d.Caps2 & D3DCAPS2_CANCALIBRATEGAMMA) != 0;
    capabilities.alphaToCoverage =
        Succeeded(adapter->CheckDeviceFormat(D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE, MakeFourCc('A', 'T', 'O', 'C')));
    const uint32_t ps = capabilities.pixelShaderVersion;
    capabilities.shaderClass = ps < 0x200 ? 1 : 2;
    if (ps <= 0x104)
        capabilities.samplerCount = 4;
    else if (ps == 0x200 || ps == 0x300)
        capabilities.samplerCount = 8;
    capabilities.shaderModel2 = ps == 0x200 || ps == 0x300;
    capabilities.userClipPlanes = d.MaxUserClipPlanes >= 1;
    capabilities.maxVertexShaderConstants = d.MaxVertexShaderConst;
    if (!(d.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) || capabilities.vertexShaderVersion < 0x101) {
        capabilities.softwareVertexProcessing = true;
        capabilities.vertexShaderVersion = 0x101;
    }
    capabilities.declTypes = {0, 1, 2, 3, 4};
    static constexpr uint32_t kDeclTypeBits[] = {5, 8, 9, 10, 11, 12, 13, 14, 15};
    for (uint32_t bit = 0; bit < std::size(kDeclTypeBits); ++bit)
        if (d.DeclTypes & (1u << bit)) capabilities.declTypes.push_back(kDeclTypeBits[bit]);
    capabilities.streamOffsets = (d.DevCaps2 & D3DDEVCAPS2_STREAMOFFSET) != 0;

    // Candidates in order of trial, with the checks each asks for: render target, depth-stencil,
    // dynamic.
    struct sCandidate {
        uint32_t format;
        bool renderTarget, depthStencil, dynamic;
    };
    const auto rt = [](uint32_t f) { return sCandidate{f, true, false, false}; };
    const auto ds = [](uint32_t f) { return sCandidate{f, true, true, false}; };
    const sCandidate candidates[] = {{MakeFourCc('A', 'T', 'I', '2'), true, false, true},
                                     {D3DFMT_R8G8B8, true, true, true},
                                     rt(D3DFMT_A8R8G8B8),
                                     rt(D3DFMT_X8R8G8B8),
                                     rt(D3DFMT_R5G6B5),
                                     rt(D3DFMT_X1R5G5B5),
                                     rt(D3DFMT_A1R5G5B5),
                                     rt(D3DFMT_A4R4G4B4),
                                     rt(D3DFMT_R3G3B2),
                                     rt(D3DFMT_A8),
                                     rt(D3DFMT_A8R3G3B2),
                                     rt(D3DFMT_X4R4G4B4),
                                     {D3DFMT_A2B10G10R10, false, false, false},
                                     rt(D3DFMT_A8B8G8R8),
                                     rt(D3DFMT_X8B8G8R8),
                                     rt(D3DFMT_G16R16),
                                     rt(D3DFMT_A2R10G10B10),
                                     rt(D3DFMT_A16B16G16R16),
                                     rt(D3DFMT_A8P8),
                                     rt(D3DFMT_P8),
                                     rt(D3DFMT_L8),
                                     rt(D3DFMT_A8L8),
                                     rt(D3DFMT_A4L4),
                                     rt(D3DFMT_V8U8),
                                     rt(D3DFMT_L6V5U5),
                                     rt(D3DFMT_X8L8V8U8),
                                     rt(D3DFMT_Q8W8V8U8),
                                     rt(D3DFMT_V16U16),
                                     rt(D3DFMT_A2W10V10U10),
                                     rt(D3DFMT_UYVY),
                                     rt(D3DFMT_R8G8_B8G8),
                                     rt(D3DFMT_YUY2),
                                     rt(D3DFMT_G8R8_G8B8),
                                     rt(D3DFMT_DXT1),
                                     rt(D3DFMT_DXT2),
                                     rt(D3DFMT_DXT3),
                                     rt(D3DFMT_DXT4),
                                     rt(D3DFMT_DXT5),
                                     ds(D3DFMT_D16_LOCKABLE),
                                     ds(D3DFMT_D32),
                                     ds(D3DFMT_D15S1),
                                     ds(D3DFMT_D24S8),
                                     ds(D3DFMT_D24X8),
                                     ds(D3DFMT_D24X4S4),
                                     ds(D3DFMT_D16),
                                     ds(D3DFMT_D32F_LOCKABLE),
                                     ds(D3DFMT_D24FS8),
                                     rt(D3DFMT_L16),
                                     rt(D3DFMT_Q16W16V16U16),
                                     rt(D3DFMT_MULTI2_ARGB8),
                                     rt(D3DFMT_R16F),
                                     rt(D3DFMT_G16R16F),
                                     rt(D3DFMT_A16B16G16R16F),
                                     rt(D3DFMT_R32F),
                                     rt(D3DFMT_G32R32F),
                                     rt(D3DFMT_A32B32G32R32F),
                                     rt(D3DFMT_CxV8U8)};
    const auto check = [this](uint32_t usage, uint32_t format) {
        return Succeeded(adapter->CheckDeviceFormat(D3DFMT_X8R8G8B8, usage, D3DRTYPE_TEXTURE, format));
    };
    for (const sCandidate& c : candidates) {
        if (!check(0, c.format)) continue;
        capabilities.textureFormats.push_back(
            {c.format, c.renderTarget && check(D3DUSAGE_RENDERTARGET, c.format),
             c.depthStencil && check(D3DUSAGE_DEPTHSTENCIL, c.format), c.dynamic && check(D3DUSAGE_DYNAMIC, c.format),
             check(D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING | D3DUSAGE_RENDERTARGET, c.format)});
    }
    caps.pixelShaderVersion = capabilities.pixelShaderVersion;
    caps.highestShaderModel = static_cast<int32_t>(capabilities.pixelShaderVersion >> 8);
}

void cRenderer::EnumerateMultisampleTypes(uint32_t backBufferFormat) {
    caps.multisampleTypes = {0};
    for (uint32_t type = 2; type <= 15; ++type)
        if (Succeeded(adapter->CheckDeviceMultiSampleType(backBufferFormat, false, type)))
            caps.multisampleTypes.push_back(type);
}

// --- Device loss walk

void cRenderer::ReleaseDefaultPoolResources() {
    cDeviceLockGuard guard(*this);
    if (!defaultSurfacesAcquired) return;
    defaultSurfacesAcquired = false;
    // Nothing bound may hold on to what goes now.
    for (uint32_t i = 0; i < cDeviceStateCache::kSamplerCount; ++i)
        SetTexture(i, nullptr);
    for (uint32_t s = 0; s < cDeviceStateCache::kStreamCount; ++s)
        SetStreamSource(s, nullptr);
    SetIndices(nullptr, 0);
    if (defaultDepthStencil) defaultDepthStencil->OnDeviceLost();
    for (cSurface* surface : surfaces)
        if (surface) surface->OnDeviceLost();
    const auto releaseDefaultPool = [](cDeviceResource* resource) {
        if (resource->IsDefaultPool()) resource->ReleaseDeviceObject();
    };
    resourceLists.queries.ForEach([](cOcclusionQuery* query) { query->ReleaseDeviceObject(); });
    resourceLists.textures.ForEach(releaseDefaultPool);
    resourceLists.surfaces.ForEach([](cSurface* surface) { surface->OnDeviceLost(); });
    resourceLists.vertexBuffers.ForEach(releaseDefaultPool);
    resourceLists.indexBuffers.ForEach(releaseDefaultPool);
    cache.Reset();
}

void cRenderer::RestoreDefaultPoolResources() {
    if (defaultSurfacesAcquired || deviceLost || !device) return;
    defaultSurfacesAcquired = true;
    AcquireDefaultSurfaces();
    cGraphicsDevice& on = *device;
    const auto recreate = [&on](cDeviceResource* resource) {
        if (resource->IsDefaultPool() && !resource->RecreateDeviceObject(on))
            DebugPrintf("ERROR: A device object could not be made again after the device was reset");
    };
    resourceLists.textures.ForEach(recreate);
    resourceLists.surfaces.ForEach([&on](cSurface* surface) { surface->OnDeviceReset(on); });
    resourceLists.vertexBuffers.ForEach(recreate);
    resourceLists.indexBuffers.ForEach(recreate);
    resourceLists.queries.ForEach([&on](cOcclusionQuery* query) { query->RecreateDeviceObject(on); });
}

cOcclusionQuery* cRenderer::CreateOcclusionQuery() {
    cDeviceLockGuard guard(*this);
    return new cOcclusionQuery(device.get());
}

void cRenderer::ReleaseDynamicBuffers() {
    dynamicVertices->ReleaseDeviceBuffer();
    dynamicIndices->ReleaseDeviceBuffer();
    dynamicBuffersHeld = false;
}

// --- Options and resources

void cRenderer::ReloadChangedResources() {
    if (!reloadResources) return;
    shaderFiles->ReloadChanged();
    // A reloaded shader file names its textures afresh: every definition loads them again before
    // the texture files themselves are looked at.
    LoadShaderTextures();
    textures->ReloadChanged();
}

// --- Named resources

cVertexFormat* cRenderer::GetVertexFormat(const cString& name) {
    return static_cast<cVertexFormat*>(vertexFormats->Get(name, cString(), true, true));
}

cShaderDefinition* cRenderer::GetShader(const cString& name) {
    cDeviceLockGuard guard(*this);
    return static_cast<cShaderDefinition*>(shaderFiles->Get(name, cString(), true, true));
}

cTexture* cRenderer::GetTexture(const cString& name, void (*loaded)(cTexture*)) {
    cDeviceLockGuard guard(*this);
    return textures->GetTexture(name, loaded, true);
}

cTexture* cRenderer::FindTexture(const cString& name, void (*loaded)(cTexture*)) {
    cDeviceLockGuard guard(*this);
    return textures->GetTexture(name, loaded, false);
}

bool cRenderer::RemoveTexture(const cString& name) {
    cDeviceLockGuard guard(*this);
    return textures->Remove(name);
}

uint32_t cRenderer::GetTextureCacheTotal() const {
    return static_cast<uint32_t>(textures->Total());
}

void cRenderer::ResetShaderStates() {
    if (cShaderDataSourceLibrary* library = cShaderDataSourceLibrary::Instance()) library->ResetAll();
    ForEachShaderDefinition([](cShaderDefinition& definition) { definition.SetUsed(false); });
}

void cRenderer::LoadShaderTextures() {
    ForEachShaderDefinition([](cShaderDefinition& definition) { definition.LoadTextures(); });
}

void cRenderer::UnloadShaderTextures() {
    ForEachShaderDefinition([](cShaderDefinition& definition) { definition.UnloadTextures(); });
}

void cRenderer::RefreshShaderDefinitions() {
    ForEachShaderDefinition([](cShaderDefinition& definition) { definition.Refresh(); });
}

template <class F> void cRenderer::ForEachShaderDefinition(F visit) {
    // Every item of the shader-file cache is a definition (ShaderFileCache makes nothing else).
    for (int32_t i = 0; i < shaderFiles->Count(); ++i)
        if (auto* definition = static_cast<cShaderDefinition*>(shaderFiles->Item(i))) visit(*definition);
}

// --- Resource creation

template <class F> HRESULT cRenderer::CreateWithRetry(F create) {
    if (!device) return D3DERR_INVALIDCALL;
    const HRESULT result = create();
    if (Succeeded(result) || result == E_OUTOFMEMORY || result == D3DERR_OUTOFVIDEOMEMORY) return result;
    RecreateDevice();
    return device ? create() : result;
}

template <class Make> cGraphicsTexture* cRenderer::CreateDeviceTexture(Make make) {
    cGraphicsTexture* made = nullptr;
    const HRESULT result = CreateWithRetry([&] {
        made = nullptr;
        const HRESULT r = make(*device, &made);
        if (!Succeeded(r)) made = nullptr;
        return r;
    });
    return Succeeded(result) ? made : nullptr;
}

cD3DTexture2D* cRenderer::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                        uint32_t resourceFlags) {
    cDeviceLockGuard guard(*this);
    uint32_t usage = 0, pool = D3DPOOL_DEFAULT;
    DecodeResourceFlags(resourceFlags, D3DRTYPE_TEXTURE, usage, pool);
    cGraphicsTexture* made = CreateDeviceTexture([&](cGraphicsDevice& on, cGraphicsTexture** out) {
        return on.CreateTexture(width, height, levels, usage, format, pool, out);
    });
    if (!made) return nullptr;
    auto* texture = new cD3DTexture2D(made, width, height, resourceFlags);
    made->Release();
    if (resourceFlags & kResourceRenderTarget)
        textureMemory += uint64_t{width} * height * GetFormatBitsPerPixel(format) / 8;
    return texture;
}

cD3DCubeTexture* cRenderer::CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t format,
                                              uint32_t resourceFlags) {
    cDeviceLockGuard guard(*this);
    uint32_t usage = 0, pool = D3DPOOL_DEFAULT;
    DecodeResourceFlags(resourceFlags, D3DRTYPE_CUBETEXTURE, usage, pool);
    cGraphicsTexture* made = CreateDeviceTexture([&](cGraphicsDevice& on, cGraphicsTexture** out) {
        return on.CreateCubeTexture(edgeLength, levels, usage, format, pool, out);
    });
    if (!made) return nullptr;
    auto* texture = new cD3DCubeTexture(made, resourceFlags);
    made->Release();
    return texture;
}

cD3DVolumeTexture* cRenderer::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                                  uint32_t format, uint32_t resourceFlags) {
    cDeviceLockGuard guard(*this);
    uint32_t usage = 0, pool = D3DPOOL_DEFAULT;
    DecodeResourceFlags(resourceFlags, D3DRTYPE_VOLUMETEXTURE, usage, pool);
    cGraphicsTexture* made = CreateDeviceTexture([&](cGraphicsDevice& on, cGraphicsTexture** out) {
        return on.CreateVolumeTexture(width, height, depth, levels, usage, format, pool, out);
    });
    if (!made) return nullptr;
    auto* texture = new cD3DVolumeTexture(made, resourceFlags);
    made->Release();
    return texture;
}

cSurface* cRenderer::CreateRenderTargetSurface(uint32_t width, uint32_t height, uint32_t format,
                                               uint32_t multisampleType) {
    cDeviceLockGuard guard(*this);
    cGraphicsSurface* made = nullptr;
    const HRESULT result = CreateWithRetry([&] {
        made = nullptr;
        const HRESULT r = device->CreateRenderTarget(width, height, format, multisampleType, false, &made);
        if (!Succeeded(r)) made = nullptr;
        return r;
    });
    if (!Succeeded(result) || !made) return nullptr;
    auto* surface = new cD3DSurface(made, kResourceRenderTarget, 0);
    made->Release();
    RegisterSurface(surface);
    surfaceMemory += uint64_t{width} * height * GetFormatBitsPerPixel(format) / 8;
    return surface;
}

cSurface* cRenderer::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                               uint32_t multisampleType, float, bool discard) {
    cDeviceLockGuard guard(*this);
    cGraphicsSurface* made = nullptr;
    const HRESULT result = CreateWithRetry([&] {
        made = nullptr;
        const HRESULT r = device->CreateDepthStencilSurface(width, height, format, multisampleType, discard, &made);
        if (!Succeeded(r)) made = nullptr;
        return r;
    });
    if (!Succeeded(result) || !made) return nullptr;
    auto* surface = new cD3DSurface(made, kResourceDepthStencil, 1);
    made->Release();
    RegisterSurface(surface);
    surfaceMemory += uint64_t{width} * height * GetFormatBitsPerPixel(format) / 8;
    return surface;
}

cD3DVertexBuffer* cRenderer::CreateVertexBuffer(uint32_t count, uint32_t resourceFlags, cVertexFormat* format) {
    if (!format) return nullptr;
    cDeviceLockGuard guard(*this);
    if (((resourceFlags >> 12) & 0xF) == 1)
        return new cD3DVertexBuffer(count, format, resourceFlags, dynamicVertices.Get());
    const uint64_t bytes = uint64_t{count} * format->GetStride();
    if (bytes == 0 || bytes > UINT32_MAX) {
        DebugPrintf("ERROR: A vertex buffer of %u vertices of %u bytes cannot be made", count, format->GetStride());
        return nullptr;
    }
    uint32_t usage = 0, pool = D3DPOOL_DEFAULT;
    DecodeResourceFlags(resourceFlags, D3DRTYPE_VERTEXBUFFER, usage, pool);
    cGraphicsBuffer* made = nullptr;
    CreateWithRetry([&] {
        made = nullptr;
        const HRESULT r = device->CreateVertexBuffer(static_cast<uint32_t>(bytes), usage, 0, pool, &made);
        if (!Succeeded(r)) made = nullptr;
        return r;
    });
    cRefPtr<cD3DVertexStore> store;
    store.Attach(new cD3DVertexStore(made, resourceFlags, static_cast<uint32_t>(bytes)));
    if (made) made->Release();
    return new cD3DVertexBuffer(count, format, resourceFlags, store.Get());
}

cD3DIndexBuffer* cRenderer::CreateIndexBuffer(uint32_t count, uint32_t resourceFlags, uint32_t indexFormat) {
    const uint64_t bytes = uint64_t{count} * cD3DIndexBuffer::IndexSize(indexFormat);
    if (bytes == 0 || bytes > UINT32_MAX) {
        DebugPrintf("ERROR: An index buffer of %u indices of format %u cannot be made", count, indexFormat);
        return nullptr;
    }
    cDeviceLockGuard guard(*this);
    uint32_t usage = 0, pool = D3DPOOL_DEFAULT;
    DecodeResourceFlags(resourceFlags, D3DRTYPE_INDEXBUFFER, usage, pool);
    cGraphicsBuffer* made = nullptr;
    CreateWithRetry([&] {
        made = nullptr;
        const HRESULT r = device->CreateIndexBuffer(static_cast<uint32_t>(bytes), usage, indexFormat, pool, &made);
        if (!Succeeded(r)) made = nullptr;
        return r;
    });
    cRefPtr<cD3DIndexStore> store;
    store.Attach(new cD3DIndexStore(made, resourceFlags, static_cast<uint32_t>(bytes)));
    if (made) made->Release();
    return new cD3DIndexBuffer(count, indexFormat, resourceFlags, store.Get());
}

// --- Shared state blocks

namespace {

template <class T> T* ShareBlock(std::vector<T*>& list, T* block, uint32_t* registered) {
    if (!block) return nullptr;
    for (T* listed : list) {
        if (listed != block && !listed->Equals(*block)) continue;
        listed->AddRef();
        block->Release();
        return listed;
    }
    block->AddRef();
    list.push_back(block);
    if (registered) ++*registered;
    return block;
}

} // namespace

cRenderStateBlock* cRenderer::ShareRenderStateBlock(cRenderStateBlock* block) {
    return ShareBlock(renderStateBlocks, block, &statistics.renderStateBlocksRegistered);
}

cTextureStageBlock* cRenderer::ShareTextureStageBlock(cTextureStageBlock* block) {
    return ShareBlock(textureStageBlocks, block, &statistics.textureStageBlocksRegistered);
}

cSamplerBlock* cRenderer::ShareSamplerBlock(cSamplerBlock* block) {
    return ShareBlock<cSamplerBlock>(samplerBlocks, block, nullptr);
}

void cRenderer::ApplyRenderStateBlock(cRenderStateBlock* block) {
    cDeviceLockGuard guard(*this);
    if (cache.renderStateBlock.Get() == block) return;
    cache.renderStateBlock.Assign(block);
    if (!block) return;
    for (const cRenderStateBlock::sEntry& entry : block->Entries())
        SetRenderState(entry.state, entry.value);
    ++statistics.current.renderStateBlocks;
}

void cRenderer::ApplyTextureStageBlock(cTextureStageBlock* block) {
    cDeviceLockGuard guard(*this);
    if (cache.textureStageBlock.Get() == block) return;
    cache.textureStageBlock.Assign(block);
    if (!block) return;
    for (const cStageStateBlock::sEntry& entry : block->Entries())
        SetTextureStageState(entry.stage, entry.type, entry.value);
    ++statistics.current.textureStageBlocks;
}

void cRenderer::ApplySamplerBlock(cSamplerBlock* block) {
    cDeviceLockGuard guard(*this);
    if (cache.samplerBlock.Get() == block) return;
    cache.samplerBlock.Assign(block);
    if (!block) return;
    for (const cStageStateBlock::sEntry& entry : block->Entries())
        SetSamplerState(entry.stage, entry.type, entry.value);
    ++statistics.current.samplerBlocks;
}

// --- Vertex declarations

cVertexDeclaration* cRenderer::GetVertexDeclaration(const sVertexDeclarationKey& key) {
    if (key.count == 0 || key.count > sVertexDeclarationKey::kMaxStreams) return nullptr;
    if (auto found = vertexDeclarations.find(key); found != vertexDeclarations.end()) {
        found->second->AddRef();
        return found->second;
    }
    auto* declaration = new cVertexDeclaration(key, device.get());
    vertexDeclarations.emplace(key, declaration);
    return declaration;
}

cVertexDeclaration* cRenderer::CreateVertexDeclarationFor(const cString& formatName) {
    // The key holds the format by pointer only: the reference GetVertexFormat took is dropped,
    // the format cache keeps the format alive.
    cRefPtr<cVertexFormat> format;
    format.Attach(GetVertexFormat(formatName));
    if (!format) return nullptr;
    sVertexDeclarationKey key;
    key.formats[key.count++] = format.Get();
    return GetVertexDeclaration(key);
}

void cRenderer::ForgetVertexDeclaration(cVertexDeclaration* declaration) {
    resourceLists.declarations.Unregister(declaration);
    std::erase_if(vertexDeclarations, [declaration](const auto& entry) { return entry.second == declaration; });
}
