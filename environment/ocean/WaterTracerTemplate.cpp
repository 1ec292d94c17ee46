#include "environment/ocean/WaterTracerTemplate.h"

#include "core/DebugLog.h"
#include "environment/ocean/LinearCurve.h"
#include "render/Renderer.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/resources/VertexFormat.h"
#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kManaged = 1;
constexpr uint32_t kIndex16 = 101;
// Room the local-space index buffer keeps beyond its triangles.
constexpr uint32_t kSpareIndices = 100;

// To the nearest integer, a fraction of exactly .5 going down.
int32_t RoundHalfDown(float value) {
    return static_cast<int32_t>(std::ceil(value - 0.5f));
}

// The row parameters from the head (0) to the tail (1), bent by the vertical tessellation power.
std::vector<float> RowParameters(size_t rows, float power) {
    std::vector<float> out(rows);
    const float step = rows > 1 ? 1.0f / static_cast<float>(rows - 1) : 0.0f;
    float grown = 0.0f;
    for (size_t j = 0; j < rows; ++j, grown += step)
        out[j] = power > 1.0f ? std::pow(grown, power) : grown;
    return out;
}

// The zig-zag between two rows: triangle i takes the entries i, i + 1 and i + 2 of the sequence
// r0, r1, r0 + 1, r1 + 1, ...; with a skip, every triangle after the first half reads one vertex
// further on both rows, stepping over the doubled centre.
void ZigZag(std::vector<uint32_t>& out, uint32_t r0, uint32_t r1, int32_t triangles, bool skipCentre) {
    const auto entry = [&](int32_t x, uint32_t shift) { return ((x & 1) ? r1 + x / 2 : r0 + x / 2) + shift; };
    const int32_t half = triangles / 2 - 1;
    for (int32_t i = 0; i < triangles; ++i) {
        const uint32_t shift = skipCentre && i > half ? 1u : 0u;
        out.push_back(entry(i, shift));
        out.push_back(entry(i + 1, shift));
        out.push_back(entry(i + 2, shift));
    }
}

} // namespace

std::vector<int32_t> cWaterTracerTemplate::RowDivisions(int32_t boneCount, int32_t horizDivisions,
                                                        float horizTessPower) {
    const int32_t rows = std::max(2 * boneCount - 2, 0);
    std::vector<int32_t> out(static_cast<size_t>(rows), horizDivisions);
    if (horizTessPower == 0.0f) return out;
    for (int32_t i = 0; i < rows; ++i) {
        const float t = rows > 1 ? static_cast<float>(i) / static_cast<float>(rows - 1) : 0.0f;
        float scaled = (1.0f - std::pow(t, horizTessPower)) * static_cast<float>(horizDivisions);
        // A power that is not finite (or bends the rows outwards) stays within the row's room.
        if (!(scaled >= 0.0f)) scaled = 0.0f;
        scaled = std::min(scaled, static_cast<float>(horizDivisions));
        out[static_cast<size_t>(i)] = std::max(3, RoundHalfDown(scaled));
    }
    return out;
}

cWaterTracerTemplate* cWaterTracerTemplate::Create(const sWaterTracerShape& shape, const char* owner) {
    const char* name = owner ? owner : "";
    if (shape.boneCount < 2 || shape.boneCount > kMaxBones) {
        DebugPrintf("WaterTracer %s: bone count %d outside 2..%d\n", name, shape.boneCount, kMaxBones);
        return nullptr;
    }
    if (shape.horizDivisions < 2) {
        DebugPrintf("WaterTracer %s: %d horizontal divisions, at least 2 needed\n", name, shape.horizDivisions);
        return nullptr;
    }
    if (shape.localSpace && !shape.width) {
        DebugPrintf("WaterTracer %s: a local-space trail needs a Width curve\n", name);
        return nullptr;
    }
    const std::vector<int32_t> divisions = RowDivisions(shape.boneCount, shape.horizDivisions, shape.horizTessPower);
    if (!shape.localSpace)
        for (int32_t d : divisions)
            if (d % 2 == 0) {
                DebugPrintf("WaterTracer %s: a row of %d divisions has no centre to double\n", name, d);
                return nullptr;
            }
    uint64_t total = 0;
    for (int32_t d : divisions)
        total += static_cast<uint64_t>(d) + (shape.localSpace ? 0 : 1);
    if (total > 65535) {
        DebugPrintf("WaterTracer %s: %llu vertices do not fit 16-bit indices\n", name,
                    static_cast<unsigned long long>(total));
        return nullptr;
    }

    auto* made = new cWaterTracerTemplate();
    made->localSpace = shape.localSpace;
    made->boneCount = shape.boneCount;
    made->boneVertices.assign(static_cast<size_t>(shape.boneCount), 0);
    made->boneTriangles.assign(static_cast<size_t>(shape.boneCount), 0);
    if (shape.localSpace)
        made->BuildLocalSpace(divisions, shape);
    else
        made->BuildSkinned(divisions, shape.vertTessPower);
    // Rows of unequal division counts make the zig-zag run past its rows.
    for (uint16_t index : made->indices)
        if (index >= made->vertexTotal) {
            DebugPrintf("WaterTracer %s: rows of unequal divisions do not join\n", name);
            made->Release();
            return nullptr;
        }
    if (!shape.localSpace) made->ComputeBoneRanges();
    return made;
}

