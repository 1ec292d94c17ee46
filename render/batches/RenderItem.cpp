#include "render/batches/RenderItem.h"

#include "core/math/Vector3.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"

float ViewDepth(c3dNode* node, cCamera* camera) {
    if (!node || !camera) return 0.0f;
    const cVector4& sphere = node->GetWorldBoundingSphere();
    cVector3 viewPoint;
    TransformPoint(viewPoint, cVector3{sphere.x, sphere.y, sphere.z}, camera->GetViewMatrix());
    return viewPoint.z;
}

void cRenderItem::Set(float lod, cMeshSubset* itemSubset, cMesh* itemMesh, c3dNode* itemNode, cCamera* itemCamera,
                      float itemDissolve, float itemDepth, uint32_t itemClipCode, float depthBias) {
    lodValue = lod;
    subset = itemSubset;
    mesh = itemMesh;
    node = itemNode;
    camera = itemCamera;
    dissolve = itemDissolve;
    clipCode = itemClipCode;
    sortKey = 0;
    depth = itemDepth > 0.0f ? itemDepth : ViewDepth(itemNode, itemCamera) + depthBias;
}

cRenderItemArray& cRenderItemArray::Get() {
    static cRenderItemArray array;
    return array;
}

cRenderItemArray::~cRenderItemArray() {
    for (std::atomic<cRenderItem*>& block : blocks)
        delete[] block.load(std::memory_order_relaxed);
}

namespace {

uint32_t NextGeneration() {
    static std::atomic<uint32_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

cRenderItemArray::cRenderItemArray() : generation(NextGeneration()) {}

cRenderItem* cRenderItemArray::Claim() {
    // The calling thread's current run: which array and frame it belongs to and what is left of it.
    struct sRun {
        const cRenderItemArray* array = nullptr;
        uint32_t generation = 0;
        int32_t next = 0;
        int32_t end = 0;
    };
    thread_local sRun run;
    const uint32_t now = generation.load(std::memory_order_acquire);
    if (run.array != this || run.generation != now || run.next >= run.end) {
        const int32_t first = count.fetch_add(kRunItems, std::memory_order_relaxed);
        run = {this, now, first, first + kRunItems};
    }
    const int32_t index = run.next++;
    const int32_t block = index / kBlockItems;
    cRenderItem* item = &spare;
    if (index >= 0 && block < kMaxBlocks) {
        cRenderItem* records = blocks[block].load(std::memory_order_acquire);
        if (!records) {
            std::lock_guard<std::mutex> guard(lock);
            records = blocks[block].load(std::memory_order_relaxed);
            if (!records) {
                records = new cRenderItem[kBlockItems];
                blocks[block].store(records, std::memory_order_release);
            }
        }
        item = &records[index % kBlockItems];
    }
    *item = cRenderItem{};
    return item;
}

void cRenderItemArray::Reset() {
    count.store(0, std::memory_order_relaxed);
    generation.store(NextGeneration(), std::memory_order_release);
}
