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

cRenderItem* cRenderItemArray::Claim() {
    std::lock_guard<std::mutex> guard(lock);
    const int32_t index = count.fetch_add(1, std::memory_order_relaxed);
    if (static_cast<size_t>(index) >= items.size()) items.emplace_back();
    cRenderItem* item = &items[static_cast<size_t>(index)];
    *item = cRenderItem{};
    return item;
}

void cRenderItemArray::Reset() {
    std::lock_guard<std::mutex> guard(lock);
    count.store(0, std::memory_order_relaxed);
}
