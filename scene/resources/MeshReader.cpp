#include "scene/resources/MeshReader.h"

#include "files/ChunkNode.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/VertexFormat.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelRefusal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kManaged = 1;
constexpr uint32_t kIndex16 = 101;
constexpr uint32_t kIndex32 = 102;
constexpr int32_t kMaxTextureSlot = 8;

// Direct3D primitive types by the file's kind code; other codes draw points.
int32_t PrimitiveType(uint32_t kind) {
    static const int32_t kTypes[] = {cMeshSubset::kPointList,   cMeshSubset::kLineStrip,
                                     cMeshSubset::kLineList,    cMeshSubset::kTriangleStrip,
                                     cMeshSubset::kTriangleFan, cMeshSubset::kTriangleList};
    return kind < 6 ? kTypes[kind] : cMeshSubset::kPointList;
}

// The vertices (or indices) a draw of count primitives reads.
uint64_t PrimitiveSpan(int32_t type, uint64_t count) {
    if (count == 0) return 0;
    switch (type) {
    case cMeshSubset::kLineList:
        return count * 2;
    case cMeshSubset::kLineStrip:
        return count + 1;
    case cMeshSubset::kTriangleList:
        return count * 3;
    case cMeshSubset::kTriangleStrip:
    case cMeshSubset::kTriangleFan:
        return count + 2;
    default:
        return count;
    }
}

struct sStream {
    uint32_t count = 0;
    cRefPtr<cVertexFormat> format;
};

struct sSubsetRange {
    int32_t type;
    uint64_t firstVertex, vertexCount, firstIndex, primitives;
    std::vector<int32_t> streams; // file stream indices; empty: stream 0
};

class cMeshReader {
public:
    explicit cMeshReader(cChunkNode& body) : body(body) {}

    cMesh* Read(uint32_t& slotValue) {
        mesh.Attach(new cMesh);
        slotValue = GetU32(body);
        if (IsModelRefused()) return nullptr;
        while (body.Remaining() > 0) {
            cRefPtr<cChunkNode> child = body.OpenChild();
            if (!child) return Fail(RefuseModel("mesh body holds a malformed chunk"));
            if (!ReadChild(*child)) return nullptr;
            child->Close();
        }
        if (!CheckChunkEnd(body, "Mesh") || !CheckRanges()) return nullptr;
        return mesh.Detach();
    }

private:
    cMesh* Fail(bool) { return nullptr; }

    bool ReadChild(cChunkNode& child) {
        const cString& key = child.Name();
        if (key.EqualsNoCase("LODValue")) {
            mesh->SetLodValue(GetF32(child));
            return CheckChunkEnd(child, "LODValue");
        }
        if (key.EqualsNoCase("LODPhases")) return ReadLodPhases(child);
        if (key.EqualsNoCase("Indices")) return ReadIndices(child);
        if (key.EqualsNoCase("VertexStream")) return ReadVertexStream(child);
        if (key.EqualsNoCase("CompressedVertexFormatData")) return ReadCompressedVertexData(child);
        if (key.EqualsNoCase("Subset")) return ReadSubset(child);
        if (key.EqualsNoCase("BoundingSphere")) return ReadDropped(child, 4, "BoundingSphere");
        if (key.EqualsNoCase("BoundingBox")) return ReadDropped(child, 6, "BoundingBox");
        if (key.EqualsNoCase("WeightMapNames")) return ReadWeightMapNames(child);
        return true;
    }

    static bool ReadDropped(cChunkNode& node, int32_t floats, const char* what) {
        for (int32_t i = 0; i < floats; ++i)
            GetF32(node);
        return CheckChunkEnd(node, what);
    }

