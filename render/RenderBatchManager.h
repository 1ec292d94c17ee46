#pragma once
// The render-batch manager: every image of a frame is a batch added here (the shadow pass, water
// reflection and refraction, the GUI's 3D views, captures, the main scene); at the end of the
// frame RenderAll draws them in the order they were added. In the loading mode (non-zero) the
// batches stay after drawing and are drawn again by the refresh thread's frames; the main thread
// then neither begins nor presents frames. A small queue of world-space debug labels is printed
// once a frame.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "render/RenderContext.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class cRenderBatch;
class cStageTimer;
class cScene;
class cCamera;
class c3dNode;
class cRenderTargetSet;
struct cRenderItem;

class cRenderBatchManager : public cSingleton<cRenderBatchManager> {
public:
    struct sPipeSortSetting {
        uint8_t enabled = 1;
        int32_t value = 0;
    };
    struct sDebugLabel {
        cString text;
        cVector3 position;
    };
    // A label printed by FlushDebugLabels: its text and screen position on the 1024 x 768 grid.
    struct sPrintedLabel {
        cString text;
        int32_t x = 0;
        int32_t y = 0;
    };

    cRenderBatchManager() = default;
    ~cRenderBatchManager() override;

    cRenderBatch* AddBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets, const cString& tag);
    cRenderBatch* AddBatchWithReference(cScene* scene, cCamera* camera, cCamera* referenceCamera,
                                        cRenderTargetSet* targets, const cString& tag);
    // A batch with tag "X" holding the node alone, when its pass mask shares a bit with the
    // camera's.
    cRenderBatch* AddNodeBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets, c3dNode* node);
    // The same with a batch the caller made (or reuses).
    void AppendNodeBatch(cRenderBatch* batch, c3dNode* node);
    // Appends a batch the caller made (the manager deletes it); with collect, renders its scene
    // into it and builds its instanced draws.
    void AppendBatch(cRenderBatch* batch, bool collect);
    void AddItemToLast(cRenderItem* item);
    // Sets the clear parameters of the last batch (none: nothing).
    void SetLastClearParams(int32_t a, int32_t b, int32_t c);

    void SetPipeSortSettings(int32_t pipe, uint8_t enabled, int32_t value);
    sPipeSortSetting GetPipeSortSettings(int32_t pipe) const;

    // The stage timer while the table of the items' stages is asked for (StageTimer.h), else null.
    cStageTimer* GetPassTimer() const { return passTimer; }
    // The stage timer while the stage table is asked for and the frame's own thread draws (not
    // the loading mode's refresh thread), else null: the renderer times its present with it.
    cStageTimer* GetStageTimer() const { return mode == 0 ? stageTimer.get() : nullptr; }

    // Draws every batch in order; in mode 0 deletes them and empties the list.
    void RenderAll();
    // Draws the last batch without making its context current, deletes and removes it.
    void RenderLast();
    // Deletes the last batch without drawing it.
    void RemoveLast();
    // Deletes every batch without drawing.
    void DeleteAll();
    // True while the batch waits in the list (drawn or not).
    bool Holds(const cRenderBatch* batch) const;
    // A reused batch whose maker goes while the batch is still listed (queued, not yet drawn, or
    // kept for the refresh thread): the manager takes it over and deletes it as its own.
    template <class T> void HandOverIfListed(std::unique_ptr<T>& batch) {
        if (!batch || !Holds(batch.get())) return;
        batch->SetReused(false);
        (void)batch.release();
    }
    cRenderContext* GetCurrentContext() const { return currentContext.Get(); }
    int32_t GetBatchCount() const { return static_cast<int32_t>(batches.size()); }
    cRenderBatch* GetBatch(int32_t index) const { return batches[static_cast<size_t>(index)]; }

    // Mode 0 normal, 1 collecting for the refresh thread, 2 while it runs; leaving 2 for 0 stops
    // the renderer's refresh thread first.
    void SetMode(int32_t value);
    int32_t GetMode() const { return mode; }
    bool IsSuspended() const { return mode != 0; }
    void StartRefresh(void (*callback)(uint32_t), uint32_t userValue, uint32_t rate);

    // The camera of the main scene view: the reference of clip planes and debug labels.
    void SetMainCamera(cCamera* camera);
    cCamera* GetMainCamera() const { return mainCamera.Get(); }

    // Any thread.
    void AddDebugLabel(const cVector3& point, const cString& text);
    // Projects the labels through the camera and prints those in view, then empties the queue.
    void FlushDebugLabels(cCamera* camera);
    int32_t GetDebugLabelCount();
    // The labels of the last flush that were in view.
    const std::vector<sPrintedLabel>& GetPrintedLabels() const { return printedLabels; }

    // Drawing statistics of the shader passes for the current pass name: draws and primitives.
    void AddDrawStatistics(int32_t renderMode, uint32_t primitives, uint32_t vertices, uint32_t vertexRegisters,
                           uint32_t pixelRegisters);
    uint32_t GetDrawCount() const { return drawCount; }
    uint32_t GetPrimitiveCount() const { return primitiveCount; }
    void ResetDrawStatistics() { drawCount = primitiveCount = 0; }

private:
    void Collect(cRenderBatch* batch);
    // Done with a batch: deleted, or recycled when its maker reuses it.
    static void Dispose(cRenderBatch* batch);

    sPipeSortSetting sortSettings[2];
    std::vector<cRenderBatch*> batches;
    int32_t mode = 0;
    std::mutex labelLock;
    std::vector<sDebugLabel> labels;
    std::vector<sPrintedLabel> printedLabels;
    cRefPtr<cRenderContext> currentContext;
    cRefPtr<cCamera> mainCamera;
    uint32_t drawCount = 0;
    uint32_t primitiveCount = 0;
    // The stage table's timer, while the environment asks for one (StageTimer.h).
    std::unique_ptr<cStageTimer> stageTimer;
    bool stageTimerChecked = false;
    cStageTimer* passTimer = nullptr;
    uint32_t framesSeen = 0;
};

cRenderBatchManager* GetRenderBatchManager();
