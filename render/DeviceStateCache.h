#pragma once
// What the renderer last sent to the device: render, texture-stage and sampler states with a
// valid flag each, the bound textures, shaders, streams, indices and declaration, the current
// render-target set and viewport, the user clip planes and the gamma value. The renderer drops a
// change that would send the same thing again, so that a material may set all its state before
// every draw and only the differences reach the device.
#include "core/RefCounted.h"
#include "core/math/PlaneSet.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/StateBlocks.h"

#include <cstdint>

class cD3DVertexBuffer;
class cD3DIndexBuffer;
class cRenderTargetSet;
class cShaderObject;
class cTexture;
class cVertexDeclaration;
class cViewport;

class cDeviceStateCache {
public:
    // Engine sampler numbers: 0-15 the pixel samplers, 16-19 the vertex samplers.
    static constexpr uint32_t kSamplerCount = 20;
    static constexpr uint32_t kPixelSamplerCount = 16;
    static constexpr uint32_t kStreamCount = 4;
    static constexpr uint32_t kClipPlaneCount = 6;

    struct sTextureUnit {
        uint8_t valid[36] = {}; // 33 used, padded to a multiple of 4
        uint32_t values[kTextureStageStateCount] = {};
        cRefPtr<cTexture> texture;
    };
    struct sSamplerRecord {
        uint8_t valid[16] = {}; // 14 used
        uint32_t values[kSamplerStateCount] = {};
    };
    struct sStream {
        cRefPtr<cD3DVertexBuffer> buffer;
        uint32_t stride = 0;
        uint32_t offset = 0;
        uint32_t frequency = 0;
    };

    cDeviceStateCache();
    ~cDeviceStateCache();

    // Forgets everything the device may hold differently now; sends nothing. The vertex-sampler
    // textures (units 16-19), the viewport, the camera's frustum and the gamma value stay.
    void Reset();

    // The device sampler of an engine sampler: 16-19 become the vertex-texture samplers 257-260.
    static uint32_t DeviceSampler(uint32_t sampler) {
        return sampler < kPixelSamplerCount ? sampler : sampler + (D3DVERTEXTEXTURESAMPLER0 - kPixelSamplerCount);
    }

    cRefPtr<cRenderStateBlock> renderStateBlock;
    cRefPtr<cTextureStageBlock> textureStageBlock;
    cRefPtr<cSamplerBlock> samplerBlock;
    uint8_t renderStateValid[kRenderStateCount] = {};
    uint32_t renderStateValues[kRenderStateCount] = {};
    sTextureUnit units[kSamplerCount];
    sSamplerRecord samplers[kSamplerCount];
    cShaderObject* pixelShader = nullptr; // no reference held
    cShaderObject* vertexShader = nullptr;
    sStream streams[kStreamCount];
    cRefPtr<cVertexDeclaration> declaration;
    cRefPtr<cD3DIndexBuffer> indexBuffer;
    int32_t baseVertexIndex = -1;
    cPlaneSet cameraFrustum;
    // Held, so that GetViewport never hands out a viewport that is gone.
    cRefPtr<cViewport> viewport;
    cRefPtr<cRenderTargetSet> renderTargetSet;
    float clipPlanes[kClipPlaneCount][4] = {};
    float gamma = 0.0f;
};