cWaterTracerTemplate::~cWaterTracerTemplate() {
    if (mesh) mesh->Release();
}

void cWaterTracerTemplate::BuildSkinned(const std::vector<int32_t>& divisions, float vertTessPower) {
    const size_t rows = divisions.size();
    const std::vector<float> along = RowParameters(rows, vertTessPower);
    const int32_t bones = boneCount;
    const float reach = static_cast<float>(std::max(bones - 1, 1));
    std::vector<float> weights(static_cast<size_t>(bones));
    std::vector<uint32_t> rowStart(rows);
    uint32_t next = 0;
    for (size_t j = 0; j < rows; ++j) {
        rowStart[j] = next;
        const int32_t div = divisions[j];
        const float s = -along[j] * reach;
        // Bone m sits at -(m + 1) along the trail.
        int32_t main = 0;
        for (int32_t m = 0; m < bones; ++m) {
            const float d = std::fabs(s + static_cast<float>(m + 1));
            weights[static_cast<size_t>(m)] = d < 0.1f ? 1.0f : std::clamp(1.0f - d / 1.25f, 0.0f, 1.0f);
            if (weights[static_cast<size_t>(m)] > weights[static_cast<size_t>(main)]) main = m;
        }
        const int32_t prev = std::max(main - 1, 0);
        const int32_t after = std::min(main + 1, bones - 1);
        const float u = std::floor(-s);
        const float w = std::min(u + 1.0f, static_cast<float>(bones - 1));
        const float wp = weights[static_cast<size_t>(prev)], wm = weights[static_cast<size_t>(main)],
                    wn = weights[static_cast<size_t>(after)];
        const float sum = wp + wm + wn;
        const float notAtHead = (u == 0.0f && w == 1.0f) ? 0.0f : 1.0f;
        for (int32_t k = 0; k < div; ++k) {
            const float a = 2.0f * (static_cast<float>(k) / static_cast<float>(div - 1) - 0.5f);
            const int32_t copies = a == 0.0f ? 2 : 1;
            for (int32_t c = 0; c < copies; ++c) {
                const float side = a < 0.0f ? -1.0f : a > 0.0f ? 1.0f : (c == 0 ? -1.0f : 1.0f);
                const float vertex[kSkinnedFloats] = {a,
                                                      s + static_cast<float>(prev + 1),
                                                      s + static_cast<float>(main + 1),
                                                      s + static_cast<float>(after + 1),
                                                      static_cast<float>(prev),
                                                      static_cast<float>(main),
                                                      static_cast<float>(after),
                                                      wp / sum,
                                                      wm / sum,
                                                      wn / sum,
                                                      u,
                                                      w,
                                                      -s - u,
                                                      notAtHead,
                                                      0.0f,
                                                      side};
                vertices.insert(vertices.end(), std::begin(vertex), std::end(vertex));
                ++next;
            }
        }
    }
    vertexTotal = next;
    std::vector<uint32_t> wide;
    for (size_t j = 0; j + 1 < rows; ++j) {
        const int32_t triangles = divisions[j] + divisions[j + 1] - 2;
        ZigZag(wide, rowStart[j], rowStart[j + 1], triangles, true);
        triangleTotal += static_cast<uint32_t>(triangles);
    }
    indices.assign(wide.begin(), wide.end());
    for (size_t i = 0; i < wide.size(); ++i)
        if (wide[i] > 65535) indices[i] = 65535;
}

