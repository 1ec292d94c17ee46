#pragma once
// The depth-charge attack on a submarine: the leader flies to it while the others keep formation;
// engaged, each plane runs in, turns onto the submarine, flies the run low and lets its charges go
// one after another where they will sink onto the aim point, extends away for the next pass and
// climbs off once its charges are spent. Wingmen that wait in formation release when the squadron
// asks them to.
//
// States: "moveto (DepthCharge)", "follow (DepthCharge)", "DepthCharge/done",
// "DepthCharge/attackrun", "DepthCharge/goaway", "DepthCharge/aim", "DepthCharge/prepare",
// "DepthCharge/leave", "DepthCharge/turnto".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;
class PilotMoveToState;

// What the depth-charge attack steers by: the submarine's aim point, where a charge released now
// would enter the water, how long it falls and sinks, and the run along which the charges go.
class DepthChargeController : public PilotSteeringHelper {
public:
    static constexpr float kGravity = 9.81f;
    // The charge leaves with this speed downwards (m/s).
    static constexpr float kReleaseDownSpeed = 3.0f;
    static constexpr float kReleaseDelay = 0.15f;
    static constexpr float kSinkTimePerMetre = 0.02f;
    // Beyond this distance a target out of sight is not given up.
    static constexpr float kLostRange = 1500.0f;
    static constexpr float kNearMargin = 100.0f;

    DepthChargeController(MPlane* plane, SEntity* target);

    // The fall time from the height h for a plane climbing at vy (m/s, up positive): the charge
    // leaves at v = vy - 3 m/s and takes (sqrt(2 g h + v^2) + v) / g; 0 for h <= 0.
    static float FallTime(float height, float verticalSpeed);
    // Fall time + 0.15 s + 0.02 s per metre of depth (the aim point's height below 0).
    static float ReleaseLead(float fallTime, float aimHeight);
    // The run of n charges at the speed: a quarter of the speed for at most one charge, else
    // 0.2 n times it.
    static float RunLength(int32_t charges, float attackSpeed);

    // The random set-up of a new or loaded controller.
    void DrawValues();
    // A new aim offset and timing error.
    void NewAimOffset();
    void ComputeRunLength();
    // The per-step measurement (nothing without a plane or squadron).
    void UpdateTarget(float dt);
    // The squadron may reload its ordnance.
    bool SquadronReloads() const;
    int32_t ChargeCount() const;
    float LevelFlightSpeed() const;
    float ScaledTravelSpeed() const;
    SEntity* Target() const { return targetLock.Target(); }

    PilotTargetTracker targetLock;
    int32_t pendingReleases = 0;
    float attackSpeed = 0.0f;
    float altitudeOffset = 0.0f;
    float manoeuvreAltitude = 0.0f;
    float aimAltitude = 0.0f;
    float approachDistance = 0.0f;
    float nearRadius = 0.0f;
    float referenceDistance = 0.0f;
    float targetHeading = 0.0f;
    float bearingError = 0.0f;
    float distance = 0.0f;
    float timeSinceHit = 3600.0f;
    float runLength = 30.0f;
    float runExtension = 0.0f;
    float alongRun = 0.0f;
    float releaseLead = 0.0f;
    float releaseAngleError = 0.0f;
    float timingError = 0.0f;
    float lostTimer = 0.0f;
    bool hasCharges = true;
    bool near = false;
    bool releaseWindow = false;
    int32_t avoidanceMask = 255;
    cVector3 releasePoint;
};

class DepthChargeCmd : public PilotBotCmd {
public:
    enum StateIndex : int32_t {
        kMoveTo = 0,
        kFollow,
        kDone,
        kAttackRun,
        kGoAway,
        kAim,
        kPrepare,
        kLeave,
        kTurnTo,
        kStateCount
    };
    static const char* const kStateNames[kStateCount];
    static const PilotBotCmdFactory factory;

    DepthChargeCmd(MPilotBot* bot, SEntity* submarine);
    DepthChargeCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~DepthChargeCmd() override;

    const char* GetClassName() const override { return "DepthCharge"; }
    const char* GetName() const override { return "DepthCharge"; }
    int32_t GetKind() const override { return 4; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    int32_t GetBayDoorRequest() const override;
    bool CanAttack() const override;
    bool IsValid() const override;
    bool DropOrdnance() override;
    bool OnHit(const HitRecord& hit) override;
    SEntity* GetEngagedEntity() const override { return controller.Target(); }
    SEntity* GetTargetEntity() const override { return controller.Target(); }
    void OnActivate() override;
    void LeaveState() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, "_targetLock", "_state_moveTo", "stateIndex".
    void Save(cPropertySink& writer) const override;
    // The base's answer, and every saved distance and vector finite.
    bool IsLoadedSound() const override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    void DebugDraw() override;
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    bool IsAttackState() const;
    // Enters the state (nothing when it is current).
    void Enter(int32_t index);
    void StartAttack();
    void ChooseState();

    DepthChargeController controller;

private:
    friend class DepthChargeFollowState;
    friend class DepthChargeAttackRunState;
    friend class DepthChargeTurnToState;
    friend class DepthChargeAimState;
    friend class DepthChargeGoAwayState;
    friend class DepthChargeLeaveState;

    void BuildStates();
    bool Engaged() const;
    bool SquadronKeepsFormation() const;

    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
