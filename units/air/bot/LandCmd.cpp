#include "units/air/bot/LandCmd.h"
#include "units/classes/VehicleClass.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kStateNames[LandCmd::kStateCount] = {
    "moveto (land)", "follow (land)", "land/line", "land/standby",
    "land/begin",    "land/final",    "land/park", "land/abort",
};

using PilotCmdHelpers::Landing;
using PilotCmdHelpers::Bearing;

bool IsLarge(const MPlane& plane) {
    return IsEntityType16Or22(&plane);
}

// A point of the owner's frame in the world.
cVector3 OwnerToWorld(SEntity& owner, const cVector3& p) {
    const cMatrix4& m = owner.GetWorldMatrix();
    return m.Axis(0) * p.x + m.Axis(1) * p.y + m.Axis(2) * p.z + m.Translation();
}

float BotClock(const PilotBotCmd& command) {
    return command.Bot() ? command.Bot()->DecisionClock() : 100.0f;
}

// The rudder that turns a rolling plane by the heading error e: the yaw speed's half maps to full
// rudder (1.1), inside the dead band nothing.
float GroundRudder(float e, float yawSpd, float deadBand) {
    const float h = LerpClamped(-0.5f * yawSpd, -1.1f, 0.5f * yawSpd, 1.1f, e);
    if (h >= 0.0f) return h - deadBand > 0.0f ? h - deadBand : 0.0f;
    return h + deadBand < 0.0f ? h + deadBand : 0.0f;
}

} // namespace

const PilotBotCmdFactory LandCmd::factory{"Land", &LoadPilotBotCmd<LandCmd>};

// "land/line": a wingman waits in line behind its leader.
class LandLineState : public BotState {
public:
    explicit LandLineState(LandCmd& command) : command(command) {}
    void Update(float) override {
        MPlane* plane = command.Plane();
        MPlaneSquadron* squadron = command.Squadron();
        MPlane* leader = squadron ? squadron->Leader() : nullptr;
        const MPlaneClass* cls = plane->Class();
        if (!leader || leader == plane || !cls) return;
        LandController& c = command.controller;
        const cVector3 at = plane->GetWorldPosition();
        const cVector3 lead = leader->GetWorldPosition();
        const float toLeader = Bearing(at, lead);
        const float distance = FlatDistance(at, lead);
        const float lh = leader->GetYaw();
        const cVector3 ahead{lead.x + 100.0f * std::sin(lh), lead.y, lead.z + 100.0f * std::cos(lh)};
        const float angleOff = std::fabs(AngleDiff(toLeader, plane->GetYaw()));
        float heading = lh;
        float weight = 0.01f;
        if (distance > LandController::LineSpacing(angleOff)) {
            heading = Bearing(at, ahead);
            weight = 1.0f;
        }
        command.controls.SetHeading(heading);
        const float target =
            LandController::LineHeight(at.y, lead.y, c.request.centre.y + c.standbyHeightAdd, distance);
        command.steering.HoldAltitude(target, 1.0f);
        const float stall = cls->GetStallSpeed();
        command.controls.SetSpeed(0.9f * stall +
                                  (cls->GetNewTravelSpeed() - stall) * std::min(c.request.speedFraction, weight));
        command.steering.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.anglePrepare);
    }

private:
    LandCmd& command;
};

// "land/standby": round the holding circle.
class LandStandbyState : public BotState {
public:
    explicit LandStandbyState(LandCmd& command) : command(command) {}
    void Update(float) override {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        if (!cls) return;
        LandController& c = command.controller;
        // A set side holds to the right of the runway and circles with the heading rising, so
        // that it leaves the circle along the runway axis; the base's holding test reads it so.
        const float d = command.steering.FollowCircle(c.request.centre, c.request.circleRadius, !c.request.side);
        const float height = plane->GetWorldPosition().y;
        const float upper = LandController::StandbyCeiling(c.request.centre.y, c.standbyHeightAdd, cls->dropAngle, d);
        const float target = std::clamp(height, c.request.centre.y, std::max(upper, c.request.centre.y));
        command.steering.HoldAltitude(
            target, std::min(LandController::StandbyClimbGain(height, target, IsLarge(*plane)), 1.0f));
        const float stall = cls->GetStallSpeed();
        command.controls.SetSpeed(stall + (cls->GetNewTravelSpeed() - stall) * c.request.speedFraction);
        command.steering.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.anglePrepare);
    }

