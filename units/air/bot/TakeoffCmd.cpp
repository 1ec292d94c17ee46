#include "units/air/bot/TakeoffCmd.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitTypeId.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/bot/BotState.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kStateNames[] = {"takeoff/prepare", "takeoff/Takeoff", "takeoff/SlowTakeoff", "takeoff/parking"};

bool WingsUnfolded(const MPlane& plane) {
    const MPartAnims* anims = plane.PartAnims();
    return !anims || !anims->wings.present || (anims->wings.currentState == 1.0f && !anims->wings.moving);
}

void UnfoldWings(MPlane& plane) {
    if (MPartAnims* anims = plane.PartAnims(); anims && anims->wings.present) anims->wings.SetTarget(1);
}

bool IsLarge(MPlane& plane) {
    return plane.IsType(UnitType::kLevelBomber) || plane.IsType(UnitType::kLargeReconPlane);
}

// A compass bearing (from +z towards +x) of the direction.
float Bearing(float x, float z) {
    return std::atan2(x, z);
}

// Between the runway's two ground states the plane switches at once, on its own machine: from its
// path onto the runway to roll, or back onto the path to taxi. No other state is touched.
void SwitchRunwayPath(MPlane& plane, bool onPath) {
    if (onPath)
        plane.StartRunwayPath();
    else
        plane.EndRunwayPath();
}

const MPlaneGlobals& Globals() {
    return *GetPlaneGlobals();
}

// The runway's direct controls: the rudder as set, power and brake as set.
void SetRudder(PilotControls& controls, float rudder) {
    controls.SetYaw(rudder);
}
void SetThrottleBrake(PilotControls& controls, float throttle, float brake) {
    controls.SetPower(throttle);
    controls.SetAirBrake(brake);
}

} // namespace

// --- "takeoff/prepare": brakes on and wings out; the stick circles until the base lets it go ---

class TakeoffCmd::PrepareState : public BotState {
public:
    explicit PrepareState(TakeoffCmd& command) : command(command) {}

    void OnEnter() override {
        done = false;
        granted = false;
        clock = 0.0f;
        startAngle = RandomFloat(1, 0.0f, kTwoPi);
        rate = TakeoffContext::CirclingRate(Globals().pilot.takeOff.prepareTime, RandomFloat(1, 0.0f, 1.0f),
                                            RandomFloat(1, 0.0f, 1.0f));
    }

    void Update(float dt) override {
        TakeoffContext& context = command.context;
        context.avoidMask = 0;
        MPlane* plane = command.plane;
        if (!plane || plane->State() == PlaneState::kFlying) {
            done = true;
            return;
        }
        PilotControls& controls = command.controls;
        SetThrottleBrake(controls, 0.01f, 1.0f);
        SetRudder(controls, 0.0f);
        if (!WingsUnfolded(*plane)) return;
        clock += dt;
        const TakeoffSlot slot = TakeoffSlot::Of(*plane);
        // An airfield's planes wait in line on the ground: nothing to check on deck.
        if (slot.airfield) {
            done = true;
            return;
        }
        if (clock >= 0.1f && rate != 0.0f) {
            const float angle = (clock - 0.1f) / rate + startAngle;
            controls.SetRoll(std::cos(angle));
            controls.SetPitch(std::sin(angle));
        }
        if (SquadronMateTooClose(*plane)) {
            done = true;
            return;
        }
        if (clock > Globals().pilot.takeOff.prepareTime) {
            if (!granted) granted = !slot.Exists() || slot.GrantsLaunch(*plane);
            if (granted) done = true;
        }
    }

    bool done = false;

private:
    bool SquadronMateTooClose(MPlane& plane) const {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane.Squadron());
        if (!squadron) return false;
        const cVector3 p = plane.GetWorldPosition();
        for (int32_t i = 0; i < 5; ++i) {
            MPlane* other = squadron->PlaneAt(i);
            if (!other || other == &plane) continue;
            const cVector3 d = other->GetWorldPosition() - p;
            if (cVector3::Dot(d, d) < 100.0f) return true;
        }
        return false;
    }

    TakeoffCmd& command;
    bool granted = false;
    float clock = 0.0f;
    float startAngle = 0.0f;
    float rate = 0.0f;
};

