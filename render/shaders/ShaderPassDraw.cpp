// Drawing one render item with a shader pass.
#include "core/math/Matrix4.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/ShaderTextureSource.h"
#include "render/batches/RenderItem.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderFX.h"
#include "render/shaders/ShaderFileDesc.h"
#include "render/shaders/ShaderPass.h"
#include "render/shaders/SystemConstants.h"
#include "render/shadow/ShadowBufferPass.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/MatrixIndexed3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Skined3dObject.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"
#include "scene/resources/OptimizedMatrixAnimation.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFirstVertexStage = 16;
constexpr uint32_t kFixed = cSystemConstants::kFixedRegisters;
constexpr uint32_t kFile = cSystemConstants::kRegisterFileSize;

// The owner and camera of the pass drawn last: the clip plane is worked out again only when one
// of them changes (a new camera loads its own planes).
const cShaderDefinition* lastOwner = nullptr;
const cCamera* lastCamera = nullptr;

bool Has(const cShaderConstantTable* table, uint32_t id) {
    return table && table->RegisterOf(id) != cShaderConstantTable::kUnused;
}

// Copies count floats from data to the staging registers from reg on, within the register file.
void CopyFloats(float (*registers)[4], int32_t reg, const float* data, int32_t count) {
    if (reg < 0 || !data || count <= 0 || static_cast<uint32_t>(reg) >= kFile) return;
    const size_t room = static_cast<size_t>(kFile - static_cast<uint32_t>(reg)) * 4;
    std::memcpy(registers[reg], data, std::min(static_cast<size_t>(count), room) * sizeof(float));
}

// The registers of the vertex user constant that starts at reg (0 when none starts there).
uint32_t UserConstantRegisters(const cShaderConstantTable* table, int32_t reg) {
    if (!table) return 0;
    for (const cShaderConstantDesc& constant : table->UserConstants())
        if (constant.GetRegister() == static_cast<uint32_t>(reg)) return constant.GetSize();
    return 0;
}

void WriteMaterialConstants(const cMaterial& material, int32_t mode, const cShaderConstantTable* vertexTable,
                            cObjectConstants& out) {
    for (int32_t i = 0; i < material.GetConstantBindingCount(); ++i) {
        const cMaterialConstantBinding* binding = material.GetConstantBinding(i);
        if (!binding || !binding->data) continue;
        cMatrix4 matrix;
        if (binding->isMatrix) std::memcpy(matrix.m, binding->data, sizeof matrix.m);
        if (const int32_t reg = binding->GetVertexRegister(mode); reg >= 0) {
            if (binding->isMatrix) {
                const uint32_t columns = UserConstantRegisters(vertexTable, reg);
                if (columns >= 2 && columns <= 4) out.WriteMatrix(false, static_cast<uint32_t>(reg), columns, matrix);
            } else {
                CopyFloats(out.Registers(false), reg, binding->data, binding->count);
            }
        }
        if (const int32_t reg = binding->GetPixelRegister(mode); reg >= 0) {
            if (binding->isMatrix)
                out.WriteMatrix(true, static_cast<uint32_t>(reg), 4, matrix);
            else
                CopyFloats(out.Registers(true), reg, binding->data, binding->count);
        }
    }
}

// cVtxElemScale and cVtxElemOffset of one shader: a pair per vertex element, stream by stream;
// elements of a stream with a decompression table take its records, the others pass unchanged.
void WriteElementScales(const cMeshSubset& subset, int32_t elementCount, const cShaderConstantTable* table, bool pixel,
                        cObjectConstants& out) {
    if (!Has(table, cSystemConstants::kVtxElemScale) || !Has(table, cSystemConstants::kVtxElemOffset)) return;
    const uint32_t scaleReg = table->RegisterOf(cSystemConstants::kVtxElemScale);
    const uint32_t offsetReg = table->RegisterOf(cSystemConstants::kVtxElemOffset);
    uint32_t limit = std::min<uint32_t>(static_cast<uint32_t>(std::max(elementCount, 0)),
                                        table->RegisterCount(cSystemConstants::kVtxElemScale));
    if (offsetReg > scaleReg) limit = std::min(limit, offsetReg - scaleReg);
    uint32_t element = 0;
    for (int32_t s = 0; s < subset.GetStreamCount() && element < limit; ++s) {
        const cD3DVertexBuffer* stream = subset.GetVertexStream(s);
        const int32_t count = stream && stream->GetFormat() ? stream->GetFormat()->GetElementCount() : 0;
        for (int32_t e = 0; e < count && element < limit; ++e, ++element) {
            const cVertexRecord* record = stream->RecordCount() > 0 ? stream->GetRecord(e) : nullptr;
            if (record) {
                out.WriteVector(pixel, scaleReg + element, 1, record->first[0], record->first[1], record->first[2],
                                record->first[3]);
                out.WriteVector(pixel, offsetReg + element, 1, record->second[0], record->second[1], record->second[2],
                                record->second[3]);
            } else {
                out.WriteVector(pixel, scaleReg + element, 1, 1.0f, 1.0f, 1.0f, 1.0f);
                out.WriteVector(pixel, offsetReg + element, 1, 0.0f, 0.0f, 0.0f, 0.0f);
            }
        }
    }
}

