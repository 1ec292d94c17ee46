#pragma once
// Minimal: the navigator steers for the point its ship's head order leads to (the path cursor's
// point of a moveonpath order straight, the target of a moveto or attackmove order along a route
// round the land of its depth, stopping there), holds a cruise order's course and stops for a stop
// order, and a formation follower without orders or following keeps its station; it has no
// collision or torpedo avoidance, attack runs or speed planning: besides its steering object its
// state is the goal it steers for, which a formation's new leader takes over, though the next
// update sets the goal of the ship's own head order again.
//
// The computer helmsman of a ship: once per world step it turns the ship's current order into
// engine and rudder orders, which the ship's helm takes.
#include "ai/ship/NavigatorSteering.h"
#include "core/math/Vector3.h"
#include "world/update/PriorityListItem.h"

#include <cstdint>
#include <memory>

class MShip;
class NavigatorCore;
class NavigatorSteering;
class UnitOrderType;

class MNavigatorBot : public cPriorityListItem {
public:
    // Heading error (radians) at which the rudder is full over.
    static constexpr float kFullRudderError = 0.35f;

    // Joins the ship's component list behind its command part.
    explicit MNavigatorBot(MShip* ship);
    ~MNavigatorBot() override;

    void Update(float dt) override;

    // The point the head order leads to; false when the order leads nowhere.
    bool GetTargetPoint(cVector3& out) const;
    // The rudder order that turns a ship of this heading towards the bearing.
    static float RudderFor(float heading, float bearing);
    // Takes over another navigator's state (a formation's new leader continuing its old leader's
    // course): its goal, moved by (shiftX, shiftZ).
    void TakeOverState(const MNavigatorBot& other, float shiftX, float shiftZ);
    // The goal point steered for in the last update; false when there is none.
    bool GetGoal(cVector3& out) const {
        out = goal;
        return hasGoal;
    }

    // The core, made with the bot's first routed step; null before.
    NavigatorCore* Core() const { return core.get(); }
    // The planner of a decision: the core's scans (elapsed: the time since the last one).
    void Plan(float elapsed);
    // A passing side announced for this ship and the other (MT_SHIP_AVOIDSIDE).
    void OnShipContact(MShip* other, int32_t side);

    bool enabled = true;
    // The crew skill the ship hands on; the steering does not read it yet.
    void SetSkillLevel(int32_t level) { skillLevel = level; }
    int32_t skillLevel = 1;

    // How far ahead of its station a formation follower aims, and how fast (m/s per m) it closes
    // the distance to its station along the course.
    static constexpr float kStationLookAhead = 80.0f;
    static constexpr float kStationGain = 0.2f;
    // The torpedo boat's type code, and the depth below which a submarine leaves torpedoes alone.
    static constexpr int32_t kTorpedoBoatType = 14;
    static constexpr float kDeepestEvasion = 15.0f;

private:
    // Torpedo evasion of the step: the threat records' speed votes move the throttle, and an escape
    // vector turns the heading.
    void Evade(NavigatorSteering::Output& out, float dt);
    // No evasion for torpedo boats and for submarines deeper than 15 m.
    bool EvasionAllowed() const;
    // The close-ship records aged and their meeting points predicted.
    void AgeNearbyShips(float dt);
    // A formation follower (no order, or the follow order) heads for its station on the leader's
    // track.
    void KeepStation();
    void Steer(const cVector3& point, float thrust);
    // Heads for the point along the route round the land, through the helm record.
    void SteerRouted(const cVector3& point, float thrust, float dt);

    MShip* ship;
    // The point the ship steered for in its last update (its head order's point), or the goal
    // taken over from an old leader.
    cVector3 goal;
    bool hasGoal = false;
    std::unique_ptr<NavigatorCore> core;
    // The order last reported to the debug log.
    const UnitOrderType* loggedOrder = nullptr;
};
