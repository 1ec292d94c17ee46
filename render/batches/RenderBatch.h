#pragma once
// A render batch: a scene drawn through a camera into a render-target set. Adding it to the batch
// manager walks the scene, which hands the batch its render items; the batch fades, routes and
// groups them into its two pipes and, after collection, turns each instancing group into at most
// two instanced draws. The manager draws the batch at the end of the frame.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/RenderContext.h"
#include "render/pipes/InstanceGroup.h"
#include "render/pipes/RenderPipe.h"

#include <cstdint>
#include <vector>

class cScene;
class cCamera;
class cRenderTargetSet;

class cRenderBatch {
public:
    // Dissolve below which a faded item is dropped.
    static constexpr float kMinDissolve = 0.03f;

    cRenderBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets);
    cRenderBatch(cScene* scene, cCamera* camera, cCamera* referenceCamera, cRenderTargetSet* targets);
    virtual ~cRenderBatch();
    cRenderBatch(const cRenderBatch&) = delete;
    cRenderBatch& operator=(const cRenderBatch&) = delete;

    virtual void Render();

    // A batch its maker keeps and hands out again every frame: the manager recycles it where it
    // would delete a batch of its own, so a frame's batch costs no allocation.
    void SetReused(bool value) { reused = value; }
    bool IsReused() const { return reused; }
    // Takes up a new frame's scene, cameras and targets (the reference camera defaults to the camera).
    void Reset(cScene* scene, cCamera* camera, cCamera* referenceCamera, cRenderTargetSet* targets);
    // Drops what the frame gave it: its items (which die with the frame's item array) and
    // references. Pipes, context and storage stay for the next Reset, and so do the instancing
    // groups the frame used, with their instanced objects; a group the frame did not use goes.
    void Recycle();

    void SetTag(const cString& value) { tag = value; }
    const cString& GetTag() const { return tag; }
    void SetClearParams(int32_t a, int32_t b, int32_t c) {
        clearParams[0] = a;
        clearParams[1] = b;
        clearParams[2] = c;
    }
    const int32_t* GetClearParams() const { return clearParams; }

    // Drops, routes or groups an item.
    void AddItem(cRenderItem* item);
    // Turns the collected groups into instanced draws; once, after collection.
    void BuildInstancedDraws();

    cScene* GetScene() const { return scene.Get(); }
    cRenderContext* GetContext() const { return context.Get(); }
    cRenderPipe* GetPipe(int32_t index) const { return pipes[index].Get(); }
    const std::vector<cInstanceGroup*>& GetActiveGroups() const { return activeGroups; }
    // How the last Render sorted its pipes: true when the two sorts went to the worker pool.
    bool SortedInParallel() const { return sortedInParallel; }

    // Sorts both pipes: as two worker jobs when both hold more than 50 items and the renderer is
    // not in its device-lock mode, else inline.
    void SortPipes();

private:
    cInstanceGroup* CreateGroup(cPipeData* data, cRenderItem* item);
    // Makes the group the frame's: its draw items claimed, its objects brought up to date when
    // they were kept from an earlier frame.
    void ActivateGroup(cInstanceGroup* group, cRenderItem* item, bool kept);

    cRefPtr<cScene> scene;
    cRefPtr<cRenderPipe> pipes[2];
    cString tag{"X"};
    int32_t clearParams[3] = {0, 0, 0};
    cRefPtr<cRenderContext> context;
    // Every group alive, by group id and in a list; the frame's in the order it first met them.
    std::vector<cInstanceGroup*> groupsById;
    std::vector<cInstanceGroup*> groups;
    std::vector<cInstanceGroup*> activeGroups;
    bool sortedInParallel = false;
    bool reused = false;
    // Recycled and not yet taken up by Reset: a second Recycle has nothing to drop.
    bool recycled = false;
};
