#include "units/air/bot/PilotGunAim.h"

#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

// The aim's random numbers come from the calling thread's stream 1.
constexpr int32_t kStream = 1;
// The unit type of fighters.
constexpr int32_t kFighterType = 19;
// The pilot's seat: a plane whose seat a player holds is a player's plane.
constexpr int32_t kPilotSeat = 1;

float SignOrZero(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

// (x, y) scaled to unit length; zero stays zero.
std::array<float, 2> Normalised(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (!(length > 0.0f)) return {0.0f, 0.0f};
    return {x / length, y / length};
}

float Distance(const cVector3& a, const cVector3& b) {
    const cVector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A speed over a ramp time: a class that leaves its accelerations 0 (or its speeds, when the
// class did not fill them in) would divide by 0; the ramp is then taken as a second.
float Ramp(float speed, float accel) {
    const float ramp = speed / accel;
    return std::isfinite(ramp) && ramp > 0.0f ? ramp : 1.0f;
}

// The share of full input that turns the error at the channel's speed over its ramp: full input
// when the class gives no speed.
float ChannelCommand(float error, float speed, float ramp) {
    const float divisor = speed * ramp;
    if (!(divisor > 0.0f) || !std::isfinite(divisor)) return error != 0.0f ? 1.0f : 0.0f;
    return std::min(std::fabs(PilotGunAim::kSteerGain * error) / divisor, 1.0f);
}

} // namespace

// --- The aim error ---

void AimErrorWalk::Reset() {
    const float r1 = RandomFloat(kStream, 0.1f, 1.0f);
    const float r2 = RandomFloat(kStream, -1.0f, 1.0f);
    position = Normalised(r1, r2);
    const float r3 = RandomFloat(kStream, -1.0f, 1.0f);
    const float r4 = RandomFloat(kStream, -1.0f, 1.0f);
    const std::array<float, 2> v = Normalised(r3, r4);
    velocity = {changeSpeed * v[0], changeSpeed * v[1]};
    UpdateOutput();
}

void AimErrorWalk::Step(float dt) {
    const float h = dt * 0.5f;
    const float u = RandomFloat(kStream, -1.0f, 1.0f);
    const float v = RandomFloat(kStream, -1.0f, 1.0f);
    const std::array<float, 2> kick = Normalised(u, v);
    velocity[0] += changeSpeed * kick[0];
    velocity[1] += changeSpeed * kick[1];
    position[0] += velocity[0] * h;
    position[1] += velocity[1] * h;
    const float r2 = position[0] * position[0] + position[1] * position[1];
    const float r = r2 > 1e-10f ? std::sqrt(r2) : 0.0f;
    if (r > 1.0f) {
        // Out of the disc: it heads back in.
        velocity = {-position[0], -position[1]};
    } else if (innerRatio > r) {
        // Inside the inner ring: pushed out along its course, at most to the edge.
        position[0] += 3.0f * h * velocity[0];
        position[1] += 3.0f * h * velocity[1];
        const float length = std::sqrt(position[0] * position[0] + position[1] * position[1]);
        if (length > 1.0f) position = {position[0] / length, position[1] / length};
    }
    UpdateOutput();
}

void AimErrorWalk::UpdateOutput() {
    output = {kHorizontalScale * position[0] * angle, position[1] * angle};
}

// --- The gun aim ---

PilotGunAim::PilotGunAim(PilotBotCmd* owner) : owner(owner) {}

void PilotGunAim::SetAimParameters(float changeSpeed, float angle, float innerAngle, float radius) {
    errorWalk.changeSpeed = changeSpeed;
    errorWalk.angle = angle < AimErrorWalk::kMinAngle ? AimErrorWalk::kMinAngle : angle;
    errorWalk.innerRatio = std::min(innerAngle / errorWalk.angle, AimErrorWalk::kMaxInnerRatio);
    errorWalk.Reset();
    dontShootRadius = radius;
}

void PilotGunAim::Configure(const PilotBotParams& params) {
    SetAimParameters(params.aimDistortChangeSpeed, params.aimDistortAngle[0], params.aimDistortAngle[1],
                     params.aimDontShootArea);
    fireCone = std::max(3.0f * params.aimDistortAngle[0], kMinFireCone);
    shootRange = params.aimShootDistance;
    searchCone = kSearchCone;
    searchRange = params.aimShootDistance + kSearchRangeExtra;
    shootTime = params.aimShootTime;
    shootDelayTime = params.aimShootDelayTime;
}

void PilotGunAim::SetAimAngles(float heading, float pitch) {
    // The compass heading as an angle from +x (towards +z), wrapped into [0, 2 pi).
    constexpr float kTwoPi = 6.2831855f;
    float a = std::fmod(1.5707964f - heading, kTwoPi);
    if (a < 0.0f) a += kTwoPi;
    const cVector3 d{std::cos(a), std::tan(pitch), std::sin(a)};
    Vec3NormalizeTo(referenceDirection, d);
}

void PilotGunAim::ReleaseFire() {
    if (firedFlag && owner) owner->controls.SetGunFire(false);
    firedFlag = false;
}

void PilotGunAim::SetFireFlag() {
    if (!owner) return;
    owner->controls.SetGunFire(true);
    firedFlag = true;
}

cVector3 PilotGunAim::LeadPoint(MPlane& plane, SEntity& target) const {
    // Guns without a muzzle speed aim at where the target is.
    float v = plane.GetSlowestBulletSpeed();
    if (!(v > 0.0f)) v = kNoMuzzleSpeed;
    const cVector3 at = plane.GetWorldPosition();
    const float t1 = Distance(target.GetWorldPosition(), at) / v;
    cVector3 first;
    target.PredictPosition(first, t1);
    const float t2 = Distance(first, at) / v;
    cVector3 second;
    target.PredictPosition(second, t2);
    return second;
}

float PilotGunAim::FighterErrorDivisor() const {
    const MPlaneGlobals* globals = GetPlaneGlobals();
    if (!globals) return 1.0f;
    const auto& tuning = globals->pilot.dogfight;
    const MPlane* target = MPlane::FromEntity(gunTarget);
    const MPilotBot* pilot = target ? target->PilotBot() : nullptr;
    const bool player = pilot && !pilot->IsSeatComputerControlled(kPilotSeat);
    const float k = player ? tuning.fighterAimMulVersusPlayer : tuning.fighterAimMulVersusAI;
    return std::isfinite(k) && k > 0.0f ? k : 1.0f;
}

void PilotGunAim::ComputeLead(float dt) {
    burstTimer -= dt;
    if (freeFireTime >= 0.0f) freeFireTime -= dt;
    aimDistance = kNoDistance;
    gunTarget = nullptr;
    wantFire = false;
    steered = false;
    bool aimed = false;
    std::array<float, 2> e{};
    MPlane* plane = owner ? owner->Plane() : nullptr;
    if (!plane) return;

    const cVector3 position = plane->GetWorldPosition();
    if (referenceDirection.x == 0.0f && referenceDirection.y == 0.0f && referenceDirection.z == 0.0f)
        referenceDirection = plane->GetWorldMatrix().Axis(2);

    // The best gun target in the search cone, led by the bullets' flight time.
    MPilotBot* bot = owner->Bot();
    if (bot && searchThreshold < 1.0f && searchRange > 0.0f && searchCone > 0.0f) {
        gunTarget = bot->Awareness().ChooseTarget(std::max(searchCone, 1.25f * steeringTolerance), fireCone,
                                                  searchRange, 0.3f * shootRange, searchThreshold, nullptr, 0.0f);
        if (gunTarget && !gunTarget->CheckStateFlags()) gunTarget = nullptr;
        if (gunTarget) aimPoint = LeadPoint(*plane, *gunTarget);
    }

    bool proceed = true;
    if (gunTarget) {
        freeFireTime = -1.0f;
    } else if (searchThreshold > 0.0f) {
        // A command that asked for a good target only keeps aiming where it aimed.
        freeFireTime = -1.0f;
    } else if (freeFireTime <= 0.0f) {
        proceed = false;
    } else {
        // Free fire along the leader's course, as far as the guns reach.
        MPlaneSquadron* squadron = owner->Squadron();
        MPlane* leader = squadron && squadron->Leader() ? squadron->Leader() : plane;
        cVector3 velocity;
        leader->GetVelocity(velocity);
        cVector3 course;
        Vec3NormalizeTo(course, velocity);
        if (course.x == 0.0f && course.y == 0.0f && course.z == 0.0f) course = leader->GetWorldMatrix().Axis(2);
        aimPoint = leader->GetWorldPosition() + course * shootRange;
    }

    if (proceed) {
        const cVector3 rel = aimPoint - position;
        const float dist = rel.Length();
        aimDistance = dist;
        if (dist > 1.0f && dist < std::max(searchRange, shootRange + 200.0f)) {
            const cVector3 dir = rel * (1.0f / dist);
            const float deviation = 1.0f - cVector3::Dot(referenceDirection, dir);
            cVector3 local;
            TransformPoint(local, aimPoint, plane->GetInverseWorldMatrix());
            const float lateral = std::sqrt(local.x * local.x + local.y * local.y);
            const float radius = gunTarget ? dontShootRadius / kTargetRadiusDivisor : dontShootRadius;
            // Too near the gun axis the aim is not trusted: it is not fired at.
            const bool offAxis = lateral > radius || lateral > 2.0f * dist * errorWalk.angle * errorWalk.innerRatio;
            const bool inWindow =
                freeFireTime > 0.0f || (lateral < fireCone * dist && local.z > 1.0f && local.z < shootRange && offAxis);

            if (deviation < steeringTolerance && freeFireTime <= 0.0f) {
                e = {local.x / dist, local.y / dist};
                errorWalk.Step(dt);
                const float k = plane->IsType(kFighterType) ? FighterErrorDivisor() : 1.0f;
                e[0] += errorWalk.Output()[0] / k;
                e[1] += errorWalk.Output()[1] / k;
                SteerTowards(e, dt);
                steered = aimed = true;
            }

            if (inWindow && !plane->frozen && !plane->deadMeat && !plane->IsDead()) {
                if (bot && bot->Awareness().IsFriendAhead()) {
                    // A friend in the way: no fire, and a steering plane pulls its nose up.
                    if (steered) {
                        e[1] += kFriendPullUp;
                        SteerTowards(e, dt);
                        aimed = false;
                    }
                } else if (burstOn || burstTimer < 0.0f) {
                    wantFire = true;
                    SetFireFlag();
                }
            }
        }
    }

    aimedLastStep = aimed;
    if (aimed) lastError = e;
    searchThreshold = -1.0f;
    referenceDirection = {};
    steeringTolerance = 0.0f;

    if (burstOn && burstTimer < 0.0f) {
        burstOn = false;
        burstTimer = RandomFloat(kStream, shootDelayTime[0], shootDelayTime[1]);
    } else if (!burstOn && burstTimer < 0.0f && wantFire) {
        burstOn = true;
        burstTimer = RandomFloat(kStream, shootTime[0], shootTime[1]);
    }
}

void PilotGunAim::SteerTowards(const std::array<float, 2>& e, float dt) {
    MPlane* plane = owner ? owner->Plane() : nullptr;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!cls) return;
    const float yawRamp = Ramp(cls->yawSpd, cls->yawAccel);
    const float pitchRamp = Ramp(cls->pitchSpd, cls->pitchAccel);
    float yawCmd = ChannelCommand(e[0], cls->yawSpd, yawRamp);
    float pitchCmd = ChannelCommand(e[1], cls->pitchSpd, pitchRamp);
    if (aimedLastStep && dt > 0.0f) {
        // The error closes: the input eases off in time not to overshoot.
        const float vx = (lastError[0] - e[0]) / dt;
        const float vy = (lastError[1] - e[1]) / dt;
        const float tx = e[0] / vx;
        const float ty = e[1] / vy;
        if (ty > 0.0f) pitchCmd = std::min(pitchCmd, kDampingLead * ty / pitchRamp);
        if (tx > 0.0f) yawCmd = std::min(yawCmd, kDampingLead * tx / yawRamp);
    }
    owner->controls.SetPitch(SignOrZero(e[1]) * pitchCmd);
    owner->controls.SetYaw(SignOrZero(e[0]) * yawCmd);
}
