#pragma once
// The render pipes a batch fills: an array of render items, sorted and drawn when the batch is
// drawn. Pipe 0 takes opaque items and sorts them by state (priority, first texture, definition)
// and front to back inside a state; pipe 1 takes blended items and sorts them by priority and far
// to near. Pipes come from cRenderPipePool and go back to it when their last reference goes.
#include "core/RefCounted.h"
#include "render/batches/RenderItem.h"

#include <cstdint>
#include <mutex>
#include <vector>

class cCamera;
class cShaderDefinition;

// What the sort reads of an item's material and definition.
struct sItemShading {
    int32_t priority = 0;
    uint32_t textureId = 0; // the identifier of the material's texture in slot 0, 0 without one
    int32_t definitionId = 0;
    cShaderDefinition* definition = nullptr;
};
sItemShading ItemShading(const cRenderItem& item);

// The opaque order's key: state in the high bits, then the depth truncated toward zero and taken as
// an unsigned 32-bit value (a negative depth sorts after every non-negative one of its state).
uint64_t OpaqueSortKey(int32_t priority, uint32_t textureId, int32_t definitionId, float depth);
// The blended order: lower priority first, then the larger depth (far to near).
bool BlendedBefore(int32_t priorityA, float depthA, int32_t priorityB, float depthB);

class cRenderPipe : public cRefCounted {
public:
    static constexpr size_t kMinCapacity = 256;

    cRenderPipe();
    // The last reference hands the pipe back to the pool, emptied.
    void Destroy() override;

    void AddItem(cRenderItem* item);
    int32_t GetItemCount() const { return static_cast<int32_t>(items.size()); }
    cRenderItem* GetItem(int32_t index) const { return items[static_cast<size_t>(index)]; }
    const std::vector<cRenderItem*>& GetItems() const { return items; }
    void Clear() { items.clear(); }

    // Sorts in the order of pipe index mode (0 opaque, else blended) unless the batch manager's
    // sort of that index is switched off.
    void Sort(int32_t mode);
    // Draws every item in array order through its material's shader, when drawing is allowed.
    void Draw(cCamera* camera);

    // The index the pipe was given for a parallel sort.
    int32_t sortIndex = 0;

private:
    std::vector<cRenderItem*> items;
};

class cRenderPipePool {
public:
    static cRenderPipePool& Get();

    // A free pipe (one reference), or a new one when none is free.
    cRenderPipe* Take();
    // Puts an unreferenced pipe on the free list.
    void Return(cRenderPipe* pipe);
    int32_t FreeCount();
    ~cRenderPipePool();

private:
    std::mutex lock;
    std::vector<cRenderPipe*> free;
};

// Draws one item through the pass of its definition that fits the camera's render mode.
void DrawRenderItem(cRenderItem& item);
