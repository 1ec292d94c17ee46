#pragma once
// The shared trail mesh of one water-tracer definition. A skinned template is a flat ribbon whose
// vertices carry bone indices and weights, bent along the tracer's points by the vertex shader; a
// local-space template is a rigid trail shape laid out behind the emitter. The geometry is computed
// once, on the CPU, when the definition is read; the GPU buffers are filled from it when the first
// tracer needs them. The per-bone ranges let a young trail draw only the part its points cover.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector4.h"

#include <cstdint>
#include <vector>

class cLinearCurve;
class cMesh;

struct sWaterTracerShape {
    // The number of trail points the ribbon follows, and the ring size of every tracer made from it.
    int32_t boneCount = 25;
    bool localSpace = false;
    // The definition's Width curve: only a local-space template samples it.
    cLinearCurve* width = nullptr;
    float vertTessPower = 1.0f;
    int32_t horizDivisions = 5;
    float horizTessPower = 0.0f;
    float widthScale = 6.0f;
    float displacementScale = 0.1f;
    float length = 8.0f;
    float textureRate = 0.066f;
    float alphaScaler = 1.0f;
};

class cWaterTracerTemplate : public cRefCounted {
public:
    static constexpr int32_t kMaxBones = 40;
    static constexpr const char* kSkinnedShader = "watertracerskined.mshd";
    static constexpr const char* kStaticShader = "watertracerstatic.mshd";
    static constexpr const char* kSkinnedFormat = "watertracerskined.mvfm";
    static constexpr const char* kStaticFormat = "watertracerskinedstatic.mvfm";
    static constexpr int32_t kSkinnedFloats = 16;
    static constexpr int32_t kStaticFloats = 8;

    // The template of the shape (one reference, the caller's), or null with a line in the debug log
    // for a shape the mesh cannot hold: a bone count outside 2..40 (the bone blocks have 40 rows),
    // fewer than 2 horizontal divisions, a skinned row with an even number of divisions (it has no
    // doubled centre for the index pattern to skip), a local-space shape without a Width curve, or
    // more vertices than 16-bit indices reach.
    static cWaterTracerTemplate* Create(const sWaterTracerShape& shape, const char* owner);
    ~cWaterTracerTemplate() override;

    // The divisions of each of the 2B - 2 rows.
    static std::vector<int32_t> RowDivisions(int32_t boneCount, int32_t horizDivisions, float horizTessPower);

    bool IsLocalSpace() const { return localSpace; }
    int32_t BoneCount() const { return boneCount; }
    const char* ShaderName() const { return localSpace ? kStaticShader : kSkinnedShader; }
    uint32_t VertexTotal() const { return vertexTotal; }
    uint32_t TriangleTotal() const { return triangleTotal; }
    uint32_t BoneVertexCount(int32_t bone) const { return boneVertices[static_cast<size_t>(bone)]; }
    uint32_t BoneTriangleCount(int32_t bone) const { return boneTriangles[static_cast<size_t>(bone)]; }
    // Local-space templates only: (centre, radius).
    const cVector4& BoundingSphere() const { return sphere; }
    const std::vector<float>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    int32_t FloatsPerVertex() const { return localSpace ? kStaticFloats : kSkinnedFloats; }

    // The mesh holding the vertex stream and the index buffer (no draw batch), filled on the first
    // call; null without a renderer device. Callers hold the tracer-creation lock.
    cMesh* GpuMesh();

private:
    cWaterTracerTemplate() = default;
    void BuildSkinned(const std::vector<int32_t>& divisions, float vertTessPower);
    void BuildLocalSpace(const std::vector<int32_t>& divisions, const sWaterTracerShape& shape);
    void ComputeBoneRanges();

    bool localSpace = false;
    int32_t boneCount = 0;
    uint32_t vertexTotal = 0;
    uint32_t triangleTotal = 0;
    std::vector<uint32_t> boneVertices;
    std::vector<uint32_t> boneTriangles;
    cVector4 sphere;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    cMesh* mesh = nullptr;
    bool meshFailed = false;
};
