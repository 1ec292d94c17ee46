#include "world/scene/Flag.h"

#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <algorithm>

DEFINE_CLASS_INFO(MFlag, c3dObject, "MFlag")

MFlag::MFlag(const cString& name, const FlagDesc& newDesc) : c3dObject(name) {
    Attach(newDesc);
}

void MFlag::Attach(const FlagDesc& newDesc) {
    desc = newDesc;
    cloth = desc.cloth;
    // A new cloth or texture makes a new mesh at the next drawing.
    SetMesh(0, nullptr);
    material.Reset();
    if (!cloth) {
        subsetVertices = subsetTriangles = 0;
        return;
    }
    const FlagClothDesc& shape = cloth->Desc();
    subsetVertices = 2 * shape.w * shape.h;
    subsetTriangles = cloth->TriangleCount();
    SetBoundingSphere({0.0f, 0.0f, 0.0f, 4.0f * std::max(shape.width, shape.height)});
}

bool MFlag::BuildMesh() {
    if (!cloth) return false;
    return cSceneMeshBuffers::AttachMesh(*this, material, kShader, desc.texture, cloth->VertexBuffer(),
                                         cloth->IndexBuffer(), subsetVertices, subsetTriangles);
}

float MFlag::FadeFactor(float lodValue) {
    return (kFadeEnd - std::clamp(lodValue, kFadeStart, kFadeEnd)) / (kFadeEnd - kFadeStart);
}

void MFlag::Render(cRenderContext* context, float lodValue, float alpha, int32_t clipCode) {
    if (c3dNode* owner = GetParent()) {
        const uint32_t mask = owner->GetPassMask();
        SetPassMask(mask);
        for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->SetPassMask(mask);
    }
    if (lodValue > kFadeEnd) return;
    lastAlpha = alpha * FadeFactor(lodValue);
    ++draws;
    if (!GetMesh()) BuildMesh();
    c3dObject::Render(context, lodValue, lastAlpha, clipCode);
}
