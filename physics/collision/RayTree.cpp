#include "physics/collision/RayTree.h"

#include <algorithm>

namespace Dyn {

namespace {

constexpr int32_t kLeafItems = 4;
// Deep enough for any tree of 2^31 items split at the median.
constexpr int32_t kStackDepth = 64;

// The margin a leaf box grows by: an absolute part for boxes near the origin and a relative part
// for far ones, both far above float rounding and far below a shape's size.
float Margin(const Bounds& box) {
    float largest = 0.0f;
    for (int32_t k = 0; k < 3; ++k)
        largest = Max(largest, Max(Abs(box.min[k]), Abs(box.max[k])));
    return 1e-4f + largest * 1e-5f;
}

} // namespace

bool RayTree::SegmentCrossesBox(const Vec3& s, const Vec3& e, const Bounds& box) {
    float enter = 0.0f, exit = 1.0f;
    for (int32_t k = 0; k < 3; ++k) {
        const float lo = box.min[k], hi = box.max[k], a = s[k], b = e[k];
        float in, out;
        if (b > a) {
            if (a > hi || b < lo) return false;
            in = a < lo ? (lo - a) / (b - a) : 0.0f;
            out = b > hi ? (hi - a) / (b - a) : 1.0f;
        } else {
            if (b > hi || a < lo) return false;
            in = a > hi ? (hi - a) / (b - a) : 0.0f;
            out = b < lo ? (lo - a) / (b - a) : 1.0f;
        }
        enter = Max(enter, in);
        exit = Min(exit, out);
        if (enter > exit) return false;
    }
    return true;
}

void RayTree::Build(const Bounds* boxes, int32_t count) {
    nodes.Clear();
    items.Clear();
    itemBoxes.Clear();
    centres.Clear();
    if (count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        Bounds box = boxes[i];
        const float margin = Margin(box);
        box.min = box.min - Vec3{margin, margin, margin};
        box.max = box.max + Vec3{margin, margin, margin};
        itemBoxes.PushBack(box);
        centres.PushBack(box.Center());
        items.PushBack(i);
    }
    nodes.Reserve(static_cast<uint32_t>(2 * (count / kLeafItems + 1)));
    BuildNode(0, count);
}

int32_t RayTree::BuildNode(int32_t first, int32_t count) {
    const auto index = static_cast<int32_t>(nodes.Count());
    nodes.PushBack(Node());
    Bounds box;
    Bounds spread;
    for (int32_t i = first; i < first + count; ++i) {
        const int32_t item = items[static_cast<uint32_t>(i)];
        box.Include(itemBoxes[static_cast<uint32_t>(item)]);
        spread.Include(centres[static_cast<uint32_t>(item)]);
    }
    nodes[static_cast<uint32_t>(index)].box = box;
    if (count <= kLeafItems) {
        nodes[static_cast<uint32_t>(index)].first = first;
        nodes[static_cast<uint32_t>(index)].count = count;
        return index;
    }
    const Vec3 size = spread.max - spread.min;
    const int32_t axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const int32_t half = count / 2;
    int32_t* begin = items.Data() + first;
    // Ties broken by index, so the same boxes always give the same tree.
    std::nth_element(begin, begin + half, begin + count, [this, axis](int32_t a, int32_t b) {
        const float ca = centres[static_cast<uint32_t>(a)][axis], cb = centres[static_cast<uint32_t>(b)][axis];
        return ca < cb || (ca == cb && a < b);
    });
    BuildNode(first, half);
    const int32_t second = BuildNode(first + half, count - half);
    nodes[static_cast<uint32_t>(index)].second = second;
    return index;
}

void RayTree::Query(const Vec3& s, const Vec3& e, Array<int32_t>& out) const {
    if (nodes.IsEmpty()) return;
    const uint32_t start = out.Count();
    int32_t stack[kStackDepth];
    int32_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& node = nodes[static_cast<uint32_t>(stack[--depth])];
        if (!SegmentCrossesBox(s, e, node.box)) continue;
        if (node.count == 0) {
            stack[depth++] = node.second;
            stack[depth++] = static_cast<int32_t>(&node - nodes.Data()) + 1;
            continue;
        }
        for (int32_t i = node.first; i < node.first + node.count; ++i) {
            const int32_t item = items[static_cast<uint32_t>(i)];
            if (node.count == 1 || SegmentCrossesBox(s, e, itemBoxes[static_cast<uint32_t>(item)])) out.PushBack(item);
        }
    }
    std::sort(out.Data() + start, out.Data() + out.Count());
}

} // namespace Dyn
