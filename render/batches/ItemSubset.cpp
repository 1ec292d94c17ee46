#include "render/batches/ItemSubset.h"

#include "render/batches/RenderItem.h"
#include "render/pipes/InstanceGroup.h"
#include "render/pipes/RenderPipe.h"

cShaderDefinition* ItemDefinition(const cRenderItem&) {
    return nullptr;
}

const cShaderFileDesc* ItemDescription(const cRenderItem&) {
    return nullptr;
}

cPipeData* ItemPipeData(const cRenderItem&) {
    return nullptr;
}

float ItemLodFade(const cRenderItem&, float) {
    return 1.0f;
}

uint32_t ItemTextureId(const cRenderItem&) {
    return 0;
}

c3dObject* BuildInstancedObject(const cRenderItem&, const float*) {
    return nullptr;
}

bool WriteInstances(c3dObject*, const cInstanceGroup&, int32_t) {
    return false;
}

cMeshSubset* FirstSubset(c3dObject*) {
    return nullptr;
}

cMesh* ObjectMesh(c3dObject*) {
    return nullptr;
}

void SetObjectLightSet(c3dObject*, cLightSet*) {}

sItemShading ItemShading(const cRenderItem& item) {
    return {};
}

void DrawRenderItem(cRenderItem&) {}
