#pragma once
// One draw of one mesh subset for one node seen by one camera, with the depth it is sorted by, the
// dissolve it is drawn with and its clip code. Drawables take items from the frame's item array
// and hand them to the batch they are collected into; the pipes sort and draw them.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class cMeshSubset;
class cMesh;
class c3dNode;
class cCamera;

struct cRenderItem {
    // Clip code of an item fully inside the frustum: six 2-bit fields of 01.
    static constexpr uint32_t kInsideClipCode = 0x555;

    float lodValue = 0.0f;
    cMeshSubset* subset = nullptr;
    cMesh* mesh = nullptr;
    c3dNode* node = nullptr;
    cCamera* camera = nullptr;
    float depth = 0.0f;
    float dissolve = 1.0f;
    uint32_t clipCode = 0;
    // Filled by the opaque pipe's sort.
    uint64_t sortKey = 0;

    // Stores the fields; a depth above 0 is the sort depth, otherwise the depth is the z of the
    // node's bounds centre in the camera's view plus depthBias.
    void Set(float lod, cMeshSubset* itemSubset, cMesh* itemMesh, c3dNode* itemNode, cCamera* itemCamera,
             float itemDissolve, float itemDepth, uint32_t itemClipCode, float depthBias = 0.0f);
};

// The depth of a node's bounds centre in the camera's view.
float ViewDepth(c3dNode* node, cCamera* camera);

// The frame's item array: records are claimed from any thread and stay where they are until the
// frame's batches are drawn and Reset runs. Records live in blocks that are made on first use and
// kept. Each thread reserves a run of kRunItems indices with one atomic increment and claims from
// it alone, locking only to make a new block: batches collected on several threads at once (the
// shadow splits) neither meet on the shared counter for every item nor write records that share a
// cache line with another thread's.
class cRenderItemArray {
public:
    static constexpr int32_t kBlockItems = 1024;
    static constexpr int32_t kMaxBlocks = 16384;
    // Indices a thread reserves at a time (a whole number of runs fills a block).
    static constexpr int32_t kRunItems = 64;

    static cRenderItemArray& Get();
    cRenderItemArray();
    ~cRenderItemArray();
    cRenderItemArray(const cRenderItemArray&) = delete;
    cRenderItemArray& operator=(const cRenderItemArray&) = delete;

    // A cleared record of the frame. Past the last block (16 million records) the one spare
    // record is handed out again.
    cRenderItem* Claim();
    // Indices reserved since the last Reset: the items claimed, rounded up to whole runs per
    // claiming thread.
    int32_t Count() const { return count.load(std::memory_order_relaxed); }
    // Forgets every record (their memory is reused by the next frame).
    void Reset();

private:
    std::mutex lock; // making a block
    std::atomic<cRenderItem*> blocks[kMaxBlocks] = {};
    cRenderItem spare;
    alignas(64) std::atomic<int32_t> count{0};
    // New at construction and at each Reset, never used by any array before: a thread's run from
    // before it (or from an array that is gone and had the same address) is not used again.
    std::atomic<uint32_t> generation;
};
