#include "render/RenderItem.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "scene/Camera.h"
#include "scene/MeshSubset.h"

void cRenderItem::Set(float lod, cMeshSubset* drawSubset, cMesh* drawMesh, c3dNode* drawNode, cCamera* drawCamera,
                      float opacity, float sortDepth, int32_t code) {
    lodValue = lod;
    subset = drawSubset;
    mesh = drawMesh;
    node = drawNode;
    camera = drawCamera;
    dissolve = opacity;
    clipCode = code;
    if (sortDepth > 0.0f || !node || !camera) {
        depth = sortDepth;
        return;
    }
    const cVector4& sphere = node->GetWorldBoundingSphere();
    const cMatrix4& view = camera->GetViewMatrix();
    cVector3 centre;
    TransformPoint(centre, cVector3{sphere.x, sphere.y, sphere.z}, view);
    depth = centre.z + (subset ? subset->GetDepthBias() : 0.0f);
}
