#include "render/batches/ItemSubset.h"

#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/Texture.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/InstanceGroup.h"
#include "render/pipes/RenderPipe.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderFX.h"
#include "render/shaders/ShaderPass.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/Skined3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <algorithm>

namespace {

cMaterial* ItemMaterial(const cRenderItem& item) {
    return item.subset ? item.subset->GetMaterial() : nullptr;
}

} // namespace

cShaderDefinition* ItemDefinition(const cRenderItem& item) {
    cMaterial* material = ItemMaterial(item);
    return material ? material->GetShaderDefinition() : nullptr;
}

const cShaderFileDesc* ItemDescription(const cRenderItem& item) {
    const auto* fx = dynamic_cast<const cShaderFX*>(ItemDefinition(item));
    return fx ? fx->GetDescription() : nullptr;
}

cPipeData* ItemPipeData(const cRenderItem& item) {
    return item.subset ? item.subset->GetPipeData() : nullptr;
}

float ItemLodFade(const cRenderItem& item, float rangeFraction) {
    return item.mesh ? item.mesh->GetLodFade(item.lodValue, rangeFraction) : 1.0f;
}

uint32_t ItemTextureId(const cRenderItem& item) {
    cMaterial* material = ItemMaterial(item);
    cTexture* texture = material ? material->GetTexture(0) : nullptr;
    return texture ? texture->GetSerial() + 1 : 0;
}

bool ItemJoinsTwinGroup(const cRenderItem& item, const cLightSet* sceneLights) {
    const cPipeData* data = ItemPipeData(item);
    const cMaterial* material = ItemMaterial(item);
    if (!data || !data->GetTwin() || !material || !item.node) return false;
    if (item.dissolve < 1.0f || material->GetShaderDefinition() != data->GetSource()) return false;
    if (material->GetDrawCallback() || item.node->GetLightSet() != sceneLights) return false;
    return !ClassCast<cMatrixIndexed3dObject>(item.node) && !ClassCast<cSkined3dObject>(item.node);
}

namespace {

// The twin's copy of the source material: the twin's passes with the source's constants.
void TakeTwinConstants(cMaterial& copy, const cMaterial& source, cShaderDefinition* twin) {
    copy.SetShaderDefinition(twin);
    source.CopyConstantsTo(&copy);
}

} // namespace

c3dObject* BuildInstancedObject(const cRenderItem& item, const float* colour, uint32_t capacity) {
    cPipeData* data = ItemPipeData(item);
    cInstanceWriter* writer = data ? data->GetWriter() : nullptr;
    cRenderer* renderer = cRenderer::Instance();
    if (!writer || !renderer || !item.mesh || !item.subset) return nullptr;
    cRefPtr<cVertexFormat> format;
    format.Attach(renderer->GetVertexFormat(cString(writer->GetInstanceFormat())));
    if (!format || format->GetStride() < static_cast<uint32_t>(writer->GetRecordFloats()) * sizeof(float))
        return nullptr;
    // A twin's records go into a buffer of the group's own: the shared dynamic stream is written
    // again by later draws of the frame (particles, the GUI), and on a renderer that draws after
    // the calls return, writing a buffer that queued draws read waits for those draws.
    const uint32_t records = data->GetTwin() ? std::max(capacity, kTwinGroupCapacity) : 0;
    c3dObject* object = CreateInstancedMeshObject(writer->GetKind(), format.Get(), item.mesh, item.subset, records);
    if (!object) return nullptr;
    cMeshSubset* subset = FirstSubset(object);
    cMaterial* material = subset ? subset->GetMaterial() : nullptr;
    if (material && data->GetTwin() && item.subset->GetMaterial())
        TakeTwinConstants(*material, *item.subset->GetMaterial(), data->GetTwin());
    if (material && colour) {
        cMaterialColors block = *material->GetColorBlock();
        for (int32_t c = 0; c < 4; ++c)
            block.diffuse[c] = colour[c];
        material->SetColorBlock(block);
    }
    return object;
}

