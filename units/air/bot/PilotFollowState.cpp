#include "units/air/bot/PilotFollowState.h"
#include "units/classes/VehicleClass.h"

#include "core/DebugLog.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "units/PartyRecon.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"
#include "units/weapons/DebugShapes.h"
#include "world/ObjectIds.h"
#include "world/entity/ClearingEntityLink.h"

#include <algorithm>
#include <cmath>

namespace {

const sPilotTuning::sFollow& FollowTuning() {
    return GetPlaneGlobals()->pilot.follow;
}

float HeadingOf(const cMatrix4& m) {
    const cVector3 forward = m.Axis(2);
    return std::atan2(forward.x, forward.z);
}

} // namespace

int32_t RejoinCase(float s, float o) {
    // Mirrored onto the right of the track: closing in means a heading turned left (negative).
    const float m = s >= 0.0f ? o : -o;
    if (m >= 0.0f) return m <= 0.5f * kPi ? 2 : 4;
    return m >= -0.5f * kPi ? 1 : 3;
}

RejoinPlan PlanRejoin(float s, float a, float o, float r, float f, float v) {
    RejoinPlan plan;
    const bool right = s >= 0.0f;
    // Worked on the right of the track; o > 0 turns away from it.
    const float side = std::fabs(s);
    const float m = right ? o : -o;
    const float u = f > 0.0f ? r / f : 0.0f;
    // The turn onto the track's heading: an arc of |o| (for cases 3 and 4 the turn back) that
    // carries the plane r (1 - cos o) out (or in) and r |sin o| along.
    const float turnTime = std::fabs(m) * f;
    const float across = side + (m >= 0.0f ? 1.0f : -1.0f) * r * (1.0f - std::cos(m));
    const float along = a + r * std::fabs(std::sin(m));
    // The gap to the slot when the turn is done.
    const float gap = v * turnTime - along;
    if (gap >= 0.0f && std::fabs(across) <= 0.05f * gap) {
        plan.outcome = RejoinPlan::kStraight;
        plan.time = turnTime;
        return plan;
    }
    // Crossing square on to the track.
    const float crossTime = u > 0.0f ? std::fabs(across) / u : 0.0f;
    plan.time = turnTime + crossTime;
    const int32_t planeSide = right ? RejoinPlan::kRight : RejoinPlan::kLeft;
    if (along >= v * plan.time) {
        // The track's side is the other one from the plane's (an overshoot turns back).
        const bool towardsLeft = right == (across >= 0.0f);
        plan.outcome = towardsLeft ? RejoinPlan::kLeft : RejoinPlan::kRight;
        return plan;
    }
    // Behind: a plane more than a turn circle across from the track joins the circle that ends on
    // the track where the slot will be; a nearer one (which would find itself inside that circle)
    // chases straight for a point on the track ahead.
    plan.outcome = std::fabs(across) > 2.0f * r ? RejoinPlan::kCircle | planeSide : RejoinPlan::kStraight;
    return plan;
}

float ShapeFollowDifference(float x) {
    if (!(x > -10.0f && x < 10.0f)) return x;
    if (x > 5.0f) return x - (10.0f - x) * 0.6f;
    if (x > -5.0f) return 0.4f * x;
    return x + (10.0f + x) * 0.6f;
}

PilotFollowState::PilotFollowState(PilotBotCmd& command, float distance) : command(command), distance(distance) {}

PilotFollowState::~PilotFollowState() = default;

SEntity* PilotFollowState::Leader() const {
    return leaderLink ? leaderLink->Target() : nullptr;
}

void PilotFollowState::OnEnter() {
    readiness = 1.0f;
    near = wingFire = false;
    powerFromSpeed = powerFromDistance = 0.0f;
    minFollowAlt = FollowTuning().safeAlt;
    formationScale = 1.0f;
    haveLeaderHeading = haveAttitudes = false;
    scanTimer = -RandomFloat(1, 0.0f, kScanInterval);
    if (MPlaneSquadron* squadron = command.Squadron()) {
        squadron->StepRecord().RequestFormation(1, command.Plane());
    }
    CheckLeader();
}

void PilotFollowState::SetWanderStrength(MPlane& plane, MPlane& leader) {
    const float bank = std::fabs(PlaneRoll(leader.GetWorldMatrix()));
    const bool off = bank > kWanderBankLimit || leader.playerControl;
    plane.Wanderer().enabled = !off;
    plane.Wanderer().multiplier = off ? 0.0f : 1.0f - 2.0f * bank;
}

