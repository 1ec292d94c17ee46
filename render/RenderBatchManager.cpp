#include "render/RenderBatchManager.h"

#include "core/DebugLog.h"
#include "core/math/Vector4.h"
#include "render/Renderer.h"
#include "render/StageTimer.h"
#include "render/batches/RenderBatch.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

cRenderBatchManager* GetRenderBatchManager() {
    return cRenderBatchManager::GetOrCreate();
}

cRenderBatchManager::~cRenderBatchManager() {
    DeleteAll();
    if (stageTimer) std::fputs(stageTimer->Table().c_str(), stderr);
}

void cRenderBatchManager::Collect(cRenderBatch* batch) {
    // The culling and sorting of the batch's scene into its items: the game's thread alone, while
    // the device may still be drawing what came before.
    cStageTimer* timer = GetStageTimer();
    if (timer) timer->Begin();
    if (cScene* scene = batch->GetScene()) scene->Render(batch->GetContext());
    batch->BuildInstancedDraws();
    if (timer) timer->End("(collecting the batches' items)");
}

cRenderBatch* cRenderBatchManager::AddBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets,
                                            const cString& tag) {
    return AddBatchWithReference(scene, camera, camera, targets, tag);
}

cRenderBatch* cRenderBatchManager::AddBatchWithReference(cScene* scene, cCamera* camera, cCamera* referenceCamera,
                                                         cRenderTargetSet* targets, const cString& tag) {
    cRenderBatch* batch = new cRenderBatch(scene, camera, referenceCamera, targets);
    batch->SetTag(tag);
    batches.push_back(batch);
    Collect(batch);
    return batch;
}

cRenderBatch* cRenderBatchManager::AddNodeBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets,
                                                c3dNode* node) {
    cRenderBatch* batch = new cRenderBatch(scene, camera, targets);
    AppendNodeBatch(batch, node);
    return batch;
}

void cRenderBatchManager::AppendNodeBatch(cRenderBatch* batch, c3dNode* node) {
    if (!batch) return;
    batches.push_back(batch);
    cCamera* camera = batch->GetContext()->camera.Get();
    if (node && camera && (node->GetPassMask() & camera->GetCameraPassMask())) {
        node->Render(batch->GetContext(), 0.0f, 1.0f, 0);
        batch->BuildInstancedDraws();
    }
}

void cRenderBatchManager::AppendBatch(cRenderBatch* batch, bool collect) {
    if (!batch) return;
    batches.push_back(batch);
    if (collect) Collect(batch);
}

void cRenderBatchManager::AddItemToLast(cRenderItem* item) {
    if (!batches.empty()) batches.back()->AddItem(item);
}

void cRenderBatchManager::SetLastClearParams(int32_t a, int32_t b, int32_t c) {
    if (!batches.empty()) batches.back()->SetClearParams(a, b, c);
}

void cRenderBatchManager::SetPipeSortSettings(int32_t pipe, uint8_t enabled, int32_t value) {
    if (pipe < 0 || pipe > 1) return;
    sortSettings[pipe] = {enabled, value};
}

cRenderBatchManager::sPipeSortSetting cRenderBatchManager::GetPipeSortSettings(int32_t pipe) const {
    return pipe == 0 ? sortSettings[0] : sortSettings[1];
}

void cRenderBatchManager::Dispose(cRenderBatch* batch) {
    if (batch->IsReused())
        batch->Recycle();
    else
        delete batch;
}

bool cRenderBatchManager::Holds(const cRenderBatch* batch) const {
    return std::find(batches.begin(), batches.end(), batch) != batches.end();
}

