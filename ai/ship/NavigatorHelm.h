#pragma once
// The helm of a ship's navigator: every frame it turns the steering goal and the steering's wanted
// heading into a travel mode (stop, ahead, astern), a desired heading and the distances to run,
// and writes them into the ship's helm record, which the ship's step turns into its rudder.
//
// A change of travel mode into ahead or astern waits for the hold of 1 s that every such change
// starts, so that the engine is not thrown back and forth.
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/ObstacleEdgeClamp.h"
#include "ai/ship/StationKeeping.h"
#include "ai/ship/WayClearCheck.h"

#include <cstdint>
#include <vector>

class MShip;
class ShipHelmOrder;

class NavigatorHelm {
public:
    // The party value that asks whether any ship is avoided.
    static constexpr int32_t kAnyParty = 3;
    static constexpr int32_t kStop = 0;
    static constexpr int32_t kAhead = 1;
    static constexpr int32_t kAstern = 2;
    // The hold after a change of travel mode (s).
    static constexpr float kHold = 1.0f;
    // A throttle of at most this magnitude stops the ship.
    static constexpr float kStopThrottle = 0.05f;
    // Ahead while the heading error is at most 130 degrees (120 while astern).
    static constexpr float kAheadError = 2.2689280f;
    static constexpr float kAheadErrorAstern = 2.0943952f;
    // Moving, the distance limit reaches this far beyond the distance to run.
    static constexpr float kLimitBeyond = 2000.0f;
    // How far a ship on a rudder or a heading may run.
    static constexpr float kGoalDistance = 1000.0f;
    // The look-ahead's cap without a turning radius (twice the steering's start radius of 400).
    static constexpr float kLookAheadCap = 800.0f;
    // A ship on its route's last leg stops when the circle that would turn it onto the point is
    // smaller than this share of the largest corner distance seen, or of the look-ahead cap.
    static constexpr float kTurnOntoCornerShare = 0.1f;
    static constexpr float kTurnOntoCapShare = 0.25f;
    // While the hold counter is positive the helm takes no new direction from the heading error
    // (an obstacle or a back-off is being dealt with); the thrust raises it to this.
    static constexpr int32_t kObstacleHold = 3;

    NavigatorHelm(NavigatorSteering& steering, MShip* ship) : steering(steering), ship(ship) {}

    // Whether ships of the party are avoided: never while the command's avoidance class is
    // negative, the unit's ship avoidance is off or the ship tuning switched ship avoidance off;
    // otherwise for any party when asked for kAnyParty or when the class avoids every ship, else
    // only the class's own party.
    bool AvoidsParty(int32_t party) const;

    // One frame: the travel mode, the distances and the desired heading (out.heading is the
    // steering's wanted heading of a point goal). True asks for a decision next frame.
    bool Compute(float dt, const NavigatorSteering::Output& out);
    // One frame of a formation follower keeping its station instead of Compute: the travel mode
    // of the formation (once the hold has run out), the heading towards the station line and the
    // speed ratio (stationRatio); the distance to run is 1500. True asks for a decision.
    bool KeepStation(float dt, const StationKeeping::Input& in);
    // What the heading correction of the step takes from the helm: the travel mode, the side the
    // route keeps its next corner on, the distances, and on a route round land (a steering point
    // short of the route's last leg) the pull towards that point, its distance held within
    // [1, turnRadius].
    void FillCorrection(NavigatorSteering::Correction& correction, float turnRadius) const;
    // Writes the helm record of the step: the desired heading (at most 45 degrees off the present
    // course), the distance to run and its limit; then the feelers' hits against the planned
    // course, the clamp between the edges of the close ships they met (for the next frame's helm
    // and the thrust), and every "NearbyShip_WayClearCheckTime" the way-clear check of the turn
    // to the desired heading, whose level and clearance the thrust reads until the next check.
    void Output(float dt);

