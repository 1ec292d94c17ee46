#include "world/scene/FlagCloth.h"

#include "core/random/RandomThreads.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

float Dot(const cVector3& a, const cVector3& b) {
    return cVector3::Dot(a, b);
}

} // namespace

const std::array<cVertexElement, 4> FlagCloth::kElements = {{{0, kDeclTypeFloat3, kDeclUsagePosition, 0},
                                                             {12, kDeclTypeFloat3, kDeclUsageNormal, 0},
                                                             {24, kDeclTypeFloat2, kDeclUsageTexCoord, 0},
                                                             {32, kDeclTypeD3dColor, kDeclUsageColor, 0}}};
static_assert(sizeof(FlagCloth::Vertex) == 36);

FlagCloth::FlagCloth(float angle) : angle(angle), unused{0.0f, std::cos(angle), -1.4f * std::sin(angle)} {
    Init();
}

void FlagCloth::Init() {
    const int32_t w = desc.w;
    const int32_t h = desc.h;
    particleCount = w * h;
    desc.restX = desc.width / static_cast<float>(w - 1);
    desc.restY = desc.height / static_cast<float>(h - 1);
    positions.assign(particleCount, {});
    tempPositions.assign(particleCount, {});
    velocities.assign(particleCount, {});
    tempVelocities.assign(particleCount, {});
    forces.assign(particleCount, {});
    normals.assign(particleCount, {});
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            positions[r * w + c] = {0.0f, -static_cast<float>(r) * desc.restY, -static_cast<float>(c) * desc.restX};
    for (int32_t r = 0; r < h; ++r)
        positions[r * w].z = -0.1f * desc.width * std::sin(static_cast<float>(r) * 3.1415927f / static_cast<float>(h));
    ComputeNormals(positions);

    triangleCount = (4 * h - 4) * (w - 1);
    indices.clear();
    indices.reserve(3 * static_cast<size_t>(triangleCount));
    for (int32_t r = 0; r + 1 < h; ++r)
        for (int32_t c = 0; c + 1 < w; ++c) {
            const int32_t n = r * w + c;
            for (int32_t i : {n, n + 1, n + w + 1, n, n + w + 1, n + w})
                indices.push_back(static_cast<uint16_t>(i));
        }
    for (int32_t r = 0; r + 1 < h; ++r)
        for (int32_t c = 0; c + 1 < w; ++c) {
            const int32_t m = r * w + c + particleCount;
            for (int32_t i : {m, m + w + 1, m + 1, m, m + w, m + w + 1})
                indices.push_back(static_cast<uint16_t>(i));
        }
    vertices.assign(2 * static_cast<size_t>(particleCount), {});
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c) {
                Vertex& vertex = vertices[side * particleCount + r * w + c];
                vertex.position = {0.0f, -static_cast<float>(r) * desc.restY, -static_cast<float>(c) * desc.restX};
                vertex.u = TexU(c);
                vertex.v = TexV(r);
            }
}

float FlagCloth::TexU(int32_t c) const {
    return desc.uMin + (desc.uMax - desc.uMin) * static_cast<float>(c) / static_cast<float>(desc.w - 1);
}

float FlagCloth::TexV(int32_t r) const {
    return desc.vMin + (desc.vMax - desc.vMin) * static_cast<float>(r) / static_cast<float>(desc.h - 1);
}

void FlagCloth::ComputeNormals(const std::vector<cVector3>& p) {
    const int32_t w = desc.w;
    const int32_t h = desc.h;
    for (int32_t r = 1; r + 1 < h; ++r)
        for (int32_t c = 1; c + 1 < w; ++c) {
            cVector3 n;
            cVector3::Cross(n, p[(r - 1) * w + c] - p[(r + 1) * w + c], p[r * w + c - 1] - p[r * w + c + 1]);
            Vec3NormalizeTo(normals[r * w + c], n);
        }
    for (int32_t r = 0; r < h; ++r) {
        normals[r * w] = normals[r * w + 1];
        normals[r * w + w - 1] = normals[r * w + w - 2];
    }
    for (int32_t c = 0; c < w; ++c) {
        normals[c] = normals[w + c];
        normals[(h - 1) * w + c] = normals[(h - 2) * w + c];
    }
}

