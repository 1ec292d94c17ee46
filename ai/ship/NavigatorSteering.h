#pragma once
// The steering object of a ship's navigator: the goal the commands set each decision (a rudder, a
// heading, or a point with a throttle), and the machinery that turns a point into a heading round
// the land of the ship's depth (the zone depths and the two route searches).
//
// The helm runs the heading correction once it has chosen the travel mode and the distances, with
// the side the route passes its next corner on and, while the route leads round land, its
// steering point to pull towards.
#include "ai/ship/CourseProbe.h"
#include "ai/ship/NavigatorFeelers.h"
#include "ai/ship/NavigatorRoutes.h"
#include "ai/ship/NearbyShip.h"
#include "ai/ship/SpeedVotes.h"
#include "ai/ship/TargetHolder.h"
#include "ai/ship/TorpedoThreat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MShip;
class ShipHelmOrder;
struct OrderTarget;
struct ZoneVertex;

struct NavigatorGoal {
    static constexpr int32_t kRudder = 0;
    static constexpr int32_t kHeading = 1;
    static constexpr int32_t kPoint = 2;
    static constexpr int32_t kPointWithHeading = 3;

    int32_t mode = kRudder;
    // Set by MoveTo, cleared by the throttle and hold setters.
    bool active = false;
    // The travel direction the helm takes while the goal is active: 0 none, 1 ahead, 2 astern;
    // every setter clears it.
    int32_t direction = 0;
    bool keep = true;
    cVector2 point;
    float heading = 0.0f;
    float rudder = 0.0f;
    float throttle = 0.0f;
    int32_t arrivalValue = 0;
    // Within the arrival distance of the point; cleared when the point moves more than 50 m.
    bool nearGoal = false;
};

class NavigatorSteering {
public:
    // The least turn step (4 degrees) and the probe's share of the ship length.
    static constexpr float kMinTurnStep = 0.06981317f;
    static constexpr float kProbeShare = 0.45f;
    // A new point more than this from the last (squared) clears the near flags; more than the
    // second from where the route was asked for needs a new route.
    static constexpr float kNearResetSq = 2500.0f;
    static constexpr float kNewRouteSq = 6400.0f;
    // A point this close (squared, 80 m) to the route's end is its end.
    static constexpr float kRouteEndRadiusSq = 6400.0f;
    // A goal point closer than this (or the ship's length) counts as reached.
    static constexpr float kArrivalDistance = 50.0f;

    // What the steering reads of its ship at the start of a step.
    struct ShipState {
        cVector2 position;
        float heading = 0.0f;
        float length = 100.0f;
        float maxSpeed = 10.0f;
        float forwardSpeed = 0.0f;
        float cornerClearance = 20.0f;
        // A turning value of the class; never below kMinTurnStep.
        float turnStep = 0.0f;
        int32_t classDepth = 0;
        int32_t lowestDepth = 0;
        const ShipHelmOrder* helmOrder = nullptr;
    };
    // The order of one step: a heading to hold (steerHeading) or a rudder, and a throttle.
    struct Output {
        bool steerHeading = false;
        float heading = 0.0f;
        float rudder = 0.0f;
        float throttle = 0.0f;
    };

    explicit NavigatorSteering(std::string name = {});

    // Takes the ship's state; the probe length and turn step follow it.
    void BeginStep(const ShipState& state);
    // The goal of a decision, kept for the frames until the next one.
    void CommitGoal() { committed = goal; }
    void RestoreGoal() { goal = committed; }

    // The goal setters; the throttle and the rudder are clamped to [-1, 1], headings wrapped.
    void SetRudder(float rudder);
    void SetThrottle(float throttle);
    // Without keepMode the heading is held (mode 1, the route dropped); with it the mode stays.
    void SetHeading(float heading, bool keepMode);
    void HoldHeading(float heading);
    // Stops on the ship's present heading.
    void HoldCurrentHeading();
    void MoveTo(const cVector2& point, bool keepRoute, bool keepFlag);
    void MoveToWithHeading(float heading, const cVector2& point, int32_t value);
    // The heading to the route's next steering point, or without a route to the order's target;
    // 0 when there is neither or the point is under the bow.
    float RouteHeading(const cVector2& position, bool& passesRight, bool& passesLeft);
    // The unit's current order target (null: none), followed while no route is ready.
    void SetOrderTarget(OrderTarget* target);
    // Runs the zone depths and the routes and gives the helm's order.
    Output Step(float dt);
    // Whether the ship has come near its goal and the point lies within 50 m of the goal point;
    // otherwise the near flag is cleared.
    bool IsNearGoal(const cVector2& point);
    // Whether the ship has come near its route's end and the point lies within 80 m of it;
    // otherwise the route point is forgotten.
    bool IsNearRouteEnd(const cVector2& point);