// cBoneMatrices of a matrix-indexed object: each bone node's world matrix in bone order (an
// unbound entry keeps its place with the identity).
void WriteBoneMatrices(cMatrixIndexed3dObject& object, const cShaderConstantTable* table, bool pixel,
                       cObjectConstants& out) {
    if (!Has(table, cSystemConstants::kBoneMatrices)) return;
    const uint32_t reg = table->RegisterOf(cSystemConstants::kBoneMatrices);
    const uint32_t count = table->RegisterCount(cSystemConstants::kBoneMatrices);
    const uint32_t bones = std::min<uint32_t>(static_cast<uint32_t>(object.GetBoneNodeCount()), count / 3);
    std::vector<cMatrix4> matrices(bones);
    for (uint32_t j = 0; j < bones; ++j)
        if (c3dNode* bone = object.GetBoneNode(static_cast<int32_t>(j))) matrices[j] = bone->WorldMatrix();
    out.WriteBones(pixel, reg, count, matrices.data(), bones);
}

// cSkinMatrices of a skinned object: the baked frame of its matrix animation as it stands (its
// columns are already the register layout), else per bone record bind x bone world x inverse
// object world (the identity for a record without a node).
void WriteSkinMatrices(cSkined3dObject& object, const cShaderConstantTable* table, bool pixel, cObjectConstants& out) {
    if (!Has(table, cSystemConstants::kSkinMatrices)) return;
    const uint32_t reg = table->RegisterOf(cSystemConstants::kSkinMatrices);
    const uint32_t count = table->RegisterCount(cSystemConstants::kSkinMatrices);
    const auto* animator = ClassCast<cOptimized3dNodeAnimator>(object.GetAnimator());
    const float* frame = object.GetCurrentFrame();
    if (frame && animator && animator->animation) {
        const uint32_t bones = std::max(animator->animation->GetBoneCount(), 0);
        // Whole matrices only, within the shader's array.
        const uint32_t registers = std::min(3 * bones, count - count % 3);
        CopyFloats(out.Registers(pixel), static_cast<int32_t>(reg), frame, static_cast<int32_t>(4 * registers));
        return;
    }
    const uint32_t bones = std::min<uint32_t>(static_cast<uint32_t>(object.GetBoneCount()), count / 3);
    std::vector<cMatrix4> matrices(bones);
    for (uint32_t j = 0; j < bones; ++j)
        object.GetSkinMatrix(static_cast<int32_t>(j), matrices[j]);
    out.WriteBones(pixel, reg, count, matrices.data(), bones);
}

void WriteSystemConstants(const cRenderItem& item, const cMaterial* material, int32_t elementCount,
                          const cShaderConstantTable* table, bool pixel, cObjectConstants& out) {
    if (!table) return;
    auto reg = [&](uint32_t id) { return static_cast<uint32_t>(table->RegisterOf(id)); };
    auto count = [&](uint32_t id) { return static_cast<uint32_t>(table->RegisterCount(id)); };
    c3dNode* node = item.node;
    if (auto* indexed = ClassCast<cMatrixIndexed3dObject>(node)) WriteBoneMatrices(*indexed, table, pixel, out);
    if (auto* skinned = ClassCast<cSkined3dObject>(node)) WriteSkinMatrices(*skinned, table, pixel, out);
    if (item.subset) WriteElementScales(*item.subset, elementCount, table, pixel, out);
    if (node && Has(table, cSystemConstants::kWorldMat))
        out.WriteMatrix(pixel, reg(cSystemConstants::kWorldMat), count(cSystemConstants::kWorldMat),
                        node->WorldMatrix());
    if (Has(table, cSystemConstants::kVisibility))
        out.WriteVector(pixel, reg(cSystemConstants::kVisibility), 1, item.dissolve, 0.0f, 0.0f, 0.0f);
    if (pixel && Has(table, cSystemConstants::kLODValue)) {
        const float blend = item.mesh ? item.mesh->GetLodFade(item.lodValue, 0.01f) : 1.0f;
        out.WriteVector(pixel, reg(cSystemConstants::kLODValue), 1, blend, 0.0f, 0.0f, 0.0f);
    }
    if (node && Has(table, cSystemConstants::kInvWorldMat))
        out.WriteMatrix(pixel, reg(cSystemConstants::kInvWorldMat), count(cSystemConstants::kInvWorldMat),
                        node->GetInvWorldMatrix());
    if (material && Has(table, cSystemConstants::kMatDiffColor)) {
        const float* c = material->GetColorBlock()->diffuse;
        out.WriteVector(pixel, reg(cSystemConstants::kMatDiffColor), 1, c[0], c[1], c[2], c[3]);
    }
}