void cWaterTracerTemplate::BuildLocalSpace(const std::vector<int32_t>& divisions, const sWaterTracerShape& shape) {
    const size_t rows = divisions.size();
    const std::vector<float> along = RowParameters(rows, shape.vertTessPower);
    std::vector<uint32_t> rowStart(rows);
    uint32_t next = 0;
    for (size_t j = 0; j < rows; ++j) {
        rowStart[j] = next;
        const float l = along[j];
        const float halfWidth = shape.widthScale * shape.width->Evaluate(l);
        const int32_t div = divisions[j];
        for (int32_t k = 0; k < div; ++k, ++next) {
            const float a = 2.0f * (static_cast<float>(k) / static_cast<float>(div - 1) - 0.5f);
            const float vertex[kStaticFloats] = {a * halfWidth,
                                                 0.0f,
                                                 -l * shape.length,
                                                 1.0f,
                                                 a + 1.0f,
                                                 l * shape.length * shape.textureRate,
                                                 1.0f - std::clamp(std::sqrt(l * shape.alphaScaler), 0.0f, 1.0f),
                                                 l};
            vertices.insert(vertices.end(), std::begin(vertex), std::end(vertex));
        }
    }
    vertexTotal = next;
    std::vector<uint32_t> wide;
    for (size_t j = 0; j + 1 < rows; ++j) {
        const int32_t triangles = divisions[j] + divisions[j + 1] - 2;
        ZigZag(wide, rowStart[j], rowStart[j + 1], triangles, false);
        triangleTotal += static_cast<uint32_t>(triangles);
    }
    indices.assign(wide.begin(), wide.end());
    for (size_t i = 0; i < wide.size(); ++i)
        if (wide[i] > 65535) indices[i] = 65535;
    const float l = shape.length, width = 2.0f * shape.widthScale;
    sphere = {0.0f, shape.displacementScale / 2.0f, -l / 2.0f, std::sqrt(l * l + width * width) / 2.0f};
}

void cWaterTracerTemplate::ComputeBoneRanges() {
    const auto nextBone = [&](uint16_t vertex) {
        return static_cast<int32_t>(vertices[static_cast<size_t>(vertex) * kSkinnedFloats + 6]);
    };
    for (int32_t b = 0; b < boneCount; ++b) {
        uint32_t accepted = 0;
        int32_t highest = -1;
        bool rejected = false;
        for (size_t t = 0; t < triangleTotal && !rejected; ++t) {
            for (size_t c = 0; c < 3; ++c) {
                const uint16_t vertex = indices[3 * t + c];
                highest = std::max(highest, static_cast<int32_t>(vertex));
                // The bones of a vertex rise prev, main, next: the next one is the highest.
                if (nextBone(vertex) > b) {
                    rejected = true;
                    break;
                }
            }
            if (!rejected) ++accepted;
        }
        boneTriangles[static_cast<size_t>(b)] = accepted;
        boneVertices[static_cast<size_t>(b)] = accepted == 0 ? 0 : static_cast<uint32_t>(highest + 1);
    }
}

cMesh* cWaterTracerTemplate::GpuMesh() {
    if (mesh || meshFailed) return mesh;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return nullptr;
    meshFailed = true;
    cRefPtr<cVertexFormat> format;
    format.Attach(renderer->GetVertexFormat(cString(localSpace ? kStaticFormat : kSkinnedFormat)));
    if (!format || format->GetStride() != static_cast<uint32_t>(FloatsPerVertex()) * sizeof(float)) return nullptr;
    cRefPtr<cD3DVertexBuffer> stream;
    stream.Attach(renderer->CreateVertexBuffer(vertexTotal, kManaged, format.Get()));
    const uint32_t indexRoom = static_cast<uint32_t>(indices.size()) + (localSpace ? kSpareIndices : 0);
    cRefPtr<cD3DIndexBuffer> indexBuffer;
    indexBuffer.Attach(renderer->CreateIndexBuffer(indexRoom, kManaged, kIndex16));
    if (!stream || !indexBuffer) return nullptr;
    uint8_t* bytes = stream->Lock(vertexTotal, 0);
    if (!bytes) return nullptr;
    std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(float));
    stream->Unlock();
    bytes = indexBuffer->Lock(indexRoom, 0);
    if (!bytes) return nullptr;
    std::memset(bytes, 0, indexRoom * sizeof(uint16_t));
    std::memcpy(bytes, indices.data(), indices.size() * sizeof(uint16_t));
    indexBuffer->Unlock();
    mesh = new cMesh;
    mesh->SetVertexStream(0, stream.Get());
    mesh->SetIndexBuffer(indexBuffer.Get());
    meshFailed = false;
    return mesh;
}
