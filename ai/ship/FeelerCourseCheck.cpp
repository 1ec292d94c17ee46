#include "ai/ship/FeelerCourseCheck.h"

#include "ai/ship/CourseProbe.h"
#include "ai/ship/NearbyShip.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

cVector2 Unit(float heading) {
    return {std::sin(heading), std::cos(heading)};
}

// The distance along the polyline to its first crossing with a land edge of the probe's cache, or
// a negative value.
float DistanceToLand(const std::vector<cVector2>& points, const CourseProbe& probe) {
    if (!probe.Cache().GetRoot()) return -1.0f;
    float along = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        cVector2 cut;
        if (probe.Cache().FirstHit(points[i - 1], points[i], cut))
            return along + std::sqrt(LengthSq2(Sub2(cut, points[i - 1])));
        along += std::sqrt(LengthSq2(Sub2(points[i], points[i - 1])));
    }
    return -1.0f;
}

} // namespace

void FeelerCourseCheck::PlannedCourse(const Input& in, std::vector<cVector2>& points) {
    points.clear();
    points.push_back(in.position);
    const float error = AngleDiff(in.desiredHeading, in.travelHeading);
    if (!(std::fabs(error) > kTurnError) || !(in.turnRadius > 0.0f)) {
        points.push_back(Add2(in.position, Scale2(Unit(in.travelHeading), in.reach)));
        return;
    }
    // A turn to starboard (a positive error) runs round the centre on the starboard beam; the
    // compass heading grows clockwise, so the track's heading turns with the error.
    const float side = error > 0.0f ? 1.0f : -1.0f;
    const cVector2 starboard = Unit(in.travelHeading + 0.5f * kPi);
    const cVector2 centre = Add2(in.position, Scale2(starboard, side * in.turnRadius));
    const int32_t chords = std::max(1, static_cast<int32_t>(std::ceil(std::fabs(error) / kChordAngle - 1e-4f)));
    for (int32_t i = 1; i <= chords; ++i) {
        const float heading = in.travelHeading + error * static_cast<float>(i) / static_cast<float>(chords);
        // The radial from the centre to the track is the track's heading turned back a quarter.
        points.push_back(Add2(centre, Scale2(Unit(heading - side * 0.5f * kPi), in.turnRadius)));
    }
}

void FeelerCourseCheck::Run(std::array<Feeler, 12>& feelers, const Input& in) {
    if (in.travelMode == 0 && in.forwardSpeed < kStillSpeed) {
        for (Feeler& feeler : feelers) {
            if (!feeler.hit || feeler.hitDistance > 0.0f) continue;
            feeler.hit = false;
            feeler.hitDistance = 0.0f;
        }
        return;
    }
    bool anyHit = false;
    for (const Feeler& feeler : feelers)
        anyHit = anyHit || feeler.hit;
    if (!anyHit) return;
    std::vector<cVector2> course;
    PlannedCourse(in, course);
    for (Feeler& feeler : feelers) {
        feeler.courseDistance = -1.0f;
        if (!feeler.hit) continue;
        if (feeler.blocker) {
            if (!feeler.blocker->otherAlive || feeler.blocker->disabled1 || feeler.blocker->disabled2) continue;
            feeler.courseDistance = Feeler::DistanceToBox(course, feeler.blocker->box2);
        } else if (in.probe) {
            feeler.courseDistance = DistanceToLand(course, *in.probe);
        }
    }
}
