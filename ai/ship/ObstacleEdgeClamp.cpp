#include "ai/ship/ObstacleEdgeClamp.h"

#include "ai/ship/ShipBox.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

ObstacleEdgeClamp::Edge ObstacleEdgeClamp::EdgeOf(const ShipBox& box, const cVector2& position, float travelHeading,
                                                  int32_t kind) {
    bool onMaxSide = false;
    const cVector2 corner = box.ChooseSideCorner(position, travelHeading, kind, onMaxSide);
    const cVector2 to = Sub2(corner, position);
    Edge edge;
    // The corner farthest to starboard is the ship's right edge: the ship passes it on its right.
    edge.kind = onMaxSide ? kRightEdge : kLeftEdge;
    edge.distanceSq = LengthSq2(to);
    edge.bearing = edge.distanceSq > 0.0f ? to.Heading() : travelHeading;
    return edge;
}

ObstacleEdgeClamp::Result ObstacleEdgeClamp::Clamp(float desiredHeading, float travelHeading,
                                                   std::vector<Edge>& edges) {
    Result result;
    result.heading = desiredHeading;
    if (edges.empty()) return result;
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.distanceSq < b.distanceSq; });
    float closing = edges.front().distanceSq;
    for (const Edge& edge : edges) {
        const float bearing = AngleDiff(edge.bearing, travelHeading);
        if (edge.kind == kLeftEdge) {
            // Passed on its left: the heading stays to port of the edge.
            if (bearing - result.lower < kMinWidth) {
                result.upper = result.lower + kMinWidth;
                closing = edge.distanceSq;
                break;
            }
            result.upper = std::min(result.upper, bearing);
        } else {
            if (result.upper - bearing < kMinWidth) {
                result.lower = result.upper - kMinWidth;
                closing = edge.distanceSq;
                break;
            }
            result.lower = std::max(result.lower, bearing);
        }
    }
    result.obstacleDistance = std::sqrt(closing);
    result.clamped = true;
    const float wanted = std::clamp(AngleDiff(desiredHeading, travelHeading), result.lower, result.upper);
    result.heading = AngleSum(travelHeading, wanted);
    return result;
}