void PilotFollowState::OnLeave() {
    leaderLink.reset();
    lockedLeader = nullptr;
    near = wingFire = false;
    command.controls.SetGunFire(false);
    command.gunAim.freeFireTime = 0.0f;
    if (MPlane* plane = command.Plane()) plane->formationFlight = false;
}

float PilotFollowState::GetReadiness() const {
    return readiness;
}

bool PilotFollowState::ScanAhead(MPlane& plane, MPlane& leader) {
    bool found = false;
    const PartyRecon* recon = GetPartyRecon(plane.party);
    if (!recon) return false;
    const cMatrix4& toLeader = leader.GetInverseWorldMatrix();
    for (int32_t id : recon->enemyList) {
        if (id < 0 || id > 0xFFFF) continue;
        SEntity* entity = GetObjectById(static_cast<uint16_t>(id));
        if (!entity || entity->deadMeat || !entity->IsType(EntityType::kVehicle)) continue;
        cVector3 local;
        TransformPoint(local, entity->GetWorldPosition(), toLeader);
        const float range = kScanRangeMargin * command.gunAim.shootRange;
        const float cone = kScanConeMargin * command.gunAim.fireCone;
        if (!(local.z > 1.0f) || !(local.z < range)) continue;
        const float x = local.x / local.z;
        const float y = local.y / local.z;
        if (!(x * x + y * y < cone * cone)) continue;
        if (!found || local.z < firePoint.z) firePoint = {0.0f, 0.0f, local.z};
        found = true;
    }
    return found;
}

bool PilotFollowState::TryFormationLock(MPlane& plane, MPlane& leader) {
    lockedLeader = nullptr;
    if (!leader.playerControl) return false;
    cVector3 local;
    TransformPoint(local, slot, plane.GetInverseWorldMatrix());
    const cMatrix4& own = plane.GetWorldMatrix();
    const cMatrix4& lead = leader.GetWorldMatrix();
    if (!(local.LengthSquared() < kLockSlotDistance2)) return false;
    if (!(std::fabs(PlanePitch(lead) - PlanePitch(own)) < kLockPitch)) return false;
    if (!(std::fabs(AngleDiff(PlaneRoll(lead), PlaneRoll(own))) < kLockBank)) return false;
    if (!(std::fabs(AngleDiff(HeadingOf(lead), HeadingOf(own))) < kLockHeading)) return false;
    if (!(std::fabs(leader.GetSpeed() - plane.GetSpeed()) < kLockSpeed)) return false;
    cVector3 velocity;
    leader.GetVelocity(velocity);
    if (!IsFinite(velocity)) return false;
    plane.formationFlight = true;
    lockedLeader = &leader;
    plane.Dynamics().SetWorldVelocity(velocity);
    return true;
}

bool PilotFollowState::CheckLeader() {
    MPlaneSquadron* squadron = command.Squadron();
    MPlane* plane = command.Plane();
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (!plane || !leader || leader == plane) {
        leaderLink.reset();
        return false;
    }
    // A link is bound to its entity for life: a new leader takes a new one.
    if (Leader() != leader) leaderLink = std::make_unique<cClearingEntityLink>(leader);
    return true;
}

void PilotFollowState::ClampHeight(cVector3& point, const MPlane& leader) const {
    const sPilotTuning::sFollow& tuning = FollowTuning();
    const float height = const_cast<MPlane&>(leader).GetWorldPosition().y;
    const float ceiling = GetPlaneGlobals()->dynamics.ceiling > 0.0f ? GetPlaneGlobals()->dynamics.ceiling : 1e9f;
    const float low = std::max(std::min(minFollowAlt, height + tuning.leaderFollowAlt), height - kLeaderHeightBand);
    const float high = std::min(ceiling, height + kLeaderHeightBand);
    point.y = std::clamp(point.y, low, std::max(low, high));
}