void WritePointLights(const cRenderItem& item, const cShaderConstantTable* table, bool pixel, cObjectConstants& out) {
    if (!Has(table, cSystemConstants::kPointLightCount)) return;
    cObjectConstants::sPointLight lights[cObjectConstants::kMaxPointLights];
    uint32_t n = 0;
    // The point lights whose range reaches the node (their owners collect them as they place
    // them), not every point light of the scene's set: a flash lights what stands near it.
    if (item.node)
        for (cPointLight* point : item.node->GetAffectingLights()) {
            if (!point) continue;
            if (n == cObjectConstants::kMaxPointLights) break;
            const cVector3& at = point->GetLightPosition();
            const float values[4] = {at.x, at.y, at.z, point->GetRange()};
            std::memcpy(lights[n].point, values, sizeof values);
            std::memcpy(lights[n].color, point->GetDiffuseColor(), sizeof lights[n].color);
            ++n;
        }
    const uint32_t dataReg =
        Has(table, cSystemConstants::kPointLightsData) ? table->RegisterOf(cSystemConstants::kPointLightsData) : kFile;
    out.WritePointLights(pixel, table->RegisterOf(cSystemConstants::kPointLightCount), dataReg,
                         table->RegisterCount(cSystemConstants::kPointLightsData), lights, n);
}

// The shadow texture of the first light of the node's light list, or none when that light has no
// shadow pass.
cTexture* NodeShadowTexture(c3dNode* node) {
    cLightSet* set = node ? node->GetLightSet() : nullptr;
    cLight* light = set ? set->FirstLight() : nullptr;
    cShadowBufferPass* shadow = light ? light->GetShadowPass() : nullptr;
    return shadow ? shadow->GetShadowTexture() : nullptr;
}

// The plane of the owner's clip distance for the render mode, in the drawing camera's clip space;
// false when the owner clips nothing in that mode.
bool OwnerClipPlane(const cShaderDefinition* owner, int32_t mode, cCamera* camera, float plane[4]) {
    const auto* fx = dynamic_cast<const cShaderFX*>(owner);
    if (!fx || !fx->clipPlaneEnabled || mode < 0 || mode >= cShaderFX::kRenderModes || !camera) return false;
    const float distance = fx->clipDistance[mode];
    cRenderBatchManager* manager = cRenderBatchManager::Instance();
    cCamera* main = manager ? manager->GetMainCamera() : nullptr;
    if (!(distance > 0.0f) || !main) return false;
    const cMatrix4& world = main->WorldMatrix();
    cVector3 forward = world.Axis(2);
    const float length = forward.Length();
    if (!(length > 0.0f)) return false;
    forward = forward * (1.0f / length);
    const cVector3 point = world.Translation() + forward * distance;
    // The normal points back along the axis: what lies nearer than the distance is kept.
    const float worldPlane[4] = {-forward.x, -forward.y, -forward.z, cVector3::Dot(forward, point)};
    cMatrix4 inverse;
    MatrixInverse(inverse, camera->GetViewProjMatrix());
    // A point p of the plane (p . n = 0) lands at c = p M; c . (M^-1 n) = 0.
    for (int r = 0; r < 4; ++r)
        plane[r] = inverse.m[r][0] * worldPlane[0] + inverse.m[r][1] * worldPlane[1] + inverse.m[r][2] * worldPlane[2] +
                   inverse.m[r][3] * worldPlane[3];
    return true;
}

} // namespace

