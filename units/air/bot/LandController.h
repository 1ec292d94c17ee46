#pragma once
// The geometry and base contact of one plane's landing: the base and strip it lands on, what the
// base's landing queue tells it (its holding circle, speed share and clearance), the plane's place
// in the approach frame (across, above and still to go along the approach axis to the touchdown
// point), the extra height the holding circle gains over high ground, and the glide path down to
// the strip. The land command's states fly the plane with it.
#include "core/math/Vector3.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class AirBaseRunway;
class MAirBase;
class MPlane;
class PilotBotCmd;
class SEntity;
class cPropertySink;
class cPropertyVisitor;

// What the base's landing queue tells the plane.
struct LandingRequest {
    // The holding circle's centre; y is the holding height.
    cVector3 centre{};
    bool side = false;
    float circleRadius = 1.0f;
    float speedFraction = 1.0f;
    // 1 come to the base, 2 stand by (the leader circles, wingmen line up), 3 stand by for
    // everyone, 4 cleared to land.
    int32_t status = 1;
};

// What one glide-path step asks of the plane.
struct GlideOutput {
    float heading = 0.0f;
    float bankLimit = 0.0f;
    // The flight path's angle (pathPitch) or the nose's (else).
    float pitch = 0.0f;
    bool pathPitch = true;
    // The path is too steep or the plane too high near the strip: go round.
    bool abort = false;
    float lateralGain = 0.0f;
};

class LandController {
public:
    static constexpr float kOrderQueueInterval = 0.5f;
    static constexpr float kLoadedQueueInterval = 1.0f;
    // The holding circle climbs at this rate over high ground and sinks at kStandbySinkRate once
    // the terrain has let the plane alone for kStandbyCalmTime.
    static constexpr float kStandbyClimbRate = 50.0f;
    static constexpr float kStandbySinkRate = 60.0f;
    static constexpr float kStandbyCalmTime = 6.0f;

    // loaded: the queue timer starts as a loaded command's does, and the approach angles wait for
    // the save (an order-made command draws them).
    LandController(PilotBotCmd& command, MAirBase* base, bool loaded);
    ~LandController();
    LandController(const LandController&) = delete;
    LandController& operator=(const LandController&) = delete;

    // --- The rules (worked on plain numbers) ---
    // The gap a wingman keeps behind its leader for the angle between the bearing to the leader
    // and its own heading.
    static float LineSpacing(float angleOff);
    // The glide path's height at distance z still to go for a plane at height y.
    static float GlideHeight(float z, float y, float tanSlope, float tanFlat);
    // The top of the holding band: the holding height raised by the extra height, or by the
    // class's drop angle over the radial error beyond 100 m, whichever is more.
    static float StandbyCeiling(float requestY, float heightAdd, float dropAngle, float radialError);
    // The climb gain towards the holding band.
    static float StandbyClimbGain(float height, float target, bool largePlane);
    // The extra holding height and the calm clock after dt.
    static void StepStandbyHeight(float& heightAdd, float& calmTime, bool terrainActed, float planeHeight,
                                  float requestY, float dt);
    // The glide path's lateral gain at distance d, by the pilot's running clock.
    static float LateralGain(float d, float botTime);
    // The lateral error left outside the dead band at distance d with gain g.
    static float LateralError(float x, float d, float g);
    // The slowest a plane lands at: stall speed plus the base's speed along the plane's course,
    // never below the class's least approach speed.
    static float LandingSpeedOf(float stallSpeed, float baseAlong, float minApproachSpeed);
    // A wingman's target height behind its leader.
    static float LineHeight(float ownHeight, float leaderHeight, float standbyHeight, float distance);
    // Over the strip on the final: go round? The wheels take the strip only at or under the
    // wheel height with a sink under kTouchdownSink, so the last metres down to it are no fault;
    // a plane that comes down that low still sinking faster goes round, and so does one past the
    // touchdown point by more than 5 m that is still above them.
    static constexpr float kTouchdownSink = 6.0f;
    static bool GoRoundOverStrip(float heightAbove, float wheelHeight, float sink, float distanceToGo);

    // --- The step ---
    // Validity, the holding height, the approach with lead on the final, the queue timer.
    void Tick(bool onFinal, float dt);
    // The approach point and the plane's place in the approach frame.
    void UpdateApproach(bool withLead);
    // The runway's approach point and heading (the plane's compass sense) t seconds ahead.
    void ApproachAt(float t);
    // One glide-path step at the pilot's running clock.
    GlideOutput GlidePath(float botTime) const;
    float LandingSpeed() const;
    // Asks the base's queue for the plane's instructions now.
    void RefreshRequest();

    void Save(cPropertySink& writer) const;
    // Reads the base, the queue timer and the approach values.
    void Load(cPropertyVisitor& reader);

    MAirBase* AirBase() const { return airBase; }
    SEntity* BaseEntity() const { return baseLink ? baseLink->Target() : nullptr; }
    AirBaseRunway* Strip() const { return strip; }
    bool OnCarrier() const;
    // max(1, MaxSpd / the landing's reference speed).
    float SpeedScale() const { return speedScale; }

    LandingRequest request;
    float approachAngle = 0.0f;
    float approachPitch = 0.0f;
    float circleSpeed = 0.0f;
    float standbyHeightAdd = 0.0f;
    float calmTime = 10.0f;
    cVector3 planePos{};
    // x across, y above the approach point, z still to go along the approach axis.
    cVector3 approachPos{};
    cVector3 approachPoint{};
    float approachHeading = 0.0f;
    float approachDist = 1.0f;
    float queueFreq = kOrderQueueInterval;
    float queueTime = 0.0f;
    int32_t allowedAvoidance = 255;

private:
    void Bind(MAirBase* base);
    void Drop();
    bool StillValid() const;

    PilotBotCmd& command;
    MPlane* plane;
    MAirBase* airBase = nullptr;
    std::unique_ptr<cClearingEntityLink> baseLink;
    AirBaseRunway* strip = nullptr;
    float speedScale = 1.0f;
};