private:
    LandCmd& command;
};

// Flies one glide-path step; true when the plane must go round.
static bool FlyGlidePath(LandCmd& command) {
    const GlideOutput out = command.Controller().GlidePath(BotClock(command));
    command.controls.SetHeading(out.heading);
    command.controls.bankLimit = out.bankLimit;
    if (out.pathPitch)
        command.controls.SetClimbAngle(out.pitch);
    else
        command.controls.SetNosePitch(out.pitch);
    return out.abort;
}

// "land/begin": down the glide path towards the strip.
class LandBeginState : public BotState {
public:
    explicit LandBeginState(LandCmd& command) : command(command) {}
    void OnEnter() override {
        done = false;
        command.controller.UpdateApproach(false);
    }
    void Update(float) override {
        const MPlaneClass* cls = command.Plane()->Class();
        LandController& c = command.controller;
        c.allowedAvoidance = PilotBotCmd::kAvoidVehicle;
        if (FlyGlidePath(command)) done = true;
        const float minApproach = cls ? cls->GetSafeSpeed() : 0.0f;
        command.controls.SetSpeed(minApproach + (c.circleSpeed - minApproach) * c.request.speedFraction, true);
        command.steering.AimGunsAlongCourse(0.0f);
    }
    bool done = false;

private:
    LandCmd& command;
};

// "land/final": the last of the glide path, the touchdown and the roll-out braking.
class LandFinalState : public BotState {
public:
    explicit LandFinalState(LandCmd& command) : command(command) {}
    void OnEnter() override {
        done = false;
        touchedDown = false;
        command.Plane()->Wanderer().enabled = false;
    }
    void OnLeave() override { command.Plane()->Wanderer().enabled = true; }
    void Update(float) override {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        LandController& c = command.controller;
        PilotControls& s = command.controls;
        c.allowedAvoidance = 0;
        command.steering.AimGunsAlongCourse(0.0f);
        if (!cls) return;
        if (plane->State() != PlaneState::kFlying) touchedDown = true;
        if (touchedDown) {
            s.SetBank(0.0f);
            s.SetPitch(0.0f);
            s.SetPower(0.0f);
            s.SetAirBrake(c.OnCarrier() ? 1.0f : 0.2f);
            s.speedMode = 0;
            return;
        }
        if (FlyGlidePath(command)) done = true;
        const sPilotTuning::sLanding& landing = Landing();
        const float l = c.LandingSpeed();
        const float v = LerpClamped(c.SpeedScale() * landing.approachDist, l, 0.4f * c.SpeedScale() * landing.posBehind,
                                    0.5f * (c.circleSpeed + l), c.approachDist);
        s.SetSpeed(l + (v - l) * c.request.speedFraction, true);
        AirBaseRunway* strip = c.Strip();
        float above = 0.0f;
        if (strip && strip->Contains(plane->GetWorldPosition(), &above) &&
            LandController::GoRoundOverStrip(above, cls->wheelHeight, -plane->Dynamics().V.y, c.approachPos.z))
            done = true;
    }
    bool done = false;
    bool touchedDown = false;

private:
    LandCmd& command;
};

// At its spot on the apron the plane is hidden and parked for good: its late step takes it into
// the base.
static void StopAtSpot(MPlane& plane) {
    if (plane.parkedHidden || plane.State() != PlaneState::kRunwayOnPath) return;
    plane.SetVisible(false);
    plane.parkedHidden = true;
}

