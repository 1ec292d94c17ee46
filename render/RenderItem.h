#pragma once
// One draw of the frame: one subset of one mesh, placed by one node, seen by one camera. Meshes
// fill items while a batch collects its scene; the render pipes sort and draw them.
#include <cstdint>

class cMeshSubset;
class cMesh;
class c3dNode;
class cCamera;

struct cRenderItem {
    // Fills the record. A depth above 0 is taken as it is; otherwise the depth is the view-space z
    // of the centre of the node's world bounding sphere plus the subset's depth bias.
    void Set(float lod, cMeshSubset* drawSubset, cMesh* drawMesh, c3dNode* drawNode, cCamera* drawCamera, float opacity,
             float sortDepth, int32_t code);

    float lodValue = 0.0f;
    cMeshSubset* subset = nullptr;
    cMesh* mesh = nullptr;
    c3dNode* node = nullptr;
    cCamera* camera = nullptr;
    float depth = 0.0f;
    float dissolve = 1.0f; // below 1 sends the item to the blended pipe
    int32_t clipCode = 0;
};
