#pragma once
// Minimal: the four light matrices and the shadow-map size that the per-camera constants read; it
// lacks the shadow cameras, the depth target and the drawing of the pass.
//
// The shadow-buffer pass of a light (cLight::SetShadowPass).
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"

#include <cstdint>

class cShadowBufferPass : public cRefCounted {
public:
    static constexpr int32_t kSplits = 4;

    const cMatrix4& GetLightMatrix(int32_t split) const { return lightMatrices[split]; }
    void SetLightMatrix(int32_t split, const cMatrix4& matrix) {
        if (split >= 0 && split < kSplits) lightMatrices[split] = matrix;
    }
    int32_t GetMapSize() const { return mapSize; }
    void SetMapSize(int32_t size) { mapSize = size; }

private:
    cMatrix4 lightMatrices[kSplits];
    int32_t mapSize = 0;
};
