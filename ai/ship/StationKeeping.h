#pragma once
// How a formation follower close to its station holds it: it sails the leader's course, turned
// towards the station line by an angle that grows with the cross-track error and is capped where
// the station lies ahead, at the leader's speed corrected by the along-track error. A follower
// facing the other way than its formation first turns round at half speed.
#include "core/math/Vector2.h"

#include <cstdint>

class StationKeeping {
public:
    // The largest turn towards the station line (80 degrees), the extra beyond the bearing of the
    // station (10 degrees), the heading errors that start and end a turn (10 and 15 degrees).
    static constexpr float kMaxTurn = 1.3962634f;
    static constexpr float kBearingExtra = 0.17453293f;
    static constexpr float kTurnStart = 0.17453293f;
    static constexpr float kTurnEnd = 0.2617994f;
    // The leader's speed ratio ignores this much; ratios below the second count as 0.
    static constexpr float kDeadBand = 0.1f;
    static constexpr float kZeroRatio = 0.05f;
    // How far the follower lets the station run ahead or behind before the speed follows it.
    static constexpr float kMinAlongDeadZone = 50.0f;
    // The distance the helm lets a station-keeping follower run.
    static constexpr float kDistanceToRun = 1500.0f;
    // The travel modes of the helm.
    static constexpr int32_t kAhead = 1;
    static constexpr int32_t kAstern = 2;

    struct Input {
        // The station, the leader's heading and its unit direction, the leader's forward speed.
        cVector2 station;
        float leaderHeading = 0.0f;
        cVector2 leaderDirection{0.0f, 1.0f};
        float leaderSpeed = 0.0f;
        // The formation travels ahead (else astern).
        bool ahead = true;
        // The follower.
        cVector2 position;
        float heading = 0.0f;
        float length = 100.0f;
        float beam = 10.0f;
        // The class's turning reference, the steering's reference speed and the class's
        // retardation.
        float turnSpeed = 0.0f;
        float referenceSpeed = 1.4f;
        float retardation = 1.0f;
    };
    struct Output {
        int32_t travelMode = kAhead;
        float desiredHeading = 0.0f;
        // Speed over the reference speed: ahead within [0.25, 1.25], astern within [-0.625, -0.25].
        float ratio = 0.0f;
        float alongError = 0.0f;
        float crossError = 0.0f;
    };

    // The turn towards the station line for a cross-track error (magnitude), given the along-track
    // error, the beam and the turning reference: none within a third of a beam of the line, then
    // the angle of the turning circle that meets the line, at most 80 degrees, and, with the
    // station more than 1 ahead or behind, no more than 10 degrees beyond its bearing.
    static float TurnAngle(float crossError, float alongError, float beam, float turnSpeed);
    // The speed ratio: the leader's over the reference speed (a dead band of 0.1, rescaled beyond
    // it), plus the along-track error beyond its dead zone over the stopping run b.
    static float SpeedRatio(float leaderSpeed, float referenceSpeed, float alongError, float length, float brake);

    // One frame; keeps the turning and turning-round states.
    Output Step(const Input& in);

    // A turn of more than 10 degrees towards the station line is under way (until the heading is
    // within 15 degrees of the leader's again): the speed makes up for the way the turn loses.
    bool turning = false;
    // The follower faces the other way than its formation and turns round.
    bool turningOver = false;
};
