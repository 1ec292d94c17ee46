#pragma once
// Screen displacement: a height field kept in two ping-pong targets, into which the objects of the
// private scene "DistortScene" draw every frame; the field is blurred and damped from frame to
// frame, and a second pass turns it into displacement vectors in D (two float channels), which the
// final passes use to offset the picture. Meshes queued by AddDistortion draw straight into D for
// one frame.
#include "render/post/PostEffect.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cCamera;
class cMesh;
class cRenderTargetSet;
class cScene;

class cDisplacementEffect : public cPostEffect {
public:
    static constexpr float kBumpFadeFactor = 1.8f;
    // Frames without anything to distort after which the field is flat: each frame divides it by
    // the fade factor, and 1.8^48 takes even the largest half float below the smallest one.
    static constexpr int32_t kSettleFrames = 48;

    cDisplacementEffect() = default;
    ~cDisplacementEffect() override;

    // False, with nothing made, when the device cannot render into a single-float texture or into
    // G16R16F.
    bool Setup(uint32_t width, uint32_t height);
    void Frame(cCamera* sceneCamera);

    // Without a mesh the node moves into "DistortScene" until it is cleared; with one, a clone of the
    // node draws the mesh into D for this frame only.
    void AddDistortion(c3dNode* node, cMesh* mesh);
    void ClearDistortions();
    void ResetDistortion();
    void ReleaseQueued();

    cPostEffectTarget* GetDisplacementTarget() const { return displacement; }
    const float* GetHalfTexel() const { return halfTexel; }
    cScene* GetScene() const { return scene; }
    size_t QueuedCount() const { return queue.size(); }
    uint32_t GetHeightFormat() const { return heightFormat; }
    bool CanBlend() const { return blending; }
    bool IsClearRequested() const { return clearRequested; }
    bool IsResetRequested() const { return resetRequested; }
    // Nothing has distorted the picture for kSettleFrames frames: the field is flat, Frame draws
    // nothing, and the final passes take no offsets (the black texture) in place of D.
    bool IsSettled() const { return idleFrames >= kSettleFrames; }

private:
    struct sQueued {
        c3dNode* clone = nullptr;
        cMesh* mesh = nullptr;
    };

    cPostEffectTarget* heights[2] = {};        // counted: H0, H1
    cPostEffectTarget* displacement = nullptr; // counted: D
    cPostEffectPass* dampPass = nullptr;       // counted
    cPostEffectPass* bumpPass = nullptr;       // counted
    cScene* scene = nullptr;                   // counted
    cCamera* camera = nullptr;                 // counted
    cRenderTargetSet* targets = nullptr;       // counted
    float halfTexel[2] = {};
    float texelRow[4] = {};
    float fullTexel[2] = {};
    float sampleOffsets[16][4] = {};
    float sampleWeights[16][4] = {};
    float bumpFadeFactor = kBumpFadeFactor;
    float bumpHeight = 2.0f;
    float refractionIndex = 1.7f;
    bool clearRequested = false;
    bool resetRequested = false;
    bool blending = false;
    int32_t idleFrames = 0;
    uint32_t heightFormat = 0;
    uint32_t displacementFormat = 0;
    std::vector<sQueued> queue;
};