void PilotFollowState::Update(float dt) {
    readiness = 1.0f;
    command.controls.drivingState = 2;
    if (!CheckLeader()) {
        near = false;
        return;
    }
    MPlaneSquadron& squadron = *command.Squadron();
    MPlane* plane = command.Plane();
    MPlane* leader = squadron.Leader();
    const sPilotTuning::sFollow& tuning = FollowTuning();
    SquadronSlot found;
    if (!squadron.GetSlotPosition(plane->formationIndex, found)) return;
    slot = found.position;
    ClampHeight(slot, *leader);
    {
        const cVector3 off = slot - plane->GetWorldPosition();
        near =
            off.LengthSquared() < tuning.goodPositionDist * tuning.goodPositionDist &&
            cVector3::Dot(leader->GetWorldMatrix().Axis(2), plane->GetWorldMatrix().Axis(2)) > tuning.goodPositionDir;
    }
    PilotControls& s = command.controls;
    if (plane->bombing) {
        s.SetBank(0.0f);
        s.SetClimbAngle(0.0f);
        if (const MPlaneClass* cls = plane->Class())
            s.SetSpeed(cls->travelSpeed * GetPlaneGlobals()->dynamics.spd.newTravelSpeedMul);
        return;
    }
    if (near) SetWanderStrength(*plane, *leader);
    // In its slot the wingman joins its leader's fire at what lies straight ahead.
    if (dt >= scanTimer) {
        scanTimer += kScanInterval - dt;
        wingFire = near && (wingFire || leader->gunFire) && ScanAhead(*plane, *leader);
    } else {
        scanTimer -= dt;
    }
    command.gunAim.freeFireTime = wingFire ? kWingFireTime : 0.0f;
    s.SetGunFire(wingFire);
    // Close behind the leader the formation flies the plane (the avoidance leaves it alone).
    s.followedLeader = near ? leader : nullptr;
    if (near) {
        if (TryFormationLock(*plane, *leader)) {
            // Locked in the slot: ready, and the sticks stay as they were.
            s.HoldCurrentInputs();
            s.SetGunFire(wingFire);
            s.drivingState = 2;
            s.followedLeader = leader;
            haveAttitudes = false;
            squadron.SetFollowValue(squadron.IndexOfPlane(plane), readiness);
            return;
        }
        SteerClose(*plane, *leader, dt);
    } else {
        lockedLeader = nullptr;
        PlanFar(*plane, *leader, dt);
        SteerFar(*plane, *leader);
    }
    // A wingman the terrain pushed off its slot's line steers for itself again.
    if (near && s.IsAvoidingTerrain()) s.followedLeader = nullptr;
    lastLeaderHeading = HeadingOf(leader->GetWorldMatrix());
    haveLeaderHeading = true;
    lastLeader = AttitudeOf(leader->GetWorldMatrix());
    lastOwn = AttitudeOf(plane->GetWorldMatrix());
    haveAttitudes = true;

    // Readiness: in the slot, ready; away from it, a wingman behind or beside its slot is ready
    // (it catches up by itself at up to top speed), one out ahead is not, the less so the further
    // it is from its slot.
    if (!near) {
        const cVector3 position = plane->GetWorldPosition();
        const float e = std::fabs(
            AngleDiff(std::atan2(position.x - slot.x, position.z - slot.z), HeadingOf(leader->GetWorldMatrix())));
        float t = LerpClamped(tuning.dontWaitForHdgDiff, 0.0f, tuning.waitForHdgDiff, 1.0f, e);
        if (t < 1.0f)
            t = std::min(1.0f, t + LerpClamped(tuning.goodPositionDist, 1.0f, tuning.nearbyDist, 0.0f,
                                               FlatDistance(slot, position)));
        readiness = t;
    }
    squadron.SetFollowValue(squadron.IndexOfPlane(plane), readiness);
}

FollowAttitude PilotFollowState::AttitudeOf(const cMatrix4& m) {
    return {HeadingOf(m), PlanePitch(m), PlaneRoll(m)};
}

FollowAttitude PilotFollowState::RatesOf(const FollowAttitude& now, const FollowAttitude& last, float dt) {
    if (!(dt > 0.0f)) return {};
    return {AngleDiff(now.heading, last.heading) / dt, AngleDiff(now.pitch, last.pitch) / dt,
            AngleDiff(now.bank, last.bank) / dt};
}

