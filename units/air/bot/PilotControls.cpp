#include "units/air/bot/PilotControls.h"
#include "units/classes/VehicleClass.h"
#include "units/air/PilotBot.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PlaneMath.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

float Sign(float x) {
    return x < 0.0f ? -1.0f : 1.0f;
}

bool Finite(float x) {
    return std::isfinite(x);
}

// A target that came out of a zero divisor in the data is no wish: the control goes neutral.
void Neutralise(ControlRamp& ramp, float neutral) {
    if (!Finite(ramp.target)) ramp.target = neutral;
    if (!Finite(ramp.current)) ramp.current = neutral;
}

} // namespace

float ControlRamp::Step(float rate, float dt) const {
    const float goal = Value();
    const float reach = rate * dt;
    if (std::fabs(goal - current) <= reach) return goal;
    return goal > current ? current + reach : current - reach;
}

PilotFlightView CapturePilotFlightView(MPlane& plane) {
    PilotFlightView v;
    v.hasPlane = true;
    v.flightState = plane.State();
    v.flying = v.flightState == PlaneState::kFlying;
    v.flightStateTime = plane.flight.planeflown;
    v.yawInput = plane.yawInput;
    v.pitchInput = plane.pitchInput;
    v.rollInput = plane.rollInput;
    v.powerInput = plane.pwrInput;
    v.airBrakeInput = plane.airBrakeInput;
    const cMatrix4& m = plane.GetWorldMatrix();
    const cVector3 forward = m.Axis(2);
    v.roll = PlaneRoll(m);
    v.pitch = PlanePitch(m);
    v.heading = std::atan2(forward.x, forward.z);
    const MPlaneDynamics& dynamics = plane.Dynamics();
    v.speed = dynamics.speed;
    v.airspeed = dynamics.GetAirspeed();
    // Against the smoothed velocity (a quarter-second lag): a quarter of the acceleration, which
    // the speed channel turns into a half-second look-ahead. One step's change was a tenth of that
    // and damped nothing: a plane rolling out braked to a standstill short of its spot, then ran
    // at it with the throttle wide open.
    v.speedChange = dynamics.speed - dynamics.smoothedVelocity.Length();
    const cVector3& vel = dynamics.V;
    const float horizontal = std::sqrt(vel.x * vel.x + vel.z * vel.z);
    v.pathClimb = horizontal > 0.0f || vel.y != 0.0f ? std::atan2(vel.y, horizontal) : 0.0f;
    v.controlAuthority = std::clamp(dynamics.GetControlEffect(), 0.0f, 1.0f);
    if (const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane.Squadron()))
        v.leadsFormation = squadron->Leader() == &plane && squadron->Count() > 1;
    v.largePlane = IsEntityType16Or22(&plane);
    v.playerFlown = plane.ReadHudFlags().playerFlown;
    v.heightAboveGround = plane.flight.heightAboveSurface;
    if (const MPilotBot* pilot = plane.PilotBot()) {
        const MPilotBot::ScriptControls& script = pilot->scriptControls;
        v.scriptGun = script.gunfire;
        v.scriptPower = script.power;
        v.scriptYaw = script.yaw;
        v.scriptPitch = script.pitch;
        v.scriptRoll = script.roll;
        v.scriptBank = script.targetRoll;
        v.scriptClimb = script.targetPitch;
    }
    if (const MPlaneClass* cls = plane.Class()) {
        v.rollSpd = cls->rollSpd;
        v.rollAccel = cls->rollAccel;
        v.turnRoll = cls->turnRoll;
        v.turnRollLeader = cls->turnRollLeader;
        v.turnRollSpd = cls->turnRollSpd;
        v.pitchSpd = cls->pitchSpd;
        v.slideRatio = cls->slideRatio;
        v.yawSpd = cls->yawSpd;
        v.negativePitchRatio = cls->negativePitchRatio;
        v.travelSpeed = cls->travelSpeed;
        const auto& spd = GetPlaneGlobals()->dynamics.spd;
        v.newTravelSpeed = cls->travelSpeed * (spd.newTravelSpeedMul > 0.0f ? spd.newTravelSpeedMul : 1.0f);
        v.minApproachSpeed = cls->stallSpd * spd.safeSpeedMul;
        v.maxSpd = cls->maxSpd;
        v.stallSpeed = cls->GetStallSpeed();
        v.upperStallSpeed = cls->stallSpd * spd.stallRangeMax;
        v.size = cls->length > 0.0f ? cls->length : cls->width;
    }
    return v;
}

