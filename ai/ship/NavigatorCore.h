#pragma once
// What a ship's navigator knows of its ship, its target and its surroundings; its planner refreshes
// the torpedo threats and close ships that the steering and the evasion use every step.
#include "ai/ship/NavigatorCommand.h"
#include "ai/ship/NavigatorHelm.h"
#include "ai/ship/NavigatorSpeed.h"
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/SubmarineDepthHelper.h"
#include "ai/ship/TargetHolder.h"
#include "ai/ship/TorpedoTubes.h"
#include "core/RecursiveLock.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>

class MShip;
class SEntity;
class UnitOrderType;

class NavigatorCore {
public:
    static constexpr std::array<const char*, 9> kCommandNames = {
        "cruise", "stop", "follow", "land", "movetopos", "moveonpath", "attackmove", "sub_attack", "kamikaze_attack"};
    // A friendly torpedo is predicted at least this long (s).
    static constexpr float kFriendlyPredict = 25.0f;
    // Ships whose heights differ by this much never meet.
    static constexpr float kHeightSeparation = 15.0f;

    // Builds the nine commands of the table.
    explicit NavigatorCore(MShip* ship);
    ~NavigatorCore();

    NavigatorCommand* Command(NavigatorCommandId id) const { return commands[static_cast<size_t>(id)].get(); }
    // The table name of a command of this core; the empty text for none.
    const char* CommandName(const NavigatorCommand* command) const;

    // The planner of a decision (elapsed: the time since the last one): the target's last known
    // point, the threat and ship scans on their countdowns and the steering switches' defaults.
    // keepsSubmerged: the current command keeps a submarine down (the depth helper's input).
    void Plan(float elapsed, bool keepsSubmerged = false);
    // List insertions of the scans; false when the list is full or the entity is not taken.
    bool AddTorpedoThreat(SEntity* torpedo);
    bool AddNearbyShip(MShip* other);
    // The periodic report of the two report switches to the warning manager (on the countdown;
    // each set switch is handed on once per tick): the torpedo switch warns of the torpedo, the
    // ship switch is the horn flag and sounds the collision horn.
    void ReportTick(float dt);
    // The crossing resolution of a side announced for the pair (this ship, other); an unknown ship
    // or a side outside 0..2 changes nothing.
    void OnShipContact(MShip* other, int32_t side);
    float DistanceToLastKnownTarget() const;
    // Guards the close-ship list against the other ships' jobs (crossing contacts).
    cRecursiveLock& Lock() { return lock; }
    // A command has finished its order: the debug line, the warning manager's "finished" event and
    // the unit's report that the order is done.
    void ReportOrderDone(UnitOrderType* type);

    NavigatorSteering steering;
    MShip* ship;
    NavigatorHelm helm{steering, ship};
    NavigatorSpeed speed{*this};
    // A formation follower far from its station runs for it along a route; near it, it keeps it.
    bool stationFar = false;
    // The speed limit "follow" sets for its slot (m/s); negative for none.
    float formationSpeedLimit = -1.0f;
    // What "follow" hands the helm for keeping the station once near it: the slot's course
    // (direction and heading), the speed wanted there and whether the formation goes ahead.
    struct Station {
        cVector2 direction{0.0f, 1.0f};
        float heading = 0.0f;
        float speed = 0.0f;
        bool ahead = true;
    };
    Station station;
    // Created for a submarine only.
    std::unique_ptr<SubmarineDepthHelper> depthHelper;
    // The torpedo tubes by side, listed on the first question.
    TorpedoTubes tubes{ship};
    // The current order's target; its entity, and that entity when it is a unit (seen by recon).
    TargetHolder targetHolder;
    SEntity* targetEntity = nullptr;
    SEntity* visibleTarget = nullptr;
    cVector3 lastKnownTarget;
    bool targetSeen = true;
    // The crew skill level whose NavigatorBot record the torpedo planning reads.
    int32_t skillLevel = 1;
    float speedFactor = 1.0f;
    // The ship's own controls stay in effect (a player steers it, or it holds its controls).
    bool passThrough = false;
    // The avoidance switch that only the bot reads (set while a player steers the ship).
    bool playerSteers = false;
    // Set by a command when its decision's speed must not be capped by speedFactor; the planner
    // clears it at every decision.
    bool ignoreSpeedFactor = false;

    float reportPeriod = 1.5f;
    float reportCountdown = 0.0f;
    bool reportTorpedo = false;
    bool reportShip = false;
    float threatPeriod = 1.0f;
    float threatCountdown = 0.0f;
    float shipPeriod = 1.0f;
    float shipCountdown = 0.0f;
    float reconPeriod = 2.0f;
    float reconCountdown = 0.0f;

private:
    std::array<std::unique_ptr<NavigatorCommand>, kCommandNames.size()> commands;

    void ScanTorpedoes();
    void ScanShips();

    cRecursiveLock lock;
};
