#pragma once
// A school of fish under the water surface, placed by mission scripts: one textured quad per fish,
// drawn as one mesh. Fish 0 leads: it wanders inside a box around the node's origin, and every
// other fish steers toward its slot in a formation that travels with the leader. The school moves
// only while it is drawn, from under the water and within 300 units of the game camera. It carries
// no game logic.
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"
#include "world/scene/SceneMeshBuffers.h"

#include <array>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class cRenderer;
class cMaterial;

struct FishSchoolDesc {
    // Fish 0 is the leader.
    int32_t count = 2500;
    // Spread of the initial formation: lateral, vertical, and its length behind the leader.
    cVector3 size{25.0f, 25.0f, 60.0f};
    // Half-extents of the wander box around the node's origin (node space); its length is the
    // radius of the school's bounding sphere.
    cVector3 extent{50.0f, 10.0f, 50.0f};
    cVector3 position{0.0f, -20.0f, 0.0f};
    // A fish's quad: its length along the heading and its height.
    float fishLength = 2.0f;
    float fishHeight = 1.0f;
    // Units per second.
    float minSpeed = 4.0f;
    float maxSpeed = 7.0f;
    // Per second: headings and speeds blend by min(1, turnRate * time step).
    float turnRate = 2.0f;
    // Seconds between the leader's choices of a new direction.
    float wanderMin = 1.0f;
    float wanderMax = 2.0f;
    // The share of the followers whose formation slots one choice rotates.
    float shuffleMin = 0.3f;
    float shuffleMax = 0.75f;
    cString texture;
};

class FishSchool {
public:
    struct Fish {
        // Node space.
        cVector3 position;
        // A unit vector.
        cVector3 heading;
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
    // Squared distance from the game camera beyond which the school is hidden and frozen.
    static constexpr float kVisibleRangeSquared = 90000.0f;
    // A school this small keeps its formation: a shuffle could rotate no slots.
    static constexpr int32_t kShuffleMinimum = 5;

    // Lays out the fish (random numbers of stream 0 of the calling thread) and builds the mesh.
    void Init(const FishSchoolDesc& desc);
    // Four vertices and two triangles per fish; the bounding sphere's radius is |extent|. The
    // buffers are made on the renderer's device when there is one.
    void BuildMesh();
    // Makes the renderer's buffers from the mesh; false without a device or mesh.
    bool CreateBuffers(cRenderer& renderer);
    cD3DVertexBuffer* VertexBuffer() const { return buffers.Vertices(); }
    cD3DIndexBuffer* IndexBuffer() const { return buffers.Indices(); }

    // Advances the school by dt seconds as seen from the game camera (none hides it). The node,
    // when the school has one, gives the node space and takes the dissolve: 0 while the camera is
    // above the water (y > 0) or the leader is out of range, else 1. A dt of 0 changes nothing.
    void Step(float dt, c3dNode* gameCamera);
    // The leader's next direction and timer; rotates a run of the formation's slots.
    void PickWanderDirection();
    // The quads from the fish, shaded by how far each fish turns toward the camera's view axis,
    // into the mesh and, when they exist, the renderer's buffer.
    void UpdateVertices(const cMatrix4& cameraWorld, cRenderer* renderer);

    void SetNode(c3dNode* owner) { node = owner; }
    const FishSchoolDesc& Desc() const { return desc; }
    const std::vector<Fish>& FishStates() const { return fish; }
    std::vector<Fish>& FishStates() { return fish; }
    // Each fish's slot in the leader's frame (x right, y up, z along the heading).
    const std::vector<cVector3>& Offsets() const { return offsets; }
    float WanderTimer() const { return wanderTimer; }
    void SetWanderTimer(float seconds) { wanderTimer = seconds; }
    const cVector3& WanderDirection() const { return wanderDirection; }
    void SetWanderDirection(const cVector3& direction) { wanderDirection = direction; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    float BoundingRadius() const { return boundingRadius; }
    int32_t TriangleCount() const { return static_cast<int32_t>(indices.size() / 3); }

private:
    void SetDissolve(float value);

    FishSchoolDesc desc;
    std::vector<cVector3> offsets;
    std::vector<Fish> fish;
    // 0: the first step picks a direction at once.
    float wanderTimer = 0.0f;
    cVector3 wanderDirection{0.0f, 0.0f, 1.0f};
    c3dNode* node = nullptr;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    float boundingRadius = 0.0f;
    cSceneMeshBuffers buffers;
};

// The scene node that draws a school and owns it; the school lives as long as its node. A drawing
// by any camera but the one of pass 0 steps the school by the game time since the last step (so
// once a frame however many cameras draw it), then rewrites and draws the quads. A scene holds a
// few schools: the nodes come from a pool of their own in blocks of two.
class FishSchoolNode : public c3dObject, public cPooledObject<FishSchoolNode, 2> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<FishSchoolNode, 2>::operator new;
    using cPooledObject<FishSchoolNode, 2>::operator delete;
    using cPooledObject<FishSchoolNode, 2>::Pool;

    explicit FishSchoolNode(std::unique_ptr<FishSchool> school);
    ~FishSchoolNode() override;
    FishSchool& School() const { return *school; }
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;
    int32_t Steps() const { return steps; }

private:
    // The mesh over the school's buffers; false until the renderer has made them.
    bool BuildDrawMesh();

    std::unique_ptr<FishSchool> school;
    cRefPtr<cMaterial> material;
    float lastGameTime = 0.0f;
    int32_t steps = 0;
    // The cameras of a frame draw on the render workers at once (the shadow cascades), and each
    // steps the school and writes its one vertex buffer: one at a time.
    std::mutex renderLock;
};

// The school of the script function "InsertFishSchool": the default description at the position,
// with the texture "Fish_01.tga" to "Fish_05.tga" for kinds 1 to 5 (none for other kinds); its
// node, with one reference for the caller, placed at the position, for the game's effect layer.
FishSchoolNode* CreateFishSchool(int32_t kind, const cVector3& position);
