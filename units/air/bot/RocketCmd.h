#pragma once
// The rocket attack on a ship or ground target: the squadron leader flies to the target while the
// others follow; once the squadron's attack run is on, each plane lines up, dives on the aim point
// firing rockets, breaks away and comes round again.
#include "units/air/bot/AttackCmd.h"
#include "units/air/bot/HeadingFromVector.h"
#include "units/air/bot/RocketAttackController.h"

#include <functional>
#include <memory>

class BotCondition;
class RocketCmd;

// A manoeuvre the go-away state asks for: "flikflak" or "tightturn" (left or right), ended by the
// condition.
struct EvasionRequest {
    const char* command = "";
    bool left = false;
    std::unique_ptr<BotCondition> condition;
};

class RocketCmd : public AttackCmd {
public:
    static constexpr int32_t kTypeId = 11;
    static constexpr const char* kMoveTo = "moveto (Rocket)";
    static constexpr const char* kFollow = "follow (Rocket)";
    static constexpr const char* kPrepare = "Rocket/prepare";
    static constexpr const char* kGoTowards = "Rocket/gotowards";
    static constexpr const char* kAim = "Rocket/aim";
    static constexpr const char* kGoAway = "Rocket/goaway";
    static constexpr const char* kAttackRun = "Rocket/attackrun";
    static constexpr float kFollowDistance = 100.0f;

    // skill: the pilot's record the attack's distances are drawn from (none: the params' own).
    RocketCmd(MPlane* plane, MPlaneSquadron* squadron, SEntity* target, const RocketAttackParams& params,
              const PilotBotParams* skill = nullptr);
    ~RocketCmd() override;

    int32_t CommandType() const override { return 9; }
    const char* GetClassName() const override { return "Rocket"; }
    int32_t IsOrderValid() const override;
    float GetLeaderDistance() const override;
    void Think() override;
    void Update(float dt) override;
    void Reset() override {}

    void ChooseApproachState();
    void SelectState();

    RocketAttackController& Controller() { return controller; }
    // The squadron's attack-run level: 0 none, 1 the leader is engaged, 2 an attack run is ordered.
    int32_t AttackRunLevel() const;
    bool SquadronReloading() const;
    // Where the evasion manoeuvres go when the command sits on no pilot's stack; dropped without
    // one.
    std::function<void(EvasionRequest)> pushCommand;

private:
    friend class RocketGoTowardsState;
    friend class RocketAimState;
    friend class RocketAttackRunState;
    friend class RocketGoAwayState;

    static constexpr StateNames kStateNames{kMoveTo, kFollow, kPrepare, kGoTowards, kAim, kGoAway, kAttackRun};

    RocketAttackController controller;
};

// The rocket attack that the pilot builds for a "rocket" order: the attack's tuning from the plane
// tuning ("Pilot.Strike") and the plane's class, its distances from the pilot's strike skill.
std::unique_ptr<RocketCmd> CreateRocketCmd(MPilotBot& bot, SEntity* target);