// "land/park": the roll-out and the taxi to the parking spot.
class LandParkState : public BotState {
public:
    explicit LandParkState(LandCmd& command) : command(command) {}
    void OnEnter() override {
        done = false;
        stopTimer = 3.0f;
        taxiing = false;
        hasSpot = false;
    }
    void Update(float dt) override {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        LandController& c = command.controller;
        PilotControls& s = command.controls;
        command.steering.AimGunsAlongCourse(0.0f);
        AirBaseRunway* strip = c.Strip();
        SEntity* base = c.BaseEntity();
        const cVector3 at = plane->GetWorldPosition();
        const bool onStrip = strip && strip->Contains(at);
        if (onStrip && (!base || base->deadMeat)) {
            done = true;
            return;
        }
        c.allowedAvoidance = 0;
        s.SetBank(0.0f);
        s.SetPitch(0.0f);
        if (!strip || !base || !cls) return;
        MAirBase* airBase = c.AirBase();
        MAirBaseTraffic* traffic = airBase ? airBase->Traffic() : nullptr;
        const bool carrier = strip->IsCarrier();
        const cVector3 p = strip->ToRunwayFrame(at);
        // The row and the spot in the strip's frame; without deck or apron traffic the spot is the
        // strip's far end on its centre line.
        cVector3 spot{0.0f, 0.0f, 0.5f * strip->Length()};
        cVector3 row = spot;
        if (traffic) {
            spot = strip->ToRunwayFrame(OwnerToWorld(*base, traffic->ParkingFrame(plane).Translation()));
            row = strip->ToRunwayFrame(OwnerToWorld(*base, traffic->LandingEndPoint()));
        }
        hasSpot = true;
        lastSpot = spot;
        if (plane->State() != PlaneState::kRunwayOnPath) {
            const bool refused = carrier && airBase && !airBase->CanTakePlane(plane);
            const bool reversed = std::fabs(AngleDiff(plane->GetYaw(), strip->Direction())) > kHalfPi;
            if (stopTimer < 0.0f || !onStrip || (p.z > spot.z && (!carrier || refused)) || reversed) done = true;
        }
        const float dx = spot.x - p.x;
        const float dz = spot.z - p.z;
        const float speed = plane->GetSpeed();
        const sPlaneAirFieldTuning& field = GetPlaneGlobals()->airField;
        const float baseSpeed = carrier ? Landing().parkVelocity : field.moveSpd;
        float target = baseSpeed;
        if (!carrier) {
            const float fast =
                std::max(baseSpeed, 0.6f * cls->stallSpd * GetPlaneGlobals()->dynamics.spd.stallRangeMax);
            target = LerpClamped(5.0f * baseSpeed, baseSpeed, 10.0f * baseSpeed, fast, dz);
            if (dz > 100.0f) target = std::max(target, 0.85f * speed);
            // The roll-out only sheds speed, down to the taxi speed: asked for the fast roll near
            // the spot after braking below it, the plane would open its throttle again and come
            // into the short band before the spot too fast to stop there.
            target = std::min(target, std::max(speed, baseSpeed));
            nearRow = row.z - p.z < (IsLarge(*plane) ? 28.0f : 20.0f);
        } else if (speed < 1.0f && dz < 10.0f) {
            stopTimer -= dt;
        }
        // The taxi: never on a deck; on an airfield once the spot is within the turning distance.
        bool wantTaxi = false;
        if (speed <= 1.5f * baseSpeed && !carrier) {
            const sPlaneDynamicsTuning& dyn = GetPlaneGlobals()->dynamics;
            const float turn = std::max(dyn.runwayYawTurnSpdMul * cls->yawSpd, field.minTurnSpd);
            const float limit = dyn.runwayYawTurnSpdLimit[0];
            const float a = turn > 0.0f ? (1.5f / turn) * limit : 0.0f;
            if (a + 30.0f > dz) target = limit;
            wantTaxi = a >= dz;
        }
        taxiing = wantTaxi;
        // On an airfield the plane leaves the strip along the apron path to its spot.
        const bool onPath = plane->State() == PlaneState::kRunwayOnPath;
        if (!carrier && wantTaxi != onPath)
            plane->SetStateLocal(wantTaxi ? PlaneState::kRunwayOnPath : PlaneState::kRunway);
        float sx = 0.0f;
        float sz = dz;
        if (taxiing) {
            sx = std::clamp(dx, -15.0f, 15.0f);
            if (std::fabs(dx) < 3.0f) {
                target = 0.0f;
                StopAtSpot(*plane);
            }
        } else if (speed <= 1.5f * baseSpeed) {
            if (!carrier) {
                const float half = 0.5f * (strip->Width() - cls->width);
                const float g = p.x > half ? half - p.x : (p.x < -half ? -(p.x + half) : 0.0f);
                sx = g;
                sz = std::min(dz, std::max(3.0f, 18.0f - std::fabs(g)));
            } else {
                sx = dx;
                sz = std::min(dz, std::max(1.0f, 12.0f - std::fabs(dx)));
            }
        }
        if (!taxiing && !nearRow && traffic && !traffic->CanMove(plane, false, spot.x, spot.z)) target = 0.0f;
        const float v = taxiing ? std::fabs(dx) : dz;
        if (carrier) target = v < 0.0f ? 0.0f : std::clamp(target, 0.1f, std::max(0.5f * v, 0.5f));
        cVector3 vel{};
        plane->GetVelocity(vel);
        const float courseHeading = speed > 0.1f ? std::atan2(vel.x, vel.z) : plane->GetYaw();
        const float steerHeading = AngleSum(strip->Direction(), std::atan2(sx, sz));
        const float e = AngleDiff(steerHeading, courseHeading);
        const float f = std::min(5.0f * std::fabs(sx) + 30.0f, 80.0f) * kPi / 180.0f;
        target *= LerpClamped(0.0523599f, 1.0f, f, 0.1f, std::fabs(e));
        float rudder = 0.0f;
        if (taxiing || (v > 0.5f && (target > 0.0f || speed > 1.388889f)))
            rudder = GroundRudder(e, cls->yawSpd, std::max((5.0f - v) * 0.2f, 0.1f));
        s.SetYaw(rudder);
        s.SetSpeed(target, true);
    }
    bool done = false;
    bool taxiing = false;
    bool nearRow = false;
    bool hasSpot = false;
    cVector3 lastSpot{};
    float stopTimer = 3.0f;

private:
    LandCmd& command;
};

