#include "world/scene/FishSchool.h"

#include "core/random/RandomThreads.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const std::array<cVertexElement, 3> FishSchool::kElements = {{{0, kDeclTypeFloat3, kDeclUsagePosition, 0},
                                                              {12, kDeclTypeD3dColor, kDeclUsageColor, 0},
                                                              {16, kDeclTypeFloat2, kDeclUsageTexCoord, 0}}};
static_assert(sizeof(FishSchool::Vertex) == 24);

void FishSchool::Init(const FishSchoolDesc& newDesc) {
    desc = newDesc;
    const int32_t count = std::max(desc.count, 0);
    fish.assign(count, {});
    homes.assign(count, {});
    for (int32_t i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(count) * 3.1415927f;
        const float x = RandomFloat(0, -0.5f, 0.5f) * desc.size.x * std::sin(a);
        const float y = RandomFloat(0, -0.5f, 0.5f) * desc.size.y * std::sin(a);
        const float z = (std::cos(a) - 1.0f) * desc.size.z * 0.5f;
        fish[i].position = homes[i] = {x, y, z};
        fish[i].direction = fish[i].previousDirection = {0.0f, 0.0f, 1.0f};
        // The first fish swims at the middle speed and leads; the others start at the least.
        fish[i].speed = i == 0 ? (desc.minSpeed + desc.maxSpeed) * 0.5f : desc.minSpeed;
    }
    counters[0] = counters[1] = 0;
    flag = true;
    BuildMesh();
}

void FishSchool::BuildMesh() {
    boundingRadius = desc.extent.Length();
    // Sixteen-bit indices reach 16,384 quads.
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(fish.size()), 16384);
    vertices.assign(4 * static_cast<size_t>(count), {});
    indices.clear();
    indices.reserve(6 * static_cast<size_t>(count));
    static const float kCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int32_t q = 0; q < count; ++q) {
        const uint16_t v = static_cast<uint16_t>(4 * q);
        for (int32_t k = 0; k < 4; ++k) {
            Vertex& vertex = vertices[4 * q + k];
            vertex.colour = 0xFFFFFFFFu;
            vertex.u = kCorners[k][0];
            vertex.v = kCorners[k][1];
        }
        for (uint16_t index : {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)})
            indices.push_back(index);
    }
    buffers.Release();
    cRenderer* renderer = cRenderer::Instance();
    if (renderer && renderer->HasDevice()) CreateBuffers(*renderer);
}

bool FishSchool::CreateBuffers(cRenderer& renderer) {
    return buffers.Create(renderer, kElements, sizeof(Vertex), static_cast<uint32_t>(vertices.size()), vertices.data(),
                          indices);
}

FishSchoolNode::FishSchoolNode(std::unique_ptr<FishSchool> school) : c3dNode("FishSchool"), school(std::move(school)) {}

FishSchoolNode* CreateFishSchool(int32_t kind, const cVector3& position) {
    FishSchoolDesc desc;
    desc.position = position;
    if (kind >= 1 && kind <= 5) {
        char name[16];
        std::snprintf(name, sizeof name, "Fish_%02d.tga", kind);
        desc.texture = name;
    }
    auto school = std::make_unique<FishSchool>();
    school->Init(desc);
    auto* node = new FishSchoolNode(std::move(school));
    node->SetPosition(position);
    return node;
}
