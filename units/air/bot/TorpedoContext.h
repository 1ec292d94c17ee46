#pragma once
// What a torpedo run knows of its target and the water round it: where the target is and how far,
// which 10-degree sectors round the target offer a run-in clear of land and shallows, how far the
// plane must swing round to reach a clear one, when to let go and how long the drop takes.
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class PilotBotCmd;
class SEntity;

// The ground height at a point (x, z); the open sea answers far below the water.
using TorpedoGroundHeight = std::function<float(float x, float z)>;

class TorpedoContext : public PilotSteeringHelper {
public:
    static constexpr int32_t kSectors = 36;
    static constexpr float kSectorWidth = 0.17453292f;
    // A sample this high or higher is land or shallows that no torpedo runs over.
    static constexpr float kBlockedHeight = -2.0f;
    // The plane lets go over open water only: the ground under it lies below this.
    static constexpr float kOpenWater = 1.0f;
    // The target must move this far in x or z before the sectors are scanned again.
    static constexpr float kRescanMove = 120.0f;
    // The far release distance rules for this long after the order, the near one after.
    static constexpr float kFarDistanceTime = 15.0f;

    // The sector scan's answer for a plane.
    struct SectorSteps {
        int32_t planeSector = 0;
        int32_t right = 0;
        int32_t left = 0;
        float correction = 0.0f;
        bool clear = true;
    };

    TorpedoContext(MPlane* plane, SEntity* target);

    // Marks every sector clear: 1 means a clear run-in from that side.
    static void ClearSectors(std::array<uint8_t, kSectors>& flags);
    // Scans the 36 sectors round the target: each from the start distance outwards in 120 m steps
    // to the reach; near the target a sample fails on blocked ground, further out on ground that
    // rises too steeply towards the target. With no clear sector the scan starts nearer and allows
    // more rise, down to a start of 50 m. Answers the number of clear sectors.
    static int32_t ScanSectors(std::array<uint8_t, kSectors>& flags, const cVector3& target, float reach,
                               const TorpedoGroundHeight& ground);
    // The plane's sector (by the bearing from the target to the plane) and the sectors to the
    // nearest clear one either way; with all or no sectors clear no correction.
    static SectorSteps StepsToClearSector(const std::array<uint8_t, kSectors>& flags, int32_t clearCount,
                                          float bearingFromTarget);
    // The time from now to the release: the fall, and the run until the drop distance, slowed from
    // the plane's speed to the torpedo's drop speed at 80 m/s^2.
    static float ReleaseTime(float fallTime, float speed, float dropSpeed, float releaseDistance, float distance);
    // The distance over the release distance; beyond it, with a release distance under 600 m, the
    // excess counts per 600 m.
    static float DistanceRatio(float distance, float releaseDistance);

    // The squadron's values, the tracker, the distances, the range test, the sector scan and the
    // tracker's lead, then the clock.
    void Refresh(float dt, bool aiming);
    void RecomputeReleaseTime();
    // The carried torpedo's running speed in the water; the class's second drop limit without one.
    float TorpedoRunSpeed() const;
    // The tracker aimed afresh with the pilot's errors; a new aim time error.
    void Reaim();
    float RelevantReleaseDistance() const {
        return elapsed < kFarDistanceTime ? farReleaseDistance : nearReleaseDistance;
    }
    float Ratio() const { return DistanceRatio(distance, RelevantReleaseDistance()); }
    float ReleaseAltitude() const { return baseReleaseAltitude + releaseAltitudeJitter; }
    bool SquadronReloading() const;
    bool HasTarget() const;
    // The ground under the point (the plane's own surface query unless a test gave another).
    float GroundAt(float x, float z) const;
    // " dr:%f  dir:%d lr:%d-%d" for the debug text.
    std::string DebugLine() const;

    TorpedoGroundHeight ground;
    PilotTargetTracker tracker;
    int32_t pendingReleases = 0;
    std::array<uint8_t, kSectors> sectorFlags{};
    int32_t clearSectors = kSectors;
    SectorSteps steps;
    float headingOut = 0.0f;
    float approachSpeed = 0.0f;
    float baseReleaseAltitude = 67.0f;
    float releaseAltitudeJitter = 0.0f;
    float jitterDraw = 0.0f;
    float nearReleaseDistance = 0.0f;
    float farReleaseDistance = 0.0f;
    float farDistanceCap = 9999.0f;
    float dropCloserFactor = 0.6f;
    float attackRange = 0.0f;
    float engageDistance = 0.0f;
    float distance = 0.0f;
    float bearing = 0.0f;
    float releaseTime = 0.0f;
    float aimTimeError = 0.0f;
    float dropDistance = 10.0f;
    int32_t avoidMask = 255;
    bool aiming = false;
    bool blocked = false;
    cVector3 scanPosition{999999.0f, 0.0f, 999999.0f};
    float scanInterval = 1.0f;
    float scanTimer = 0.0f;
    bool inReleaseZone = false;
    bool inRange = false;
    bool hasTorpedo = false;
    float elapsed = 3600.0f;
};
