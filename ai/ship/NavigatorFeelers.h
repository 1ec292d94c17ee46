#pragma once
// The feelers of a ship's navigator: twelve probes along the courses the ship could take (arcs it
// would sail on a turn and straight lines beside the hull, six ahead and six astern), each telling
// whether land or a close ship lies on it and which heading gets round what it met. Three are
// refreshed per step in rotation; the helm reads their answers.
#include "ai/map/PlanarGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CourseProbe;
class NearbyShip;
struct ShipBoxRect;

// What a feeler reads of its ship and surroundings in one step.
struct FeelerWorld {
    cVector2 position;
    // The ship's unit forward vector.
    cVector2 forward{0.0f, 1.0f};
    // The probe whose cached zone edges the feelers test, and that finds the escape round land.
    CourseProbe* probe = nullptr;
    int32_t depth = 0;
    const std::vector<std::unique_ptr<NearbyShip>>* ships = nullptr;
    // "ShipAvoidance" "HitDetector_LastHitDistAddOn" and the second "CollectTimer" value.
    float hitMargin = 30.0f;
    float collectTimer = 0.0f;
};

struct Feeler {
    // The turn-off from a hit course grows from nothing 10 m ahead to 8 degrees at 150 m.
    static constexpr float kEscapeTurn = 0.13962634f;
    // Points on the arc's polyline.
    static constexpr int32_t kArcSteps = 8;

    // Set for the six probing ahead, clear for the six astern.
    bool primary = true;
    // The arc's radius; negative for a straight feeler.
    float reach = -1.0f;
    float forwardLength = 0.0f;
    // Positive to the left (port).
    float lateralOffset = 0.0f;
    float length = 0.0f;

    bool hit = false;
    cVector2 end;
    float escapeHeading = 0.0f;
    NearbyShip* blocker = nullptr;
    // 1 the blocker's corner lies to the left, 2 to the right; 0 without a blocker.
    int32_t escapeKind = 0;
    // How far along the feeler its hit lies: 0 for an obstacle over the feeler's start, -1
    // without a hit.
    float hitDistance = -1.0f;
    // How far along the course the helm plans (its turn, or straight ahead) the hit's obstacle is
    // met; -1 when the planned course misses it. FeelerCourseCheck records it each frame.
    float courseDistance = -1.0f;

    void Evaluate(const FeelerWorld& world);

    // The distance along the polyline to its first crossing with the box's outline; 0 when the box
    // holds the polyline's start, negative when the polyline misses the box.
    static float DistanceToBox(const std::vector<cVector2>& points, const ShipBoxRect& box);

private:
    // The polyline of the feeler and its length; its end is cut at the first land edge.
    void Trace(const FeelerWorld& world, std::vector<cVector2>& points, bool& land) const;
};

class NavigatorFeelers {
public:
    // Lays the twelve feelers out for probe length probeLength, beam and r, the class's turning
    // radius at half speed.
    void Prepare(float probeLength, float beam, float r);
    // Gives the next group of three its new length (FeelerLength) and evaluates it.
    void Update(const FeelerWorld& world, float length);
    // A close-ship record going away: no feeler keeps it as its blocker.
    void Forget(const NearbyShip* record);

    std::array<Feeler, 12> feelers{};
    // Which group the next Update refreshes (0..3).
    int32_t counter = 0;
};
