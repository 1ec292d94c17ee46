#pragma once
// A pass that draws a list of screen-space quads (old film's dust, hair, scratches, splotches)
// instead of one full-screen primitive: a triangle list of a fixed capacity, filled from quad
// records each frame.
#include "core/RefCounted.h"
#include "render/batches/RenderItem.h"

#include <cstdint>
#include <vector>

class c3dObject;
class cCamera;
class cMaterial;
class cMesh;
class cMeshSubset;
class cRenderTargetSet;
class cSurface;

// x0, y0, x1, y1 in screen coordinates (-1 to 1), texture coordinates, packed ARGB colour.
struct sQuadRecord {
    float x0 = -2.0f, y0 = -2.0f, x1 = -2.0f, y1 = -2.0f;
    float tu0 = 0.0f, tv0 = 0.0f, tu1 = 0.0f, tv1 = 0.0f;
    uint32_t colour = 0;
};

class cPostEffectQuadBatch : public cRefCounted {
public:
    // "pf44uf42cc.mvfm": position (4 floats), texture coordinate (2 floats), colour.
    struct sVertex {
        float x, y, z, w, u, v;
        uint32_t colour;
    };

    // A new batch (one reference, the caller's) of capacity triangles.
    static cPostEffectQuadBatch* Create(const char* shaderName, int32_t capacity, cSurface* surface = nullptr);
    ~cPostEffectQuadBatch() override;

    void SetTargetSet(cRenderTargetSet* set);
    cMaterial* GetMaterial() const { return material; }
    int32_t GetCapacity() const { return capacity; }
    // Writes capacity / 2 quads from records (which must hold that many); the last triangle of an
    // odd capacity keeps what it had.
    void Fill(const sQuadRecord* records);
    const std::vector<sVertex>& GetVertices() const { return vertices; }
    void Render();

private:
    cPostEffectQuadBatch() = default;

    cRenderTargetSet* targets = nullptr; // counted
    cCamera* camera = nullptr;           // counted
    c3dObject* object = nullptr;         // counted
    cMesh* mesh = nullptr;
    cMeshSubset* subset = nullptr;
    cMaterial* material = nullptr;
    cRenderItem item;
    int32_t capacity = 0;
    std::vector<sVertex> vertices;
};
