#pragma once
// Whether a plane fires rockets at the attack target its command linked, whatever the command is
// doing: at random intervals ("RocketCheckTime") it rolls whether to start a salvo against that
// kind of target (the skill table's "Rocket_*" rows), and during a salvo it lets one rocket go at a
// time while the target lies within the row's range, time of flight and miss angle.
#include "core/math/Vector3.h"
#include "units/air/bot/PlaneRocketWeapon.h"

#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class MPlane;
class PilotBotCmd;
class RocketWeapon;
class SEntity;
struct PilotBotParams;
struct PilotRocketUse;

// The kind of target whose attack distance a rocket row uses: 0 small plane, 1 large plane (level
// bomber, large recon), 2 carrier or battleship, 3 cruiser or cargo ship, 4 any other ship, 5
// anything else or none.
int32_t GetAttackTargetKind(SEntity* entity);

class PilotRocketAttack {
public:
    // The target classes, each with its row of the skill record.
    static constexpr int32_t kNoClass = -1;
    static constexpr int32_t kSmallPlane = 0;
    static constexpr int32_t kLargePlane = 1;
    static constexpr int32_t kShipClass = 2;
    static constexpr int32_t kGroundBase = 3;
    // No two rockets of a salvo leave closer together than this.
    static constexpr float kShortestDelay = 0.08f;
    // A target this near the flight line is fired at whatever the angle.
    static constexpr float kSureMiss = 5.0f;

    explicit PilotRocketAttack(PilotBotCmd* command);

    // The target to fire at (none clears it); the command sets it.
    void SetTarget(SEntity* entity);
    SEntity* Target() const { return target ? target->Target() : nullptr; }

    // The roll, then one launch when a salvo runs and the target lies within the row's limits.
    void Update(float dt);

    // The row of the skill record for the target class; null for none.
    const PilotRocketUse* Row() const;
    // The target class of the entity, kNoClass for one that draws no rockets.
    static int32_t TargetClassOf(SEntity* entity);

    int32_t targetClass = kNoClass;
    int32_t rocketsLeft = 0;
    float checkTimer = -1.0f;
    float shotTimer = -1.0f;
    // Handed to the launcher with every launch, in the target's frame: zero aims at its origin.
    cVector3 aimOffset{};
    uint8_t launcherSelector = 0;
    // Looked up from the command's pilot on first use; tests may give their own.
    const PilotBotParams* skill = nullptr;
    // The launcher used instead of the plane's own (tests); null for the plane's.
    RocketWeapon* weaponOverride = nullptr;

private:
    // The plane's loaded launcher, looked up again when none is linked; null without rockets.
    RocketWeapon* LinkLauncher();

    // The command's plane, asked each time: the command builds its parts before its plane is set.
    MPlane* Plane() const;

    PilotBotCmd* owner;
    std::unique_ptr<cClearingEntityLink> target;
    std::unique_ptr<PlaneRocketWeapon> launcher;
    bool launcherLinked = false;
};
