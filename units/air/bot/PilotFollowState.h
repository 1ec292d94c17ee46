#pragma once
// Minimal: the wingman flies close-formation steering only (the leader's bank as a lead, a point
// ahead of the slot, the slot's height, a speed that closes the along-track gap), the formation
// lock and the wing-fire scan (with a fixed gun range and spread: the pilot's gun aim is not there
// yet); the rejoin planner is not there yet.
//
// The formation state that every plane AI command shares: a wingman keeps its slot beside its
// squadron's leader. It answers for the plane only while the plane is not the leader; a leader
// (or a plane without one) is left alone.
#include "units/air/bot/BotState.h"

#include "core/math/Vector3.h"

#include <memory>

class MPlane;
class PilotBotCmd;
class SEntity;
class cClearingEntityLink;

class PilotFollowState : public BotState {
public:
    // How far ahead of its slot the wingman aims, and how strongly it closes along-track gaps.
    static constexpr float kSlotLookAhead = 150.0f;
    static constexpr float kSlotSpeedGain = 0.4f;
    static constexpr float kSlotSpeedLimit = 30.0f;
    // Beyond this distance from its slot the wingman counts as not ready at all.
    static constexpr float kReadinessRange = 200.0f;
    // How closely a wingman must match a player's leader to lock on: the squared distance to its
    // slot, the pitch, bank and heading differences (5, 8 and 5 degrees) and the speed difference.
    static constexpr float kLockSlotDistance2 = 180.0f;
    static constexpr float kLockPitch = 0.0873f;
    static constexpr float kLockBank = 0.1396f;
    static constexpr float kLockHeading = 0.0873f;
    static constexpr float kLockSpeed = 1.5f;
    // The wing-fire scan: how often it looks, and the guns' reach and spread it looks with.
    static constexpr float kScanInterval = 0.6f;
    static constexpr float kGunRange = 600.0f;
    static constexpr float kGunSpread = 0.1f;
    // Beyond this bank of its leader a wingman in its slot stops drifting about it.
    static constexpr float kWanderBankLimit = 0.5f;

    // The distance is the one commands give (100); the state does not use it.
    PilotFollowState(PilotBotCmd& command, float distance = 100.0f);
    ~PilotFollowState() override;

    // Puts the squadron into formation 1 and hands its members their slots afresh.
    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;

    // 0..1: 1 in the slot (and without squadron or leader), falling to 0 at kReadinessRange.
    float GetReadiness() const { return readiness; }
    float Distance() const { return distance; }
    SEntity* Leader() const;
    const cVector3& Slot() const { return slot; }
    // The leader the wingman is locked to (its velocity copied each update), or null.
    SEntity* LockedLeader() const { return lockedLeader; }
    // The wingman fires with its leader at an enemy straight ahead of the leader.
    bool WingFire() const { return wingFire; }
    // The wingman sits in its slot, pointing the leader's way.
    bool Near() const { return near; }

private:
    // Links the current leader; false when the plane has none to follow.
    bool CheckLeader();
    // Behind a leader flown by a player, a wingman that sits in its slot with the leader's
    // attitude and speed flies on the leader's velocity instead of steering: the player's small
    // corrections would otherwise set the whole formation swaying. True while locked.
    bool TryFormationLock(MPlane& plane, MPlane& leader);
    // True when an identified enemy of the plane's party lies straight ahead of the leader within
    // the guns' reach.
    bool ScanAhead(MPlane& plane, MPlane& leader) const;
    // In its slot the wingman drifts (its wanderer) the less the more its leader banks, and not
    // at all beyond kWanderBankLimit or behind a player's leader.
    static void SetWanderStrength(MPlane& plane, MPlane& leader);

    PilotBotCmd& command;
    float distance;
    std::unique_ptr<cClearingEntityLink> leaderLink;
    cVector3 slot;
    float readiness = 1.0f;
    SEntity* lockedLeader = nullptr;
    bool near = false;
    bool wingFire = false;
    float scanTimer = 0.0f;
};