PilotControls::PilotControls() = default;

const sPilotTuning& PilotControls::Tuning() const {
    static const sPilotTuning empty{};
    return tuning ? *tuning : empty;
}

void PilotControls::Reset() {
    yaw.Start(view.yawInput);
    pitch.Start(view.pitchInput);
    roll.Start(view.rollInput);
    power.Start(view.powerInput);
    airBrake.Start(view.airBrakeInput);
    drivingState = 0;
    followedLeader = nullptr;
    holdCurrent = false;
    desiredSpeed = view.newTravelSpeed;
    desiredPitch = 0.0f;
    desiredBank = 0.0f;
    bankLimit = 20.0f;
    turnScale = 1.0f;
    lateralMode = 1;
    verticalMode = 2;
    yawMode = 1;
    speedMode = 1;
    gunFire = false;
    boost = false;
    turbo = false;
}

void PilotControls::SetYaw(float x) {
    yaw.Set(x);
    yawMode = 0;
}

void PilotControls::SetPitch(float x) {
    pitch.Set(x);
    verticalMode = 0;
}

void PilotControls::SetRoll(float x) {
    roll.Set(x);
    lateralMode = 0;
}

void PilotControls::SetPower(float x) {
    power.Set(x);
    speedMode = 0;
}

void PilotControls::SetAirBrake(float x) {
    airBrake.Set(x);
    speedMode = 0;
}

void PilotControls::SetThrottle(float v) {
    power.Set(std::clamp(v, 0.0f, 1.0f));
    airBrake.Set(std::clamp(-v, 0.0f, 1.0f));
    speedMode = 0;
}

void PilotControls::SetClimbAngle(float angle) {
    desiredPitch = angle;
    verticalMode = 2;
}

void PilotControls::SetNosePitch(float angle) {
    desiredPitch = angle;
    verticalMode = 1;
}

void PilotControls::SetHeading(float angle) {
    desiredHeading = angle;
    lateralMode = 2;
}

void PilotControls::SetBank(float angle) {
    desiredBank = angle;
    lateralMode = 1;
}

void PilotControls::SetSpeed(float v, bool exact) {
    desiredSpeed = v;
    holdCurrent = exact;
    speedMode = 1;
}

void PilotControls::HoldCurrentInputs() {
    Reset();
    for (ControlRamp* ramp : {&yaw, &pitch, &roll, &power, &airBrake})
        ramp->Set(ramp->current);
    lateralMode = verticalMode = yawMode = speedMode = 0;
}

void PilotControls::ClimbTowards(float targetHeight, float height, float speed) {
    const float rate = std::clamp(0.3f * (targetHeight - height), -15.0f, 15.0f);
    SetClimbAngle(std::atan2(rate, std::max(speed, 1.0f)));
}

float PilotControls::GetPitchWish() const {
    return verticalMode != 0 ? desiredPitch : view.pitch;
}

