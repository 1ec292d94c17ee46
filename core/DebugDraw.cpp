#include "core/DebugDraw.h"

#include <mutex>
#include <utility>

namespace {

struct sDebugQueue {
    std::mutex lock;
    std::vector<cDebugBox> boxes;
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