// --- "takeoff/SlowTakeoff": the slow roll out of a shipyard ---

class TakeoffCmd::SlowRollState : public BotState {
public:
    explicit SlowRollState(TakeoffCmd& command) : command(command) {}

    void OnEnter() override {
        if (command.plane) start = command.plane->GetWorldPosition();
        yawOffset = RandomFloat(1, -0.3f, 0.3f);
    }

    void Update(float dt) override {
        command.context.avoidMask = 0;
        PilotControls& controls = command.controls;
        controls.SetBank(0.0f);
        SetRudder(controls, yawOffset);
        controls.SetSpeed(20.0f);
    }

    // The roll is over once the plane's launch has ended, or it is clear of where it began: it
    // then tells every machine that its launch is over.
    bool IsOver() const {
        MPlane* plane = command.plane;
        if (!plane || plane->launchTimer <= 0.0f) return true;
        const cVector3 d = plane->GetWorldPosition() - start;
        if (d.x * d.x + d.z * d.z <= kSlowRollDistance * kSlowRollDistance) return false;
        MVehicleShipyardLaunchMsg message;
        message.entityId = plane->Id();
        message.flag = true;
        MNetEntity::PostMessage(plane, message, 0);
        return true;
    }

private:
    TakeoffCmd& command;
    cVector3 start;
    float yawOffset = 0.0f;
};

// --- "takeoff/Takeoff": line-up, ground roll and lift-off ---

class TakeoffCmd::RollState : public BotState {
public:
    explicit RollState(TakeoffCmd& command) : command(command) {}

    void OnEnter() override {
        clock = 0.0f;
        runIn = -1.0f;
        route.clear();
        next = 0;
        // Only a plane at its base is asked onto its runway. One that has just come out onto an
        // airfield's apron first taxies along the base's route to the start of the run, still on
        // its path (off the strip a plane on the runway would count as crashed).
        MPlane* plane = command.plane;
        if (!plane || plane->State() == PlaneState::kFlying) return;
        const TakeoffSlot slot = TakeoffSlot::Of(*plane);
        if (!slot.Exists()) return;
        if (plane->State() == PlaneState::kRunwayOnPath) route = slot.TaxiRoute(*plane);
        if (route.empty()) plane->RequestRunwayState(false);
    }

    void Update(float dt) override;

    // The index of the route point the plane taxies to; the route's size once it is done.
    size_t NextRoutePoint() const { return next; }
    bool Taxiing() const { return next < route.size(); }

    // A route point counts as reached this close (metres, horizontally).
    static constexpr float kRoutePointReach = 5.0f;

private:
    // The most any unit ahead on the run slows the lift.
    float Obstacles(MPlane& plane, const SEntity* base) const;
    // One step along the ground route; false once the route is done (the plane is then on the
    // runway, at the start of its run).
    bool Taxi(MPlane& plane, const TakeoffSlot& slot);

    TakeoffCmd& command;
    float clock = 0.0f;
    float runIn = -1.0f;
    std::vector<cVector3> route;
    size_t next = 0;
};