FormationSticks FormationGains(const FormationInput& in, const sPilotTuning::sFollow& g) {
    const float f = LerpClamped(0.8f, 0.0f, 0.2f, 1.0f, std::fabs(in.leader.bank));
    const float headingDiff = AngleDiff(in.leader.heading, in.own.heading);
    const float headingRateDiff = in.leaderRate.heading - in.ownRate.heading;
    FormationSticks out;
    out.yaw = f * headingDiff * g.yfHdgRad + headingRateDiff * g.yfYawVRadPerSec + in.slotLocal.x * g.yfSideposMeter +
              in.leaderForwardLocal.x * g.yfSidedir;
    out.pitch = f * AngleDiff(in.leader.pitch, in.own.pitch) * g.pfPitchRad +
                (f * in.leaderRate.pitch - in.ownRate.pitch) * g.pfPitchVRadPerSec +
                (in.slotLocal.y * g.pfVertposMeter + in.leaderForwardLocal.y * g.pfVertdir) * (0.6f * f + 0.4f);
    // The roll stick lowers the bank (the bank law's sign): a wingman banked less than its leader
    // rolls the stick the negative way, while a heading to win towards the right (a bank below 0)
    // takes the stick the positive way.
    out.roll = -(AngleDiff(in.leader.bank, in.own.bank) * g.rfRollRad +
                 (in.leaderRate.bank - in.ownRate.bank) * g.rfRollVRadPerSec) +
               f * headingDiff * g.rfHdgRad + f * headingRateDiff * g.rfHdgVRadPerSec;
    // In a steep turn the wingman points its nose at the followed point instead.
    const float bank = std::fabs(in.leader.bank);
    if (bank > 0.5f) {
        cVector3 aim = in.followedLocal;
        aim.z = std::max(aim.z, 80.0f);
        aim = aim * (1.0f / aim.Length());
        const float x = std::clamp(8.0f * aim.x, -1.0f, 1.0f);
        const float y = std::clamp(8.0f * aim.y, -1.0f, 1.0f);
        out.yaw = LerpClamped(0.5f, out.yaw, 0.8f, x, bank);
        out.pitch = LerpClamped(0.5f, out.pitch, 0.8f, y, bank);
    }
    return out;
}

void PilotFollowState::SteerClose(MPlane& plane, MPlane& leader, float dt) {
    PilotControls& s = command.controls;
    const sPilotTuning::sFollow& tuning = FollowTuning();
    const cMatrix4& lm = leader.GetWorldMatrix();
    const cMatrix4& toPlane = plane.GetInverseWorldMatrix();
    const cVector3 forward = lm.Axis(2);
    FormationInput in;
    {
        cVector3 tipLocal, originLocal;
        const cVector3 origin = plane.GetWorldPosition();
        TransformPoint(in.slotLocal, slot, toPlane);
        TransformPoint(tipLocal, origin + forward, toPlane);
        TransformPoint(originLocal, origin, toPlane);
        in.leaderForwardLocal = tipLocal - originLocal;
    }
    // The followed point: on the leader's line through the slot, "FollowedPointDist" ahead of the
    // wingman.
    const float t = std::fabs(in.leaderForwardLocal.z) > 1e-5f
                        ? (tuning.followedPointDist - in.slotLocal.z) / in.leaderForwardLocal.z
                        : tuning.followedPointDist;
    followedPoint = slot + forward * t;
    TransformPoint(in.followedLocal, followedPoint, toPlane);
    in.leader = AttitudeOf(lm);
    in.own = AttitudeOf(plane.GetWorldMatrix());
    if (haveAttitudes) {
        in.leaderRate = RatesOf(in.leader, lastLeader, dt);
        in.ownRate = RatesOf(in.own, lastOwn, dt);
    }
    FormationSticks sticks = FormationGains(in, tuning);
    // Turning onto the leader's target with its guns: the nose follows the fire point a little.
    if (wingFire) {
        cVector3 world, local;
        TransformPoint(world, firePoint, lm);
        TransformPoint(local, world, toPlane);
        const float x = local.z > 1.0f ? local.x / local.z : 1.0f;
        const float y = local.z > 1.0f ? local.y / local.z : 1.0f;
        if (std::fabs(x) < kWingFireAimCone && std::fabs(y) < kWingFireAimCone) {
            sticks.pitch += std::clamp(20.0f * y, -1.0f, 1.0f);
            sticks.yaw += std::clamp(30.0f * x, -1.2f, 1.2f);
        } else {
            wingFire = false;
            command.gunAim.freeFireTime = 0.0f;
            s.SetGunFire(false);
        }
    }
    s.SetYaw(std::clamp(sticks.yaw, -1.0f, 1.0f));
    s.SetPitch(std::clamp(sticks.pitch, -1.0f, 1.0f));
    if (std::fabs(in.leader.bank) < kRollByBankLimit)
        s.SetRoll(std::clamp(sticks.roll, -1.0f, 1.0f));
    else
        s.SetBank(in.leader.bank);

    // Power: the speed difference and the slot's depth ahead, each shaped and weighed, never
    // below the stall guard.
    powerFromSpeed = ShapeFollowDifference(leader.GetSpeed() - plane.GetSpeed()) * tuning.pwrSpdMeterPerSec;
    powerFromDistance = ShapeFollowDifference(in.slotLocal.z) * tuning.pwrBackMeter;
    float p = powerFromSpeed + powerFromDistance;
    if (const MPlaneClass* cls = plane.Class()) {
        const float stall = cls->GetStallSpeed();
        p = std::max(p, LerpClamped(stall - 5.555556f, 1.0f, stall + 8.333334f, -1.0f, plane.GetSpeed()));
    }
    s.SetPower(std::clamp(p, 0.0f, 1.0f));
    s.SetAirBrake(std::clamp(-p, 0.0f, 1.0f));
    s.speedMode = 0;
    PilotSteeringHelper steer(&plane, 0.0f);
    steer.Bind(command);
    steer.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.anglePrepare);
}

