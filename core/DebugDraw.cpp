#include "core/DebugDraw.h"

#include <mutex>
#include <utility>

namespace {

struct sDebugQueue {
    std::mutex lock;
    std::vector<cDebugBox> boxes;
    std::vector<cDebugLine> lines;
};

sDebugQueue& Queue() {
    static sDebugQueue queue;
    return queue;
}

} // namespace

void DebugDrawBox(const cVector3& centre, const cVector3& halfExtents, const cVector4& colour) {
    sDebugQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.boxes.push_back({centre, halfExtents, colour});
}

std::vector<cDebugBox> TakeDebugBoxes() {
    sDebugQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    return std::exchange(queue.boxes, {});
}

void DebugDrawLineColor(const cVector3& from, const cVector3& to, const cVector4& colour) {
    sDebugQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.lines.push_back({from, to, colour});
}

std::vector<cDebugLine> TakeDebugLines() {
    sDebugQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    return std::exchange(queue.lines, {});
}