    // What CorrectDesiredHeading reads of the ship in one step.
    struct Correction {
        cVector2 position;
        cVector2 bow;
        float heading = 0.0f;
        float forwardSpeed = 0.0f;
        float maxSpeed = 10.0f;
        float length = 100.0f;
        // 1 ahead, 2 astern.
        int32_t travelMode = 1;
        // 1 keeps pushes from turning the heading up past the requested one, 2 down past it.
        int32_t sideRestriction = 0;
        bool evasionAllowed = true;
        // The unit's ship avoidance switch.
        bool avoidShips = true;
        // The helm's distances: how far the ship may run and its limit.
        float distanceToRun = 0.0f;
        float distanceLimit = 0.0f;
        float turnRadius = 400.0f;
        // The straight line to the goal is blocked: the heading is pulled towards the route point
        // (unit direction, distance) and no formation probe runs.
        bool pathPointBlocked = false;
        cVector2 pathPointDir{0.0f, 1.0f};
        float pathPointDist = 0.0f;
        // The probes' AI-map depth.
        int32_t depth = 0;
        // 0 alone, 1 formation leader, 2 formation follower.
        int32_t formationRole = 0;
        // The leader's formation: how far its stations reach to either side and the deepest
        // AI-map depth of its ships.
        float formationLeft = 0.0f;
        float formationRight = 0.0f;
        int32_t formationDepth = 0;
        // A follower keeping 2.5 beams of lateral room.
        bool followerSpacing = false;
        float beam = 0.0f;
    };
    // The least reach of the look-ahead (m).
    static constexpr float kMinReach = 250.0f;
    // The route-point pull: full up to 45 degrees of heading error, none from 80; at most 30
    // degrees a step; it holds the torpedo escape off for 3 s.
    static constexpr float kPullFull = 0.7853982f;
    static constexpr float kPullNone = 1.3962634f;
    static constexpr float kPullMax = 0.5235988f;
    static constexpr float kPullEscapeHold = 3.0f;
    // The desired heading pulled towards a blocked route point, turned along a torpedo escape, away
    // from close ships and round the land a course probe finds ahead; unchanged below 1 m/s. Sets
    // turnUrgency.
    float CorrectDesiredHeading(float desiredHeading, const Correction& in);
    // The heading that passes the nearest close ship lying ahead within range on the side the two
    // ships agreed, when the desired heading does not already pass it there (AimPastBox). Sets
    // shipAhead when such a ship lies ahead.
    float PassOnAgreedSide(const cVector2& position, float desiredHeading, float range);
    // The step's two dangers, which the navigator reports (the horn for a ship, the torpedo
    // warning): a close ship lies ahead within the feeler range, a torpedo threat was weighed.
    // The navigator clears both at the start of each of its steps.
    bool shipAhead = false;
    bool torpedoAhead = false;
    // How urgently the helm should turn (raised by the route-point pull, 0 otherwise).
    float turnUrgency = 0.0f;

    // The close-ship record of the ship, or null.
    NearbyShip* FindNearbyShip(const MShip* other) const;
    // One step's torpedo evasion: ages and drops the threat records, refreshes the rest and votes
    // against the speeds that would meet them; the escape vector collects the threats no speed
    // escapes. Nothing is voted while evasion is not allowed. Sets torpedoAhead when a threat was
    // weighed.
    void EvadeTorpedoes(float dt, const EvasionShip& state, bool allowed);
    // Refreshes the route probe round the ship when land avoidance is on (both switches), else
    // drops the probes' caches.
    void UpdateProbes(bool settingsAllowLand, float turnRadius);

    // At most this many threats and close ships are tracked.
    static constexpr size_t kMaxRecords = 128;
    std::vector<std::unique_ptr<TorpedoThreat>> threats;
    std::vector<std::unique_ptr<NearbyShip>> nearbyShips;
    SpeedVotes speedVotes;
    cVector2 escapeVector;
    // While not negative an escape along the vector is held off.
    float evasionTimer = -1.0f;
    // The route, heading and formation probes.
    std::array<CourseProbe, 3> probes;
    NavigatorFeelers feelers;
    bool landAvoidance = true;
    bool torpedoEvasion = true;
    // Which ships the command avoids: kNoShips none, 0..2 only that party's, kAvoidEveryShip all.
    static constexpr int32_t kNoShips = -1;
    static constexpr int32_t kAvoidEveryShip = 3;
    int32_t shipAvoidanceClass = kAvoidEveryShip;
    // Set by a command that wants a decision every step (the helm then takes no other action);
    // cleared by the planner at each decision.
    bool helmHold = false;
    // A formation follower keeps 2.5 beams of lateral room (a command sets it each decision).
    bool followerSpacing = false;

    // The arrival radius (squared) a command asks for; 0 keeps the default of the ship's length,
    // at least kArrivalDistance.
    float arrivalRadiusSq = 0.0f;
    // The point RouteHeading last steered for is the goal's: no route, or the route's last leg.
    bool routeFinalPoint = true;
    // What RouteHeading last found on the route: whether a route gave the point, the point it
    // steers for and the side it passes that point's corner on (0 none, 1 kept to the right,
    // 2 to the left).
    bool routePointValid = false;
    cVector2 routePoint;
    int32_t routeSide = 0;
    // The zone corner the route rounds next (null on its last leg or without a route), the radius
    // it is rounded on and the larger of the route's two look-ahead limits.
    const ZoneVertex* routeAnchor = nullptr;
    float routeCornerRadius = 1.0f;
    float routeLimit = 20.0f;
    // The largest distance from the ship to the route's steering point since the route was asked
    // for (0 before any route gave one).
    float routeCornerDistance = 0.0f;
    // The end of the route the ship has come near to (set with the goal's near flag).
    bool routeEndNear = false;
    cVector2 routeEnd;

    NavigatorGoal goal;
    NavigatorGoal committed;
    TargetHolder orderTarget;
    bool hasOrderTarget = false;
    NavigatorRoutes routes;
    NavigatorClearance clearance;
    ShipState ship;
    float probeLength = 50.0f;
    float turnStep = 0.15f;
    // How far the bot's route following got (its own bookkeeping); -1 none. A setter that leaves
    // the goal's mode clears it, since the progress belongs to the route of the old goal.
    std::array<int32_t, 2> routeProgress{-1, -1};
    bool newRouteNeeded = false;
    cVector2 routeRequestPoint;
    float routeRequestDistance = 0.0f;
    std::string name;

private:
    void ClearRouteProgress();
    // Drops the route and what was kept of it.
    void ResetRoute();
};