void cRenderBatchManager::RenderAll() {
    // By index: a batch's drawing may add and flush batches of its own (the post-processing
    // pipeline's focus node and screen overlay), which can move the list.
    cRenderer* renderer = cRenderer::Instance();
    if (!stageTimerChecked && renderer && renderer->GetDevice()) {
        stageTimerChecked = true;
        if (cStageTimer::Requested())
            stageTimer = std::make_unique<cStageTimer>(
                [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
                [] {
                    if (cRenderer* r = cRenderer::Instance(); r && r->GetDevice()) r->GetDevice()->Finish();
                });
        if (stageTimer && cStageTimer::PassesRequested()) passTimer = stageTimer.get();
    }
    // Timed only on the frame's own thread: the loading mode's batches are drawn by the refresh thread.
    cStageTimer* timer = mode == 0 ? stageTimer.get() : nullptr;
    if (timer && renderer && renderer->FramesPresented() != framesSeen) {
        framesSeen = renderer->FramesPresented();
        timer->FramePresented();
    }
    for (size_t i = 0; i < batches.size(); ++i) {
        cRenderBatch* batch = batches[i];
        currentContext.Assign(batch->GetContext());
        std::string stage;
        if (timer) {
            const cScene* scene = batch->GetScene();
            stage = std::string(batch->GetTag().CStr()) + ":" + (scene ? scene->GetName().CStr() : "-");
            timer->SetBatch(stage);
            timer->Begin();
        }
        batch->Render();
        if (timer) timer->End(stage);
        currentContext.Assign(nullptr);
        if (mode == 0) Dispose(batch);
    }
    if (mode == 0) {
        batches.clear();
        cRenderItemArray::Get().Reset();
    }
}

void cRenderBatchManager::RenderLast() {
    if (batches.empty()) return;
    cRenderBatch* batch = batches.back();
    batch->Render();
    batches.pop_back();
    Dispose(batch);
}

void cRenderBatchManager::RemoveLast() {
    if (batches.empty()) return;
    Dispose(batches.back());
    batches.pop_back();
}

void cRenderBatchManager::DeleteAll() {
    for (cRenderBatch* batch : batches)
        Dispose(batch);
    batches.clear();
    // No batch is left to read the frame's items.
    cRenderItemArray::Get().Reset();
}

void cRenderBatchManager::SetMode(int32_t value) {
    if (mode == 2 && value == 0)
        if (cRenderer* renderer = cRenderer::Instance()) renderer->StopRefreshThread();
    mode = value;
}

void cRenderBatchManager::StartRefresh(void (*callback)(uint32_t), uint32_t userValue, uint32_t rate) {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->StartRefreshThread(callback, userValue, rate);
}

void cRenderBatchManager::SetMainCamera(cCamera* camera) {
    mainCamera.Assign(camera);
}

void cRenderBatchManager::AddDebugLabel(const cVector3& point, const cString& text) {
    std::lock_guard<std::mutex> guard(labelLock);
    labels.push_back({text, point});
}

int32_t cRenderBatchManager::GetDebugLabelCount() {
    std::lock_guard<std::mutex> guard(labelLock);
    return static_cast<int32_t>(labels.size());
}

void cRenderBatchManager::FlushDebugLabels(cCamera* camera) {
    std::vector<sDebugLabel> queued;
    {
        std::lock_guard<std::mutex> guard(labelLock);
        queued.swap(labels);
    }
    printedLabels.clear();
    if (!camera) return;
    const cMatrix4& viewProj = camera->GetViewProjMatrix();
    for (const sDebugLabel& label : queued) {
        const cVector3& p = label.position;
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * viewProj.m[0][c] + p.y * viewProj.m[1][c] + p.z * viewProj.m[2][c] + viewProj.m[3][c];
        const float x = clip[0], y = clip[1], z = clip[2], w = clip[3];
        // A point on or behind the eye plane has no screen position (and would divide by zero).
        if (!(w > 0.0f)) continue;
        if (x < -w || x > w || y < -w || y > w || z < 0.0f || z > w) continue;
        const int32_t screenX = static_cast<int32_t>((x / w * 0.5f + 0.5f) * 1024.0f);
        const int32_t screenY = static_cast<int32_t>((y / w * -0.5f + 0.5f) * 768.0f);
        printedLabels.push_back({label.text, screenX, screenY});
        DebugPrintf("%s\n", label.text.CStr());
    }
}

void cRenderBatchManager::AddDrawStatistics(int32_t, uint32_t primitives, uint32_t, uint32_t, uint32_t) {
    ++drawCount;
    primitiveCount += primitives;
}
