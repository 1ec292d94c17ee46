#pragma once
// The shadow-buffer pass of one shadow-casting light (cLight::SetShadowPass): it renders the
// casters of the light's scene into the shared shadow depth target and keeps what receiving shaders
// need (the light direction, the split distances, a texture matrix per split).
//
// Each frame, for one view camera, the view distance is cut into four slices; each gets a split
// camera fitted with a perspective shadow map (ShadowBufferPassFitting.cpp) and is drawn into one quarter of
// the depth target as an "SHBU" render batch, the four scene traversals running on the worker pool.
// A single-box mode fits split camera 0 orthographically around a box (a cockpit, the map view)
// and draws into the whole target.
//
// Receivers compare a linear light depth in [0, 1] per split (depthRow), not the split camera's
// projected depth: the split cameras hand the same row to the casters' shaders.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "render/shadow/ShadowRenderJob.h"

#include <cstdint>
#include <memory>
#include <vector>

class c3dNode;
class cCamera;
class cLight;
class cRenderTargetSet;
class cScene;
class cTexture;
class cViewport;
class SEntityHandleRecord;

class cShadowBufferPass : public cRefCounted {
public:
    static constexpr int32_t kSplits = 4;
    // The pass index of the split cameras: they draw nodes whose pass mask has bit 2.
    static constexpr int32_t kShadowPassIndex = 2;
    // The split cameras clear depth only.
    static constexpr uint32_t kSplitClearFlags = 2;
    static constexpr float kDefaultClipDistance = 30000.0f;
    static constexpr float kSlideFactor = 1.5f;
    // tan 25 degrees: the sun is kept at least this steep above (or below) the horizon.
    static constexpr float kMinLightSlope = 0.46630766f;
    // A view camera below this height is under water: the split cameras then keep y <= 2.
    static constexpr float kUnderwaterHeight = -5.0f;

    // A new pass of the light's scene (count 1), sized to the depth target; the caller hands it
    // to cLight::SetShadowPass and drops its own reference.
    static cShadowBufferPass* Create(cLight* light);
    ~cShadowBufferPass() override;
    cShadowBufferPass(const cShadowBufferPass&) = delete;
    cShadowBufferPass& operator=(const cShadowBufferPass&) = delete;

    // The depth target's depth texture while it is active, else "white.tga" (nothing in shadow).
    // Not counted.
    virtual cTexture* GetShadowTexture() const;
    // The depth target's colour texture while it is active, else "white.tga".
    virtual cTexture* GetShadowColorTexture() const;

    // The frame's four splits for the view camera: matrices reset to identity, then (only while
    // the depth target is active) the light direction, the foliage, and RenderCascades.
    void Render(cCamera* viewCamera);
    // Fits the four split cameras and queues their "SHBU" batches, collected on the worker pool.
    void RenderCascades();
    // Draws the node's subtree alone into the whole target at once, fitted to the box (the cockpit).
    void RenderObjectShadow(c3dNode* node, cCamera* viewCamera, const cVector3& boxMin, const cVector3& boxMax);
    // Queues the whole scene into the whole target, fitted to the box (the map view).
    void QueueBoxShadow(cCamera* viewCamera, const cVector3& boxMin, const cVector3& boxMax);
    // After the frame's batches were drawn; nothing to do.
    void EndFrame() {}

    // Clip space to the viewport's rectangle of the depth target, in texture coordinates, with
    // the half-texel offset.
    cMatrix4 GetViewportTextureMatrix(const cViewport& viewport) const;

    // Fits split camera `split` to the view camera's slice from near to far (ShadowBufferPassFitting.cpp).
    // A degenerate fit (no extent in the light's depth or across it) leaves the split's matrices at
    // identity and its camera as it was, and answers false.
    bool FitSplitCamera(float nearDistance, float farDistance, int32_t split);
    // Fits split camera 0 orthographically around the box, the light looking at the view camera's
    // position; splitFar becomes 100, 200, 300, 400. False (matrices at identity) for a box flat
    // in the light's view.
    bool FitBox(cCamera* viewCamera, const cVector3& boxMin, const cVector3& boxMax);

    // The virtual camera's slide back along the view axis for a slice [n, f]: with q = slideFactor
    // / sine (the sine of the angle between view and light, taken as 1e-6 below that), the slice
    // moves by N = (f - n) q - f + 0.0001 when q >= f / (f - n), else stays.
    struct sSlide {
        float slide = 0.0f;
        float nearDistance = 0.0f;
        float farDistance = 0.0f;
    };
    static sSlide SlideBack(float nearDistance, float farDistance, float slideFactor, float sine);

    // The light direction Render and FitBox use: a directional light's direction, normalised and
    // kept at least 25 degrees off the horizon; (0, 1, 0) for any other light.
    static cVector3 SteepenedLightDirection(const cLight* light);

    // Whether the four traversals go to the pool's workers (the program's "singlethread" mode runs
    // them on the calling thread); the game sets it from its world clock.
    static inline bool multiThreaded = true;
    // Below this many scene nodes the four walks together take a few tens of microseconds, less
    // than waking the workers: they run on the calling thread.
    static constexpr uint32_t kMinPooledNodes = 256;
    // On the pool each split's walk is one job, and a further part for every this many nodes, as
    // long as the four splits' parts do not outnumber the participating threads (and at most
    // sShadowSplitWork::kMaxParts). The walk of the split that holds most casters is several
    // times the others', so on eight threads a scene of a few thousand nodes already gains from
    // halving every walk (two parts of 2,000 boxes ran about a fifth faster than one); the merges
    // that follow cost little next to that.
    static inline uint32_t nodesPerPart = 512;
    // The number of parts of each split's walk in the last RenderCascades.
    int32_t GetPartCount() const { return partCount; }
    // Whether the last RenderCascades handed its walks to the workers.
    bool RanOnPool() const { return ranOnPool; }

