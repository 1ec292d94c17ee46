#pragma once
// One full-screen shader pass of the post effects: a named shader drawn on a screen-covering
// triangle (3 vertices) or quad strip (4) into a render-target set, through a camera of its own
// whose viewport follows the set's colour target 0. Constants and textures are bound once on the
// material; a frame only writes the values behind them and calls Render.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/batches/RenderItem.h"

#include <cstdint>

class c3dObject;
class cCamera;
class cMaterial;
class cMesh;
class cMeshSubset;
class cRenderTargetSet;
class cSurface;
class cTexture;

class cPostEffectPass : public cRefCounted {
public:
    // The stride of "pf44uf42uf41.mvfm": position (4 floats), texture coordinate (2), index (1).
    static constexpr int32_t kFloatsPerVertex = 7;

    // A new pass (one reference, the caller's). With a surface, the camera's viewport takes its
    // size; vertex counts other than 4 draw the 3-vertex triangle.
    static cPostEffectPass* Create(const char* shaderName, int32_t vertexCount, cSurface* surface = nullptr);
    ~cPostEffectPass() override;

    // Counted; the same set again changes nothing.
    void SetTargetSet(cRenderTargetSet* set);
    // Colour target 0 of the pass's own set.
    void SetColourTarget(cSurface* surface);
    // Sampler slot of the material (none unbinds it).
    void SetTexture(int32_t slot, cTexture* texture);
    cMaterial* GetMaterial() const { return material; }
    cCamera* GetCamera() const { return camera; }
    cRenderTargetSet* GetTargetSet() const { return targets; }
    int32_t GetVertexCount() const { return vertexCount; }
    // The vertices Render writes (vertexCount x kFloatsPerVertex floats).
    static void WriteVertices(int32_t vertexCount, float* out);

    // Draws into the set with the targets, textures and constant values current now.
    void Render();

private:
    cPostEffectPass() = default;

    cRenderTargetSet* targets = nullptr; // counted
    cCamera* camera = nullptr;           // counted
    c3dObject* object = nullptr;         // counted
    cMesh* mesh = nullptr;               // the object's
    cMeshSubset* subset = nullptr;       // the mesh's
    cMaterial* material = nullptr;       // the subset's
    cRenderItem item;
    int32_t vertexCount = 3;
};