bool TakeoffCmd::RollState::Taxi(MPlane& plane, const TakeoffSlot& slot) {
    const cVector3 local = slot.ToBaseFrame(plane.GetWorldPosition());
    while (next < route.size()) {
        const float dx = route[next].x - local.x;
        const float dz = route[next].z - local.z;
        if (dx * dx + dz * dz >= kRoutePointReach * kRoutePointReach) break;
        ++next;
    }
    if (next >= route.size()) {
        SwitchRunwayPath(plane, false);
        return false;
    }
    const MPlaneClass* cls = plane.Class();
    PilotControls& controls = command.controls;
    command.context.avoidMask = 0;
    const cVector3 d = route[next] - local;
    const float q = AngleDiff(Bearing(d.x, d.z), slot.HeadingInBaseFrame(plane));
    // On a long straight the plane taxies as fast as it would to its parking spot.
    const float fast = cls ? 0.55f * cls->GetStallLimitSpeed() : 0.0f;
    float s = TakeoffContext::RouteSpeed(Globals().airField.moveSpd, fast, q, std::sqrt(d.x * d.x + d.z * d.z));
    // The apron's traffic rules: wait behind a plane ahead.
    if (!slot.MayRoll(plane, false, local.x, local.z)) s = 0.0f;
    if (!WingsUnfolded(plane)) UnfoldWings(plane);
    const float yawSpd = cls ? cls->yawSpd : 0.0f;
    controls.SetBank(0.0f);
    controls.SetPitch(0.0f);
    SetRudder(controls, yawSpd > 0.0f ? LerpClamped(-0.5f * yawSpd, -1.0f, 0.5f * yawSpd, 1.0f, q) : 0.0f);
    controls.SetSpeed(s);
    return true;
}

float TakeoffCmd::RollState::Obstacles(MPlane& plane, const SEntity* base) const {
    float c = 0.0f;
    WorldOperator* world = plane.world;
    if (!world) return c;
    const cMatrix4& frame = plane.GetWorldMatrix();
    for (SEntity* unit : world->TypeList(EntityType::kVehicle)) {
        if (unit == &plane || unit == base) continue;
        // A long ship ahead counts from its near end, not its middle.
        const cVector3 d = TakeoffContext::NearestPointOfUnit(*unit, frame.Translation()) - frame.Translation();
        c = std::max(c,
                     TakeoffContext::ObstacleFactor(cVector3::Dot(d, frame.Axis(0)), cVector3::Dot(d, frame.Axis(2))));
    }
    return c;
}

