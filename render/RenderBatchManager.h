#pragma once
// Minimal: batches that collect their scene's render items when added, and the frame's item array;
// it lacks drawing the batches (pipes, sorting, instancing), their targets and the debug texts.
//
// The render-batch manager: queued draw batches run in order once per frame. While the loading
// screen's refresh thread draws, its suspended mode is set and the main thread neither begins nor
// presents frames.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "render/RenderContext.h"
#include "render/RenderItem.h"
#include "render/RenderTargetSet.h"
#include "scene/Camera.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class cScene;

// One queued drawing of a scene through a camera into targets; it holds the items its scene
// queued.
class cRenderBatch : public cRefCounted {
public:
    cRenderBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets, const char* tag);

    // Takes one item of the frame's array (several scene-drawing threads may add at once).
    void AddItem(cRenderItem* item);
    int32_t GetItemCount() const;
    cRenderItem* GetItem(int32_t index) const;

    cScene* GetScene() const { return scene; }
    cCamera* GetCamera() const { return camera.Get(); }
    cRenderTargetSet* GetTargets() const { return targets.Get(); }
    const char* GetTag() const { return tag; }

private:
    cScene* scene;
    cRefPtr<cCamera> camera;
    cRefPtr<cRenderTargetSet> targets;
    const char* tag;
    mutable std::mutex lock;
    std::vector<cRenderItem*> items;
};

class cRenderBatchManager : public cSingleton<cRenderBatchManager> {
public:
    // Records of the frame's item array.
    static constexpr int32_t kItemCapacity = 65536;

    cRenderBatchManager();
    ~cRenderBatchManager() override;

    // Queues a batch of the scene seen by the camera (the camera's scene when scene is null) into
    // the targets, and walks the scene at once: its drawables queue their items on the batch. The
    // batch lives until the flush.
    cRenderBatch* AddBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets, const char* tag);
    // A record of the frame's item array, claimed by an atomic count; null once the array is full.
    cRenderItem* ClaimItem();
    int32_t GetItemFill() const { return itemFill.load(std::memory_order_relaxed); }
    int32_t GetBatchCount() const { return static_cast<int32_t>(batches.size()); }
    cRenderBatch* GetBatch(int32_t index) const {
        return index >= 0 && index < GetBatchCount() ? batches[static_cast<size_t>(index)].Get() : nullptr;
    }

    // Runs the queued batches in order; unless suspended, deletes them and empties the queue and
    // the item array.
    void FlushBatches();
    // Draws the queued debug texts with the camera of the frame.
    void DrawDebugTexts() {}
    bool IsSuspended() const { return suspended != 0; }
    int32_t Flushes() const { return flushes; }

    // Non-zero while the refresh thread draws.
    int32_t suspended = 0;

private:
    int32_t flushes = 0;
    std::unique_ptr<cRenderItem[]> items;
    std::atomic<int32_t> itemFill{0};
    std::vector<cRefPtr<cRenderBatch>> batches;
};

cRenderBatchManager* GetRenderBatchManager();
