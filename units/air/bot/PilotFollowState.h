#pragma once
// The formation state that every plane AI command shares: a wingman keeps its slot beside its
// squadron's leader. It answers for the plane only while the plane is not the leader; a leader
// (or a plane without one) is left alone.
#include "units/air/bot/BotState.h"

#include "core/math/Vector3.h"
#include "units/air/PlaneGlobals.h"

#include <cstdint>
#include <memory>

class MPlane;
struct cMatrix4;
class PilotBotCmd;
struct SquadronSlot;

// The rejoin planner's answer: what the wingman far from its slot does, as bits (straight; a turn
// to the left or right side, with the circle bit a circle there), and the time its manoeuvre takes.
struct RejoinPlan {
    static constexpr int32_t kStraight = 1;
    static constexpr int32_t kLeft = 2;
    static constexpr int32_t kRight = 4;
    static constexpr int32_t kCircle = 8;
    int32_t outcome = kStraight;
    float time = 0.0f;
};

// How the wingman lies to the leader's predicted track: s its offset across the track (right,
// the side the heading rises to, positive), o its heading off the track's. 1 closing in ahead, 2
// opening out ahead, 3 closing in while flying back along it, 4 opening out while flying back.
int32_t RejoinCase(float s, float o);
// The plan: the wingman at s across and a along the track from the slot (ahead positive), heading
// o off it, turning at radius r taking f seconds per radian, the slot moving at v. It turns onto
// the track's heading; when it then lies at most 5 % of the gap to the slot off the track, behind
// the slot, it flies straight on. Otherwise it would cross to the track square on: when it would
// meet the track ahead of where the slot will be, it turns to the track's side and crosses
// (letting the slot come up); else, more than two turn radii across from the track, it joins the
// circle that ends on the track at the slot's place, and nearer it chases straight.
RejoinPlan PlanRejoin(float s, float a, float o, float r, float f, float v);
// The power shaping of a speed or distance difference: a dead band of 0.4 within 5 either way,
// back to the difference itself at 10.
float ShapeFollowDifference(float x);

// Heading, pitch and bank (radians), or their rates (radians per second).
struct FollowAttitude {
    float heading = 0.0f;
    float pitch = 0.0f;
    float bank = 0.0f;
};
// What the formation gains read: the leader's and the wingman's attitudes and rates, and in the
// wingman's frame the slot, the leader's forward axis and the followed point.
struct FormationInput {
    FollowAttitude leader;
    FollowAttitude own;
    FollowAttitude leaderRate;
    FollowAttitude ownRate;
    cVector3 slotLocal;
    cVector3 leaderForwardLocal;
    cVector3 followedLocal;
};
// Stick demands, not yet clamped.
struct FormationSticks {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
};
// The wingman's sticks in its slot by the fourteen "Follow" gains: yaw and pitch from the heading
// and pitch differences to the leader (weighed down as the leader banks), their rates and the
// slot's offset; roll from the bank difference, its rate and the heading difference. Beyond a
// leader's bank of 0.5 yaw and pitch turn towards pointing at the followed point, wholly at 0.8.
FormationSticks FormationGains(const FormationInput& in, const sPilotTuning::sFollow& gains);
class SEntity;
class cClearingEntityLink;

class PilotFollowState : public BotState {
public:
    // Beyond this distance from its slot the wingman counts as not ready at all.
    static constexpr float kReadinessRange = 200.0f;
    // How closely a wingman must match a player's leader to lock on: the squared distance to its
    // slot, the pitch, bank and heading differences (5, 8 and 5 degrees) and the speed difference.
    static constexpr float kLockSlotDistance2 = 180.0f;
    static constexpr float kLockPitch = 0.0873f;
    static constexpr float kLockBank = 0.1396f;
    static constexpr float kLockHeading = 0.0873f;
    static constexpr float kLockSpeed = 1.5f;
    // The wing-fire scan: how often it looks; its reach and cone are the gun aim's with a margin.
    static constexpr float kScanInterval = 0.6f;
    static constexpr float kScanRangeMargin = 1.2f;
    static constexpr float kScanConeMargin = 1.5f;
    // A wingman turns its nose onto its leader's target only this far off its nose (x/z and y/z).
    static constexpr float kWingFireAimCone = 0.15f;
    // Below this bank of its leader the wingman rolls by the gains, above it holds the leader's bank.
    static constexpr float kRollByBankLimit = 0.75f;
    // The seconds of free fire a wingman firing with its leader asks of its gun aim.
    static constexpr float kWingFireTime = 2.0f;
    // The slot's height stays within this of the leader's.
    static constexpr float kLeaderHeightBand = 120.0f;
    // Beyond this bank of its leader a wingman in its slot stops drifting about it.
    static constexpr float kWanderBankLimit = 0.5f;