// "land/abort": go round and climb back to the holding circle.
class LandAbortState : public BotState {
public:
    explicit LandAbortState(LandCmd& command) : command(command) {}
    void OnEnter() override {
        done = false;
        onGround = false;
        if (MAirBase* base = command.controller.AirBase()) base->SetPlaneAbort(command.Plane());
    }
    void OnLeave() override {
        if (MAirBase* base = command.controller.AirBase()) base->ClearPlaneAbort(command.Plane());
    }
    void Update(float) override {
        MPlane* plane = command.Plane();
        const MPlaneClass* cls = plane->Class();
        LandController& c = command.controller;
        PilotControls& s = command.controls;
        s.SetBank(0.0f);
        s.SetPower(1.0f);
        s.SetAirBrake(0.0f);
        s.speedMode = 0;
        AirBaseRunway* strip = c.Strip();
        if (!cls || !strip) return;
        const float heading = plane->GetYaw();
        if (plane->State() != PlaneState::kFlying) {
            onGround = true;
            s.SetNosePitch(0.5f * cls->reducedClimbAngle);
            float error = AngleDiff(strip->Direction(), heading);
            if (error > kHalfPi) error -= kPi;
            if (error < -kHalfPi) error += kPi;
            s.SetYaw(LerpClamped(-0.5f * cls->yawSpd, -1.1f, 0.5f * cls->yawSpd, 1.1f, error));
            return;
        }
        const cVector3 at = plane->GetWorldPosition();
        const cVector3 local = strip->ToTouchdownLocal(at);
        const float off = std::fabs(AngleDiff(heading, strip->Direction()));
        const cVector3 ahead{at.x + 100.0f * std::sin(heading), at.y, at.z + 100.0f * std::cos(heading)};
        const float veer = strip->ToRunwayFrame(ahead).x > 0.0f ? 0.5f : -0.5f;
        if (local.y >= 25.0f) {
            if ((local.y > 40.0f && off > kHalfPi) || local.z > 10.0f || local.z < -1200.0f) done = true;
            s.SetHeading(AngleSum(heading, veer));
            command.steering.HoldAltitude(c.request.centre.y, 1.0f);
            return;
        }
        if (local.y >= 5.0f) {
            if (local.z < 200.0f && std::fabs(local.x) < 0.5f * strip->Width() && off < 0.5235988f)
                s.SetHeading(strip->Direction());
            else
                s.SetHeading(AngleSum(heading, veer));
        }
        const float airspeed = plane->GetSpeed();
        s.SetNosePitch(
            LerpClamped(cls->GetStallSpeed(), 0.0523599f, cls->travelSpeed, cls->reducedClimbAngle, airspeed));
    }
    bool done = false;
    bool onGround = false;

private:
    LandCmd& command;
};