void PilotFollowState::PlanFar(MPlane& plane, MPlane& leader, float dt) {
    const sPilotTuning::sFollow& tuning = FollowTuning();
    const cVector3 position = plane.GetWorldPosition();
    const float d = FlatDistance(slot, position);
    const float leaderHeading = HeadingOf(leader.GetWorldMatrix());
    // The leader's turn rate about the up axis: positive turning left, against the heading (the
    // heading rises to the right).
    const float turnRate = haveLeaderHeading && dt > 0.0f ? -AngleDiff(leaderHeading, lastLeaderHeading) / dt : 0.0f;
    const float lead = LerpClamped(tuning.leaderHeadingSpdDist[0], tuning.leaderHeadingSpdTime[0],
                                   tuning.leaderHeadingSpdDist[1], tuning.leaderHeadingSpdTime[1], d);
    // Where the leader will be heading after the lead time: the plane plans for the track the
    // leader turns onto.
    const float h = AngleSum(leaderHeading, -turnRate * lead);
    const float bearing = std::atan2(position.x - slot.x, position.z - slot.z);
    const float relative = AngleDiff(bearing, h);
    const float across = d * std::sin(relative);
    const float along = d * std::cos(relative);
    const float o = AngleDiff(HeadingOf(plane.GetWorldMatrix()), h);

    const MPlaneClass* cls = plane.Class();
    const bool large = IsEntityType16Or22(&plane);
    const float m = large ? tuning.largePlaneTurnMul : tuning.smallPlaneTurnMul;
    const float rate = cls && m > 0.0f && cls->turnRate > 0.0f ? m * cls->turnRate : 0.0f;
    const float r = rate > 0.0f ? cls->travelSpeed / rate : 0.0f;
    const float f = rate > 0.0f ? 1.0f / rate : 0.0f;
    cVector3 velocity;
    leader.GetVelocity(velocity);
    const float v = std::max(std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z), 0.01f);

    const RejoinPlan plan = PlanRejoin(across, along, o, r, f, v);
    outcome = plan.outcome;
    const float travel = v * plan.time;
    // The leader's direction turned to the predicted heading, its climb kept.
    const cVector3 lf = leader.GetWorldMatrix().Axis(2);
    const float flat = std::sqrt(lf.x * lf.x + lf.z * lf.z);
    const cVector3 predicted{flat * std::sin(h), lf.y, flat * std::cos(h)};
    turnRadius = -1.0f;
    if (outcome & RejoinPlan::kCircle) {
        turnRadius = r;
        const cVector3 p = slot + predicted * travel;
        // The centre lies r off the track at p, on the plane's side.
        const float sideSign = (outcome & RejoinPlan::kRight) ? 1.0f : -1.0f;
        const float right = h + 0.5f * kPi;
        turnCentre = {p.x + sideSign * r * std::sin(right), p.y, p.z + sideSign * r * std::cos(right)};
        cVector3 from = position;
        const float cx = from.x - turnCentre.x;
        const float cz = from.z - turnCentre.z;
        const float c = std::sqrt(cx * cx + cz * cz);
        if (c < r + 1.0f && c > 1e-5f) {
            from.x = turnCentre.x + cx * (r + 1.0f) / c;
            from.z = turnCentre.z + cz * (r + 1.0f) / c;
        }
        cVector3 first, second;
        // A centre right of the track is circled with the heading falling back onto it: the
        // tangent with the circle on the left; on the left the other.
        cVector3 tangent = p;
        if (CircleTangentPoints(from, turnCentre, r, first, second)) tangent = sideSign > 0.0f ? second : first;
        aimPoint = {tangent.x, position.y, tangent.z};
        cVector3 toward{tangent.x - position.x, 0.0f, tangent.z - position.z};
        const float l = std::sqrt(toward.x * toward.x + toward.z * toward.z);
        if (l < tuning.followedPointDist) toward = toward * (tuning.followedPointDist / std::max(0.1f, l));
        followedPoint = {position.x + toward.x, p.y, position.z + toward.z};
    } else if (outcome & (RejoinPlan::kLeft | RejoinPlan::kRight)) {
        const float turn = (outcome & RejoinPlan::kRight) ? 0.5f * kPi : -0.5f * kPi;
        const float heading = AngleSum(leaderHeading, turn);
        followedPoint = {position.x + tuning.followedPointDist * std::sin(heading), slot.y + travel * predicted.y,
                         position.z + tuning.followedPointDist * std::cos(heading)};
        aimPoint = followedPoint;
    } else {
        const float distance = (slot - position).Length();
        followedPoint = slot + predicted * distance;
        followedPoint = followedPoint + (position - followedPoint) * 0.2f;
        followedPoint = followedPoint + predicted * tuning.followedPointDist;
        aimPoint = followedPoint;
    }
    ClampHeight(followedPoint, leader);
}

