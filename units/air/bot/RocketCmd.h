#pragma once
// Minimal: the approach geometry, the aim tracker and the guide's attack descent belong to the
// plane AI and are not there yet, so the approach and attack-run headings point straight at the
// aim point.
//
// The rocket attack on a ship or ground target: the squadron leader flies to the target while the
// others follow; once the squadron's attack run is on, each plane lines up, dives on the aim point
// firing rockets, breaks away and comes round again.
#include "units/air/bot/AttackCmd.h"
#include "units/air/bot/HeadingFromVector.h"
#include "units/air/bot/PlaneRocketWeapon.h"

#include <functional>
#include <memory>

class BotCondition;
class RocketCmd;

// The pilot's skill values and the tuning the attack reads.
struct RocketAttackParams {
    float attackDist = 1500.0f;
    float cruisingAlt = 600.0f;
    float fireAngle = 0.05f;
    float homingAngle = 0.1f;
    float repeatTime = 1.0f;
    float goAwayDistance = 1200.0f;
    float maxFireDistance = 1000.0f;
    float minFireDistance = 300.0f;
    float maxSpeed = 150.0f;
    float travelSpeed = 100.0f;
    float glideSlope = 0.3f;
    float climbAngle = 0.3f;
    float ceiling = 8000.0f;
};

// The steering of the attack: where the aim point is and whether the target is in range.
class RocketGuide {
public:
    static constexpr float kThinkPeriod = 1.0f;

    RocketGuide(SEntity* plane, const RocketAttackParams& params) : plane(plane), params(params) {}

    // Measures the distances every call; the range test runs once a think period.
    void Think(float dt, SEntity* target, bool squadronReloading);
    // From now on the weapon is the plane's own rockets, looked up at every think: none once the
    // last is gone. Without it the weapon stays whatever was given.
    void UsePlaneRockets(MPlane* owner);

    SEntity* plane;
    RocketAttackParams params;
    RocketWeapon* rocketWeapon = nullptr;
    PlaneRocketWeapon planeRockets{nullptr};
    bool usePlaneRockets = false;
    cVector3 aimPoint;
    float distance3D = 0.0f;
    float distanceH = 0.0f;
    bool inRange = false;
    float desiredSpeed = 0.0f;
    float flightTime = 0.0f;
    float thinkTimer = 0.0f;
    float timeCounter = 3600.0f;
};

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

    RocketCmd(MPlane* plane, MPlaneSquadron* squadron, SEntity* target, const RocketAttackParams& params);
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

    RocketGuide& Guide() { return guide; }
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

    RocketGuide guide;
};

// The rocket attack that the pilot builds for a "rocket" order: the guide's values from the plane
// tuning ("Pilot.Strike") and the plane's class.
std::unique_ptr<RocketCmd> CreateRocketCmd(MPilotBot& bot, SEntity* target);

// The strike class of a target, which picks the pilot's firing distance: 0 for carriers and
// battleships, 1 for cruisers and cargo ships, 2 for other ships and anything that is not a ship.
int32_t GetStrikeTargetClass(const SEntity* target);