    bool ReadLodPhases(cChunkNode& node) {
        const uint32_t count = GetU32(node);
        if (!HasRecords(node, count, 16)) return RefuseModel("\"LODPhases\" counts %u ranges beyond its chunk", count);
        if (mesh->GetLodRangeCount() + static_cast<uint64_t>(count) > cMesh::kMaxLodRanges)
            return RefuseModel("\"LODPhases\" holds more than %d ranges", cMesh::kMaxLodRanges);
        for (uint32_t i = 0; i < count; ++i) {
            cMesh::LodRange range;
            range.min = GetF32(node);
            range.max = GetF32(node);
            range.first = GetI32(node);
            range.last = GetI32(node);
            mesh->AddLodRange(range);
        }
        return CheckChunkEnd(node, "LODPhases");
    }

    bool ReadIndices(cChunkNode& node) {
        const uint32_t count = GetU32(node);
        const uint32_t format = GetU32(node);
        if (IsModelRefused()) return false;
        if (format != kIndex16 && format != kIndex32) return RefuseModel("\"Indices\" has index format %u", format);
        const uint32_t size = format == kIndex16 ? 2 : 4;
        if (!HasRecords(node, count, size)) return RefuseModel("\"Indices\" counts %u indices beyond its chunk", count);
        std::vector<uint8_t> bytes(static_cast<size_t>(count) * size);
        if (node.ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size())
            return RefuseModel("\"Indices\" ends before its indices");
        if (!CheckChunkEnd(node, "Indices")) return false;
        indices.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            if (size == 2) {
                uint16_t v;
                std::memcpy(&v, &bytes[i * 2], 2);
                indices[i] = v;
            } else {
                std::memcpy(&indices[i], &bytes[static_cast<size_t>(i) * 4], 4);
            }
        }
        hasIndices = true;
        if (cRenderer* renderer = cRenderer::Instance(); renderer && count > 0) {
            cRefPtr<cD3DIndexBuffer> buffer;
            buffer.Attach(renderer->CreateIndexBuffer(count, kManaged, format));
            if (buffer) {
                if (uint8_t* target = buffer->Lock(0)) std::memcpy(target, bytes.data(), bytes.size());
                buffer->Unlock();
                mesh->SetIndexBuffer(buffer.Get());
            }
        }
        return true;
    }

    bool ReadVertexStream(cChunkNode& node) {
        const uint32_t count = GetU32(node);
        const cString name = GetStr(node);
        if (IsModelRefused()) return false;
        if (streams.size() >= cMesh::kMaxStreams)
            return RefuseModel("mesh holds more than %d vertex streams", cMesh::kMaxStreams);
        cRefPtr<cVertexFormat> format;
        cRenderer* renderer = cRenderer::Instance();
        format.Attach(renderer ? renderer->GetVertexFormat(name)
                               : cVertexFormat::CreateFromName(std::string_view(name.CStr(), name.Length())));
        if (!format || format->GetStride() == 0)
            return RefuseModel("\"VertexStream\" names the unknown vertex format \"%s\"", name.CStr());
        const uint32_t stride = format->GetStride();
        if (!HasRecords(node, count, stride))
            return RefuseModel("\"VertexStream\" counts %u vertices beyond its chunk", count);
        std::vector<uint8_t> bytes(static_cast<size_t>(count) * stride);
        node.ReadBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Rope streams carry more after their vertices; they are skipped.
        if (!name.EqualsNoCase("rope.mvfm") && !CheckChunkEnd(node, "VertexStream")) return false;
        cRefPtr<cD3DVertexBuffer> buffer;
        if (renderer && count > 0) {
            buffer.Attach(renderer->CreateVertexBuffer(count, kManaged, format.Get()));
            if (buffer) {
                if (uint8_t* target = buffer->Lock(0)) std::memcpy(target, bytes.data(), bytes.size());
                buffer->Unlock();
            }
        }
        mesh->SetVertexStream(static_cast<int32_t>(streams.size()), buffer.Get());
        streams.push_back({count, format});
        return true;
    }

    bool ReadCompressedVertexData(cChunkNode& node) {
        if (streams.empty()) return RefuseModel("\"CompressedVertexFormatData\" comes before any vertex stream");
        const int32_t count = streams.back().format->GetElementCount();
        if (!HasRecords(node, static_cast<uint64_t>(count), sizeof(cVertexRecord)))
            return RefuseModel("\"CompressedVertexFormatData\" is short of %d entries", count);
        auto table = std::make_unique<cVertexRecord[]>(static_cast<size_t>(count));
        node.ReadBytes(table.get(), static_cast<uint32_t>(count * sizeof(cVertexRecord)));
        if (!CheckChunkEnd(node, "CompressedVertexFormatData")) return false;
        if (cD3DVertexBuffer* stream = mesh->GetVertexStream(static_cast<int32_t>(streams.size()) - 1))
            stream->SetRecordTable(std::move(table), count);
        return true;
    }

    bool ReadWeightMapNames(cChunkNode& node) {
        while (node.Remaining() > 0) {
            const cString name = GetStr(node);
            if (IsModelRefused()) return false;
            mesh->AddName(name);
        }
        return CheckChunkEnd(node, "WeightMapNames");
    }

    bool ReadSubset(cChunkNode& node) {
        cRefPtr<cMeshSubset> subset;
        subset.Attach(CreateDrawBatch());
        if (!subset) return RefuseModel("no memory for a subset");
        sSubsetRange range;
        range.type = PrimitiveType(GetU32(node));
        range.firstVertex = GetU32(node);
        range.vertexCount = GetU32(node);
        range.firstIndex = GetU32(node);
        range.primitives = GetU32(node);
        cString shader = GetStr(node);
        if (IsModelRefused()) return false;
        if (range.firstVertex > INT32_MAX || range.vertexCount > INT32_MAX || range.firstIndex > INT32_MAX ||
            range.primitives > INT32_MAX)
            return RefuseModel("\"Subset\" range lies outside the buffers");
        subset->SetPrimitiveType(range.type);
        subset->SetFirstVertex(static_cast<int32_t>(range.firstVertex));
        subset->SetVertexCount(static_cast<int32_t>(range.vertexCount));
        subset->SetFirstIndex(static_cast<int32_t>(range.firstIndex));
        subset->SetPrimitiveCount(static_cast<int32_t>(range.primitives));
        if (shader.EqualsNoCase("soldiers.mshd")) shader = cString("soldier.mshd");
        cRefPtr<cMaterial> material;
        material.Attach(CreateMaterialByName(shader));
        subset->SetMaterial(material.Get());
        subset->ClearVertexStreams();
        while (node.Remaining() > 0) {
            cRefPtr<cChunkNode> child = node.OpenChild();
            if (!child) return RefuseModel("\"Subset\" holds a malformed chunk");
            const cString& key = child->Name();
            bool ok = true;
            if (key.EqualsNoCase("Texture")) {
                ok = ReadSubsetTexture(material.Get(), *child);
            } else if (key.EqualsNoCase("LightingSettings")) {
                ok = ReadLightingSettings(material.Get(), *child);
            } else if (key.EqualsNoCase("BoundingSphere")) {
                ok = ReadDropped(*child, 4, "BoundingSphere");
            } else if (key.EqualsNoCase("VertexStreamIndex")) {
                const uint32_t index = GetU32(*child);
                ok = CheckChunkEnd(*child, "VertexStreamIndex");
                if (ok && index >= streams.size())
                    ok = RefuseModel("\"VertexStreamIndex\" %u lies beyond the %zu streams", index, streams.size());
                if (ok && range.streams.size() >= cMeshSubset::kMaxStreams)
                    ok = RefuseModel("subset holds more than %d streams", cMeshSubset::kMaxStreams);
                if (ok) {
                    range.streams.push_back(static_cast<int32_t>(index));
                    subset->AddVertexStream(mesh->GetVertexStream(static_cast<int32_t>(index)));
                }
            }
            if (!ok) return false;
            child->Close();
        }
        if (!CheckChunkEnd(node, "Subset")) return false;
        if (subset->GetStreamCount() == 0 && mesh->GetVertexStream(0))
            subset->AddVertexStream(mesh->GetVertexStream(0));
        subset->BuildVertexDeclaration(mesh.Get());
        mesh->AddSubset(subset.Get());
        subset->CreatePipeData(mesh.Get());
        ranges.push_back(std::move(range));
        return true;
    }

    static bool ReadSubsetTexture(cMaterial* material, cChunkNode& node) {
        const cString name = GetStr(node);
        const uint32_t slot = GetU32(node);
        if (IsModelRefused()) return false;
        if (slot > kMaxTextureSlot) return RefuseModel("\"Texture\" \"%s\" names slot %u", name.CStr(), slot);
        while (node.Remaining() > 0) {
            cRefPtr<cChunkNode> child = node.OpenChild();
            if (!child) return RefuseModel("\"Texture\" holds a malformed chunk");
            if (child->Name().EqualsNoCase("TextureAddress")) {
                GetU32(*child);
                GetU32(*child);
                GetU32(*child);
                if (!CheckChunkEnd(*child, "TextureAddress")) return false;
            }
            child->Close();
        }
        if (!CheckChunkEnd(node, "Texture")) return false;
        if (cRenderer* renderer = cRenderer::Instance(); renderer && material) {
            cTexture* texture = renderer->GetTexture(name);
            material->SetTexture(static_cast<int32_t>(slot), texture);
            ReleaseRef(texture);
        }
        return true;
    }

    static bool ReadLightingSettings(cMaterial* material, cChunkNode& node) {
        const uint32_t count = GetU32(node);
        if (!HasRecords(node, count, 18 * 4))
            return RefuseModel("\"LightingSettings\" counts %u entries beyond its chunk", count);
        for (uint32_t i = 0; i < count; ++i) {
            GetU32(node);
            cMaterialColors colours;
            float* fields[17];
            for (int32_t c = 0; c < 4; ++c) {
                fields[c] = &colours.diffuse[c];
                fields[4 + c] = &colours.ambient[c];
                fields[8 + c] = &colours.specular[c];
                fields[12 + c] = &colours.emissive[c];
            }
            fields[16] = &colours.power;
            for (float* field : fields)
                *field = GetF32(node);
            if (material) material->SetColorBlock(colours);
        }
        return CheckChunkEnd(node, "LightingSettings");
    }

    // Subset ranges inside the buffers and indices inside the vertices, whatever the chunks' order.
    bool CheckRanges() {
        uint64_t vertices = UINT64_MAX;
        for (const sStream& stream : streams)
            vertices = std::min<uint64_t>(vertices, stream.count);
        if (hasIndices && !streams.empty())
            for (uint32_t index : indices)
                if (index >= vertices)
                    return RefuseModel("index %u lies past the %llu vertices", index, (unsigned long long)vertices);
        for (const sSubsetRange& range : ranges) {
            if (range.primitives == 0) continue;
            if (streams.empty()) return RefuseModel("subset draws without a vertex stream");
            uint64_t subsetVertices = UINT64_MAX;
            if (range.streams.empty()) subsetVertices = streams[0].count;
            for (int32_t stream : range.streams)
                subsetVertices = std::min<uint64_t>(subsetVertices, streams[static_cast<size_t>(stream)].count);
            const uint64_t span = PrimitiveSpan(range.type, range.primitives);
            if (hasIndices) {
                if (range.firstIndex + span > indices.size() || range.firstVertex + range.vertexCount > subsetVertices)
                    return RefuseModel("subset range lies outside the buffers");
            } else if (range.firstVertex + span > subsetVertices) {
                return RefuseModel("subset range lies outside the buffers");
            }
        }
        return true;
    }

    cChunkNode& body;
    cRefPtr<cMesh> mesh;
    std::vector<sStream> streams;
    std::vector<uint32_t> indices;
    bool hasIndices = false;
    std::vector<sSubsetRange> ranges;
};

} // namespace

cMesh* ReadMeshBody(cChunkNode& node, uint32_t& slotValue) {
    slotValue = 0;
    return cMeshReader(node).Read(slotValue);
}
