#pragma once
// One of a navigator's course probes: a local copy of the AI map's zone edges round the ship
// (ZoneEdgeCache), rebuilt only when the probed area leaves it or the depth changes. The cached
// area only grows while the depth stays the same, so small moves of the ship reuse it.
#include "ai/map/ZoneEdgeCache.h"

#include <cstdint>

class CourseProbe {
public:
    // The least half-size of a rebuilt area and the margin a rebuild adds to the request.
    static constexpr float kMinHalfSize = 500.0f;
    static constexpr float kGrowth = 1.2f;

    struct Request {
        cVector2 centre;
        float halfX = 0.0f;
        float halfZ = 0.0f;
        int32_t layer = 0;
    };
    // A course to check: from origin along the unit direction for lookAhead, with clearances to the
    // left and right (a corridor), at the AI map's depth; resultHeading is the answer.
    struct Course {
        cVector2 origin;
        cVector2 direction{0.0f, 1.0f};
        float left = 0.0f;
        float right = 0.0f;
        float lookAhead = 0.0f;
        int32_t depth = 0;
        float resultHeading = 0.0f;
    };
    // Turns of a blocked course: towards where the blocking shore leaves the look-ahead circle
    // (within 75 degrees following the shore on, else within 45 degrees), then away from edges
    // inside the corridor. True when resultHeading holds a new heading.
    static constexpr float kWideTurn = 1.308997f;
    static constexpr float kNarrowTurn = 0.7853982f;
    bool Check(Course& course);

    // True when the cache covers the request (reused or rebuilt); a disabled probe answers false
    // and keeps its cache.
    bool RefreshCache(const Request& request);
    // The border crossing of the circle nearest the heading (ZoneEdgeCache::CircleCrossingNearHeading);
    // false when disabled or none.
    bool CircleCrossing(const cVector2& point, float radius, float heading, float& crossing) const;
    // Switches the probe; switching it off drops the cache.
    void SetEnabled(bool on);

    const ZoneEdgeCache& Cache() const { return cache; }
    const cBox2& Area() const { return area; }
    int32_t Layer() const { return layer; }
    // How many times the cache was rebuilt.
    int32_t Rebuilds() const { return rebuilds; }

    bool enabled = true;
    int32_t segmentIndex = -1;

private:
    cBox2 area{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t layer = -1;
    bool built = false;
    int32_t rebuilds = 0;
    ZoneEdgeCache cache;
};
