#include "render/shadow/ShadowBufferPass.h"

#include "core/thread/JobBatch.h"
#include "render/RenderBatchManager.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/Viewport.h"
#include "render/batches/RenderBatch.h"
#include "render/resources/D3DTexture2D.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "render/shadow/ShadowRenderJob.h"
#include "render/shadow/ShadowViewPreparer.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/EntityHandle.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"

#include <algorithm>
#include <cmath>

namespace {

// The render-batch parameters of every shadow batch; their meaning belongs to the renderer.
constexpr int32_t kBatchParams[3] = {0, 98, 30};
// Under water the split cameras keep what lies at y <= 2 (the plane -y + 2 >= 0).
constexpr float kUnderwaterClipHeight = 2.0f;

struct sSplitRange {
    float nearDistance;
    float farDistance;
};
constexpr sSplitRange kSplitRanges[cShadowBufferPass::kSplits] = {
    {5.0f, 35.0f}, {35.0f, 100.0f}, {100.0f, 300.0f}, {300.0f, 1000.0f}};

cString SplitCameraName(int32_t split) {
    return cString("ShadowBufferCamera").Concat(cString::FromInt(split));
}

// Brings the node's and its descendants' cached world matrices and bounds up to date; answers how
// many nodes that is.
uint32_t PrepareSubtree(c3dNode* node) {
    node->WorldMatrix();
    node->GetWorldBoundingSphere();
    uint32_t count = 1;
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        count += PrepareSubtree(child);
    return count;
}

} // namespace

cShadowBufferPass* cShadowBufferPass::Create(cLight* light) {
    return new cShadowBufferPass(light);
}

cShadowBufferPass::cShadowBufferPass(cLight* owner) : light(owner) {
    if (cScene* scene = light ? light->GetScene() : nullptr)
        if ((sceneRecord = scene->HandleRecord())) sceneRecord->AddRef();
    cShadowDepthTarget* target = cShadowDepthTarget::Instance();
    if (target) {
        targetWidth = target->GetWidth();
        targetHeight = target->GetHeight();
    }
    if (cRenderer* renderer = cRenderer::Instance()) whiteTexture = renderer->GetTexture(cString("white.tga"));

    wholeViewport = new cViewport();
    wholeViewport->SetPosition({0, 0});
    wholeViewport->SetSize({targetWidth, targetHeight});
    wholeViewport->SetMinZ(0.0f);
    wholeViewport->SetMaxZ(1.0f);

    for (int32_t i = 0; i < kSplits; ++i) {
        camera[i] = new cCamera(SplitCameraName(i));
        camera[i]->SetPassIndex(kShadowPassIndex);
        camera[i]->SetClearFlags(kSplitClearFlags);
        camera[i]->SetClearColor(0xFFFFFFFFu);
    }
    const uint32_t halfWidth = targetWidth / 2;
    const uint32_t halfHeight = targetHeight / 2;
    for (int32_t i = 0; i < kSplits; ++i) {
        viewport[i] = new cViewport();
        viewport[i]->SetPosition({(i & 1) ? halfWidth : 0u, (i & 2) ? halfHeight : 0u});
        viewport[i]->SetSize({halfWidth, halfHeight});
        viewport[i]->SetMinZ(0.0f);
        viewport[i]->SetMaxZ(1.0f);
        camera[i]->SetViewport(viewport[i]);
        viewportBias[i] = GetViewportTextureMatrix(*viewport[i]);
    }

    cSurface* colour = target ? target->GetColorSurface() : nullptr;
    cSurface* depth = target ? target->GetDepthSurface() : nullptr;
    auto makeSet = [colour, depth] {
        auto* set = new cRenderTargetSet();
        set->SetRenderTarget(0, colour);
        set->SetDepthStencil(depth);
        return set;
    };
    for (cRenderTargetSet*& set : targetSet)
        set = makeSet();
    wholeTargetSet = makeSet();
}

