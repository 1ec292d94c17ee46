#include "scene/NodeMatrices.h"

#include "scene/3dNode.h"

// Only the caching calls' read paths are taken: WorldMatrix and GetInvWorldMatrix return their
// cache untouched while the flag says it is valid.
cMatrix4 ReadWorldMatrix(c3dNode& node) {
    if (node.MatrixFlags() & c3dNode::kWorldValid) return node.WorldMatrix();
    c3dNode* parent = node.GetParent();
    if (!parent) return node.GetLocalMatrix();
    cMatrix4 world;
    AffineMultiply(node.GetLocalMatrix(), ReadWorldMatrix(*parent), world);
    return world;
}

cMatrix4 ReadInverseWorldMatrix(c3dNode& node, const cMatrix4& world) {
    if (node.MatrixFlags() & c3dNode::kInverseValid) return node.GetInvWorldMatrix();
    cMatrix4 inverse;
    MatrixInverseAffine(inverse, world);
    return inverse;
}
