#pragma once
// The "levelbomb" order flown: the leader flies to the target at the attack altitude, lines the
// predicted impact of its bomb string up on the aim point, opens the bay and lets the string go;
// wingmen fly their own run or keep formation on the leader and release when the squadron asks
// them to. After the release the plane flies off to a safe distance and, while it still carries
// bombs, comes back for another run. Paratroopers are dropped the same way.
//
// States: "moveto (LevelBomb)", "follow (LevelBomb)", "LevelBomb/attackrun", "LevelBomb/goaway",
// "LevelBomb/aim", "LevelBomb/prepare", "LevelBomb/release".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;
class PilotMoveToState;

// What the level-bombing run steers by: the aim point, the predicted impact of the string and
// the distance and heading from it to the aim point, the run's distances and the bay.
class LevelBombController : public PilotSteeringHelper {
public:
    static constexpr float kReleaseDelay = 0.15f;

    LevelBombController(MPlane* plane, SEntity* target);

    // A new aim offset and precision from the pilot's skill, and a new timing error.
    void RerollAimError();
    // The per-decision measurement: the lock, the altitude, whether the plane is armed, the fall
    // time, the impact point, the range with its hysteresis and the lock's lead.
    void Tick(float dt);
    // The squadron may reload its ordnance.
    bool SquadronReloads() const;
    float StallSpeed() const;
    SEntity* Target() const { return targetLock.Target(); }
    const cVector3& AimPoint() const { return targetLock.AimPoint(); }

    PilotTargetTracker targetLock;
    int32_t pendingReleases = 0;
    float fallTime = 16.0f;
    float releaseTime = 0.0f;
    float maxSpeed = 0.0f;
    float attackAlt = 1200.0f;
    float startDist = 0.0f;
    float attackDist = 0.0f;
    float targetDist = 0.0f;
    float targetHdg = 0.0f;
    float releaseError = 0.0f;
    int32_t currentAvoidFlag = 255;
    bool bayDoorState = false;
    bool insideAttackRange = false;
    bool armed = true;
    cVector3 calcHitPos;
};

class LevelBombCmd : public PilotBotCmd {
public:
    enum StateIndex : int32_t { kMoveTo = 0, kFollow, kAttackRun, kGoAway, kAim, kPrepare, kRelease, kStateCount };
    static const char* const kStateNames[kStateCount];
    static const PilotBotCmdFactory factory;
    static constexpr int32_t kKeepFormation = 0;
    static constexpr int32_t kAttackRunMode = 2;

    LevelBombCmd(MPilotBot* bot, SEntity* target);
    LevelBombCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~LevelBombCmd() override;

    const char* GetClassName() const override { return "LevelBomb"; }
    const char* GetName() const override { return "LevelBomb"; }
    int32_t GetKind() const override { return 4; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    int32_t GetBayDoorRequest() const override;
    bool CanAttack() const override;
    bool CanEnd() const override { return CanAttack(); }
    bool DropOrdnance() override;
    SEntity* GetEngagedEntity() const override { return controller.Target(); }
    SEntity* GetTargetEntity() const override { return controller.Target(); }
    void OnActivate() override;
    void LeaveState() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, "targetLock", the controller's values, "_state_moveTo", "stateIndex".
    void Save(cPropertySink& writer) const override;
    // The base's answer, and every loaded distance, heading and point finite.
    bool IsLoadedSound() const override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    bool IsAttackState() const;
    void Enter(int32_t index);
    void ChooseState();
    void BeginAttack();
    bool ReleaseOne();
    // How far "LevelBomb/goaway" takes the plane out before it comes back (set as it is entered).
    float GoAwayDistance() const;

    // The speed of a slowdown: 1.05 x the top speed at 0 down to the stall speed at 1.05.
    float SlowdownSpeed(float slowdown) const;

    LevelBombController controller;

private:
    friend class LevelBombMoveToState;
    friend class LevelBombPrepareState;
    friend class LevelBombAttackRunState;
    friend class LevelBombAimState;
    friend class LevelBombReleaseState;
    friend class LevelBombGoAwayState;

    void BuildStates();
    bool Engaged() const;
    int32_t AttackMode() const;

    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