    // A travel mode wish: stop at once, ahead or astern only once the hold has run out. True when
    // the mode changed.
    bool RequestTravelMode(int32_t wanted);
    // The direction for a point: ahead unless the heading error is too large to turn through and
    // the point too close to run round to.
    static int32_t ChooseDirection(float headingError, float distanceLimit, float length, float turnSpeed, bool astern);
    // Another ship near the goal: its position and length.
    struct CrowdingShip {
        cVector2 position;
        float length = 0.0f;
    };
    // Below this distance to run a goal crowded by ships is walked back from.
    static constexpr float kCrowdedReach = 2000.0f;
    // How far short of the goal the ship must stop so as not to run into the ships round it: a
    // point walks back from the goal towards the ship (direction: ship to goal, unit length) out
    // of every ship's circle (radius max(60, half the two lengths) plus what the turn this frame
    // (`swing`) adds beyond the distance walked), 20 more after each, until it lies in none or
    // the walk has reached the limit.
    static float CrowdedGoalExtra(const cVector2& goal, const cVector2& direction, float swing, float limit,
                                  float ownLength, const std::vector<CrowdingShip>& ships);
    // The radius of the circle that touches the ship's course and passes through a point at
    // the distance and heading error (radians) from it, at most the cap; the cap when the point
    // is at least twice the cap away.
    static float LookAhead(float distance, float headingError, float cap);
    // The corner a route rounds is handed to the ship's helm record as its docking slot: the
    // corner offset there works out towards the range, the default offset, or for a corner kept
    // on the right (side 1) the larger of the route's two look-ahead limits, which carry a
    // formation's spacing; it stays within that range and this share of the rounding radius.
    static constexpr float kDockingRadiusShare = 1.75f;
    static float DockingRange(int32_t side, float routeLimit);
    // The corner the steering's route rounds next, when it rounds one, as the record's slot.
    static void HandOverDockingSlot(const NavigatorSteering& steering, ShipHelmOrder& record);
    // The stopping distance: the run at the retardation from speed v, plus the ship's length.
    static float StoppingDistance(float v, float retardation, float length);
    // The speed multiplier on the last leg to a goal the ship keeps: the distance limit over the
    // run it takes to stop from the reference speed, within [0.25, 1].
    static float ArrivalSpeedMultiplier(float distanceLimit, float referenceSpeed, float retardation);

    // What Compute reads of the ship besides the steering object.
    float retardation = 1.0f;
    float turnSpeed = 0.0f;
    float turnRequest = 0.0f;
    bool formationFollower = false;
    // Twice the ship's turning radius at full speed.
    float lookAheadCap = kLookAheadCap;

    int32_t travelMode = kStop;
    float holdTimer = -1.0f;
    float desiredHeading = 0.0f;
    // How far the ship may run on (on a point goal: to the route's steering point) and where it
    // must have stopped (a kept goal on the last leg, else 2 km beyond the goal); the point goal's
    // own distance.
    float distanceToRun = 0.0f;
    float distanceLimit = 0.0f;
    float goalDistance = 0.0f;
    // The look-ahead of this frame (LookAhead to the point) and the turn towards the point this
    // frame, at most the steering's turn step.
    float lookAhead = kLookAheadCap;
    float turnApplied = 0.0f;
    // Frames the direction is held for; counts down one a frame.
    int32_t holdCounter = 0;
    // Until the next way-clear check (s); the thrust restarts it when it starts or ends a back-off,
    // and tells whether it is backing off.
    float wayClearCountdown = 0.0f;
    bool thrustReversing = false;
    float speedMultiplier = 1.0f;
    // The side the heading correction may not push past the wanted heading on: the route's side
    // on a point goal, 0 otherwise.
    int32_t sideRestriction = 0;
    float obstacleDistance = -1.0f;
    int32_t blockedLevel = 0;
    float clearance = 10000.0f;
    // The crowded goal's extra distance of this frame.
    float crowdedExtra = 0.0f;
    // Station keeping's state and the speed ratio of its last frame.
    StationKeeping station;
    float stationRatio = 0.0f;

private:
    // The ship's heading, reversed astern, and its turning radius at nine tenths of its speed.
    float TravelHeading() const;
    float TurnRadius() const;
    // After the order is written: the feelers' hits against the course the helm plans
    // (FeelerCourseCheck), then the desired heading kept between the edges of the close ships of
    // avoided parties the feelers met (ObstacleEdgeClamp), which sets the obstacle distance and
    // holds the direction for a few frames.
    void CheckFeelerCourse();
    void ClampToObstacleEdges();
    // The way-clear check of the frame's desired heading against the land of the ship's depth
    // (while land avoidance is on) and the close ships of the parties it avoids.
    void CheckWayClear();
    // The crowded goal's extra for the point goal at the distance to run (0 unless the unit keeps
    // its distance and ships are close).
    float CrowdedExtraNow() const;

    NavigatorSteering& steering;
    MShip* ship;
    // The close ships of the last check (kept to reuse its storage).
    std::vector<WayClearCheck::Obstacle> obstacles;
    std::vector<ObstacleEdgeClamp::Edge> edges;
};
