#pragma once
// The computer helmsman of a ship or submarine. Once per world step it keeps its command in step
// with the unit's current order (one of the nine commands of its core), lets the planner and the
// command decide at the command's interval (every 2 world steps while cruising, 5 otherwise, and at
// once after a switch or when the helm asks), and every step runs the steering, the torpedo
// evasion, the helm and the thrust, which write the ship's helm record and its engine and rudder.
#include "ai/ship/NavigatorSteering.h"
#include "core/math/Vector3.h"
#include "units/Bot.h"

#include <atomic>
#include <cstdint>
#include <memory>

class MShip;
class NavigatorCommand;
class NavigatorCore;
class UnitOrderType;

class MNavigatorBot : public MBot {
public:
    // Heading error (radians) at which the rudder is full over.
    static constexpr float kFullRudderError = 0.35f;
    // The torpedo boat's type code, and the depth below which a submarine leaves torpedoes alone.
    static constexpr int32_t kTorpedoBoatType = 14;
    static constexpr float kDeepestEvasion = 15.0f;

    // A bot of the "NavigatorBot" class: joins the ship's update list and takes the ship's skill
    // level; starts in "cruise" with a decision due at the first update.
    explicit MNavigatorBot(MShip* ship);
    ~MNavigatorBot() override;

    void Update(float dt) override;

    // The command for an order type (null: none), entered when it is not the current one.
    void ChooseCommand(const UnitOrderType* orderType);
    // Switches the command when the unit's order type differs from the current command's; true
    // when it switched (also when ChooseCommand kept the command).
    bool SyncCommandWithOrder();
    // The table name of the current command; the empty text without one.
    const char* GetStateName() const;
    NavigatorCommand* CurrentCommand() const { return current; }
    // The route point the steering heads for; -1 without a route. Other ships' jobs ask it (an
    // attacker planning its goal), so it is the value the bot published at the end of its step.
    int32_t GetRoutePointIndex() const;
    // Forwards to the current command.
    bool IsNearRoutePoint(const float point[2]);
    float DecisionInterval() const { return decisionInterval; }

    // The rudder order that turns a ship of this heading towards the bearing.
    static float RudderFor(float heading, float bearing);
    // Takes over another navigator's steering goal (a formation's new leader continuing its old
    // leader's course), moved by (shiftX, shiftZ).
    void TakeOverState(const MNavigatorBot& other, float shiftX, float shiftZ);
    // The goal point steered for; false when the goal is not a point.
    bool GetGoal(cVector3& out) const;

    NavigatorCore* Core() const { return core.get(); }
    // The planner of a decision: the core's scans (elapsed: the time since the last one).
    void Plan(float elapsed);
    // A passing side announced for this ship and the other (MT_SHIP_AVOIDSIDE): both close-ship
    // records go to the crossing resolution.
    void OnShipContact(MShip* other, int32_t side);

    bool enabled = true;
    // The crew's skill level, also the core's.
    void SetLevel(int32_t value) override;
    const char* GetDebugName() const override { return GetStateName(); }

private:
    void EnsureCore();
    // The heading correction of a step, prepared before the helm and run once it has chosen the
    // travel mode and the distances (due: the step steers for a heading).
    struct PendingCorrection {
        NavigatorSteering::Correction correction;
        float feelerLength = 0.0f;
        bool due = false;
    };
    // Torpedo evasion, the probes and the feelers of the step; prepares the heading correction.
    void Evade(NavigatorSteering::Output& out, float dt, PendingCorrection& pending);
    // Corrects the helm's desired heading for the close ships, the land ahead and the crossings
    // agreed with other ships; nothing while the helm is held.
    void CorrectHeading(PendingCorrection& pending);
    bool EvasionAllowed() const;
    // The close-ship records aged (under the core's lock) and their meeting points predicted.
    void AgeNearbyShips(float dt);
    // A formation follower near its station holds it (the helm's station keeping), its engine at
    // the station's speed ratio.
    void KeepStation(float dt);
    NavigatorSteering::ShipState ReadShip() const;

    MShip* ship;
    std::unique_ptr<NavigatorCore> core;
    NavigatorCommand* current = nullptr;
    float decisionInterval = 0.0f;
    float accumulated = 0.0f;
    std::atomic<int32_t> routePointIndex{-1};
};

// Makes the navigator of a ship (null without a ship).
std::unique_ptr<MNavigatorBot> CreateNavigatorBot(MShip* ship);
