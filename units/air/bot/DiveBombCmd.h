#pragma once
// The "divebomb" order flown: the leader climbs to the attack altitude on the way in while the
// others keep formation; engaged, each plane runs in, flies over the target and decides how to go
// down: a half roll onto its back and a steep dive with the bombs released low, or a shallow glide
// that lays them in a stick. It then climbs away weaving and, while it still carries bombs, comes
// back for another pass. The command is not saved: a loaded plane takes its next saved command.
//
// States: "moveto (DiveBomb)", "follow (DiveBomb)", "DiveBomb/prepare", "DiveBomb/done",
// "DiveBomb/attackrun", "DiveBomb/flyabove", "DiveBomb/turndown", "DiveBomb/aimdive",
// "DiveBomb/aimglide", "DiveBomb/goaway".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/bot/PilotTargetTracker.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;
class PilotMoveToState;

// What the dive-bomb attack steers by: the target's aim point, how far and which way it lies, the
// altitudes of the approach, the dive and the release, and where a bomb let go now would land.
class DiveBombContext : public PilotSteeringHelper {
public:
    DiveBombContext(MPlane* plane, SEntity* target);

    // A new aim point on the target from the pilot's errors, and a new timing error.
    void Reaim();
    // The squadron's altitudes, the tracker, the range test (with 100 m hysteresis) and, when the
    // plane is diving or in range, the predicted impact point and the tracker's lead.
    void Refresh(float dt, bool steep);
    // The squadron may reload its ordnance.
    bool SquadronReloading() const;
    int32_t BombCount() const;
    // The glide's release height: "DiveBombNewReleaseMul" x the release altitude.
    float GlideReleaseHeight() const;
    SEntity* Target() const { return tracker.Target(); }

    PilotTargetTracker tracker;
    int32_t releaseRequests = 0;
    float elapsed = 3600.0f;
    float releaseAlt = 500.0f;
    float attackAlt = 900.0f;
    float altRange = 400.0f;
    float goAwayBase = 0.0f;
    float attackSpeed = 0.0f;
    float attackRange = 0.0f;
    float targetDistance = 0.0f;
    float targetBearing = 0.0f;
    float aimTimeError = 0.0f;
    int32_t avoidMask = 255;
    bool inRange = false;
    bool hasOrdnance = false;
    float diveStartAlt = 0.0f;
    cVector3 impactPoint;
};

class DiveBombCmd : public PilotBotCmd {
public:
    enum StateIndex : int32_t {
        kMoveTo = 0,
        kFollow,
        kPrepare,
        kDone,
        kAttackRun,
        kFlyAbove,
        kTurnDown,
        kAimDive,
        kAimGlide,
        kGoAway,
        kStateCount
    };
    static const char* const kStateNames[kStateCount];
    static constexpr int32_t kKeepFormation = 0;
    static constexpr int32_t kAttackRunMode = 2;

    DiveBombCmd(MPilotBot* bot, SEntity* target);
    ~DiveBombCmd() override;

    const char* GetClassName() const override { return "DiveBomb"; }
    const char* GetName() const override { return "DiveBomb"; }
    int32_t GetKind() const override { return 4; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    bool CanEnd() const override;
    bool DropOrdnance() override;
    void Reset() override { context.elapsed = 0.0f; }
    SEntity* GetEngagedEntity() const override { return context.Target(); }
    SEntity* GetTargetEntity() const override { return context.Target(); }
    void OnActivate() override;
    void LeaveState() override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    // One of the eight "DiveBomb/" states flies the plane.
    bool IsAttackState() const;
    // Enters the state (nothing when it is current).
    void Enter(int32_t index);
    void SelectState();
    // Lets one bomb go from a flying plane and counts it off the requests.
    bool ReleaseOne();
    // How far "DiveBomb/goaway" takes the plane out before it may turn back (set as it is entered).
    float GoAwayDistance() const;

    // The glide's release test: the nose within 30 degrees of the target either way, the plane
    // no higher than 50 m over the glide's release height, the impact and target distances within
    // 120 m of each other, and the stick's next bomb due by the spacing.
    static bool GlideReleaseDue(float headingError, float height, float glideHeight, float targetDistance,
                                float impactDistance, float spacing);
    // The dive's release test: below the release altitude, the timer run out and the along-track
    // miss within 25 m.
    static bool DiveReleaseDue(float releaseAlt, float altitude, float timer, float alongTrack);
    // The heading the plane effectively flies: its nose's heading (turned round when inverted)
    // above 40 degrees of dive, its up axis's heading below 60, blended between.
    static float EffectiveHeading(float noseHeading, float upHeading, float pitch, float roll);

    DiveBombContext context;

private:
    friend class DiveBombFollowState;
    friend class DiveBombAttackRunState;
    friend class DiveBombFlyAboveState;
    friend class DiveBombTurnDownState;
    friend class DiveBombAimDiveState;
    friend class DiveBombAimGlideState;
    friend class DiveBombGoAwayState;

    void BuildStates();
    void StartAttack();
    void EnterApproach();
    bool Attacking() const;
    int32_t AttackMode() const;
    // -balance.x peak.y peak.z of the squadron's crowding round the plane in the box, and the
    // balance and peak themselves.
    float CrowdingTerm(const cVector3& box, const cVector3& gains, cVector3* balance = nullptr,
                       cVector3* peak = nullptr) const;

    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