void TakeoffCmd::RollState::Update(float dt) {
    MPlane* plane = command.plane;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!cls) return;
    TakeoffContext& context = command.context;
    PilotControls& controls = command.controls;
    const MPlaneGlobals& globals = Globals();
    const bool flying = plane->State() == PlaneState::kFlying;
    const float v = plane->Dynamics().speed;
    const float climbHold = cls->reducedClimbAngle;
    const float planeWidth = cls->width;
    const float liftOff = cls->GetStallLimitSpeed();
    const float takeoffSpeed = cls->GetStallSpeed();
    const bool large = IsLarge(*plane);
    const bool seaplane = cls->minWaterSpd != 0.0f;
    const cVector3 position = plane->GetWorldPosition();
    const float groundHeight = plane->flight.heightAboveSurface;

    // 1. The slot (none in flight; one without a base entity counts as none).
    TakeoffSlot slot = flying ? TakeoffSlot{} : TakeoffSlot::Of(*plane);
    const bool hasSlot = slot.Exists();
    const bool carrier = hasSlot && slot.carrier;
    float deckLeft = 150.0f;
    if (hasSlot) {
        const cVector3 d = slot.baseEntity->GetWorldPosition() - position;
        deckLeft = 0.5f * slot.length - std::sqrt(d.x * d.x + d.z * d.z);
    }
    // 2. Units ahead.
    const float c = Obstacles(*plane, hasSlot ? slot.baseEntity : nullptr);
    // 3. The nose.
    const float lowAngle = seaplane ? 0.05f : 0.1f;
    float p = flying ? TakeoffContext::FlyingPitch(c, groundHeight, lowAngle, climbHold)
                     : TakeoffContext::GroundPitch(large, v, liftOff, c, deckLeft, clock, climbHold);
    // 4. A seaplane keeps still while a wingtip would dip; a plane off its strip holds while
    // another rolls.
    if (hasSlot) {
        if (seaplane) {
            const float h = slot.BaseEntityLost() ? 2.5f + 0.5f * planeWidth * std::fabs(std::sin(plane->roll)) : 0.0f;
            if (position.y < h) return;
        }
        if (!slot.OnStrip(position) && slot.HoldsPlanesOffStrip()) {
            SetThrottleBrake(controls, 0.0f, 1.0f);
            return;
        }
    }
    // Out of the hangar, along the ground route to the start of the run first.
    if (hasSlot && Taxiing() && Taxi(*plane, slot)) return;
    // 5.
    if (flying) p = std::max(p, plane->pitch - 0.05235988f);
    // 6. Low over the ground a landplane runs straight at full power.
    if (!seaplane && position.y < 5.0f) {
        context.avoidMask = PilotBotCmd::kAvoidTerrain | PilotBotCmd::kAvoidVehicle;
        controls.SetBank(0.0f);
        controls.SetNosePitch(p);
        SetRudder(controls, 0.0f);
        SetThrottleBrake(controls, 1.0f, 0.0f);
        return;
    }
    // 7.
    context.avoidMask = flying && v > takeoffSpeed && groundHeight > 3.0f ? 255 : 0;
    // 8.
    if (!hasSlot) {
        SetThrottleBrake(controls, 1.0f, 0.0f);
        controls.SetBank(0.0f);
        controls.SetNosePitch(p);
        SetRudder(controls, 0.0f);
        return;
    }
    // 9. The base's word on the roll.
    controls.SetBank(0.0f);
    controls.SetNosePitch(p);
    const cVector3 local = slot.ToBaseFrame(position);
    const bool offStrip = !carrier && !slot.OnStrip(position);
    const bool rollGranted = slot.MayRoll(*plane, offStrip, local.x, local.z);
    // 10. The run-in towards the far end, in the runway's frame.
    cVector3 far = slot.ToFarEnd(position);
    if (carrier && far.x > 0.0f) far.x = std::max(far.x - 3.0f, 0.0f);
    const float runwayHeading = slot.HeadingInBaseFrame(*plane);
    const float lineError = std::fabs(AngleDiff(Bearing(far.x, far.z), runwayHeading));
    // 11-12. The lane.
    const float w = slot.RunwayReferencePoint(*plane).z + 40.0f;
    const float lane =
        TakeoffContext::LaneHalfWidth(v, takeoffSpeed, local.z, w, slot.width, lineError, planeWidth, large);
    const float excess = TakeoffContext::LateralExcess(far.x, lane);
    // 13-14. The look-ahead and the heading error.
    const float ahead = TakeoffContext::LookAhead(carrier, large, v, excess, runIn, RandomFloat(1, 0.5f, 1.0f));
    const float u = AngleDiff(Bearing(excess, ahead), runwayHeading);
    float e = std::fabs(u);
    if (local.z > w) e = std::max(e - 0.05f * (local.z - w), 0.0f);
    // 15.
    const bool linedUp =
        rollGranted &&
        ((std::fabs(excess) <= (carrier ? 1.0f : 6.0f) && e <= (carrier ? 0.08726646f : 0.13962634f)) || clock > 0.8f);
    // 16. The rudder.
    const float limit1 = globals.dynamics.runwayYawTurnSpdLimit[0];
    const float limit2 = globals.dynamics.runwayYawTurnSpdLimit[1];
    const float k = TakeoffContext::RudderGain(v, cls->yawSpd, globals.airField.minTurnSpd,
                                               globals.dynamics.runwayYawTurnSpdMul, limit1, limit2);
    SetRudder(controls, k > 0.0f ? LerpClamped(-k, -1.0f, k, 1.0f, u) : 0.0f);
    // 17. The run.
    if (WingsUnfolded(*plane) && linedUp) {
        clock += dt;
        SwitchRunwayPath(*plane, false);
        cVector3 baseVelocity;
        slot.baseEntity->GetVelocity(baseVelocity);
        const cVector3 forward = slot.baseEntity->GetWorldMatrix().Axis(2);
        const float throttle = TakeoffContext::Throttle(carrier, cVector3::Dot(baseVelocity, forward), large,
                                                        plane->IsArmed(0), plane->flight.engineRpm, clock, deckLeft, v);
        SetThrottleBrake(controls, throttle, 0.0f);
        return;
    }
    // 18. Wings out, then taxi to the line.
    if (!WingsUnfolded(*plane)) UnfoldWings(*plane);
    if (!rollGranted) {
        SetThrottleBrake(controls, 0.01f, 1.0f);
        return;
    }
    controls.SetSpeed(TakeoffContext::TaxiSpeed(carrier, e, globals.airField.moveSpd, limit1));
}