float PilotControls::BankHeadingChange(float x) const {
    if (!view.hasPlane) return 0.5f;
    if (std::fabs(x) < 0.1f) return -x;
    const auto& g = Tuning().general;
    const float a = std::clamp(std::fabs(x), g.hdgDiffCalcMinRoll, 1.5f);
    const float m = std::max(pitch.Value(), g.hdgDiffCalcMinPitch);
    float c = LerpClamped(0.0f, g.hdgDiffCalcLimit[0], view.turnRoll, g.hdgDiffCalcLimit[1], a);
    if (view.largePlane) c = std::min(c, 1.0f);
    // The time of the roll into the bank and out of it.
    const float t = a / (view.rollSpd * c) + 1.0f / view.rollAccel;
    const float cosP = std::cos(view.pitch);
    const float w = view.turnRollSpd * cosP + view.pitchSpd * m + cosP * std::cos(a) * view.slideRatio * view.yawSpd +
                    0.8f * view.yawSpd;
    const float change = w * std::sin(a) * t;
    return x >= 0.0f ? -change : change;
}

float PilotControls::CurrentBankHeadingChange() const {
    return view.hasPlane ? BankHeadingChange(view.roll) : 0.0f;
}

float PilotControls::GetTargetHeading() const {
    return lateralMode == 2 ? desiredHeading : AngleSum(view.heading, CurrentBankHeadingChange());
}