uint32_t InstancedStreamFrequency(uint32_t word, int32_t instanceCount) {
    if (instanceCount <= 0) return 1;
    if (word == cD3DVertexBuffer::kInstanceData) return cD3DVertexBuffer::kInstanceData | 1u;
    return word | static_cast<uint32_t>(instanceCount);
}

uint32_t PrimitiveVertexCount(int32_t type, uint32_t n) {
    switch (type) {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n + 1;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n + 2;
    default:
        return 0;
    }
}

bool cShaderPass::IsBindingApplied(size_t j) const {
    const std::vector<sTextureBinding>& bindings = GetTextureBindings();
    if (j >= bindings.size()) return false;
    if (bindings[j].vertex) return true;
    const uint32_t mask = pixelConstants ? pixelConstants->SamplerMask() : 0;
    return j < 32 && ((mask >> j) & 1u) != 0;
}

bool cShaderPass::ReadsTexture(const cMaterial* material, const cTexture* texture) const {
    if (!texture) return false;
    const std::vector<sTextureBinding>& bindings = GetTextureBindings();
    for (size_t j = 0; j < bindings.size(); ++j) {
        if (!IsBindingApplied(j)) continue;
        const int32_t slot = bindings[j].slot;
        const cTexture* bound = slot < 0 ? (owner ? owner->GetTexture(-1 - slot) : nullptr)
                                         : (material ? material->GetTexture(slot) : nullptr);
        if (bound == texture) return true;
    }
    for (const sTextureSource& record : textureSources) {
        auto* source = ClassCast<cShaderTextureSource>(record.source.Get());
        if (source && record.binding >= 0 && source->GetTexture() == texture) return true;
    }
    return false;
}