// --- "takeoff/parking": the taxi along the deck path to the plane's spot ---

class TakeoffCmd::ParkingState : public BotState {
public:
    explicit ParkingState(TakeoffCmd& command) : command(command) {}

    void Update(float dt) override;

    bool done = false;

private:
    TakeoffCmd& command;
};

void TakeoffCmd::ParkingState::Update(float dt) {
    command.context.avoidMask = 0;
    command.gunAim.steeringTolerance = 0.0f;
    MPlane* plane = command.plane;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    const TakeoffSlot slot = plane ? TakeoffSlot::Of(*plane) : TakeoffSlot{};
    if (!cls || plane->State() != PlaneState::kRunwayOnPath || !slot.base) {
        done = true;
        return;
    }
    if (slot.BaseEntityLost()) {
        SwitchRunwayPath(*plane, false);
        return;
    }
    PilotControls& controls = command.controls;
    const MPlaneGlobals& globals = Globals();
    controls.SetBank(0.0f);
    controls.SetPitch(0.0f);
    const cVector3 local = slot.ToBaseFrame(plane->GetWorldPosition());
    const cVector3 spot = slot.ParkingSpot(*plane);
    const float dx = spot.x - local.x;
    const float dz = spot.z - local.z;
    const float v = plane->Dynamics().speed;
    const float move = globals.airField.moveSpd;
    const float limit1 = globals.dynamics.runwayYawTurnSpdLimit[0];
    // 4. The taxi speed.
    float s = LerpClamped(5.0f * move, move, 10.0f * move, std::max(move, 0.55f * cls->GetStallLimitSpeed()), dz);
    if (dz > 100.0f) s = std::max(s, 0.85f * v);
    // 5. On the path for the last stretch.
    bool onPath = false;
    if (v <= 1.5f * move) {
        const float turn = std::max(cls->yawSpd * globals.dynamics.runwayYawTurnSpdMul, globals.airField.minTurnSpd);
        const float j = turn > 0.0f ? limit1 * 1.5f / turn : 0.0f;
        if (dz < j + 30.0f) {
            s = limit1;
            onPath = dz <= j;
        }
    }
    SwitchRunwayPath(*plane, onPath);
    const bool stillOnPath = plane->State() == PlaneState::kRunwayOnPath;
    // 6. Where to aim.
    float offset = 0.0f;
    float along = dz;
    float distance = dz;
    if (v <= 1.5f * move && stillOnPath) {
        offset = std::clamp(dx, -15.0f, 15.0f);
        distance = std::fabs(dx);
        // At its spot: stowed away.
        if (std::fabs(dx) < 3.0f) plane->SetVisible(false);
    } else if (v <= 1.5f * move) {
        const float half = 0.5f * (slot.width - cls->width);
        offset = local.x > half ? half - local.x : local.x < -half ? -(half + local.x) : 0.0f;
        along = std::min(dz, std::max(3.0f, 18.0f - std::fabs(offset)));
    }
    // 7.
    if (!stillOnPath && !slot.MayRoll(*plane, true, local.x, local.z)) s = 0.0f;
    // 8. Slow for a heading error.
    const float heading = slot.HeadingInBaseFrame(*plane);
    const float q = AngleDiff(Bearing(offset, along), heading);
    s *= LerpClamped(0.05235988f, 1.0f, std::min(30.0f + 5.0f * std::fabs(offset), 80.0f) * kPi / 180.0f, 0.1f,
                     std::fabs(q));
    // 9. The rudder, with a dead band that widens as the spot nears.
    float rudder = 0.0f;
    if (stillOnPath || (distance > 0.5f && (s > 0.0f || v > 1.388889f))) {
        const float y = LerpClamped(-0.5f * cls->yawSpd, -1.1f, 0.5f * cls->yawSpd, 1.1f, q);
        const float m = std::max(0.1f, 0.2f * (5.0f - distance));
        rudder = y >= 0.0f ? std::max(y - m, 0.0f) : std::min(y + m, 0.0f);
    }
    SetRudder(controls, rudder);
    controls.SetSpeed(s);
}

