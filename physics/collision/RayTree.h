#pragma once
// A bounding-volume tree over a list of boxes, for segment queries: a segment visits only the
// boxes its path crosses instead of every box of the scene. Built top down, each node split at
// the median of its boxes' centres along the longest side of their spread; nodes are stored depth
// first, so a node's first child follows it and only the second child's index is kept.
//
// The tree answers with the indices of the crossed boxes in increasing order, so that a caller that
// used to walk the whole list visits the same items in the same order and finds the same nearest
// hit. Leaf boxes are grown by a small margin: a box that a caller's own test (on a shortened
// segment, with its own rounding) would accept is never left out.
#include "physics/Array.h"
#include "physics/Bounds.h"

#include <cstdint>

namespace Dyn {

class RayTree {
public:
    // Builds the tree over boxes[0..count).
    void Build(const Bounds* boxes, int32_t count);
    // Appends to `out` the indices of the boxes that the segment from s to e may cross, in
    // increasing order.
    void Query(const Vec3& s, const Vec3& e, Array<int32_t>& out) const;
    int32_t NodeCount() const { return static_cast<int32_t>(nodes.Count()); }

    // Whether the segment from s to e passes through the box (slab test).
    static bool SegmentCrossesBox(const Vec3& s, const Vec3& e, const Bounds& box);

private:
    struct Node {
        Bounds box;
        // A leaf holds items[first .. first + count); an inner node has count 0, its first child
        // at its own index + 1 and its second at `second`.
        int32_t first = 0;
        int32_t count = 0;
        int32_t second = 0;
    };

    int32_t BuildNode(int32_t first, int32_t count);

    Array<Node> nodes;
    Array<int32_t> items;
    Array<Bounds> itemBoxes;
    Array<Vec3> centres;
};

} // namespace Dyn
