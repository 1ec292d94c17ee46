#pragma once
// Minimal: the four light matrices and the shadow-map size that the per-camera constants read, the
// shadow texture receivers sample (always the white texture: shadows are never active), and a node
// drawn alone as a "SHBU" batch through one camera of its own; it lacks the shadow cameras fitted
// to the light, the depth target and the drawing of the pass.
//
// The shadow-buffer pass of a light (cLight::SetShadowPass).
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;
class cCamera;
class cTexture;

class cShadowBufferPass : public cRefCounted {
public:
    // Takes the renderer's "white.tga" (when a renderer exists).
    cShadowBufferPass();
    ~cShadowBufferPass() override;

    // The texture receiving shaders sample for this light's shadows: the depth target's while
    // shadows are active, else the white texture (not counted; none without a renderer).
    cTexture* GetShadowTexture() const { return whiteTexture; }

    // Adds a batch that draws the node alone into the shadow buffer fitted to the box; the caller
    // draws or removes it (the manager's last batch).
    void DrawNodeFitted(c3dNode* node, const cVector3& boxMin, const cVector3& boxMax);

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
    cCamera* camera = nullptr;        // counted, made on first use
    cTexture* whiteTexture = nullptr; // counted
};
