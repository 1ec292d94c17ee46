#include "environment/WaterEnvironment.h"

#include <algorithm>

int32_t cWaterEnvironment::CreateShallowWaterPatch(const cString& texture, float centreX, float centreZ, float sizeX,
                                                   float sizeZ) {
    // Handles count up from 1 and skip 0 (no patch) when they wrap.
    lastHandle = lastHandle == INT32_MAX ? 1 : lastHandle + 1;
    patches.push_back({lastHandle, texture, centreX, centreZ, sizeX, sizeZ});
    return lastHandle;
}

void cWaterEnvironment::ReleaseShallowWaterPatch(int32_t handle) {
    std::erase_if(patches, [handle](const ShallowWaterPatch& patch) { return patch.handle == handle; });
}

bool cWaterEnvironment::SetShallowWaterTexture(int32_t handle, const cString& texture) {
    for (ShallowWaterPatch& patch : patches)
        if (patch.handle == handle) {
            patch.texture = texture;
            return true;
        }
    return false;
}

const cWaterEnvironment::ShallowWaterPatch* cWaterEnvironment::FindShallowWaterPatch(int32_t handle) const {
    for (const ShallowWaterPatch& patch : patches)
        if (patch.handle == handle) return &patch;
    return nullptr;
}

void cWaterEnvironment::AddReflectedNode(c3dNode* node) {
    if (node && std::find(reflectedNodes.begin(), reflectedNodes.end(), node) == reflectedNodes.end())
        reflectedNodes.push_back(node);
}

void cWaterEnvironment::RemoveReflectedNode(c3dNode* node) {
    std::erase(reflectedNodes, node);
}
