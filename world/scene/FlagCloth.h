#pragma once
// One of the game's three shared flag cloths, which differ only in their wind direction: a grid of
// W x H particles joined by springs along rows and columns, pushed by the wind along the cloth's
// normals, pulled down by gravity and slowed by drag. Column 0 is the pole edge and never moves.
// Every flag of every unit model draws one of the three, so the simulation runs three times per
// frame however many flags are visible. The vertices and indices are built on the processor side
// and copied into the renderer's buffers, made on the first vertex update that finds a device.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "world/scene/SceneMeshBuffers.h"

#include <array>
#include <cstdint>
#include <vector>

class cRenderer;

struct FlagClothDesc {
    int32_t w = 16;
    int32_t h = 16;
    float width = 11.0f;
    float height = 11.0f;
    float stiffness = 500.0f;
    float damping = 15.0f;
    float drag = -1.0f;
    float gravity = -1.4f;
    float restX = 0.0f;
    float restY = 0.0f;
    float uMin = 0.0f, vMin = 0.0f, uMax = 1.0f, vMax = 1.0f;
};

class FlagCloth {
public:
    // The "gunvc" layout: position, normal, texture coordinates, colour.
    struct Vertex {
        cVector3 position;
        cVector3 normal;
        float u = 0.0f;
        float v = 0.0f;
        uint32_t colour = 0xFFFFFFFFu;
    };

    static constexpr const char* kVertexFormat = "gunvc.mvfm";
    // Wind angles of the game's three cloths: 0 and +-40 degrees.
    static constexpr float kAngles[3] = {0.0f, 0.69813174f, -0.69813174f};
    static constexpr float kMaxStep = 0.5f;
    static constexpr float kMaxSubstep = 0.025f;

    // The layout's elements: position, normal, texture coordinates, colour (36 bytes).
    static const std::array<cVertexElement, 4> kElements;

    explicit FlagCloth(float angle);

    // Advances the cloth by dt (at most 0.5 s) in substeps of at most 0.025 s with the midpoint
    // method; frameNumber is the game's frame of this step. Returns the number of substeps.
    int32_t Step(float dt, int32_t frameNumber = 0);
    // Writes both sides' vertices from the particles and, with a renderer, copies them into the
    // vertex buffer under its device lock (making both buffers first when they are not made yet).
    void UpdateVertices(cRenderer* renderer);
    // The renderer's buffers; null until a vertex update with a device made them.
    cD3DVertexBuffer* VertexBuffer() const { return buffers.Vertices(); }
    cD3DIndexBuffer* IndexBuffer() const { return buffers.Indices(); }

    const FlagClothDesc& Desc() const { return desc; }
    const std::vector<cVector3>& Positions() const { return positions; }
    const std::vector<cVector3>& Velocities() const { return velocities; }
    const std::vector<cVector3>& Normals() const { return normals; }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    int32_t TriangleCount() const { return triangleCount; }
    int32_t LastFrame() const { return lastFrame; }
    const cVector3& Wind() const { return wind; }

private:
    void Init();
    void ComputeNormals(const std::vector<cVector3>& points);
    void ComputeForces(const std::vector<cVector3>& points, const std::vector<cVector3>& speeds);
    void AddSpring(int32_t a, int32_t b, float rest, const std::vector<cVector3>& points,
                   const std::vector<cVector3>& speeds);
    void Integrate(std::vector<cVector3>& outPoints, std::vector<cVector3>& outSpeeds,
                   const std::vector<cVector3>& points, const std::vector<cVector3>& speeds,
                   const std::vector<cVector3>& field, float h) const;
    float TexU(int32_t c) const;
    float TexV(int32_t r) const;

    int32_t particleCount = 0;
    std::vector<cVector3> positions;
    std::vector<cVector3> tempPositions;
    std::vector<cVector3> velocities;
    std::vector<cVector3> tempVelocities;
    std::vector<cVector3> forces;
    std::vector<cVector3> normals;
    cVector3 wind;
    float angle;
    float unused[3];
    FlagClothDesc desc;
    int32_t lastFrame = -1;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    int32_t triangleCount = 0;
    cSceneMeshBuffers buffers;
};

// What a unit model gives one flag point: its size and texture and the shared cloth it draws.
struct FlagDesc {
    float width = 2.5f;
    float height = 1.5f;
    cString texture = "Zaszlok.tga";
    FlagCloth* cloth = nullptr;
};