void PilotFollowState::SteerFar(MPlane& plane, MPlane& leader) {
    PilotControls& s = command.controls;
    const sPilotTuning::sFollow& tuning = FollowTuning();
    PilotSteeringHelper steer(&plane, 0.0f);
    steer.Bind(command);
    const cVector3 position = plane.GetWorldPosition();
    steer.TurnToPosition(followedPoint);
    s.turnScale = tuning.tightTurn;
    const float toSlot = FlatDistance(slot, position);
    const float toPoint = (followedPoint - position).Length();
    const float k = toPoint > 1e-5f ? std::min(1.0f, toSlot / toPoint) : 1.0f;
    const float height = slot.y + k * (followedPoint.y - slot.y);
    steer.SetClimbAngle(height - position.y, std::max(toSlot, tuning.followedPointDist));
    s.SetYaw(0.0f);
    if (const MPlaneClass* cls = plane.Class()) {
        const cVector3 forward = plane.GetWorldMatrix().Axis(2);
        const float fl = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        const float c = toSlot > 1e-5f && fl > 1e-5f
                            ? (forward.x * (slot.x - position.x) + forward.z * (slot.z - position.z)) / (fl * toSlot)
                            : 1.0f;
        const float top = std::max(cls->maxSpd, leader.GetSpeed()) * tuning.turboMultiplier;
        const float s1 = LerpClamped(0.0f, leader.GetSpeed(), tuning.goodPositionDist, top, toSlot);
        s.SetSpeed(LerpClamped(tuning.maxFollowSpdTargetDir, s1, tuning.minFollowSpdTargetDir,
                               0.9f * cls->GetStallSpeed(), std::acos(std::clamp(c, -1.0f, 1.0f))));
    }
    steer.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.angleMoveTo);
}

void PilotFollowState::DebugDraw() {
    MPlane* plane = command.Plane();
    SEntity* leader = Leader();
    if (!plane) return;
    static const cVector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static const cVector4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static const cVector4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    const cVector3 position = plane->GetWorldPosition();
    if (!near) {
        DebugDrawLine(position, aimPoint, kWhite, kGreen);
        if (turnRadius > 0.0f) DebugDrawCircleXZ(turnCentre, kGreen, turnRadius);
    }
    // The two power terms of the close formation: debug text has no screen of its own yet, so it
    // goes to the debug text output, as the damage inspector's does.
    DebugPrintLine("follow: %.2f  %.2f", powerFromSpeed, powerFromDistance);
    DebugDrawCross(followedPoint, kRed, 3.0f, false);
    DebugDrawLine(position, followedPoint, kWhite, kRed);
    DebugDrawCross(slot, kGreen, 5.0f, false);
    if (leader) {
        cVector3 forward = leader->GetWorldMatrix().Axis(2);
        forward.y = 0.0f;
        const float length = forward.Length();
        if (length > 1e-5f) DebugDrawLineColor(slot, slot + forward * (100.0f / length), kGreen);
    }
}
