#pragma once
// The "strafe" order flown: the squadron leader flies to the target while the others follow; in
// range each plane lines up on an attack line at a fixed angle, dives along it firing its guns (and
// its rockets) at a spot the target picks, breaks away with evasive manoeuvres and comes round
// again, until the squadron's order changes.
#include "units/air/bot/AttackCmd.h"
#include "units/air/bot/PilotTargetTracker.h"

// The pilot's skill values the strafing reads.
struct StrafeParams {
    float goAwayDistance = 1200.0f;
    float shootDistance = 600.0f;
    float tooCloseDistance = 200.0f;
    float attackAngle = 0.3f;

    // "StrafeGoAwayDistance", "AimShootDistance", "StrafeTooCloseDistance" and "StrafeAttackAngle"
    // of the pilot's skill level; the values above where its level has none.
    static StrafeParams OfPilot(const MPilotBot* bot);
};

class StrafeCmd : public AttackCmd {
public:
    static constexpr int32_t kTypeId = 10;
    static constexpr int32_t kKind = 6;
    static constexpr const char* kMoveTo = "moveto (strafe)";
    static constexpr const char* kFollow = "follow (strafe)";
    static constexpr const char* kPrepare = "strafe/prepare";
    static constexpr const char* kGoTowards = "strafe/gotowards";
    static constexpr const char* kAim = "strafe/aim";
    static constexpr const char* kGoAway = "strafe/goaway";
    static constexpr const char* kAttackRun = "strafe/attackrun";
    // Level bombers and large recon planes fly longer attack lines and never weave.
    static constexpr float kLargePlaneFactor = 1.4f;

    // With the pilot's skill values, or with the given ones.
    StrafeCmd(MPilotBot* bot, SEntity* target);
    StrafeCmd(MPilotBot* bot, SEntity* target, const StrafeParams& params);
    ~StrafeCmd() override;

    const char* GetClassName() const override { return "Strafe"; }
    const char* GetName() const override { return "strafe"; }
    int32_t GetKind() const override { return kKind; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    void OnActivate() override;
    void Update(float dt) override;
    void Reset() override { elapsed = 0.0f; }
    // Leaves the state and takes the rockets off the target.
    void LeaveState() override;

    bool InRange() const { return inRange; }
    float AttackDist() const { return attackDist; }
    float ShootDist() const { return shootDist; }
    float TooCloseDist() const { return tooCloseDist; }
    float AimAlt() const { return aimAlt; }
    bool LargePlane() const;
    // The sideways push of the squadron's other planes inside the box round this one:
    // -balance.x x peak.y x peak.z (0 alone).
    float CrowdingTerm(const cVector3& box, cVector3* balance = nullptr) const;
    // Where the guns and the attack line aim: a navigation point's position, else the spot the
    // tracker follows on the target.
    cVector3 TargetPoint() const;
    const PilotTargetTracker& Tracker() const { return tracker; }

private:
    friend class StrafeGoTowardsState;
    friend class StrafeAimState;
    friend class StrafeAttackRunState;
    friend class StrafeGoAwayState;

    static constexpr StateNames kStateNames{kMoveTo, kFollow, kPrepare, kGoTowards, kAim, kGoAway, kAttackRun};

    void DrawAttackLine();
    void Refresh(float dt);
    void SelectState();
    void StartAttack();
    void PushEvasion(bool weave, float farDistance);
    // A new spot on the target by the pilot's strafing skill, and the rockets aimed at it.
    void Reaim();
    // The navigation point flown at, else the target the tracker follows (none once it froze).
    SEntity* AttackedEntity() const;

    StrafeParams params;
    PilotTargetTracker tracker;
    // The target is a navigation point: flown at itself, not tracked.
    bool linkedTarget = false;
    float attackDist = 0.0f;
    float shootDist = 0.0f;
    float tooCloseDist = 0.0f;
    float elapsed = 3600.0f;
    bool inRange = false;
    float checkTimer = 0.0f;
    float attackAngle = 0.3f;
    float tanAngle = 0.3f;
    float aimAlt = 0.0f;
    float strafeSpeed = 0.0f;
    float speedFactor = 1.0f;
};
