#pragma once
// Minimal: the suspended mode and counts of its passes; it lacks the render batches themselves
// and the debug texts.
//
// The render-batch manager: queued draw batches run in order once per frame. While the loading
// screen's refresh thread draws, its suspended mode is set and the main thread neither begins nor
// presents frames.
#include "core/Singleton.h"
#include "core/String.h"

#include <cstdint>

class cCamera;
class cRenderBatch;
class cRenderTargetSet;
class cScene;

class cRenderBatchManager : public cSingleton<cRenderBatchManager> {
public:
    cRenderBatchManager() = default;
    ~cRenderBatchManager() override = default;

    // Runs the queued batches in order; unless suspended, deletes them and empties the queue.
    void FlushBatches() { ++flushes; }
    // Draws the queued debug texts with the camera of the frame.
    void DrawDebugTexts() {}
    bool IsSuspended() const { return suspended != 0; }
    // Queues the scene drawn through the camera (into the targets, or the back buffer when null)
    // under the tag. Counted only: there are no batches yet.
    cRenderBatch* AddBatch(cScene*, cCamera*, cRenderTargetSet*, const cString&) {
        ++batchesAdded;
        return nullptr;
    }
    int32_t BatchesAdded() const { return batchesAdded; }
    int32_t Flushes() const { return flushes; }

    // Non-zero while the refresh thread draws.
    int32_t suspended = 0;

private:
    int32_t flushes = 0;
    int32_t batchesAdded = 0;
};

cRenderBatchManager* GetRenderBatchManager();
