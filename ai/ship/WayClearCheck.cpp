#include "ai/ship/WayClearCheck.h"

#include "ai/map/AiMap.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

cVector2 Along(float heading, float length) {
    return {std::sin(heading) * length, std::cos(heading) * length};
}

} // namespace

WayClearCheck::Result WayClearCheck::Check(const Input& in) {
    Result result;
    const float error = AngleDiff(in.desiredHeading, in.travelHeading);
    if (std::fabs(error) < kMinError) return result;
    // A turn to starboard (the heading growing) runs round a centre on the right, clockwise.
    const float side = error > 0.0f ? 1.0f : -1.0f;
    const float radius = std::max(1.0f, in.turnRadius);
    const cVector2 centre = Add2(in.position, Along(in.travelHeading + side * 0.5f * kPi, radius));
    const float start = Sub2(in.position, centre).Heading();
    const float sweep = std::fabs(error);

    if (in.map) {
        const int32_t chords = std::max(1, static_cast<int32_t>(std::ceil(sweep / kChordAngle)));
        cVector2 from = in.position;
        for (int32_t i = 1; i <= chords; ++i) {
            const float angle = sweep * static_cast<float>(i) / static_cast<float>(chords);
            const cVector2 to = Add2(centre, Along(start + side * angle, radius));
            cVector2 hit;
            if (in.map->SegmentHitPoint(in.depth, from, to, hit)) {
                result.level = kBlocked;
                result.clearance = 0.0f;
                return result;
            }
            from = to;
        }
    }

    if (in.obstacles) {
        // Each box's outline, corners and three points on each edge, where it lies within the
        // swept sector: across the arc it blocks the turn, beside it it gives the clearance.
        constexpr int32_t kEdgePoints = 4;
        for (const Obstacle& obstacle : *in.obstacles) {
            const ShipBoxRect& box = obstacle.box;
            const cVector2 corners[4] = {box.Corner(1, 1), box.Corner(-1, 1), box.Corner(-1, -1), box.Corner(1, -1)};
            float nearest = 3.4028235e38f;
            float farthest = -1.0f;
            for (int32_t edge = 0; edge < 4; ++edge) {
                const cVector2& a = corners[edge];
                const cVector2& b = corners[(edge + 1) % 4];
                for (int32_t k = 0; k < kEdgePoints; ++k) {
                    const cVector2 q = Add2(a, Scale2(Sub2(b, a), static_cast<float>(k) / kEdgePoints));
                    const cVector2 v = Sub2(q, centre);
                    const float turned = side * AngleDiff(v.Heading(), start);
                    if (turned < 0.0f || turned > sweep) continue;
                    const float d = std::sqrt(LengthSq2(v));
                    nearest = std::min(nearest, d);
                    farthest = std::max(farthest, d);
                }
            }
            if (farthest < 0.0f) continue;
            if (nearest <= radius && farthest >= radius) {
                result.level = std::max(result.level, obstacle.speed > kFastObstacle ? kMovingShip : kBlocked);
                result.clearance = 0.0f;
            } else {
                result.clearance =
                    std::min(result.clearance, std::min(std::fabs(nearest - radius), std::fabs(farthest - radius)));
            }
        }
    }

    if (result.level == kClear && in.yTurnApplies) {
        const float share = in.turnReference > 0.0f ? in.distanceLimit / in.turnReference : 2.0f;
        if (std::fabs(error) * LerpClamped(1.0f, 1.0f, 2.0f, 0.0f, share) > in.yTurnLimit) result.level = kYTurn;
    }
    return result;
}