cShadowBufferPass::~cShadowBufferPass() {
    if (cRenderBatchManager* manager = cRenderBatchManager::Instance())
        for (std::unique_ptr<cRenderBatch>& batch : splitBatch)
            manager->HandOverIfListed(batch);
    ReleaseRef(viewCamera);
    ReleaseRef(wholeViewport);
    for (cViewport*& v : viewport)
        ReleaseRef(v);
    for (cCamera*& c : camera) {
        if (!c) continue;
        c->SetViewport(nullptr);
        c->SetShaderVector(nullptr);
        c->Detach();
        c = nullptr;
    }
    ReleaseRef(whiteTexture);
    for (cRenderTargetSet*& set : targetSet)
        ReleaseRef(set);
    ReleaseRef(wholeTargetSet);
    if (sceneRecord) sceneRecord->Release();
}

cScene* cShadowBufferPass::GetScene() const {
    return sceneRecord ? static_cast<cScene*>(sceneRecord->Target()) : nullptr;
}

bool cShadowBufferPass::TargetActive() {
    const cShadowDepthTarget* target = cShadowDepthTarget::Instance();
    return target && target->IsActive();
}

cTexture* cShadowBufferPass::GetShadowTexture() const {
    const cShadowDepthTarget* target = cShadowDepthTarget::Instance();
    return target && target->IsActive() ? static_cast<cTexture*>(target->GetDepthTexture()) : whiteTexture;
}

cTexture* cShadowBufferPass::GetShadowColorTexture() const {
    const cShadowDepthTarget* target = cShadowDepthTarget::Instance();
    return target && target->IsActive() ? static_cast<cTexture*>(target->GetColorTexture()) : whiteTexture;
}

void cShadowBufferPass::SetViewCamera(cCamera* value) {
    SetRef(viewCamera, value);
}

cMatrix4 cShadowBufferPass::GetViewportTextureMatrix(const cViewport& view) const {
    cMatrix4 m;
    if (targetWidth == 0 || targetHeight == 0) return m;
    const float W = static_cast<float>(targetWidth);
    const float H = static_cast<float>(targetHeight);
    const float x = static_cast<float>(view.GetPosition().first);
    const float y = static_cast<float>(view.GetPosition().second);
    const float w = static_cast<float>(view.GetWidth());
    const float h = static_cast<float>(view.GetHeight());
    m.SetRow(0, {w / (2.0f * W), 0.0f, 0.0f, 0.0f});
    m.SetRow(1, {0.0f, -h / (2.0f * H), 0.0f, 0.0f});
    m.SetRow(2, {0.0f, 0.0f, 1.0f, 0.0f});
    m.SetRow(3, {x / W + w / (2.0f * W) + 0.5f / W, y / H + h / (2.0f * H) + 0.5f / H, 0.0f, 1.0f});
    return m;
}

cVector3 cShadowBufferPass::SteepenedLightDirection(const cLight* from) {
    const auto* sun = dynamic_cast<const cDirectionalLight*>(from);
    if (!sun) return {0.0f, 1.0f, 0.0f};
    cVector3 d;
    Vec3NormalizeTo(d, sun->GetDirection());
    if (d.y >= 0.0f)
        d.y = std::max(d.y, kMinLightSlope);
    else
        d.y = std::min(d.y, -kMinLightSlope);
    cVector3 result;
    Vec3NormalizeTo(result, d);
    return result;
}

void cShadowBufferPass::ResetMatrices() {
    for (int32_t i = 0; i < kSplits; ++i) {
        viewProj[i].SetIdentity();
        texMatrix[i].SetIdentity();
    }
}

void cShadowBufferPass::Render(cCamera* view) {
    ResetMatrices();
    if (!TargetActive() || !view) return;
    for (int32_t i = 0; i < kSplits; ++i)
        camera[i]->SetViewport(viewport[i]);
    SetViewCamera(view);
    lightDir = SteepenedLightDirection(light);
    if (cShadowViewPreparer* preparer = cShadowViewPreparer::Current()) preparer->PrepareShadowView(view);
    RenderCascades();
    SetViewCamera(nullptr);
}

