#pragma once
// "attackmove" for a surface ship: once a second it picks one of four ways to fight the target the
// planner tracks (manoeuvre against it, ram it, run over and circle a submerged submarine, or
// search round where the target was last seen) and every decision runs the one it picked.
#include "ai/ship/AttackMoveChoice.h"
#include "ai/ship/AttackStrategy.h"
#include "ai/ship/NavigatorCommand.h"

#include <array>
#include <memory>

class KamikazeAttackCommand;
class MCommandBuilding;
class MShip;

class AttackMoveCommand : public NavigatorCommand {
public:
    static constexpr float kDecisionPeriod = 1.0f;

    explicit AttackMoveCommand(NavigatorCore& core);
    ~AttackMoveCommand() override;

    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;
    void DrawDebugText(int32_t x, int32_t y) override;
    const UnitOrderType* GetOrderType() const override;
    int32_t GetDecisionSteps() const override { return 5; }

    AttackMoveChoice::State CurrentState() const { return current; }
    // The kind of the planner's target for the choice.
    AttackMoveChoice::TargetKind ClassifyTarget() const;
    // A carrier with no other carrier in its formation does not attack-move.
    bool IsLoneCarrier() const;
    bool RammingAllowed() const;
    // Switches the inner state (its leave, the new one's enter) and logs the change.
    void SwitchTo(AttackMoveChoice::State next);

    // The " move" state's strategy.
    AttackStrategy strategy;
    float decisionTimer = 0.0f;

private:
    void EnterState(AttackMoveChoice::State state);
    void LeaveState(AttackMoveChoice::State state);
    void UpdateState(AttackMoveChoice::State state, float dt);
    void UpdateMove(float t);
    // The goal of a target that is no ship, by mode: a landing ship's landing place (reserved
    // now; close to it, the landing starts), a building's approach point, else the target.
    void PlanGoal(MCommandBuilding* building);
    // Modes 0 and 2: a target point inside a zone of our depth moves to free water within reach.
    void PlanFreePoint(MCommandBuilding* building);
    // Each ship that would land at the building (the formation's members when ours leads one)
    // asks the server to start landing.
    void PostLandingStarts(MCommandBuilding& building);
    // Slow enough, within the building's landing range, and its landing test accepts.
    static bool LandingCandidate(MShip& candidate, MCommandBuilding& building);
    void UpdateSubmerged(float dt);
    void EnterWandering();
    void UpdateWandering(float t);
    // The situation step of the strategy from the ship and its target.
    void DecideSituation(float t);
    // Gun threats of nearby enemies (a recon scan every 2 to 3 s) push the escape term of the
    // sectors away from them.
    void UpdateEscapeField(float t);

    AttackMoveChoice::State current = AttackMoveChoice::kIdle;
    std::unique_ptr<KamikazeAttackCommand> kamikaze;
    SubmergedCircle circle;
    cVector3 goalPoint;
    float buildingMessageCountdown = 1.0f;
    float wanderEntryDistance = 0.0f;
    float wanderTime = 0.0f;
    float wanderElapsed = 0.0f;
    bool wanderReordered = false;
    float curveCountdownA = -1.0f;
    float curveCountdownB = -1.0f;
    // Our ship as the enemy's guns see it.
    EngagementRecord ownRecord;
};
