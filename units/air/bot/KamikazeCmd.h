#pragma once
// The kamikaze run: a plane flies into its target. A true kamikaze (a kamikaze plane without guns
// its pilot fires) goes for the target at once; any other plane approaches like an attacker and
// dives only inside its attack range or when its squadron makes its attack run. The plane first
// gets onto a dive line (turning away to gain room when too close for its height), then aims on
// the stick, and after three seconds on target steers harder, rocks its wings and boosts.
//
// States: "Kamikaze/gotowards", "Kamikaze/aim", "Kamikaze/follow", "Kamikaze/prepare",
// "Kamikaze/moveto". The command is not saved: the pilot builds it again from the order.
#include "units/air/PlaneGlobals.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;
class PilotMoveToState;

class KamikazeController : public PilotSteeringHelper {
public:
    KamikazeController(MPlane* plane, SEntity* target, bool trueKamikaze);

    // A kamikaze plane whose guns its pilot does not fire.
    static bool IsTrueKamikaze(const MPlane* plane);
    // How far above the target the plane aims at the time to target: 40 m from 8 s out, none
    // within 2 s.
    static float AimRaise(float timeToTarget);
    // The distance under which a plane at the height h above the target (with the turn reach A)
    // turns away first: min((h - 100) m, A), m = 1.5 for a true kamikaze, else 1; a true kamikaze
    // also only while h >= 0.2 x the distance.
    static bool StartsTurnAway(float distance, float height, float reach, bool trueKamikaze);
    // The window of the boost: 0.035 with guns, else 0.025; five times that within 200 m, scaled
    // by 1000 / D up to 1000 m.
    static float BoostWindow(float distance, bool gunFlag);

    // Attack range and altitude from the table and the squadron.
    void AltitudeStep();
    void AimOffset();
    void UpdateTarget(float dt);
    // The lock's aim point raised by AimRaise (at least 1 m high).
    cVector3 TargetPosition() const;
    SEntity* Target() const { return targetLock.Target(); }

    const sPilotTuning::sKamikaze table;
    float attackRange = 0.0f;
    float attackAltitude = 0.0f;
    float horizontalDistance = 0.0f;
    int32_t avoidanceMask = 1;
    bool near = false;
    const bool trueKamikaze;
    float timeToTarget = 0.0f;
    PilotTargetTracker targetLock;
};

class KamikazeCmd : public PilotBotCmd {
public:
    enum StateIndex : int32_t { kGoTowards = 0, kAim, kFollow, kPrepare, kMoveTo, kStateCount };
    static const char* const kStateNames[kStateCount];

    KamikazeCmd(MPilotBot* bot, SEntity* target);
    ~KamikazeCmd() override;

    const char* GetClassName() const override { return "Kamikaze"; }
    const char* GetName() const override { return "Kamikaze"; }
    int32_t GetKind() const override { return 8; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    SEntity* GetTargetEntity() const override { return controller.Target(); }
    void OnActivate() override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    void Enter(int32_t index);
    void ChooseState();

    KamikazeController controller;

private:
    friend class KamikazeGoTowardsState;
    friend class KamikazeAimState;

    bool AttackPossible() const;
    bool ReadyToAim() const;

    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
