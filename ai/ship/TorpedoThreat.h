#pragma once
// A torpedo in the water that a ship's navigator tracks (or a ship whose bow stands in for one):
// its danger corridor, how far along its track it stays dangerous, how long the ship waits before
// reacting and how long the record lives without a new sighting. The update turns the tracked
// object's motion into a direction, a heading and a speed.
#include "ai/map/PlanarGeometry.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>

class MShip;
class SEntity;

class TorpedoThreat {
public:
    // A threat from a torpedo (isTorpedo) or from a ship. a is the corridor's half width, b its
    // length value (half of it is subtracted from the distance still to run).
    TorpedoThreat(float a, float b, float predictionDistance, SEntity* entity, float observationDelay, float speedError,
                  bool isTorpedo, float timeToLive);
    TorpedoThreat(const TorpedoThreat&) = delete;
    TorpedoThreat& operator=(const TorpedoThreat&) = delete;

    // Refreshes speed, heading, direction and position from the tracked object; false once the
    // record is invalid (the object gone).
    bool Update();
    SEntity* Torpedo() const { return torpedoLink.Target(); }
    MShip* Ship() const;
    bool HasSource() const { return Torpedo() || Ship(); }
    // Seconds the torpedo has run; a ship threat has always run long enough.
    float RunTime() const;

    float width = 5.0f;
    float length = 12.0f;
    float nearMargin = 6.0f;
    float runRange = 0.0f;
    float observationDelay = 0.0f;
    float timeToLive = 0.0f;
    float speedError = 0.0f;
    float speed = 0.0f;
    float heading = 0.0f;
    cVector2 direction{0.0f, 1.0f};
    cVector2 position;
    bool invalid = false;
    bool finished = false;

private:
    cClearingEntityLink torpedoLink;
    cClearingEntityLink shipLink;
};

// What the evasion reads of its ship in one step.
struct EvasionShip {
    cVector2 position;
    float heading = 0.0f;
    float forwardSpeed = 0.0f;
    // The class's acceleration (m/s^2).
    float acceleration = 0.0f;
    float beam = 10.0f;
    float length = 100.0f;
    // The turning radius at three quarters of full speed.
    float turnRadius = 300.0f;
    // The ship's top speed: speed votes are fractions of it.
    float speedScale = 10.0f;
};

class SpeedVotes;

// One step's torpedo evasion over the threat records: speed bands that would meet a torpedo are
// voted against, and threats no speed escapes add to the escape vector.
class TorpedoEvasion {
public:
    // Tracks within 8 degrees of the ship's course (or of its reverse) are parallel.
    static constexpr float kParallel = 0.13962634f;
    static constexpr float kOpposite = 3.0019665f;

    struct Counts {
        int32_t escapable = 0;
        int32_t countA = 0;
        int32_t countB = 0;
    };

    // Evaluates one refreshed record into the votes, the counters and the escape vector.
    static void Evaluate(const EvasionShip& ship, TorpedoThreat& threat, SpeedVotes& votes, Counts& counts,
                         cVector2& escape);
    // The heavy vote after all records: full ahead or astern when some threat cannot be escaped by
    // speed alone.
    static void Conclude(const EvasionShip& ship, const Counts& counts, SpeedVotes& votes);
};