void cShadowBufferPass::PrepareSceneForJobs(cScene* scene) {
    roots.clear();
    rootNodes.clear();
    uint64_t total = 0;
    for (c3dNode* root = scene ? scene->GetFirstRoot() : nullptr; root; root = root->GetNextSibling()) {
        roots.push_back(root);
        rootNodes.push_back(PrepareSubtree(root));
        total += rootNodes.back();
    }
    cJobBatch* jobs = GetJobBatch();
    const int32_t workers = jobs->WorkerCount();
    ranOnPool = multiThreaded && workers > 0 && total >= kMinPooledNodes;
    partCount = 1;
    if (ranOnPool) {
        const int32_t fit = std::max((workers + 1) / kSplits, 1);
        const uint64_t wanted = 1 + total / std::max<uint64_t>(nodesPerPart, 1);
        partCount = static_cast<int32_t>(
            std::min<uint64_t>(wanted, static_cast<uint64_t>(std::min(fit, sShadowSplitWork::kMaxParts))));
    }
    // Part p ends with the root at which the running node count first reaches (p + 1) / parts of
    // the total; a part may be left without roots.
    const int32_t parts = partCount;
    size_t next = 0;
    uint64_t running = 0;
    for (int32_t p = 0; p < parts; ++p) {
        const uint64_t end = total * static_cast<uint64_t>(p + 1) / static_cast<uint64_t>(parts);
        partFirst[p] = next < roots.size() ? roots[next] : nullptr;
        partRoots[p] = 0;
        while (next < roots.size() && (running < end || p == parts - 1)) {
            running += rootNodes[next++];
            ++partRoots[p];
        }
    }
    if (viewCamera) {
        viewCamera->GetViewMatrix();
        viewCamera->GetViewProjMatrix();
        viewCamera->GetFrustum();
    }
}

void cShadowBufferPass::RenderCascades() {
    if (!viewCamera) return;
    slideFactor = kSlideFactor;
    bool fitted[kSplits];
    for (int32_t i = 0; i < kSplits; ++i) {
        splitFar[i] = kSplitRanges[i].farDistance;
        fitted[i] = FitSplitCamera(kSplitRanges[i].nearDistance, kSplitRanges[i].farDistance, i);
    }

    cScene* scene = GetScene();
    cJobBatch* jobs = GetJobBatch();
    // The traversals read world matrices and bounds that nodes compute lazily: computed here, no
    // two workers write the same cache.
    PrepareSceneForJobs(scene);
    const bool underwater = viewCamera->WorldMatrix().Translation().y < kUnderwaterHeight;
    cRenderBatchManager* manager = GetRenderBatchManager();
    cRenderBatch* batches[kSplits] = {};
    for (int32_t i = 0; i < kSplits; ++i) {
        // A split whose fit failed keeps last frame's camera: nothing is drawn for it.
        if (!fitted[i]) continue;
        if (underwater)
            camera[i]->SetClipPlane({{0.0f, -1.0f, 0.0f}, -kUnderwaterClipHeight, 0});
        else
            camera[i]->ClearClipPlane();
        camera[i]->GetFrustum();
        camera[i]->GetViewMatrix();
        cRenderBatch* batch = TakeSplitBatch(i, scene);
        manager->AppendBatch(batch, false);
        batches[i] = batch;
    }
    // The splits' walks differ several times over in cost (the slices that hold most casters
    // queue most items). Participants take jobs from the last pushed down, and the calling thread
    // starts first while the workers wake: the split whose walk took longest last frame is pushed
    // last, so it starts at once rather than behind the cheap ones.
    int32_t order[kSplits] = {0, 1, 2, 3};
    std::stable_sort(order, order + kSplits,
                     [this](int32_t a, int32_t b) { return work[a].Nanoseconds() < work[b].Nanoseconds(); });
    for (int32_t i : order)
        if (batches[i]) PushSplitJobs(i, scene, batches[i]);
    jobs->Run(ranOnPool);
    // Handing the collected items over is a small share of the walk: done here, it costs no
    // second wait for the workers.
    if (partCount > 1)
        for (int32_t i = 0; i < kSplits; ++i)
            if (batches[i]) mergeJob.Run(reinterpret_cast<uintptr_t>(&work[i]));
    for (sShadowSplitWork& split : work) {
        split.batch = nullptr;
        for (cRefPtr<cRenderContext>& context : split.contexts)
            if (context) {
                // Nothing of this frame is held on to the next.
                context->camera.Reset();
                context->referenceCamera.Reset();
                context->targets.Reset();
                context->batch = nullptr;
            }
    }
    // Instanced draws write the shared dynamic vertex store: on this thread, after the traversals.
    for (cRenderBatch* batch : batches)
        if (batch) batch->BuildInstancedDraws();
}

