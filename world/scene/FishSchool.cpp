#include "world/scene/FishSchool.h"

#include "core/random/RandomThreads.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/RenderContext.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "world/GameWorld.h"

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
    offsets.assign(count, {});
    for (int32_t i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(count) * 3.1415927f;
        const float x = RandomFloat(0, -0.5f, 0.5f) * desc.size.x * std::sin(a);
        const float y = RandomFloat(0, -0.5f, 0.5f) * desc.size.y * std::sin(a);
        const float z = (std::cos(a) - 1.0f) * desc.size.z * 0.5f;
        fish[i].position = offsets[i] = {x, y, z};
        fish[i].heading = {0.0f, 0.0f, 1.0f};
        // The first fish swims at the middle speed and leads; the others start at the least.
        fish[i].speed = i == 0 ? (desc.minSpeed + desc.maxSpeed) * 0.5f : desc.minSpeed;
    }
    wanderTimer = 0.0f;
    wanderDirection = {0.0f, 0.0f, 1.0f};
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
    // The school's mesh declares the stream by its format.
    cRefPtr<cVertexFormat> format;
    format.Attach(renderer.GetVertexFormat(cString(kVertexFormat)));
    return buffers.Create(renderer, kElements, sizeof(Vertex), static_cast<uint32_t>(vertices.size()), vertices.data(),
                          indices, format.Get());
}

void FishSchool::SetDissolve(float value) {
    if (node) node->SetDissolve(value, false);
}

void FishSchool::Step(float dt, c3dNode* gameCamera) {
    if (dt == 0.0f || fish.empty()) return;
    if (!gameCamera) return SetDissolve(0.0f);
    const cVector3 eye = gameCamera->WorldMatrix().Translation();
    // A camera exactly at the surface counts as under the water.
    if (eye.y > 0.0f) return SetDissolve(0.0f);
    cVector3 leaderWorld = fish[0].position;
    if (node) TransformPoint(leaderWorld, fish[0].position, node->WorldMatrix());
    if ((leaderWorld - eye).LengthSquared() > kVisibleRangeSquared) return SetDissolve(0.0f);
    SetDissolve(1.0f);

    wanderTimer -= dt;
    if (wanderTimer <= 0.0f) PickWanderDirection();
    const float k = std::min(1.0f, desc.turnRate * dt);
    const cVector3 up{0.0f, 1.0f, 0.0f};

    Fish& leader = fish[0];
    Vec3NormalizeTo(leader.heading, leader.heading + (wanderDirection - leader.heading) * k);
    leader.position = leader.position + leader.heading * (leader.speed * dt);
    // The leader's frame: right and up of its heading.
    cVector3 right;
    cVector3::Cross(right, up, leader.heading);
    Vec3NormalizeTo(right, right);
    cVector3 above;
    cVector3::Cross(above, leader.heading, right);
    Vec3NormalizeTo(above, above);

    const float speedRange = desc.maxSpeed - desc.minSpeed;
    for (size_t i = 1; i < fish.size(); ++i) {
        Fish& f = fish[i];
        const cVector3& o = offsets[i];
        const cVector3 target = leader.position + leader.heading * o.z + right * o.x + above * o.y;
        const cVector3 toTarget = target - f.position;
        // Never 0: a fish on its slot keeps a direction.
        const float distance = toTarget.Length() + 0.005f;
        const cVector3 direction = toTarget * (1.0f / distance);
        Vec3NormalizeTo(f.heading, f.heading + (direction - f.heading) * k);
        const float wanted = std::min(desc.minSpeed + speedRange * distance / 5.0f, desc.maxSpeed);
        f.speed += (wanted - f.speed) * k;
        f.position = f.position + f.heading * (f.speed * dt);
    }
}

