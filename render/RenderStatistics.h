#pragma once
// The renderer's counts of device calls: one record for the frame being drawn and one for the
// frame before, which the end of every frame rolls over; the block registrations are totals.
#include <cstdint>

struct sRenderCallCounts {
    uint32_t renderStateBlocks = 0;
    uint32_t textureStageBlocks = 0;
    uint32_t samplerBlocks = 0;
    uint32_t renderStates = 0;
    uint32_t samplerStates = 0;
    uint32_t textureStageStates = 0;
    uint32_t vertexDeclarations = 0;
    uint32_t fixedFunctionFormats = 0;
    uint32_t streamSources = 0;
    uint32_t indexBuffers = 0;
    uint32_t pixelShaders = 0;
    uint32_t vertexShaders = 0;
    uint32_t textures = 0;
    uint32_t unused = 0;
    uint32_t depthStencils = 0;
    uint32_t viewports = 0;
    uint32_t clears = 0;
    uint32_t vertexConstantUploads = 0;
    uint32_t pixelConstantUploads = 0;
    uint32_t vertexConstantBytes = 0;
    uint32_t pixelConstantBytes = 0;
};

class cRenderStatistics {
public:
    sRenderCallCounts current;
    sRenderCallCounts previous;
    uint32_t renderStateBlocksRegistered = 0;
    uint32_t textureStageBlocksRegistered = 0;

    void RollOver() {
        previous = current;
        current = {};
    }
};
