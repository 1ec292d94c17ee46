#include "screens/map/MapOverlayShapes.h"

#include "gui/core/GuiVertex.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kTriangleList = 4;
constexpr int32_t kTriangleStrip = 5;
constexpr float kDegrees5 = 0.08726647f;

// A fan object of SimpleColor vertices: the centre and the rim, white, the material at half alpha.
c3dObject* FanObject(const char* name, const std::vector<float>& rim, bool closed) {
    const int32_t n = static_cast<int32_t>(rim.size() / 2);
    const std::vector<uint16_t> indices = map_overlay::FanIndices(n, closed);
    c3dObject* object = CreateMeshObject(
        cString(name), cString("SimpleColor.mvfm"), cString("guialphawritediff.mshd"), kTriangleList,
        static_cast<uint32_t>(n + 1), static_cast<int32_t>(indices.size() / 3), static_cast<uint32_t>(indices.size()));
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    if (!mesh) return object;
    if (cD3DVertexBuffer* stream = mesh->GetVertexStream(0))
        if (uint8_t* data = stream->Lock(static_cast<uint32_t>(n + 1))) {
            const uint32_t stride = stream->GetStride();
            for (int32_t v = 0; v <= n; ++v) {
                sGuiVertex vertex{0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
                if (v > 0) {
                    vertex.x = rim[static_cast<size_t>(v - 1) * 2];
                    vertex.z = rim[static_cast<size_t>(v - 1) * 2 + 1];
                }
                std::memcpy(data + static_cast<size_t>(v) * stride, &vertex, std::min<size_t>(sizeof vertex, stride));
            }
            stream->Unlock();
        }
    if (cD3DIndexBuffer* buffer = mesh->GetIndexBuffer())
        if (uint8_t* data = buffer->Lock(static_cast<uint32_t>(indices.size()))) {
            std::memcpy(data, indices.data(), indices.size() * sizeof(uint16_t));
            buffer->Unlock();
        }
    cMeshSubset* subset = mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    if (cMaterial* material = subset ? subset->GetMaterial() : nullptr) {
        cMaterialColors colours = *material->GetColorBlock();
        const float half[4] = {1.0f, 1.0f, 1.0f, 0.5f};
        std::copy(std::begin(half), std::end(half), colours.diffuse);
        material->SetColorBlock(colours);
    }
    return object;
}

} // namespace

namespace map_overlay {

std::vector<float> CircleRim(float r) {
    std::vector<float> rim;
    rim.reserve(kRimPoints * 2);
    for (int32_t k = 0; k < kRimPoints; ++k) {
        const float a = static_cast<float>(k) * kDegrees5;
        rim.push_back(r * std::sin(a));
        rim.push_back(r * std::cos(a));
    }
    return rim;
}

std::vector<float> ConeRim(float r, float theta) {
    std::vector<float> rim;
    rim.reserve((kRimPoints + 1) * 2);
    for (int32_t k = 0; k <= kRimPoints; ++k) {
        const float a = 1.5707964f - theta * 0.5f + static_cast<float>(k) * theta / kRimPoints;
        rim.push_back(r * std::cos(a));
        rim.push_back(r * std::sin(a));
    }
    return rim;
}

std::vector<uint16_t> FanIndices(int32_t n, bool closed) {
    std::vector<uint16_t> indices;
    for (int32_t k = 1; k < n; ++k)
        indices.insert(indices.end(), {0, static_cast<uint16_t>(k), static_cast<uint16_t>(k + 1)});
    if (closed && n > 1) indices.insert(indices.end(), {0, static_cast<uint16_t>(n), 1});
    return indices;
}

} // namespace map_overlay

c3dObject* CreateCircleObject(float r) {
    return FanObject("ACircle", map_overlay::CircleRim(r), true);
}

c3dObject* CreateConeObject(float r, float theta) {
    return FanObject("ACone", map_overlay::ConeRim(r, theta), false);
}

c3dObject* CreateZoneQuadObject() {
    c3dObject* object = CreateMeshObject(cString("StoredQuad"), cString("pf43.mvfm"), cString("map_cmd_building.mshd"),
                                         kTriangleStrip, 4, 2, 0);
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    if (cD3DVertexBuffer* stream = mesh ? mesh->GetVertexStream(0) : nullptr)
        if (uint8_t* data = stream->Lock(4)) {
            const float h = map_overlay::kQuadHalf;
            const float corners[4][3] = {{-h, 0.0f, h}, {h, 0.0f, h}, {-h, 0.0f, -h}, {h, 0.0f, -h}};
            const uint32_t stride = stream->GetStride();
            for (uint32_t v = 0; v < 4; ++v)
                std::memcpy(data + v * stride, corners[v], std::min<size_t>(sizeof corners[v], stride));
            stream->Unlock();
        }
    return object;
}