bool RefreshInstancedObject(c3dObject* object, const cRenderItem& item, const float* colour) {
    cMesh* mesh = ObjectMesh(object);
    cMeshSubset* subset = FirstSubset(object);
    if (!mesh || !subset || !item.mesh || !item.subset) return false;
    cD3DVertexBuffer* geometry = item.subset->GetVertexStream(0);
    if (!geometry) geometry = item.mesh->GetVertexStream(0);
    if (mesh->GetVertexStream(0) != geometry || mesh->GetIndexBuffer() != item.mesh->GetIndexBuffer()) return false;
    cMaterial* source = item.subset->GetMaterial();
    cMaterial* copy = subset->GetMaterial();
    if (!source || !copy) return !source && !copy;
    cShaderDefinition* twin = item.subset->GetPipeData() ? item.subset->GetPipeData()->GetTwin() : nullptr;
    if (copy->GetShaderDefinition() != (twin ? twin : source->GetShaderDefinition())) return false;
    copy->CopyStateFrom(*source);
    if (twin) TakeTwinConstants(*copy, *source, twin);
    if (colour) {
        cMaterialColors* block = copy->GetColorBlock();
        for (int32_t c = 0; c < 4; ++c)
            block->diffuse[c] = colour[c];
    }
    const cMeshSubset& from = *item.subset;
    subset->SetPrimitiveType(from.GetPrimitiveType());
    subset->SetFirstVertex(from.GetFirstVertex());
    subset->SetVertexCount(from.GetVertexCount());
    subset->SetFirstIndex(from.GetFirstIndex());
    subset->SetPrimitiveCount(from.GetPrimitiveCount());
    subset->SetIndexed(from.IsIndexed());
    return true;
}

bool WriteInstances(c3dObject* object, const cInstanceGroup& group, int32_t index) {
    cMeshSubset* subset = FirstSubset(object);
    cD3DVertexBuffer* stream = subset ? subset->GetVertexStream(1) : nullptr;
    cInstanceWriter* writer = group.pipeData ? group.pipeData->GetWriter() : nullptr;
    const std::vector<cRenderItem*>& items = group.itemLists[index];
    if (!stream || !writer || items.empty()) return false;
    // The instance stream is dynamic: each lock takes exactly the group's records.
    const uint32_t count = static_cast<uint32_t>(items.size());
    if (!stream->IsDynamic() && count > stream->GetVertexCount()) return false;
    uint8_t* data = stream->Lock(count);
    if (!data) return false;
    const uint32_t stride = stream->GetStride();
    for (uint32_t i = 0; i < count; ++i)
        writer->WriteInstance(*items[i], reinterpret_cast<float*>(data + uint64_t{i} * stride));
    stream->Unlock();
    subset->SetInstanceCount(static_cast<int32_t>(count));
    return true;
}

uint32_t InstanceCapacity(c3dObject* object) {
    cMeshSubset* subset = FirstSubset(object);
    cD3DVertexBuffer* stream = subset ? subset->GetVertexStream(1) : nullptr;
    if (!stream) return 0;
    return stream->IsDynamic() ? UINT32_MAX : stream->GetVertexCount();
}

cMeshSubset* FirstSubset(c3dObject* object) {
    cMesh* mesh = ObjectMesh(object);
    return mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
}

cMesh* ObjectMesh(c3dObject* object) {
    return object ? object->GetMesh() : nullptr;
}

void SetObjectLightSet(c3dObject* object, cLightSet* set) {
    if (object) object->SetLightSet(set, false);
}

bool ItemDrawsInPass(const cRenderItem& item, int32_t passIndex) {
    const cMaterial* material = ItemMaterial(item);
    return material && material->GetShaderPass(passIndex, item.dissolve);
}

bool ItemReadsTexture(const cRenderItem& item, int32_t passIndex, const cTexture* texture) {
    const cMaterial* material = ItemMaterial(item);
    const cShaderPass* pass = material ? material->GetShaderPass(passIndex, item.dissolve) : nullptr;
    return pass && pass->ReadsTexture(material, texture);
}

sItemShading ItemShading(const cRenderItem& item) {
    sItemShading shading;
    shading.definition = ItemDefinition(item);
    if (shading.definition) {
        shading.priority = shading.definition->GetPriority();
        shading.definitionId = shading.definition->GetId();
    }
    if (const cMaterial* material = ItemMaterial(item); material && material->GetPriority() >= 0)
        shading.priority = material->GetPriority();
    shading.textureId = ItemTextureId(item);
    return shading;
}

void DrawRenderItem(cRenderItem& item) {
    cMaterial* material = ItemMaterial(item);
    if (!material || !item.camera) return;
    if (cShaderDefinition* definition = material->GetShaderDefinition()) definition->Draw(item);
}
