#include "tools/model/ModelWriter.h"

#include "tools/physics/ConvexObjectWriter.h"

#include <array>
#include <cmath>
#include <cstring>

cModelWriter::cModelWriter(cFile* file, uint32_t version) : writer(file), version(version) {
    writer.BeginChunk("Model");
    U32(version);
}

bool cModelWriter::ConvexObject(const std::vector<cVector3>& cloud, uint32_t value) {
    std::vector<Dyn::Vec3> points;
    points.reserve(cloud.size());
    for (const cVector3& p : cloud)
        points.push_back({p.x, p.y, p.z});
    return convexwriter::WriteConvexObject(writer, points, value, version >= 12);
}

void cModelWriter::Finish() {
    while (writer.OpenChunkCount() > 0)
        writer.EndChunk();
}

void cModelWriter::Str(const std::string& text) {
    U32(static_cast<uint32_t>(text.size()));
    Raw(text.data(), text.size());
}

void cModelWriter::GeomMesh(const std::vector<sGeomPart>& parts) {
    std::vector<cVector3> vertices;
    // part, then three vertex indices
    std::vector<std::array<int32_t, 4>> triangles;
    // The twelve triangles of a box over its eight corners (bit 0 x, bit 1 y, bit 2 z), outward.
    static constexpr int32_t kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                              {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (size_t part = 0; part < parts.size(); ++part)
        for (const auto& [centre, half] : parts[part].boxes) {
            const int32_t first = static_cast<int32_t>(vertices.size());
            for (int32_t corner = 0; corner < 8; ++corner)
                vertices.push_back({centre.x + ((corner & 1) ? half.x : -half.x),
                                    centre.y + ((corner & 2) ? half.y : -half.y),
                                    centre.z + ((corner & 4) ? half.z : -half.z)});
            for (const auto& face : kFaces)
                triangles.push_back({static_cast<int32_t>(part), first + face[0], first + face[1], first + face[2]});
        }
    Begin("GeomMesh");
    I32(static_cast<int32_t>(parts.size()));
    for (const sGeomPart& part : parts) {
        Str(part.zone);
        I32(part.index);
    }
    I32(static_cast<int32_t>(vertices.size()));
    for (const cVector3& v : vertices) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    I32(0);
    I32(static_cast<int32_t>(triangles.size()));
    for (const auto& triangle : triangles) {
        I32(triangle[0]);
        I32(0);
        for (int32_t k = 1; k < 4; ++k)
            I32(triangle[k]);
        for (int32_t k = 0; k < 3; ++k)
            I32(0);
    }
    End();
}

void cModelWriter::Mesh(const char* key, const sModelMesh& mesh) {
    Begin(key);
    U32(mesh.slotValue);
    if (mesh.lodValue) {
        Begin("LODValue");
        F32(*mesh.lodValue);
        End();
    }
    if (!mesh.lodRanges.empty()) {
        Begin("LODPhases");
        U32(static_cast<uint32_t>(mesh.lodRanges.size()));
        for (const auto& range : mesh.lodRanges) {
            F32(range[0]);
            F32(range[1]);
            I32(static_cast<int32_t>(range[2]));
            I32(static_cast<int32_t>(range[3]));
        }
        End();
    }
    if (!mesh.indices.empty()) {
        Begin("Indices");
        U32(static_cast<uint32_t>(mesh.indices.size()));
        U32(101);
        Raw(mesh.indices.data(), mesh.indices.size() * 2);
        End();
    }
    for (const sModelStream& stream : mesh.streams) {
        Begin("VertexStream");
        U32(stream.count);
        Str(stream.format);
        Raw(stream.bytes.data(), stream.bytes.size());
        End();
        if (!stream.decompression.empty()) {
            Begin("CompressedVertexFormatData");
            for (float value : stream.decompression)
                F32(value);
            End();
        }
    }
    for (const sModelSubset& subset : mesh.subsets) {
        Begin("Subset");
        U32(subset.kind);
        U32(subset.firstVertex);
        U32(subset.vertexCount);
        U32(subset.firstIndex);
        U32(subset.primitiveCount);
        Str(subset.shader);
        for (const sModelTexture& texture : subset.textures) {
            Begin("Texture");
            Str(texture.name);
            U32(texture.slot);
            Begin("TextureAddress");
            U32(1);
            U32(1);
            U32(1);
            End();
            End();
        }
        if (!subset.lighting.empty()) {
            Begin("LightingSettings");
            U32(static_cast<uint32_t>(subset.lighting.size()));
            for (const auto& entry : subset.lighting) {
                U32(0);
                for (float value : entry)
                    F32(value);
            }
            End();
        }
        for (uint32_t index : subset.streams) {
            Begin("VertexStreamIndex");
            U32(index);
            End();
        }
        End();
    }
    if (!mesh.weightNames.empty()) {
        Begin("WeightMapNames");
        for (const std::string& name : mesh.weightNames)
            Str(name);
        End();
    }
    End();
}

void cModelWriter::Animation(const std::vector<sModelTrack>& tracks) {
    Begin("AnimationChannels");
    for (const sModelTrack& track : tracks) {
        Begin("AnimationGroupName");
        Str(track.group);
        End();
        for (const sModelChannel& channel : track.channels) {
            Begin("ChannelAnimation");
            Str(channel.name);
            I32(channel.before);
            I32(channel.after);
            for (const sModelKey& key : channel.keys) {
                Begin("AnimationKey");
                I32(key.type);
                for (float value : {key.value, key.time, key.tension, key.continuity, key.bias, key.inTangent,
                                    key.outTangent, key.outHandleTime, key.outHandleValue})
                    F32(value);
                End();
            }
            End();
        }
    }
    End();
}

void cModelWriter::Bone(const std::string& name, const cVector3& position, const cVector3& rotation, float value) {
    Begin("Bone");
    Str(name);
    for (float f : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, value})
        F32(f);
    End();
}