    // --- What receivers and tests read
    float GetClipDistance() const { return clipDistance; }
    void SetClipDistance(float value) { clipDistance = value; }
    cLight* GetLight() const { return light; }
    // The light's scene as it was at creation; null once that scene is gone.
    cScene* GetScene() const;
    const cVector3& GetLightDir() const { return lightDir; }
    void SetLightDir(const cVector3& value) { lightDir = value; }
    float GetSplitFar(int32_t split) const { return splitFar[split]; }
    const float* GetSplitFars() const { return splitFar; }
    const cMatrix4& GetViewProj(int32_t split) const { return viewProj[split]; }
    const cMatrix4& GetTexMatrix(int32_t split) const { return texMatrix[split]; }
    const cMatrix4& GetViewportBias(int32_t split) const { return viewportBias[split]; }
    const cMatrix4& GetDepthMatrix(int32_t split) const { return depthMatrix[split]; }
    const float* GetDepthRow(int32_t split) const { return depthRow[split]; }
    bool IsLightBehind(int32_t split) const { return lightBehind[split] != 0; }
    // The split's light projection is orthographic (the light parallel to the virtual near plane).
    bool IsOrthographic(int32_t split) const { return orthographic[split] != 0; }
    void SetSlideFactor(float value) { slideFactor = value; }
    cCamera* GetSplitCamera(int32_t split) const { return camera[split]; }
    cViewport* GetSplitViewport(int32_t split) const { return viewport[split]; }
    cViewport* GetWholeViewport() const { return wholeViewport; }
    cRenderTargetSet* GetSplitTargetSet(int32_t split) const { return targetSet[split]; }
    cRenderTargetSet* GetWholeTargetSet() const { return wholeTargetSet; }
    uint32_t GetTargetWidth() const { return targetWidth; }
    uint32_t GetTargetHeight() const { return targetHeight; }
    cCamera* GetViewCamera() const { return viewCamera; }
    // Sets the view camera an operation works with (held), or none; FitSplitCamera reads it.
    void SetViewCamera(cCamera* camera);

private:
    explicit cShadowBufferPass(cLight* light);

    // The depth target exists and shadows are on.
    static bool TargetActive();
    void ResetMatrices();
    // The box modes' common start: the view camera held, camera 0 on the whole target, fitted.
    bool FitWholeTarget(cCamera* viewCamera, const cVector3& boxMin, const cVector3& boxMax);
    // Brings the world matrices and bounds of the scene's nodes, and the view camera's cached
    // matrices, up to date before traversals run on several threads; chooses whether the walks
    // go to the pool and in how many parts, and cuts the root list into partCount runs of about
    // equal numbers of nodes (partFirst, partRoots).
    void PrepareSceneForJobs(cScene* scene);
    // Queues the jobs of one split's walk; parts 1 and on collect into their own lists.
    void PushSplitJobs(int32_t split, cScene* scene, cRenderBatch* batch);
    // The split's "SHBU" batch for this frame: the pass's own, taken up again, unless the batch
    // manager still lists it (kept for the refresh thread), when a new one is made for the
    // manager to delete.
    cRenderBatch* TakeSplitBatch(int32_t split, cScene* scene);

    float clipDistance = kDefaultClipDistance;
    cLight* light = nullptr;
    cViewport* viewport[kSplits] = {}; // counted
    cCamera* camera[kSplits] = {};     // counted
    cCamera* viewCamera = nullptr;     // counted, during an operation only
    SEntityHandleRecord* sceneRecord = nullptr;
    cVector3 lightDir{0.0f, 1.0f, 0.0f};
    cMatrix4 viewProj[kSplits];
    cMatrix4 texMatrix[kSplits];
    cMatrix4 viewportBias[kSplits];
    cTexture* whiteTexture = nullptr; // counted
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    float splitFar[kSplits] = {};
    uint8_t lightBehind[kSplits] = {};
    uint8_t orthographic[kSplits] = {};
    cMatrix4 depthMatrix[kSplits];
    // The split cameras point at these rows (cCamera::SetShaderVector).
    float depthRow[kSplits][4] = {};
    float slideFactor = kSlideFactor;
    cRenderTargetSet* targetSet[kSplits] = {};  // counted
    cRenderTargetSet* wholeTargetSet = nullptr; // counted
    cViewport* wholeViewport = nullptr;         // counted

    // The splits' batches, made once and recycled by the batch manager after drawing.
    std::unique_ptr<cRenderBatch> splitBatch[kSplits];

    // The frame's cut of the scene's roots, and each split's batch and parts.
    int32_t partCount = 1;
    bool ranOnPool = false;
    c3dNode* partFirst[sShadowSplitWork::kMaxParts] = {};
    int32_t partRoots[sShadowSplitWork::kMaxParts] = {};
    std::vector<c3dNode*> roots;
    std::vector<uint32_t> rootNodes;
    sShadowSplitWork work[kSplits];
    cShadowMergeJob mergeJob;
};
