#include "render/DeviceStateCache.h"

#include "render/RenderTargetSet.h"
#include "render/ShaderObject.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/Viewport.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"

#include <cstring>

cDeviceStateCache::cDeviceStateCache() = default;
cDeviceStateCache::~cDeviceStateCache() = default;

void cDeviceStateCache::Reset() {
    renderStateBlock.Assign(nullptr);
    textureStageBlock.Assign(nullptr);
    samplerBlock.Assign(nullptr);
    std::memset(renderStateValid, 0, sizeof renderStateValid);
    pixelShader = nullptr;
    vertexShader = nullptr;
    declaration.Assign(nullptr);
    indexBuffer.Assign(nullptr);
    baseVertexIndex = -1;
    for (sStream& stream : streams)
        stream = {};
    for (uint32_t i = 0; i < kPixelSamplerCount; ++i) {
        std::memset(units[i].valid, 0, sizeof units[i].valid);
        units[i].texture.Assign(nullptr);
    }
    for (sSamplerRecord& sampler : samplers)
        std::memset(sampler.valid, 0, sizeof sampler.valid);
    renderTargetSet.Assign(nullptr);
    std::memset(clipPlanes, 0, sizeof clipPlanes);
}
