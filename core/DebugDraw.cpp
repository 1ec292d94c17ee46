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

uint32_t PackColourARGB(const cVector4& colour) {
    const auto byte = [](float component) -> uint32_t {
        const float scaled = component * 255.0f;
        // Saturated before the conversion, which is undefined outside the integer's range.
        if (!(scaled > 0.0f)) return 0;
        if (scaled >= 255.0f) return 255;
        return static_cast<uint32_t>(scaled) & 0xFFu;
    };
    return byte(colour.w) << 24 | byte(colour.x) << 16 | byte(colour.y) << 8 | byte(colour.z);
}

namespace {

void Push(const cDebugLine& line) {
    sDebugQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    queue.lines.push_back(line);
}

} // namespace

void DebugDrawLine(const cVector3& p0, const cVector3& p1, const cVector4& colour0, const cVector4& colour1) {
    Push({p0, p1, colour0, colour1, PackColourARGB(colour0), PackColourARGB(colour1), false});
}

void DebugDrawLineColor(const cVector3& from, const cVector3& to, const cVector4& colour) {
    DebugDrawLine(from, to, colour, colour);
}

void DebugDrawLine2D(const cVector4& colour, float x0, float y0, float x1, float y1) {
    const uint32_t argb = PackColourARGB(colour);
    Push({{x0, y0, 0.0f}, {x1, y1, 0.0f}, colour, colour, argb, argb, true});
}

std::vector<cDebugLine> TakeDebugLines() {
    sDebugQueue& queue = Queue();
    std::lock_guard guard(queue.lock);
    return std::exchange(queue.lines, {});
}