void cModelWriter::Camera(float zoom, float aspect, const std::string& target) {
    Begin("Camera");
    F32(zoom);
    F32(aspect);
    if (!target.empty()) {
        Begin("TargetName");
        Str(target);
        End();
    }
    End();
}

void cModelWriter::GroupParams(float threshold) {
    Begin("GroupParams");
    F32(threshold);
    End();
}

void cModelWriter::BakedAnimation(int32_t boneCount, const std::vector<sModelBakedTrack>& tracks) {
    Begin("SkinedMeshAnimation");
    I32(boneCount);
    for (const sModelBakedTrack& track : tracks) {
        F32(track.duration);
        Str(track.name);
        I32(static_cast<int32_t>(track.matrices.size() / 12));
        for (float value : track.matrices)
            F32(value);
    }
    End();
}

void cModelWriter::Hierarchy(const std::vector<sModelItem>& items) {
    Begin("Hierarchy");
    for (const sModelItem& item : items) {
        Begin("Item");
        Begin("Parent");
        I32(item.parent);
        End();
        if (!item.name.empty()) {
            Begin("Name");
            Str(item.name);
            End();
        }
        if (item.matrix) {
            Begin("Matrix");
            for (int32_t r = 0; r < 4; ++r)
                for (int32_t c = 0; c < 4; ++c)
                    F32(item.matrix->m[r][c]);
            End();
        }
        for (int32_t resource : item.resources) {
            Begin("Resource");
            I32(resource);
            End();
        }
        if (item.flags) {
            Begin("Flags");
            I32(item.flags);
            End();
        }
        if (item.sphere) {
            Begin("BoundingSphere");
            for (float value : *item.sphere)
                F32(value);
            End();
        }
        End();
    }
    End();
}

void cModelWriter::BoundingBox(const cVector3& min, const cVector3& max) {
    Begin("BoundingBox");
    for (float value : {min.x, min.y, min.z, max.x, max.y, max.z})
        F32(value);
    End();
}

void sShapeBuilder::Vertex(const cVector3& p, const cVector3& n, float u, float v) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