// --- The command ---

TakeoffCmd::TakeoffCmd(MPilotBot* bot, bool prepared)
    : PilotBotCmd(bot, PilotCmdType::kTakeoff), prepared(prepared),
      context(plane, plane && TakeoffSlot::Of(*plane).Exists() ? plane->GetWorldPosition().y : 0.0f) {
    context.Bind(*this);
    auto prepareState = std::make_unique<PrepareState>(*this);
    prepare = prepareState.get();
    states[kStatePrepare] = std::move(prepareState);
    states[kStateTakeoff] = std::make_unique<RollState>(*this);
    auto slowState = std::make_unique<SlowRollState>(*this);
    slowRoll = slowState.get();
    states[kStateSlowTakeoff] = std::move(slowState);
    states[kStateParking] = std::make_unique<ParkingState>(*this);
    int32_t first = kStateTakeoff;
    if (plane) {
        // A plane that came down on the base (not one fresh out of its hangar, which every base
        // lists as well) taxies back to its spot.
        const bool atBase = plane->flight.planelanded;
        if (atBase && plane->State() == PlaneState::kRunwayOnPath)
            first = kStateParking;
        else if (prepared)
            first = kStatePrepare;
        else if (plane->launchTimer > 0.0f)
            first = kStateSlowTakeoff;
    }
    SetState(states[static_cast<size_t>(first)].get());
}

TakeoffCmd::~TakeoffCmd() {
    LeaveState();
}

float TakeoffCmd::GetFormationReadiness() const {
    const MPlaneSquadron* squadron = Squadron();
    return squadron && squadron->Leader() && squadron->Leader() != plane ? 0.0f : -1.0f;
}

const char* TakeoffCmd::GetStateName() const {
    const int32_t index = StateIndex();
    return index >= 0 ? kStateNames[index] : nullptr;
}

std::string TakeoffCmd::GetDebugText() const {
    std::string text = PilotBotCmd::GetDebugText();
    if (const char* name = GetStateName()) text += name;
    char speed[48];
    std::snprintf(speed, sizeof speed, " spd:%f", plane ? plane->Dynamics().speed : 0.0f);
    return text + speed;
}

bool TakeoffCmd::SelectState() {
    if (!plane) return true;
    if (plane->State() == PlaneState::kFlying && plane->flight.heightAboveSurface > 5.0f) {
        const MPlaneClass* cls = plane->Class();
        const float takeoffSpeed = cls ? cls->GetStallSpeed() : 0.0f;
        if (plane->GetWorldPosition().y > context.safeAltitude || plane->Dynamics().speed > takeoffSpeed) return true;
    }
    if (currentState == prepare && prepare->done) SetState(states[kStateSlowTakeoff].get());
    if (currentState == slowRoll && slowRoll->IsOver()) SetState(states[kStateTakeoff].get());
    return false;
}

void TakeoffCmd::Update(float dt) {
    context.avoidMask = 255;
    if (plane) context.Refresh(plane->GetWorldPosition().y - plane->flight.heightAboveSurface);
    if (SelectState()) {
        Remove();
        return;
    }
    if (currentState) currentState->Update(dt);
    avoidFlags = context.avoidMask;
}
