#pragma once
// The dogfight of a fighter squadron against an enemy squadron: the leader flies to it while the
// others keep formation; engaged, each plane picks a plane of the enemy to shoot at (near, ahead,
// not crowded by its mates), closes in, holds it in the sight while its gun aim fires, breaks away
// when bored or head-on, extends and turns back.
//
// States: "moveto (dogfight)", "follow (dogfight)", "dogfight/aim", "dogfight/prepare",
// "dogfight/maneuver", "dogfight/attackrun", "dogfight/avoid_roll", "dogfight/avoid_turn".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <memory>

class BotState;
class DogfightManeuverState;
class MPlaneSquadron;
class PilotFollowState;
class PilotMoveToState;
class cClearingEntityLink;

class DogfightController : public PilotSteeringHelper {
public:
    static constexpr float kNoDistance = 9999.0f;
    // Once in attack range the plane stays in it this much further out.
    static constexpr float kRangeHysteresis = 150.0f;
    // Every other mate of the own squadron already on a candidate weighs it down by this.
    static constexpr float kCrowding = 0.7f;

    DogfightController(MPlane* plane, SEntity* target);
    ~DogfightController();

    // The score of a candidate at the distance d, at local (x, y, z) in the own plane's frame, with
    // R = 0.8 x "AimShootDistance", the number of mates already on it and its stickiness factor
    // (1 for the present target).
    static float CandidateScore(float d, const cVector3& local, float aimShootDistance, int32_t crowd, float sticky);
    // In attack range after a step at the distance, from the range and the state before.
    static bool InAttackRange(float distance, float range, bool wasIn);

    void SetTarget(SEntity* plane);
    // Picks the plane of the target squadron to attack (nothing without a target squadron).
    void PickTarget();
    void UpdateTarget(float dt);
    SEntity* TargetPlane() const;
    MPlaneSquadron* TargetSquadron() const;
    float AimShootDistance() const;

    PilotTargetTracker targetLock;
    bool inAttackRange = false;
    float distance = kNoDistance;
    float horizontalDistance = kNoDistance;
    float threatSearchAngle = 0.0f;
    float threatSearchWeight = 1.0f;
    float repickTimer = -1.0f;
    float timeSinceHit = 99.0f;
    cVector3 localTarget;
    float offAxisX = 0.0f;
    float offAxisY = 0.0f;
    int32_t avoidanceMask = 255;

private:
    std::unique_ptr<cClearingEntityLink> targetPlane;
    std::unique_ptr<cClearingEntityLink> targetSquadron;

    friend class DogfightCmd;
};

class DogfightCmd : public PilotBotCmd {
public:
    enum StateIndex : int32_t {
        kMoveTo = 0,
        kFollow,
        kAim,
        kPrepare,
        kManeuver,
        kAttackRun,
        kAvoidRoll,
        kAvoidTurn,
        kStateCount
    };
    static const char* const kStateNames[kStateCount];
    static const PilotBotCmdFactory factory;
    // The random share added to each found plane's score by the threat search.
    static constexpr float kThreatNoise = 0.05f;

    DogfightCmd(MPilotBot* bot, SEntity* target);
    DogfightCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~DogfightCmd() override;

    const char* GetClassName() const override { return "Dogfight"; }
    int32_t GetKind() const override { return 7; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    bool OnHit(const HitRecord& hit) override;
    bool IsTemporary() const override { return StateIndex() == kManeuver; }
    SEntity* GetEngagedEntity() const override { return controller.TargetPlane(); }
    void OnActivate() override;
    void LeaveState() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, the controller's ("_targetLock", "squadName", "inattackrange",
    // "targetfindangle", "targetfindweight", "washittimer"), "_state_moveTo", "stateIndex".
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    void Update(float dt) override;

    // The roll variant's and the turn variant's weights of an evasion (pitch and roll in radians).
    static float RollAvoidWeight(float pitch, float heightAboveGround);
    static float TurnAvoidWeight(float heightAboveGround, float roll);
    // The roll variant when a >= the draw in 0..(a + b).
    static int32_t ChooseAvoidState(float rollWeight, float turnWeight, float draw);

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    void Enter(int32_t index);
    void StartAttack();
    void ChooseState();
    // The own plane's threat search found a plane to aim at: false while it has none to ask.
    // The plane of the target squadron that the own plane's awareness finds best placed ahead
    // (search cone and minimum score from the states), taken as the target unless it lies
    // above at a steeper angle than the plane's speed lets it climb. False when none is taken.
    bool CheckThreat();
    // The steepest angle above the horizon at which a found plane is still taken: 0 at
    // "StallRangeMax" x StallSpd and below, 1.6 rad at "LevelFlight" x StallSpd and above.
    float ThreatClimbLimit() const;

    DogfightController controller;

private:
    friend class DogfightAttackRunState;
    friend class DogfightAimState;
    friend class DogfightManeuverState;
    friend class DogfightAvoidState;
    friend class DogfightAvoidRollState;
    friend class DogfightAvoidTurnState;

    void BuildStates();
    DogfightManeuverState& Maneuver();

    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
