#include "core/math/SegmentTree.h"

cSegmentNode* cSegmentTree::NewNode(const cVector2& start, const cVector2& end) {
    nodes.push_back(std::make_unique<cSegmentNode>());
    cSegmentNode* node = nodes.back().get();
    node->start = start;
    node->end = end;
    return node;
}

void cSegmentTree::Clear() {
    first = nullptr;
    nodes.clear();
}