cRenderBatch* cShadowBufferPass::TakeSplitBatch(int32_t split, cScene* scene) {
    std::unique_ptr<cRenderBatch>& own = splitBatch[split];
    cRenderBatch* batch = own.get();
    if (own && !GetRenderBatchManager()->Holds(batch)) {
        batch->Reset(scene, camera[split], viewCamera, targetSet[split]);
        return batch;
    }
    batch = new cRenderBatch(scene, camera[split], viewCamera, targetSet[split]);
    batch->SetClearParams(kBatchParams[0], kBatchParams[1], kBatchParams[2]);
    batch->SetTag(cString("SHBU"));
    if (!own) {
        batch->SetReused(true);
        own.reset(batch);
    }
    return batch;
}

void cShadowBufferPass::PushSplitJobs(int32_t split, cScene* scene, cRenderBatch* batch) {
    sShadowSplitWork& splitWork = work[split];
    splitWork.batch = batch;
    splitWork.partCount = partCount;
    cJobBatch* jobs = GetJobBatch();
    for (int32_t p = 0; p < partCount; ++p) {
        cRenderContext* context = batch->GetContext();
        if (p > 0) {
            cRefPtr<cRenderContext>& own = splitWork.contexts[p];
            if (!own) own.Attach(new cRenderContext());
            own->camera.Assign(context->camera.Get());
            own->referenceCamera.Assign(context->referenceCamera.Get());
            own->targets.Assign(context->targets.Get());
            own->batch = batch;
            splitWork.items[p].clear();
            own->collected = &splitWork.items[p];
            context = own.Get();
        }
        splitWork.parts[p] = {scene, context, partFirst[p], partRoots[p]};
        jobs->Push(GetShadowRenderJob(), reinterpret_cast<uintptr_t>(&splitWork.parts[p]));
    }
}

bool cShadowBufferPass::FitWholeTarget(cCamera* view, const cVector3& boxMin, const cVector3& boxMax) {
    SetViewCamera(view);
    const cMatrix4 whole = GetViewportTextureMatrix(*wholeViewport);
    camera[0]->SetViewport(wholeViewport);
    if (!FitBox(view, boxMin, boxMax)) return false;
    viewProj[0].Multiply(whole, texMatrix[0]);
    for (int32_t r = 0; r < 4; ++r)
        texMatrix[0].m[r][2] = depthRow[0][r];
    return true;
}

void cShadowBufferPass::RenderObjectShadow(c3dNode* node, cCamera* view, const cVector3& boxMin,
                                           const cVector3& boxMax) {
    if (!TargetActive() || !view) return;
    if (FitWholeTarget(view, boxMin, boxMax)) {
        if (cShadowViewPreparer* preparer = cShadowViewPreparer::Current()) preparer->PrepareShadowView(view);
        cRenderBatchManager* manager = GetRenderBatchManager();
        cRenderBatch* batch = manager->AddNodeBatch(GetScene(), camera[0], wholeTargetSet, node);
        batch->SetTag(cString("SHBU"));
        manager->SetLastClearParams(kBatchParams[0], kBatchParams[1], kBatchParams[2]);
    }
    SetViewCamera(nullptr);
}

void cShadowBufferPass::QueueBoxShadow(cCamera* view, const cVector3& boxMin, const cVector3& boxMax) {
    if (!TargetActive() || !view) return;
    if (FitWholeTarget(view, boxMin, boxMax)) {
        if (cShadowViewPreparer* preparer = cShadowViewPreparer::Current()) preparer->PrepareShadowView(view);
        cRenderBatchManager* manager = GetRenderBatchManager();
        manager->AddBatchWithReference(GetScene(), camera[0], view, wholeTargetSet, cString("SHBU"));
        manager->SetLastClearParams(kBatchParams[0], kBatchParams[1], kBatchParams[2]);
    }
    SetViewCamera(nullptr);
}