void FishSchool::PickWanderDirection() {
    const int32_t count = static_cast<int32_t>(fish.size());
    if (count >= kShuffleMinimum) {
        // A run of the followers' slots rotates by one place, so the formation mixes slowly.
        const auto run =
            static_cast<int32_t>(static_cast<float>(count - 1) * RandomFloat(0, desc.shuffleMin, desc.shuffleMax));
        const auto start = static_cast<int32_t>(RandomFloat(0, 1.0f, static_cast<float>(count - run)));
        if (run > 1 && start >= 1 && start + run <= count)
            std::rotate(offsets.begin() + start, offsets.begin() + start + 1, offsets.begin() + start + run);
    }
    wanderTimer = RandomFloat(0, desc.wanderMin, desc.wanderMax);
    const cVector3& p = fish[0].position;
    const cVector3& e = desc.extent;
    if (std::fabs(p.x) <= e.x && std::fabs(p.y) <= e.y && std::fabs(p.z) <= e.z) {
        const float x = RandomFloat(0, -1.0f, 1.0f);
        const float z = RandomFloat(0, -1.0f, 1.0f);
        Vec3NormalizeTo(wanderDirection, {x, 0.0f, z});
    } else {
        // Back toward the node's origin.
        Vec3NormalizeTo(wanderDirection, p * -1.0f);
    }
}

void FishSchool::UpdateVertices(const cMatrix4& cameraWorld, cRenderer* renderer) {
    const cVector3 up{0.0f, 1.0f, 0.0f};
    const cVector3 viewAxis = cameraWorld.Axis(2);
    const size_t quads = vertices.size() / 4;
    for (size_t i = 0; i < quads; ++i) {
        const Fish& f = fish[i];
        const cVector3 forward = f.heading * desc.fishLength;
        cVector3 side;
        cVector3::Cross(side, up, forward);
        cVector3::Cross(side, forward, side);
        Vec3NormalizeTo(side, side);
        side = side * desc.fishHeight;
        Vertex* quad = &vertices[4 * i];
        quad[0].position = f.position;
        quad[1].position = f.position + forward;
        quad[2].position = f.position + forward + side;
        quad[3].position = f.position + side;
        // 255 for a fish crossing the view side-on, 128 for one swimming along the view axis.
        const float d = cVector3::Dot(f.heading, viewAxis);
        const auto shade = static_cast<uint32_t>(static_cast<int32_t>(255.0f - 127.0f * d * d));
        const uint32_t colour = 0xFF000000u | shade << 16 | shade << 8 | shade;
        for (int32_t k = 0; k < 4; ++k)
            quad[k].colour = colour;
    }
    if (!renderer || !renderer->HasDevice()) return;
    if (!buffers.IsCreated()) {
        CreateBuffers(*renderer);
        return;
    }
    buffers.WriteVertices(*renderer, vertices.data(), static_cast<uint32_t>(vertices.size() * sizeof(Vertex)));
}

DEFINE_CLASS_INFO(FishSchoolNode, c3dObject, "FishSchoolNode")

FishSchoolNode::FishSchoolNode(std::unique_ptr<FishSchool> newSchool)
    : c3dObject("FishSchool"), school(std::move(newSchool)) {
    school->SetNode(this);
    SetBoundingSphere({0.0f, 0.0f, 0.0f, school->BoundingRadius()});
}

FishSchoolNode::~FishSchoolNode() {
    school->SetNode(nullptr);
}

bool FishSchoolNode::BuildDrawMesh() {
    return cSceneMeshBuffers::AttachMesh(*this, material, FishSchool::kShader, school->Desc().texture,
                                         school->VertexBuffer(), school->IndexBuffer(),
                                         static_cast<int32_t>(school->Vertices().size()), school->TriangleCount());
}

void FishSchoolNode::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera || camera->GetPassIndex() == 0) return;
    std::lock_guard<std::mutex> guard(renderLock);
    // The game time since the last step: a second camera of the frame (a reflection) finds no
    // time left and draws the school where the first left it. A new scene's clock restarts at 0.
    if (g_World) {
        const float elapsed = g_World->gameTime - lastGameTime;
        lastGameTime = g_World->gameTime;
        if (elapsed > 0.0f) {
            school->Step(elapsed, g_World->camera.Get());
            ++steps;
        }
    }
    if (GetDissolve() == 0.0f) return;
    school->UpdateVertices(camera->WorldMatrix(), cRenderer::Instance());
    if (!GetMesh()) BuildDrawMesh();
    c3dObject::Render(context, lodValue, dissolveValue, clipCode);
}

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
