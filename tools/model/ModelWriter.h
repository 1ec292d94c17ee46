#pragma once
// Writes model files (".mmod" chunk trees) with the game's own chunk writer: the root chunk with
// the format version, "Resource" chunks of meshes, animations, bones, cameras, group parameters
// and baked matrix animations, the "Hierarchy" of node descriptions and the model's bounding box.
// Used by the mkmodel tool and by the tests, which build models and hostile files with it.
#include "core/math/Matrix4.h"
#include "files/ChunkWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sModelTexture {
    std::string name;
    uint32_t slot = 0;
};

struct sModelSubset {
    uint32_t kind = 5; // triangle list
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t primitiveCount = 0;
    std::string shader = "demo.mshd";
    std::vector<sModelTexture> textures;
    // Diffuse RGBA, ambient RGBA, specular RGBA, emissive RGBA, power.
    std::vector<std::array<float, 17>> lighting;
    std::vector<uint32_t> streams;
};

struct sModelStream {
    std::string format; // a ".mvfm" name
    uint32_t count = 0;
    std::vector<uint8_t> bytes;
    // Scale (4 floats) and offset (4 floats) per element of the format, when the stream is packed.
    std::vector<float> decompression;
};

struct sModelMesh {
    uint32_t slotValue = 0;
    std::optional<float> lodValue;
    // low, high, first subset, last subset
    std::vector<std::array<float, 4>> lodRanges;
    std::vector<uint16_t> indices;
    std::vector<sModelStream> streams;
    std::vector<sModelSubset> subsets;
    std::vector<std::string> weightNames;
};

struct sModelKey {
    int32_t type = 3;
    float value = 0.0f;
    float time = 0.0f;
    float tension = 0.0f, continuity = 0.0f, bias = 0.0f;
    float inTangent = 0.0f, outTangent = 0.0f, outHandleTime = 0.0f, outHandleValue = 0.0f;
};

struct sModelChannel {
    std::string name; // "Position.X" ... "Dissolve"
    int32_t before = 1;
    int32_t after = 1;
    std::vector<sModelKey> keys;
};

struct sModelTrack {
    std::string group;
    std::vector<sModelChannel> channels;
};

struct sModelBakedTrack {
    float duration = 1.0f;
    std::string name;
    std::vector<float> matrices; // 12 floats per matrix
};

struct sModelItem {
    int32_t parent = -1;
    std::string name;
    std::optional<cMatrix4> matrix;
    std::vector<int32_t> resources;
    int32_t flags = 0;
    std::optional<std::array<float, 4>> sphere;
};

// One named part of a collision geometry: the hit zone ("body", "engineroom", "fizika" ...) and
// its index, made of closed boxes (centre, half size).
struct sGeomPart {
    std::string zone;
    int32_t index = 0;
    std::vector<std::pair<cVector3, cVector3>> boxes;
};

class cModelWriter {
public:
    // Opens the root chunk on the file and writes the version.
    cModelWriter(cFile* file, uint32_t version);
    // Ends every chunk.
    void Finish();

    // Raw chunk writing.
    void Begin(const char* name) { writer.BeginChunk(name); }
    void End() { writer.EndChunk(); }
    void U32(uint32_t value) { writer.WriteUInt32(value, counter); }
    void I32(int32_t value) { writer.WriteUInt32(static_cast<uint32_t>(value), counter); }
    void F32(float value) { writer.WriteFloat(value, counter); }
    void Str(const std::string& text);
    void Raw(const void* bytes, size_t count) { writer.Write(bytes, static_cast<uint32_t>(count), counter); }

    // One resource chunk each, to be written inside Begin("Resource") ... End().
    void Mesh(const char* key, const sModelMesh& mesh);
    void Animation(const std::vector<sModelTrack>& tracks);
    void Bone(const std::string& name, const cVector3& position, const cVector3& rotation, float value);
    void Camera(float zoom, float aspect, const std::string& target);
    void GroupParams(float threshold);
    void BakedAnimation(int32_t boneCount, const std::vector<sModelBakedTrack>& tracks);
    // A collision geometry ("GeomMesh") in the layout of file version 7 and later: each triangle
    // carries one extra value. Files of an older version skip the chunk when read.
    void GeomMesh(const std::vector<sGeomPart>& parts);
    // A convex collision hull ("ConvexObject") of the points: the physics body's part that a node
    // naming it carries. The leading value is written from file version 12 on, as the reader takes
    // it. False, with nothing written, when the points span no volume.
    bool ConvexObject(const std::vector<cVector3>& cloud, uint32_t value = 0);
    // The whole "Hierarchy" chunk.
    void Hierarchy(const std::vector<sModelItem>& items);
    void BoundingBox(const cVector3& min, const cVector3& max);

private:
    cChunkWriter writer;
    uint32_t version = 0;
    int32_t counter = 0;
};

// Procedural geometry on the format "pf43nf43uf42.mvfm" (position, normal, texture coordinate),
// appended to a stream and a 16-bit index list as triangle lists.
struct sShapeBuilder {
    std::vector<float> vertices; // 8 floats per vertex
    std::vector<uint16_t> indices;

    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices.size() / 8); }
    void Vertex(const cVector3& p, const cVector3& n, float u, float v);
    // Each returns the first index it wrote.
    uint32_t Box(const cVector3& centre, const cVector3& half);
    uint32_t Cylinder(const cVector3& base, float radius, float height, int32_t sides);
    uint32_t Sphere(const cVector3& centre, float radius, int32_t rings, int32_t segments);
    uint32_t Plate(const cVector3& centre, float halfX, float halfZ, int32_t cells, float bump);
    sModelStream Stream() const;
};