LandCmd::LandCmd(MPilotBot* bot, MAirBase* base)
    : PilotBotCmd(bot, kTypeId), steering(plane, Landing().referenceSpeed), controller(*this, base, false) {
    steering.Bind(*this);
    BuildStates();
    if (plane) Enter(InitialState());
}

LandCmd::LandCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, kTypeId), steering(plane, Landing().referenceSpeed), controller(*this, nullptr, true) {
    steering.Bind(*this);
    controller.Load(reader);
    BuildStates();
    moveTo->Load(reader);
    const int32_t index = ReadSavedStateIndex(reader, "stateIndex", states.size(), false);
    if (index >= 0 && plane) Enter(index);
}

LandCmd::~LandCmd() {
    // The plane's own link to its squadron: a squadron deleted before its planes is not asked.
    SEntity* squadron = plane ? plane->Squadron() : nullptr;
    if (squadron && plane->squadronIndex == 0) MAirBase::LeaveAllLandingQueues(squadron);
    // The states go with the command: the final approach hands the wanderer back.
    if (InState(kStateFinal) && plane) plane->Wanderer().enabled = true;
    currentState = nullptr;
}

void LandCmd::BuildStates() {
    auto move = std::make_unique<PilotMoveToState>(*this, controller.BaseEntity(), 100.0f, 100.0f, 800.0f);
    moveTo = move.get();
    states[kStateMoveTo] = std::move(move);
    auto followState = std::make_unique<PilotFollowState>(*this, 100.0f);
    follow = followState.get();
    states[kStateFollow] = std::move(followState);
    states[kStateLine] = std::make_unique<LandLineState>(*this);
    states[kStateStandby] = std::make_unique<LandStandbyState>(*this);
    states[kStateBegin] = std::make_unique<LandBeginState>(*this);
    states[kStateFinal] = std::make_unique<LandFinalState>(*this);
    states[kStatePark] = std::make_unique<LandParkState>(*this);
    states[kStateAbort] = std::make_unique<LandAbortState>(*this);
}

void LandCmd::Enter(int32_t index) {
    if (index >= 0 && index < kStateCount) SetState(states[static_cast<size_t>(index)].get());
}

int32_t LandCmd::InitialState() const {
    if (!plane || plane->State() != PlaneState::kFlying) return kStatePark;
    return IsSquadronLeader() ? kStateMoveTo : kStateFollow;
}

const char* LandCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string LandCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    char speed[48];
    std::snprintf(speed, sizeof speed, " spd:%f", plane ? plane->GetSpeed() : 0.0f);
    return text + speed;
}

UnitOrderType* LandCmd::GetOrderType() const {
    return &g_orderKinds.land;
}

int32_t LandCmd::MatchesOrder() const {
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit || !unit->GetCurrentOrder()) return 2;
    if (unit->GetCurrentOrder() != &g_orderKinds.land || !controller.AirBase()) return 0;
    return unit->GetCurrentTarget().GetEntity() == controller.BaseEntity() ? 1 : 0;
}

bool LandCmd::GetTargetPosition(cVector3& out) const {
    out = controller.request.centre;
    return true;
}

float LandCmd::GetFormationReadiness() const {
    return InState(kStateFollow) ? follow->GetReadiness() : -1.0f;
}

bool LandCmd::DropOrdnance() {
    return InState(kStateBegin) || InState(kStateFinal) || InState(kStatePark);
}

