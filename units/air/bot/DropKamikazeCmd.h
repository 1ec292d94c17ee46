#pragma once
// The "dropkamikaze" order flown: carrier planes take their kamikaze loads towards the target and
// let them go once inside the drop distance. The leader flies to the target at the attack altitude
// while the others keep formation; engaged, a plane with a load runs in and releases, then the
// leader turns away and the wingmen fly in formation again, until the squadron may attack anew.
//
// States: "moveto (DropKamikaze)", "follow (DropKamikaze)", "DropKamikaze/done",
// "DropKamikaze/goAway", "DropKamikaze/attackrun", "DropKamikaze/prepare", "DropKamikaze/release".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;
class PilotMoveToState;

// What the drop steers by: the target's aim point, how far and which way it lies, the drop and
// attack distances and whether the plane is inside.
class DropKamikazeController : public PilotSteeringHelper {
public:
    DropKamikazeController(MPlane* plane, SEntity* target);

    // The lock, the altitude, the load test, the distance and heading to the aim point and the
    // inside flag (with a 100 m band; a wingman without a load held to its leader).
    void UpdateTarget(float dt);
    // The squadron may reload its ordnance.
    bool SquadronReloads() const;
    // The plane's weapon platforms hold ordnance.
    bool HasOrdnance() const;
    SEntity* Target() const { return targetLock.Target(); }

    PilotTargetTracker targetLock;
    int32_t pendingReleases = 0;
    float altitude = 1200.0f;
    float startDist = 2000.0f;
    float attackDist = 2800.0f;
    float targetDist = 99999.0f;
    float targetHdg = 0.0f;
    int32_t avoidMask = 255;
    bool inside = false;
    bool hasLoad = true;
};

class DropKamikazeCmd : public PilotBotCmd {
public:
    enum StateIndex : int32_t { kMoveTo = 0, kFollow, kDone, kGoAway, kAttackRun, kPrepare, kRelease, kStateCount };
    static const char* const kStateNames[kStateCount];
    static const PilotBotCmdFactory factory;
    static constexpr int32_t kKeepFormation = 0;
    static constexpr int32_t kAttackRunMode = 2;

    DropKamikazeCmd(MPilotBot* bot, SEntity* target);
    DropKamikazeCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~DropKamikazeCmd() override;

    const char* GetClassName() const override { return "DropKamikaze"; }
    const char* GetName() const override { return "DropKamikaze"; }
    int32_t GetKind() const override { return 4; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    // Open while the plane carries a load, shut otherwise.
    int32_t GetBayDoorRequest() const override { return controller.hasLoad ? 2 : 0; }
    bool CanAttack() const override;
    bool CanEnd() const override { return CanAttack(); }
    bool DropOrdnance() override;
    SEntity* GetEngagedEntity() const override { return controller.Target(); }
    SEntity* GetTargetEntity() const override { return controller.Target(); }
    void OnActivate() override;
    void LeaveState() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, "targetLock", "startDist", "attackDist", "targetDist",
    // "insideAttackRange", "targetHdg", "currentAvoidFlag", "_state_moveTo", "stateIndex".
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    bool IsAttackState() const { return StateIndex() >= kDone; }
    void Enter(int32_t index);
    void ChooseState();
    void StartAttack();

    DropKamikazeController controller;

private:
    friend class DropKamikazeFollowState;
    friend class DropKamikazeAttackRunState;
    friend class DropKamikazeReleaseState;
    friend class DropKamikazeGoAwayState;

    void BuildStates();
    int32_t AttackMode() const;
    int32_t LeavingState() const { return IsSquadronLeader() ? kGoAway : kDone; }
    bool LoadReleased() const;

    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