void PilotControls::Output(float dt) {
    const PilotFlightView& v = view;
    const auto& g = Tuning().general;
    if (drivingState == 2 && v.playerFlown && v.leaderPlayerFlown) {
        // A player flies the plane in a player's formation: the controls stay out of the way.
        yaw.Set(0.0f);
        pitch.Set(0.0f);
        roll.Set(0.0f);
        power.Set(1.0f);
        airBrake.Set(0.0f);
        yawMode = verticalMode = lateralMode = speedMode = 0;
        stepTime = kStepTime;
        return;
    }
    if (v.flying && v.flightStateTime < 4.0f) {
        // Just off the ground: no turns yet.
        yaw.Set(0.0f);
        roll.Set(0.0f);
        yawMode = 0;
        lateralMode = 0;
    }
    if (v.scriptGun != 0.0f) gunFire = v.scriptGun > 0.0f;
    if (v.scriptPower != 0.0f) SetThrottle(std::clamp(v.scriptPower, -1.0f, 1.0f));
    if (v.scriptYaw != 0.0f) SetYaw(std::clamp(v.scriptYaw, -1.0f, 1.0f));
    if (v.scriptPitch != 0.0f) SetPitch(std::clamp(v.scriptPitch, -1.0f, 1.0f));
    if (v.scriptRoll != 0.0f) SetRoll(std::clamp(v.scriptRoll, -1.0f, 1.0f));
    if (v.scriptBank != 0.0f) SetBank(AngleSum(v.scriptBank, 0.0f));
    if (v.scriptClimb != 0.0f) SetNosePitch(AngleSum(v.scriptClimb, 0.0f));

    const float k = kSofteningFactor;
    const float t = dt / k;
    if (climbMul > 1.0f) climbMul = std::max(1.0f, climbMul - g.trgSpeedCorrMulDecay * t);

    const float R = v.roll;
    const float P = v.pitch;

    // Speed channel.
    if (speedMode == 1) {
        if (desiredSpeed < 0.001f) {
            power.Set(0.001f);
            airBrake.Set(1.0f);
            speedMode = 0;
        } else {
            if (!holdCurrent)
                climbMul =
                    std::max(climbMul, LerpClamped(-g.trgSpeedCorrMinPitch, g.trgSpeedCorrSpeedMul, 0.0f, 1.0f, P));
            if (!Finite(climbMul) || climbMul < 1.0f) climbMul = 1.0f;
            float speed = v.airspeed / climbMul;
            if ((v.flightState == 4 || v.flightState == 5) && v.onShipBase && v.baseShipForwardSpeed < 0.0f)
                speed -= v.baseShipForwardSpeed;
            const float e = desiredSpeed - speed - 20.0f * v.speedChange * t;
            // The throttle as SetThrottle splits it: power above zero, air brake below. Read from
            // the power alone it could never go below zero for more than one step's change, and
            // a plane too fast (rolling out towards its parking spot, say) never braked.
            float p = power.Value() - airBrake.Value();
            const float ratio = desiredSpeed / std::fabs(speed);
            if (std::fabs(e) > 0.8333334f || speed < 1.0f || ratio > 1.5f || ratio < 0.5f) {
                float c = LerpClamped(-6.944445f, -2.0f, 6.944445f, 2.0f, e);
                if (c < 0.0f) c *= 0.6f;
                p += c * t;
            }
            p = std::clamp(p, -1.0f, 1.0f);
            power.Set(std::max(0.001f, p));
            airBrake.Set(std::max(0.0f, -p));
            speedMode = 0;
        }
    }
    if (v.flightState == 5 && power.Value() > 0.6f) power.Set(0.6f);

    // Vertical channel, part 1: the pitch error.
    float u = P;
    float e1 = 0.0f;
    if (verticalMode == 2 && v.speed < 2.777778f) verticalMode = 1;
    if (verticalMode == 1) {
        e1 = AngleDiff(u, desiredPitch);
    } else if (verticalMode == 2) {
        const float gamma = v.pathClimb;
        const float attack = LerpClamped(v.minApproachSpeed, 0.0872665f, v.travelSpeed, 0.3490659f, v.speed);
        if (P > gamma + attack) {
            desiredPitch = gamma + attack;
            u = P;
        } else {
            u = gamma;
        }
        e1 = AngleDiff(u, desiredPitch);
    }
    const float cosR = std::cos(R);
    const float s = cosR > 0.0f ? 1.0f : cosR < 0.0f ? -1.0f : 0.0f;

    // Lateral channel, heading mode: the heading error becomes a bank wish.
    float qy = 0.0f;
    float qp = 0.0f;
    float e2 = 0.0f;
    if (lateralMode == 2) {
        float e = AngleDiff(desiredHeading, v.heading) / k;
        const float zone = g.softHdgZone;
        e = e >= zone ? e - zone : e <= -zone ? e + zone : 0.0f;
        const float soft = (v.turnRollSpd + v.pitchSpd) * g.softHdgLimit;
        e2 = std::fabs(e) < soft ? g.softHdgMul * e : e - Sign(e) * soft * (1.0f - g.softHdgMul);
        float bankMax = (v.leadsFormation ? v.turnRollLeader : v.turnRoll) * turnScale;
        bankMax = std::min(bankMax, v.largePlane ? g.turnRollLimitLarge : g.turnRollLimitSmall);
        qy = LerpClamped(g.yawTurnRollRange[0], 1.0f, g.yawTurnRollRange[1], 0.0f, std::fabs(R));
        qp = LerpClamped(g.pitchTurnHdgRange[0], 0.0f, g.pitchTurnHdgRange[1], 1.0f, std::fabs(e2));
        float r = BankHeadingChange(std::min(bankMax, 1.5f * std::fabs(R)));
        // Level wings would divide by nothing; a tiny bank's change is taken as a slow turn's.
        if (-0.01f <= r && r <= 0.01f) r = r >= 0.0f ? 0.01f : -0.1f;
        const float q = std::clamp((e2 - LerpClamped(-r, -0.3f * r, r, 0.3f * r, e2)) / r, -1.0f, 1.0f);
        float b = bankMax * q;
        const float cap =
            std::clamp(std::max(LerpClamped(g.turnRollPitchLimitPitch[0], g.turnRollPitchLimitRoll[1],
                                            g.turnRollPitchLimitPitch[1], g.turnRollPitchLimitRoll[0], e1),
                                std::fabs(R)),
                       -2.0f, 2.0f);
        b = std::clamp(b, -cap, cap);
        desiredBank = b;
        lateralMode = 1;
    }

    // Lateral channel, bank mode: the bank error becomes the roll target.
    if (lateralMode == 1) {
        if (bankLimit < kPi) desiredBank = std::clamp(desiredBank, -bankLimit, bankLimit);
        const float d = AngleDiff(desiredBank, R) / k;
        const float d2 =
            std::fabs(d) < g.softRollCtrl ? g.softRollMul * d : d - Sign(d) * (1.0f - g.softRollMul) * g.softRollCtrl;
        const float w = v.rollSpd * v.rollSpd / (v.rollAccel * g.waggleLimit);
        // A class without a roll rate or data without the waggle limit: no roll law, neutral roll.
        roll.Set(Finite(w) && w > 0.0f ? std::clamp(-d2 / w, -1.0f, 1.0f) : 0.0f);
        lateralMode = 0;
    }

    // Vertical channel, part 2: the pitch target.
    float overflow = 0.0f;
    if (verticalMode != 0) {
        const float a = std::min(1.0f, std::fabs(R) / v.turnRoll);
        const float turnPitch = g.pitchTurnMaxPitch - 2.5f * (1.0f - (Finite(a) ? a : 1.0f) * qp);
        desiredPitch = std::max(desiredPitch, turnPitch);
        const float sinR = std::sin(R);
        const float turn = sinR * sinR * std::cos(P) * v.slideRatio * v.yawSpd;
        const float e = AngleDiff(desiredPitch, u - turn * g.pitchCtrlSetTimeMul) / k;
        const float gain = v.pitchSpd * (0.9f * v.controlAuthority + 0.1f) * cosR;
        const float n = s < 0.0f ? v.negativePitchRatio : 1.0f;
        const float d = n * gain * g.pitchCtrlSetTimeMul;
        const float value = std::fabs(d) > 0.001f ? e / d : e * 100.0f * s;
        pitch.Set(std::clamp(value, -1.0f, 1.0f));
        verticalMode = 0;
        if (value > 1.0f)
            overflow = turn - n * gain;
        else if (value < -1.0f && s < 0.0f)
            overflow = turn + v.negativePitchRatio * gain;
    }

    // Yaw channel: a coordinating yaw, and the pitch the elevator could not give.
    if (yawMode == 1) {
        float y1 = 0.0f;
        if (qy > 0.0f) y1 = qy * std::clamp(e2 / (v.yawSpd * cosR * g.yawCtrlSetTimeMul), -1.0f, 1.0f);
        float y2 = 0.0f;
        if (overflow > 0.0f) {
            const float share =
                std::min(1.0f, LerpClamped(g.yawTurnRollRange[0], 0.0f, g.yawTurnRollRange[1], 3.0f, std::fabs(R)));
            y2 = share * std::clamp(overflow / (v.yawSpd * std::sin(R) * g.yawCtrlSetTimeMul), -1.0f, 1.0f);
            y1 = (1.0f - share) * y1;
        }
        yaw.Set(std::clamp(y1 + y2, -1.0f, 1.0f));
        yawMode = 0;
    }

    Neutralise(yaw, 0.0f);
    Neutralise(pitch, 0.0f);
    Neutralise(roll, 0.0f);
    Neutralise(power, Finite(view.powerInput) ? view.powerInput : 1.0f);
    Neutralise(airBrake, 0.0f);
    if (!Finite(desiredBank)) desiredBank = 0.0f;
    if (!Finite(desiredPitch)) desiredPitch = 0.0f;
    stepTime = kStepTime;
}

