#pragma once
// Minimal: a school lays out its fish and builds its mesh (quads, texture coordinates, material
// names, the renderer's buffers when a renderer has a device) in a scene node named "FishSchool";
// it lacks the update that swims the fish and draws them.
//
// A school of fish under the water surface, placed by mission scripts: one textured quad per fish,
// drawn as one mesh. It carries no game logic.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dNode.h"
#include "world/scene/SceneMeshBuffers.h"

#include <array>

#include <cstdint>
#include <memory>
#include <vector>

class cRenderer;

struct FishSchoolDesc {
    int32_t count = 2500;
    // Spread of the initial layout.
    cVector3 size{25.0f, 25.0f, 60.0f};
    // Its length is the radius of the school's bounding sphere.
    cVector3 extent{50.0f, 10.0f, 50.0f};
    cVector3 position{0.0f, -20.0f, 0.0f};
    float behaviourA[4] = {2.0f, 2.0f, 1.0f, 1.0f};
    float minSpeed = 4.0f;
    float maxSpeed = 7.0f;
    float behaviourB[5] = {2.0f, 1.0f, 2.0f, 0.3f, 0.75f};
    cString texture;
};

class FishSchool {
public:
    struct Fish {
        cVector3 position;
        cVector3 direction;
        cVector3 previousDirection;
        float speed = 0.0f;
    };
    // The "simplecolor" layout: position, colour, texture coordinates.
    struct Vertex {
        cVector3 position;
        uint32_t colour = 0;
        float u = 0.0f;
        float v = 0.0f;
    };

    static constexpr const char* kVertexFormat = "simplecolor.mvfm";
    static constexpr const char* kShader = "fish.mshd";
    // The layout's elements: position, colour, texture coordinates (24 bytes).
    static const std::array<cVertexElement, 3> kElements;

    // Lays out the fish (random numbers of stream 0 of the calling thread) and builds the mesh.
    void Init(const FishSchoolDesc& desc);
    // Four vertices and two triangles per fish; the bounding sphere's radius is |extent|. The
    // buffers are made on the renderer's device when there is one.
    void BuildMesh();
    // Makes the renderer's buffers from the mesh; false without a device or mesh.
    bool CreateBuffers(cRenderer& renderer);
    cD3DVertexBuffer* VertexBuffer() const { return buffers.Vertices(); }
    cD3DIndexBuffer* IndexBuffer() const { return buffers.Indices(); }

    const FishSchoolDesc& Desc() const { return desc; }
    const std::vector<Fish>& FishStates() const { return fish; }
    const std::vector<cVector3>& Homes() const { return homes; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    float BoundingRadius() const { return boundingRadius; }
    int32_t TriangleCount() const { return static_cast<int32_t>(indices.size() / 3); }

private:
    FishSchoolDesc desc;
    std::vector<Fish> fish;
    std::vector<cVector3> homes;
    int32_t counters[2] = {};
    bool flag = true;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    float boundingRadius = 0.0f;
    cSceneMeshBuffers buffers;
};

// The scene node that draws a school and owns it; the school lives as long as its node.
class FishSchoolNode : public c3dNode, public cPooledObject<FishSchoolNode, 32> {
public:
    using cPooledObject<FishSchoolNode, 32>::operator new;
    using cPooledObject<FishSchoolNode, 32>::operator delete;

    explicit FishSchoolNode(std::unique_ptr<FishSchool> school);
    FishSchool& School() const { return *school; }

private:
    std::unique_ptr<FishSchool> school;
};

// The school of the script function "InsertFishSchool": the default description at the position,
// with the texture "Fish_01.tga" to "Fish_05.tga" for kinds 1 to 5 (none for other kinds); its
// node, with one reference for the caller, placed at the position, for the game's effect layer.
FishSchoolNode* CreateFishSchool(int32_t kind, const cVector3& position);