    // The distance is the one commands give (100); the state does not use it.
    PilotFollowState(PilotBotCmd& command, float distance = 100.0f);
    ~PilotFollowState() override;

    // Puts the squadron into formation 1 and hands its members their slots afresh.
    void OnEnter() override;
    void OnLeave() override;
    void Update(float dt) override;
    // Away from the slot the line to the plan's aim point (and its circle); always the followed
    // point, the line to it, the slot and the leader's course through the slot.
    void DebugDraw() override;

    // 0..1: 1 in the slot (and without squadron or leader); away from it, by the bearing of the
    // plane from its slot off the leader's heading: 0 within "DontWaitForHdgDiff" (out ahead), 1
    // from "WaitForHdgDiff" on (beside or behind); below 1 it rises as the plane comes within
    // "NearbyDist" of the slot.
    float GetReadiness() const;
    // The two power terms of the last close-formation step: the shaped speed difference and the
    // shaped depth of the slot, each times its gain.
    float PowerFromSpeed() const { return powerFromSpeed; }
    float PowerFromDistance() const { return powerFromDistance; }
    const cVector3& FollowedPoint() const { return followedPoint; }
    // The last far-mode plan.
    int32_t Outcome() const { return outcome; }
    float Distance() const { return distance; }
    // Where the last far-mode plan aims (on a circle, the tangent point at the plane's height).
    const cVector3& AimPoint() const { return aimPoint; }
    float TurnRadius() const { return turnRadius; }
    const cVector3& TurnCentre() const { return turnCentre; }
    SEntity* Leader() const;
    const cVector3& Slot() const { return slot; }
    // The leader the wingman is locked to (its velocity copied each update), or null.
    SEntity* LockedLeader() const { return lockedLeader; }
    // The wingman fires with its leader at an enemy straight ahead of the leader.
    bool WingFire() const { return wingFire; }
    // The wingman sits in its slot, pointing the leader's way.
    bool Near() const { return near; }
    // Scales the slot offsets: the attacks close the wingmen up on the leader near the target.
    void SetFormationScale(float scale) { formationScale = scale; }
    float FormationScale() const { return formationScale; }

private:
    // Links the current leader; false when the plane has none to follow.
    bool CheckLeader();
    // Behind a leader flown by a player, a wingman that sits in its slot with the leader's
    // attitude and speed flies on the leader's velocity instead of steering: the player's small
    // corrections would otherwise set the whole formation swaying. True while locked.
    bool TryFormationLock(MPlane& plane, MPlane& leader);
    // True when an identified enemy of the plane's party lies straight ahead of the leader within
    // the guns' reach.
    bool ScanAhead(MPlane& plane, MPlane& leader);
    // In its slot the wingman drifts (its wanderer) the less the more its leader banks, and not
    // at all beyond kWanderBankLimit or behind a player's leader.
    static void SetWanderStrength(MPlane& plane, MPlane& leader);
    // Close behind the leader: the sticks by the formation gains, the power by the two terms.
    void SteerClose(MPlane& plane, MPlane& leader, float dt);
    static FollowAttitude AttitudeOf(const cMatrix4& m);
    static FollowAttitude RatesOf(const FollowAttitude& now, const FollowAttitude& last, float dt);
    // Away from the slot: the rejoin plan's point, and a speed by how the plane points at the slot.
    void PlanFar(MPlane& plane, MPlane& leader, float dt);
    void SteerFar(MPlane& plane, MPlane& leader);
    // The slot's and the followed point's heights stay within reach of the leader's.
    void ClampHeight(cVector3& point, const MPlane& leader) const;

    PilotBotCmd& command;
    float distance;
    std::unique_ptr<cClearingEntityLink> leaderLink;
    cVector3 slot;
    float readiness = 1.0f;
    SEntity* lockedLeader = nullptr;
    bool near = false;
    bool wingFire = false;
    float scanTimer = 0.0f;
    cVector3 followedPoint;
    cVector3 firePoint;
    float minFollowAlt = 100.0f;
    float formationScale = 1.0f;
    float powerFromSpeed = 0.0f;
    float powerFromDistance = 0.0f;
    int32_t outcome = RejoinPlan::kStraight;
    float turnRadius = -1.0f;
    cVector3 turnCentre;
    cVector3 aimPoint;
    // The leader's heading at the last update, for its turn rate.
    float lastLeaderHeading = 0.0f;
    bool haveLeaderHeading = false;
    // The attitudes at the last update, for the rates the formation gains read.
    FollowAttitude lastLeader;
    FollowAttitude lastOwn;
    bool haveAttitudes = false;
};
