#include "render/RenderBatchManager.h"

#include "scene/Scene.h"

cRenderBatch::cRenderBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets, const char* tag)
    : scene(scene), camera(camera), targets(targets), tag(tag) {}

void cRenderBatch::AddItem(cRenderItem* item) {
    if (!item) return;
    std::lock_guard<std::mutex> guard(lock);
    items.push_back(item);
}

int32_t cRenderBatch::GetItemCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int32_t>(items.size());
}

cRenderItem* cRenderBatch::GetItem(int32_t index) const {
    std::lock_guard<std::mutex> guard(lock);
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : nullptr;
}

cRenderBatchManager::cRenderBatchManager() : items(std::make_unique<cRenderItem[]>(kItemCapacity)) {}

cRenderBatchManager::~cRenderBatchManager() = default;

cRenderBatch* cRenderBatchManager::AddBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets,
                                            const char* tag) {
    if (!camera) return nullptr;
    if (!scene) scene = camera->GetScene();
    cRefPtr<cRenderBatch> batch;
    batch.Attach(new cRenderBatch(scene, camera, targets, tag));
    batches.push_back(batch);
    if (scene) {
        cRefPtr<cRenderContext> context;
        context.Attach(new cRenderContext);
        context->camera.Assign(camera);
        context->referenceCamera.Assign(camera);
        context->batch = batch.Get();
        context->targets.Assign(targets);
        scene->Render(context.Get());
    }
    return batch.Get();
}

cRenderItem* cRenderBatchManager::ClaimItem() {
    const int32_t index = itemFill.fetch_add(1, std::memory_order_relaxed);
    if (index >= kItemCapacity) return nullptr;
    cRenderItem* item = &items[static_cast<size_t>(index)];
    *item = cRenderItem{};
    return item;
}

void cRenderBatchManager::FlushBatches() {
    ++flushes;
    if (IsSuspended()) return;
    batches.clear();
    itemFill.store(0, std::memory_order_relaxed);
}

cRenderBatchManager* GetRenderBatchManager() {
    return cRenderBatchManager::GetOrCreate();
}