bool LandCmd::AllowsTakeoff() const {
    return !InState(kStateFinal) && !InState(kStatePark);
}

void LandCmd::OnActivate() {
    if (!plane || !IsSquadronLeader()) return;
    MPlaneSquadron* squadron = Squadron();
    if (!squadron || squadron->travelAltHold) return;
    if (squadron->travelAltTimer < 0.0f && !squadron->newTravelAlt) {
        squadron->travelAltitude = Landing().cruisingAlt;
        squadron->enableAltRandom = true;
    }
    squadron->newTravelAlt = false;
}

void LandCmd::LeaveState() {
    MPlaneSquadron* squadron = Squadron();
    MSquadronGameUnit* unit = squadron ? squadron->GameUnit() : nullptr;
    if (!unit || unit->GetCurrentOrder() == &g_orderKinds.land) return;
    MPlane* leader = squadron->Leader();
    // The lead passes on once the leader is down and rolling: its wingmen are still to land.
    if (leader && leader->State() != PlaneState::kFlying && leader->flight.planelanded && squadron->Count() > 1)
        squadron->SetLeaderIndex(1);
}

bool LandCmd::IsOnFinal() const {
    return InState(kStateBegin) || InState(kStateFinal) || InState(kStatePark) || InState(kStateAbort);
}

void LandCmd::ChooseState() {
    auto& begin = static_cast<LandBeginState&>(*states[kStateBegin]);
    auto& final = static_cast<LandFinalState&>(*states[kStateFinal]);
    auto& park = static_cast<LandParkState&>(*states[kStatePark]);
    auto& abort = static_cast<LandAbortState&>(*states[kStateAbort]);
    if ((InState(kStateBegin) && begin.done) || (InState(kStateFinal) && final.done) ||
        (InState(kStatePark) && park.done)) {
        Enter(kStateAbort);
        return;
    }
    const int32_t ground = plane->State();
    if ((ground == PlaneState::kRunway || ground == PlaneState::kRunwayOnPath) && !InState(kStatePark) &&
        !InState(kStateAbort)) {
        Enter(kStatePark);
        return;
    }
    const LandingRequest& r = controller.request;
    const bool flying = ground == PlaneState::kFlying;
    switch (StateIndex()) {
    case kStateBegin:
        if (r.status != 4)
            Enter(kStateAbort);
        else if (controller.approachDist < 0.4f * controller.SpeedScale() * Landing().posBehind || !flying)
            Enter(kStateFinal);
        return;
    case kStateFinal:
        if (r.status != 4)
            Enter(kStateAbort);
        else if (final.touchedDown && !flying)
            Enter(kStatePark);
        return;
    case kStatePark:
        return;
    case kStateAbort:
        if (abort.done)
            Enter(kStateStandby);
        else if (abort.onGround)
            Enter(kStatePark);
        return;
    default:
        break;
    }
    switch (r.status) {
    case 1:
        Enter(InitialState());
        break;
    case 2:
        Enter(IsSquadronLeader() ? kStateStandby : kStateLine);
        break;
    case 3:
        Enter(kStateStandby);
        break;
    case 4:
        Enter(kStateBegin);
        break;
    default:
        break;
    }
}

void LandCmd::Update(float dt) {
    if (!plane) return;
    controller.allowedAvoidance = 255;
    controller.Tick(IsOnFinal(), dt);
    if (!controller.AirBase()) return;
    ChooseState();
    if (currentState) currentState->Update(dt);
    avoidFlags = controller.allowedAvoidance;
}

void LandCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    controller.Save(writer);
    moveTo->Save(writer);
    writer.WriteField("stateIndex", cTypedValue::Int(StateIndex()));
}

bool LandCmd::IsLoadedSound() const {
    const LandController& c = controller;
    return PilotBotCmd::IsLoadedSound() && std::isfinite(c.approachAngle) && std::isfinite(c.approachPitch) &&
           std::isfinite(c.standbyHeightAdd) && std::isfinite(c.queueTime) && std::isfinite(c.queueFreq) &&
           c.queueFreq > 0.0f;
}
