#include "render/pipes/RenderPipe.h"

#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/StageTimer.h"
#include "scene/Camera.h"

#include <algorithm>
#include <string>

uint64_t OpaqueSortKey(int32_t priority, uint32_t textureId, int32_t definitionId, float depth) {
    const uint64_t state = ((static_cast<uint64_t>(priority & 63) * 4096 + (textureId & 4095)) * 256 +
                            static_cast<uint64_t>(definitionId & 255));
    // Truncation toward zero; depths beyond the int range are clamped rather than left undefined.
    const float clamped = std::clamp(depth, -2147483648.0f, 2147483520.0f);
    const uint32_t depthBits = static_cast<uint32_t>(static_cast<int32_t>(clamped));
    return (state << 37) + depthBits;
}

bool BlendedBefore(int32_t priorityA, float depthA, int32_t priorityB, float depthB) {
    if (priorityA != priorityB) return priorityA < priorityB;
    return depthA > depthB;
}

cRenderPipe::cRenderPipe() {
    items.reserve(kMinCapacity);
}

void cRenderPipe::Destroy() {
    items.clear();
    sortIndex = 0;
    AddRef(); // the pool's pipes start each use with one reference, as new ones do
    cRenderPipePool::Get().Return(this);
}

void cRenderPipe::AddItem(cRenderItem* item) {
    if (items.size() == items.capacity()) items.reserve(std::max(kMinCapacity, 2 * items.capacity()));
    items.push_back(item);
}

void cRenderPipe::Sort(int32_t mode) {
    if (cRenderBatchManager* manager = cRenderBatchManager::Instance()) {
        const cRenderBatchManager::sPipeSortSetting setting = manager->GetPipeSortSettings(mode);
        if (!setting.enabled) return;
    }
    if (mode == 0) {
        for (cRenderItem* item : items) {
            const sItemShading shading = ItemShading(*item);
            item->sortKey = OpaqueSortKey(shading.priority, shading.textureId, shading.definitionId, item->depth);
        }
        std::sort(items.begin(), items.end(),
                  [](const cRenderItem* a, const cRenderItem* b) { return a->sortKey < b->sortKey; });
        return;
    }
    std::sort(items.begin(), items.end(), [](const cRenderItem* a, const cRenderItem* b) {
        return BlendedBefore(ItemShading(*a).priority, a->depth, ItemShading(*b).priority, b->depth);
    });
}

void cRenderPipe::Draw(cCamera* camera) {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->IsDrawingAllowed()) return;
    const cRenderBatchManager* manager = cRenderBatchManager::Instance();
    cStageTimer* timer = manager ? manager->GetPassTimer() : nullptr;
    if (!timer) {
        for (cRenderItem* item : items)
            DrawRenderItem(*item);
        return;
    }
    // The stage table's items: each timed under its batch, the camera's pass (the scene's pre-pass,
    // main pass and late passes draw the same items) and the shader.
    const std::string batch =
        timer->Batch() + (camera ? "/pass" + std::to_string(camera->GetPassIndex()) : std::string());
    for (cRenderItem* item : items) {
        const cShaderDefinition* definition = ItemShading(*item).definition;
        timer->Begin();
        DrawRenderItem(*item);
        timer->End(batch + "/" + (definition ? definition->GetName().CStr() : "-"));
    }
}

cRenderPipePool& cRenderPipePool::Get() {
    static cRenderPipePool pool;
    return pool;
}

cRenderPipe* cRenderPipePool::Take() {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!free.empty()) {
            cRenderPipe* pipe = free.back();
            free.pop_back();
            return pipe;
        }
    }
    return new cRenderPipe();
}

void cRenderPipePool::Return(cRenderPipe* pipe) {
    std::lock_guard<std::mutex> guard(lock);
    free.push_back(pipe);
}

int32_t cRenderPipePool::FreeCount() {
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int32_t>(free.size());
}

cRenderPipePool::~cRenderPipePool() {
    for (cRenderPipe* pipe : free)
        delete pipe;
}