uint32_t sShapeBuilder::Box(const cVector3& c, const cVector3& h) {
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    // One face per axis and sign: normal n, tangents a and b.
    const cVector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const cVector3& n : normals) {
        const cVector3 a = std::fabs(n.y) > 0.5f ? cVector3{1, 0, 0} : cVector3{0, 1, 0};
        const cVector3 b{n.y * a.z - n.z * a.y, n.z * a.x - n.x * a.z, n.x * a.y - n.y * a.x};
        const uint16_t base = static_cast<uint16_t>(VertexCount());
        for (int32_t corner = 0; corner < 4; ++corner) {
            const float s = (corner & 1) ? 1.0f : -1.0f, t = (corner & 2) ? 1.0f : -1.0f;
            const cVector3 p{c.x + (n.x + a.x * s + b.x * t) * h.x, c.y + (n.y + a.y * s + b.y * t) * h.y,
                             c.z + (n.z + a.z * s + b.z * t) * h.z};
            Vertex(p, n, (s + 1) * 0.5f, (t + 1) * 0.5f);
        }
        indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3), base,
                                       static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 2)});
    }
    return firstIndex;
}

uint32_t sShapeBuilder::Cylinder(const cVector3& base, float radius, float height, int32_t sides) {
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    const uint16_t start = static_cast<uint16_t>(VertexCount());
    for (int32_t i = 0; i <= sides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const cVector3 n{std::cos(a), 0.0f, std::sin(a)};
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        Vertex({base.x + n.x * radius, base.y, base.z + n.z * radius}, n, u, 1.0f);
        Vertex({base.x + n.x * radius, base.y + height, base.z + n.z * radius}, n, u, 0.0f);
    }
    for (int32_t i = 0; i < sides; ++i) {
        const uint16_t v = static_cast<uint16_t>(start + i * 2);
        indices.insert(indices.end(), {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 3), v,
                                       static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 2)});
    }
    return firstIndex;
}

uint32_t sShapeBuilder::Sphere(const cVector3& c, float radius, int32_t rings, int32_t segments) {
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    const uint16_t start = static_cast<uint16_t>(VertexCount());
    for (int32_t r = 0; r <= rings; ++r) {
        const float theta = 3.1415927f * static_cast<float>(r) / static_cast<float>(rings);
        for (int32_t s = 0; s <= segments; ++s) {
            const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            const cVector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vertex({c.x + n.x * radius, c.y + n.y * radius, c.z + n.z * radius}, n,
                   static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    const int32_t row = segments + 1;
    for (int32_t r = 0; r < rings; ++r)
        for (int32_t s = 0; s < segments; ++s) {
            const uint16_t v = static_cast<uint16_t>(start + r * row + s);
            indices.insert(indices.end(), {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + row + 1), v,
                                           static_cast<uint16_t>(v + row + 1), static_cast<uint16_t>(v + row)});
        }
    return firstIndex;
}

uint32_t sShapeBuilder::Plate(const cVector3& c, float halfX, float halfZ, int32_t cells, float bump) {
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    const uint16_t start = static_cast<uint16_t>(VertexCount());
    const float n = static_cast<float>(cells);
    for (int32_t z = 0; z <= cells; ++z)
        for (int32_t x = 0; x <= cells; ++x) {
            const float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
            // A gentle mound in the middle, so the plate reads as ground under light.
            const float dx = u - 0.5f, dz = v - 0.5f;
            const float height = bump * std::max(0.0f, 1.0f - 4.0f * (dx * dx + dz * dz));
            // The texture spans the plate once: repeated per cell it shimmers from afar.
            Vertex({c.x - halfX + 2 * halfX * u, c.y + height, c.z - halfZ + 2 * halfZ * v}, {0, 1, 0}, u, v);
        }
    const int32_t row = cells + 1;
    for (int32_t z = 0; z < cells; ++z)
        for (int32_t x = 0; x < cells; ++x) {
            const uint16_t v = static_cast<uint16_t>(start + z * row + x);
            indices.insert(indices.end(), {v, static_cast<uint16_t>(v + row), static_cast<uint16_t>(v + row + 1), v,
                                           static_cast<uint16_t>(v + row + 1), static_cast<uint16_t>(v + 1)});
        }
    return firstIndex;
}

sModelStream sShapeBuilder::Stream() const {
    sModelStream stream;
    stream.format = "pf43nf43uf42.mvfm";
    stream.count = VertexCount();
    stream.bytes.resize(vertices.size() * sizeof(float));
    std::memcpy(stream.bytes.data(), vertices.data(), stream.bytes.size());
    return stream;
}
