#pragma once
// The AI spatial map's linked 2D segments. Nodes are linked by first child, a second link and
// next; a walk goes from a node to its first child unless the stop flag is set or there is no
// child, else to its next node. The tree owns every node it made, whatever the links say.
#include "core/math/Vector2.h"

#include <memory>
#include <vector>

struct cSegmentNode {
    cVector2 start;
    cVector2 end;
    cSegmentNode* firstChild = nullptr;
    cSegmentNode* secondLink = nullptr;
    cSegmentNode* next = nullptr;
    bool stop = false;

    // The node a walk visits after this one, or null at the end.
    cSegmentNode* WalkNext() const { return !stop && firstChild ? firstChild : next; }
};

class cSegmentTree {
public:
    cSegmentTree() = default;
    cSegmentTree(const cSegmentTree&) = delete;
    cSegmentTree& operator=(const cSegmentTree&) = delete;

    // A new node of the two points, its links null and its flag clear; the tree owns it.
    cSegmentNode* NewNode(const cVector2& start, const cVector2& end);
    cSegmentNode* GetFirst() const { return first; }
    void SetFirst(cSegmentNode* node) { first = node; }
    // Deletes all nodes and empties the tree.
    void Clear();

private:
    cSegmentNode* first = nullptr;
    // Nodes live here rather than being freed along the walk, so a node that the links leave
    // unreachable is freed too and no node is freed twice.
    std::vector<std::unique_ptr<cSegmentNode>> nodes;
};