void FlagCloth::AddSpring(int32_t a, int32_t b, float rest, const std::vector<cVector3>& p,
                          const std::vector<cVector3>& v) {
    const cVector3 d = p[b] - p[a];
    const float lengthSquared = d.LengthSquared();
    // Coinciding particles have no direction between them: such a spring pulls nowhere.
    if (lengthSquared <= 1e-10f) return;
    const float l = std::sqrt(lengthSquared);
    const cVector3 u = d * (1.0f / l);
    const cVector3 f = u * (desc.damping * Dot(u, v[b] - v[a]) + (l - rest) * desc.stiffness);
    forces[a] = forces[a] + f;
    forces[b] = forces[b] - f;
}

void FlagCloth::ComputeForces(const std::vector<cVector3>& p, const std::vector<cVector3>& v) {
    const int32_t w = desc.w;
    const int32_t h = desc.h;
    for (int32_t i = 0; i < particleCount; ++i) {
        const cVector3& n = normals[i];
        const float nn = Dot(n, n);
        const cVector3 push = nn > 0.0f ? n * (Dot(wind, n) / nn) : cVector3{};
        forces[i] = push + cVector3{0.0f, desc.gravity, 0.0f} + v[i] * desc.drag;
    }
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c + 1 < w; ++c)
            AddSpring(r * w + c, r * w + c + 1, desc.restX, p, v);
    for (int32_t c = 0; c < w; ++c)
        for (int32_t r = 0; r + 1 < h; ++r)
            AddSpring(r * w + c, (r + 1) * w + c, desc.restY, p, v);
}

void FlagCloth::Integrate(std::vector<cVector3>& outPoints, std::vector<cVector3>& outSpeeds,
                          const std::vector<cVector3>& p, const std::vector<cVector3>& v,
                          const std::vector<cVector3>& field, float h) const {
    for (int32_t i = 0; i < particleCount; ++i) {
        const float weight = static_cast<float>(i % desc.w) / static_cast<float>(desc.w - 1);
        outPoints[i] = p[i] + field[i] * h;
        outSpeeds[i] = v[i] + forces[i] * (h * weight);
    }
}

int32_t FlagCloth::Step(float dt, int32_t frameNumber) {
    lastFrame = frameNumber;
    const float t = std::min(dt, kMaxStep);
    cVector3 direction{RandomFloat(0, -0.01f, 0.01f), std::sin(angle), -std::cos(angle)};
    Vec3NormalizeTo(direction, direction);
    wind = direction * 100.0f;
    if (!(t > 0.0f)) return 0;
    const int32_t n = 1 + static_cast<int32_t>(t / kMaxSubstep);
    const float h = t / static_cast<float>(n);
    for (int32_t step = 0; step < n; ++step) {
        ComputeNormals(positions);
        ComputeForces(positions, velocities);
        Integrate(tempPositions, tempVelocities, positions, velocities, velocities, h * 0.5f);
        ComputeNormals(tempPositions);
        ComputeForces(tempPositions, tempVelocities);
        Integrate(positions, velocities, positions, velocities, tempVelocities, h);
    }
    return n;
}

void FlagCloth::UpdateVertices(cRenderer* renderer) {
    for (int32_t i = 0; i < particleCount; ++i) {
        Vertex& front = vertices[i];
        Vertex& back = vertices[particleCount + i];
        front.position = back.position = positions[i];
        front.normal = normals[i] * -0.5f;
        back.normal = normals[i] * 0.5f;
    }
    if (!renderer) return;
    const uint32_t bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
    if (!buffers.IsCreated()) {
        // The flags' meshes declare the stream by its format.
        cRefPtr<cVertexFormat> format;
        format.Attach(renderer->GetVertexFormat(cString(kVertexFormat)));
        buffers.Create(*renderer, kElements, sizeof(Vertex), static_cast<uint32_t>(vertices.size()), vertices.data(),
                       indices, format.Get());
        return;
    }
    buffers.WriteVertices(*renderer, vertices.data(), bytes);
}
