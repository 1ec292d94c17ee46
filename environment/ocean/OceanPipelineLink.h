#pragma once
// What the ocean needs of the post-processing pipeline each frame: the camera's far-plane corner
// rays, the underwater switch of the post effects and the scene pass's colour targets with their
// texture. The base answers on its own (corners computed here, no scene targets, the switch kept);
// the game hands the ocean a link that forwards to its pipeline.
#include "core/math/Vector4.h"

#include <array>

class cCamera;
class cRenderTargetSet;
class cSurface;
class cTexture;

class cOceanPipelineLink {
public:
    virtual ~cOceanPipelineLink() = default;

    // The camera's four far-plane corner rays (near taken as at least 0.5) in world orientation,
    // w = 1, in the order (-x, +y), (+x, +y), (-x, -y), (+x, -y).
    virtual void GetFrustumCorners(cCamera* camera, std::array<cVector4, 4>& rows);
    virtual void SetUnderwaterWaveOn(bool on) { underwater = on; }
    // The colour targets of the scene pass, or none.
    virtual cRenderTargetSet* GetSceneTargetSet() { return nullptr; }
    // The colour surface the scene is drawn into: target 0 of the scene target set; without one
    // (the base), the renderer's current target, else its back buffer.
    virtual cSurface* GetSceneColourSurface();
    // The full-size scene texture, or none.
    virtual cTexture* GetSceneTexture() { return nullptr; }

    bool IsUnderwaterWaveOn() const { return underwater; }

private:
    bool underwater = false;
};
