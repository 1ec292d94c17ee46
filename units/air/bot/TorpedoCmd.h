#pragma once
// The "torpedo" order flown: the plane keeps formation until the squadron attacks, picks a run-in
// from a side of the target free of land and shallows, comes down to release altitude, lines up,
// lets its torpedoes go one after the other inside the release window (never over land) and turns
// away weaving.
#include "units/air/bot/AttackCmd.h"
#include "units/air/bot/TorpedoContext.h"

#include <memory>
#include <string>

class MPilotBot;

class TorpedoCmd : public AttackCmd {
public:
    static constexpr int32_t kKind = 5;
    static constexpr const char* kMoveTo = "moveto (torpedo)";
    static constexpr const char* kFollow = "follow (torpedo)";
    static constexpr const char* kPrepare = "torpedo/prepare";
    static constexpr const char* kDone = "torpedo/done";
    static constexpr const char* kAim = "torpedo/aim";
    static constexpr const char* kGoAway = "torpedo/goaway";
    static constexpr const char* kAttackRun = "torpedo/attackrun";
    static constexpr float kFollowDistance = 100.0f;

    TorpedoCmd(MPilotBot* bot, SEntity* target);
    ~TorpedoCmd() override;

    const char* GetClassName() const override { return "Torpedo"; }
    const char* GetName() const override { return "torpedo"; }
    int32_t GetKind() const override { return kKind; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    std::string GetDebugText() const override;
    void OnActivate() override;
    void Update(float dt) override;
    void Reset() override { context.elapsed = 0.0f; }

    // The attack may end: no target or a dead one; never while the squadron reloads or, in an
    // attack state, with torpedoes left; else only from the safe distance on.
    bool CanEnd() const override;
    // Engaged: in range, or a target with the squadron's attack run ordered, or a leader within
    // 2.2 engage distances.
    bool Engaged() const;
    void SelectState();
    // Drops one torpedo when the plane may release now.
    bool ReleaseOne();

    // The aim state's bank limit: the class's "TurnRoll" x 1.2, scaled down near the release
    // ratio (0.1 at 1.5, 1 from 2), up in a dive (2.2 at pitch -1, 1 from -0.2) and down near the
    // water (0.1 at one wing span, 1.6 from three), never above 1.2.
    static float AimBankLimit(float dr, float turnRoll, float pitch, float height, float width);
    // The aim state's turn away from the planes beside it far out: the crowding term outside a
    // dead band of 0.03 (rescaled to the rest), x 80 degrees, fading from 1 at ratio 1.5 to 0.25
    // at 2.5.
    static float AimFormationTurn(float cross, float dr);
    // How far the go-away leg runs before the plane may turn back (drawn on entering it).
    float GoAwayDistance() const;

    TorpedoContext& Context() { return context; }
    const TorpedoContext& Context() const { return context; }

private:
    friend class TorpedoFormationState;
    friend class TorpedoAttackRunState;
    friend class TorpedoAimState;
    friend class TorpedoGoAwayState;

    static constexpr StateNames kStateNames{kMoveTo, kFollow, kPrepare, kDone, kAim, kGoAway, kAttackRun};

    void EnterAttack();
    float PlaneHeading() const;
    // -balance.x peak.y peak.z of the squadron's crowding round the plane in the box: how hard the
    // wingmen beside it push it aside.
    float CrowdingTerm(const cVector3& box) const;

    TorpedoContext context;
};