void cShaderPass::Draw(cRenderItem& item) {
    cRenderer* renderer = cRenderer::Instance();
    cMeshSubset* subset = item.subset;
    if (!renderer || !subset || subset->GetStreamCount() == 0) return;
    cD3DVertexBuffer* first = subset->GetVertexStream(0);
    if (!first || first->GetOffset() < 0) return;
    cMaterial* material = subset->GetMaterial();
    const int32_t mode = item.camera ? item.camera->GetPassIndex() : 0;

    // 1. Streams.
    const int32_t instances = subset->GetInstanceCount();
    for (int32_t s = 0; s < subset->GetStreamCount(); ++s) {
        cD3DVertexBuffer* stream = subset->GetVertexStream(s);
        renderer->SetStreamSource(static_cast<uint32_t>(s), stream);
        if (instances > 0)
            renderer->SetStreamSourceFreq(
                static_cast<uint32_t>(s),
                InstancedStreamFrequency(stream ? stream->GetStreamFrequency() : 1, instances));
    }
    if (instances <= 0) {
        renderer->SetStreamSourceFreq(0, 1);
        renderer->SetStreamSourceFreq(1, 1);
    }

    // 2. The owner's clip plane, worked out when the owner changes.
    if (owner != lastOwner || item.camera != lastCamera) {
        lastOwner = owner;
        lastCamera = item.camera;
        float plane[4];
        renderer->RestoreClipPlanes();
        if (OwnerClipPlane(owner, mode, item.camera, plane)) renderer->PushClipPlane(plane);
    }

    // 3. Declaration and indices.
    renderer->SetVertexDeclaration(subset->GetVertexDeclaration());
    cD3DIndexBuffer* indices = item.mesh ? item.mesh->GetIndexBuffer() : nullptr;
    if (indices) renderer->SetIndices(indices, 0);
    const bool indexed = indices && subset->IsIndexed();

    // 4. States and shaders.
    renderer->ApplyRenderStateBlock(GetRenderStates());
    renderer->ApplySamplerBlock(GetSamplerStates());
    if (material && material->GetStencilRef() >= 0)
        renderer->SetRenderState(D3DRS_STENCILREF, static_cast<uint32_t>(material->GetStencilRef()));
    renderer->SetVertexShader(GetVertexShader());
    renderer->SetPixelShader(GetPixelShader());

    // 5. Textures.
    const std::vector<sTextureBinding>& bindings = GetTextureBindings();
    uint32_t vertexStage = kFirstVertexStage;
    uint32_t pixelStage = 0;
    for (size_t j = 0; j < bindings.size(); ++j) {
        const sTextureBinding& binding = bindings[j];
        const uint32_t stage = binding.vertex ? vertexStage++ : pixelStage++;
        if (!IsBindingApplied(j)) continue;
        cTexture* texture = nullptr;
        if (binding.slot < 0)
            texture = owner ? owner->GetTexture(-1 - binding.slot) : nullptr;
        else if (material)
            texture = material->GetTexture(binding.slot);
        renderer->SetTexture(stage, texture);
    }

    // 6. Per-object constants.
    cObjectConstants& constants = GetObjectConstants();
    for (const sTextureSource& record : textureSources) {
        auto* source = ClassCast<cShaderTextureSource>(record.source.Get());
        if (!source || record.binding < 0) continue;
        renderer->SetTexture(static_cast<uint32_t>(record.binding), source->GetTexture());
        source->WriteConstants(item, vertexConstants.Get(), pixelConstants.Get(), constants);
    }
    if (material) WriteMaterialConstants(*material, mode, vertexConstants.Get(), constants);
    int32_t elementCount = 0;
    if (const auto* fx = dynamic_cast<const cShaderFX*>(owner); fx && fx->GetDescription())
        elementCount = mode == cShaderFX::kShadowMode ? fx->GetDescription()->shadowCompressedElemCount
                                                      : fx->GetDescription()->compressedElemCount;
    WriteSystemConstants(item, material, elementCount, vertexConstants.Get(), false, constants);
    WriteSystemConstants(item, material, elementCount, pixelConstants.Get(), true, constants);
    if (shadowTextureStage >= 0 || shadowMapStage >= 0) {
        // Without a shadow pass the white texture stands for "nothing in shadow".
        cTexture* shadow = NodeShadowTexture(item.node);
        if (shadowTextureStage >= 0)
            renderer->SetTexture(static_cast<uint32_t>(shadowTextureStage), shadow ? shadow : fallbackTexture);
        if (shadowMapStage >= 0)
            renderer->SetTexture(static_cast<uint32_t>(shadowMapStage), shadow ? shadow : fallbackTexture);
    }
    WritePointLights(item, vertexConstants.Get(), false, constants);
    WritePointLights(item, pixelConstants.Get(), true, constants);

    // 7. Upload above the per-camera block.
    const uint32_t vertexEnd = vertexConstants ? vertexConstants->UsedFloatRegisters() : 0;
    const uint32_t pixelEnd = pixelConstants ? pixelConstants->UsedFloatRegisters() : 0;
    constants.Upload(vertexEnd, pixelEnd);

    // 8. The material's hook.
    if (material && material->GetDrawCallback()) material->GetDrawCallback()(&item);

    // 9. The draw call.
    const int32_t type = subset->GetPrimitiveType();
    const uint32_t primitives = static_cast<uint32_t>(std::max(subset->GetPrimitiveCount(), 0));
    if (indexed) {
        uint32_t startIndex = static_cast<uint32_t>(std::max(subset->GetFirstIndex(), 0));
        if (const uint32_t size = cD3DIndexBuffer::IndexSize(indices->GetFormat()); size && indices->GetOffset() > 0)
            startIndex += static_cast<uint32_t>(indices->GetOffset() / size);
        renderer->DrawIndexedPrimitive(
            static_cast<uint32_t>(type), static_cast<uint32_t>(std::max(subset->GetFirstVertex(), 0)),
            static_cast<uint32_t>(std::max(subset->GetVertexCount(), 0)), startIndex, primitives);
    } else {
        renderer->DrawPrimitive(static_cast<uint32_t>(type),
                                static_cast<uint32_t>(std::max(subset->GetFirstVertex(), 0)), primitives);
    }

    // 10. Statistics: the batch manager's, and the pipeline's per-shader records (one byte test
    // while they are switched off).
    const uint32_t vertexFloat4s = vertexEnd > kFixed ? vertexEnd - kFixed : 0;
    const uint32_t pixelFloat4s = pixelEnd > kFixed ? pixelEnd - kFixed : 0;
    if (cRenderBatchManager* manager = cRenderBatchManager::Instance())
        manager->AddDrawStatistics(mode, primitives, PrimitiveVertexCount(type, primitives), vertexFloat4s,
                                   pixelFloat4s);
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance(); pipeline && pipeline->IsStatisticsEnabled())
        pipeline->RecordDraw(material && material->GetShaderDefinition() ? material->GetShaderDefinition() : owner,
                             mode, static_cast<int32_t>(primitives),
                             static_cast<int32_t>(std::max(subset->GetVertexCount(), 0)),
                             static_cast<int32_t>(vertexFloat4s), static_cast<int32_t>(pixelFloat4s));
}