void PilotControls::BuildRecord(PlaneNetControlRecord& record, float rate, float dt) const {
    record.power = std::clamp(power.Step(rate, dt), 0.0f, 1.0f);
    record.yaw = std::clamp(yaw.Step(rate, dt), -1.0f, 1.0f);
    record.roll = std::clamp(roll.Step(rate, dt), -1.0f, 1.0f);
    record.pitch = std::clamp(pitch.Step(rate, dt), -1.0f, 1.0f);
    record.airBrake = std::clamp(airBrake.Step(rate, dt), 0.0f, 1.0f);
    record.turboButton = boost;
    record.turboInput = turbo;
    record.gunFire = gunFire;
}

void PilotControls::ApplyLimits(PlaneNetControlRecord& record) const {
    const float bank = view.roll;
    if (view.flying) {
        float value = record.pitch;
        // Everything forbidden: a full pull, away from the ground whichever way up.
        if (!pitchLimits.Snap(value)) value = std::fabs(bank) > kHalfPi ? -1.1f : 1.1f;
        record.pitch = std::clamp(value, -1.0f, 1.0f);
    }
    float yawValue = record.yaw;
    if (!yawLimits.Snap(yawValue)) yawValue = bank > 0.0f ? 1.1f : -1.1f;
    record.yaw = std::clamp(yawValue, -1.0f, 1.0f);
    if (view.flying) {
        float value = record.roll;
        if (!rollLimits.Snap(value)) value = value >= 0.0f ? 1.0f : -1.0f;
        record.roll = std::clamp(value, -1.0f, 1.0f);
    }
    if (powerLimit < 1.0f) {
        if (powerLimit <= 0.0f) {
            record.power = 0.01f;
            record.airBrake = std::max(record.airBrake, -powerLimit);
        } else {
            record.power = std::min(record.power, powerLimit);
        }
    }
}

void PilotControls::ClearLimits() {
    activeAvoidance = 0;
    powerLimit = 1.0f;
    loadRequest = 1.0f;
    yawLimits.Clear();
    pitchLimits.Clear();
    rollLimits.Clear();
}

bool PilotControls::ForbidRange(const ForbidRequest& r) {
    float low = r.low;
    float high = r.high;
    if (!(low < high)) return false;
    const float urgency = r.pitchSet ? LerpClamped(1.3f, 1.0f, 1.7f, 0.0f, r.severity)
                                     : LerpClamped(stepTime, 0.0f, 0.35f, 1.0f, r.severity);
    if (urgency < 1.0f) {
        // Less urgent: the range shrinks towards the ends of the control.
        low = (low - 1.1f) * urgency + 1.1f;
        high = urgency * (high + 1.1f) - 1.1f;
        if (!(low < high)) return false;
    }
    float a = r.a;
    float b = r.b;
    if (b > 0.0f && a / b > 1.8f)
        a = 1.8f * b;
    else if (b > 0.0f && a / b < 0.56f)
        b = a / 0.56f;
    const bool holdsZero = low <= 0.0f && 0.0f <= high;
    const float v = holdsZero ? std::min(high, -low) : 0.0f;
    if (holdsZero && r.pitchSet && v > 0.3f) {
        // The pull-up needs speed: short of it, the power goes down to keep the turn tight.
        const float needed = LerpClamped(0.3f, 1.8f * view.maxSpd, 0.7f, view.stallSpeed + 20.0f, v);
        const float d = needed - view.speed;
        if (d < 30.0f) powerLimit = std::min(powerLimit, LerpClamped(-20.0f, -1.0f, 30.0f, 1.0f, d));
    }
    if (holdsZero && !r.pitchSet && v > 0.4f)
        loadRequest = std::max(loadRequest, (v - 0.4f) * std::sin(std::fabs(view.roll)) * 2.0f + 1.0f);
    float c = r.c;
    if (!r.pitchSet) {
        c *= 0.7f;
    } else {
        if (a > c && b > c) return false;
        c *= 1.1f;
    }
    const float w = std::min(c, 200.0f);
    const float t = holdsZero ? LerpClamped(0.0f, 0.3f, 0.08f, 0.5f, v) : 0.3f;
    const float d = w > 0.0f ? b / w - t : 0.0f;
    const float step = LerpClamped(0.0f, 0.001f, 0.1f, 1.1f, v);
    if (low > -1.0f) {
        if (d >= 0.0f)
            low += d * d;
        else if (holdsZero)
            low += step * d;
        else
            low -= 0.001f;
    }
    if (high < 1.0f) {
        if (d >= 0.0f)
            high -= d * d;
        else if (holdsZero)
            high -= step * d;
        else
            high += 0.001f;
    }
    if (!(low < high)) return false;
    (r.pitchSet ? pitchLimits : yawLimits).Add(low, high);
    return true;
}
