#include "units/air/bot/LandController.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using PilotCmdHelpers::Landing;
using PilotCmdHelpers::Bearing;

} // namespace

LandController::LandController(PilotBotCmd& command, MAirBase* base, bool loaded)
    : command(command), plane(command.Plane()) {
    const sPilotTuning::sLanding& landing = Landing();
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (cls && landing.referenceSpeed > 0.0f) speedScale = std::max(1.0f, cls->maxSpd / landing.referenceSpeed);
    circleSpeed = cls ? 0.75f * cls->travelSpeed : 0.0f;
    queueFreq = loaded ? kLoadedQueueInterval : kOrderQueueInterval;
    queueTime = -RandomFloat(1, 0.0f, queueFreq);
    if (!loaded) {
        approachAngle = RandomFloat(1, 0.9f, 1.1f) * landing.approachAngle;
        approachPitch = RandomFloat(1, 0.9f, 1.1f) * landing.approachPitch;
    }
    Bind(base);
    if (plane) planePos = plane->GetWorldPosition();
    UpdateApproach(false);
}

LandController::~LandController() = default;

void LandController::Bind(MAirBase* base) {
    airBase = base;
    baseLink.reset();
    strip = nullptr;
    if (!base) return;
    baseLink = std::make_unique<cClearingEntityLink>(base->Owner());
    SEntity* squadron = plane ? plane->Squadron() : nullptr;
    strip = squadron ? base->EnterLandingQueue(squadron) : base->Runway();
    if (!strip) strip = base->Runway();
}

void LandController::Drop() {
    airBase = nullptr;
    baseLink.reset();
    strip = nullptr;
}

bool LandController::OnCarrier() const {
    return strip && strip->IsCarrier();
}

float LandController::LineSpacing(float angleOff) {
    if (angleOff < 1.3962635f) return LerpClamped(0.5235988f, 40.0f, 1.3962635f, 100.0f, angleOff);
    return LerpClamped(1.3962635f, 100.0f, 2.617994f, 500.0f, angleOff);
}

float LandController::GlideHeight(float z, float y, float tanSlope, float tanFlat) {
    const float l = std::max(0.5f * z, 100.0f);
    const float d = z - l;
    float h = d > 100.0f ? (d - 100.0f) * tanSlope + 100.0f * tanFlat + 0.5f : d * tanFlat + 0.5f;
    const float flat = tanFlat * (z - 10.0f);
    if (z > 20.0f && y < flat) h += (l / std::max(0.25f * z, 20.0f)) * (flat - y);
    return h;
}

float LandController::StandbyCeiling(float requestY, float heightAdd, float dropAngle, float radialError) {
    return requestY + std::max(heightAdd, 0.5f * dropAngle * std::max(radialError - 100.0f, 0.0f));
}

float LandController::StandbyClimbGain(float height, float target, bool largePlane) {
    return std::clamp((height - target) / (largePlane ? 40.0f : 65.0f), 0.8f, 1.6f);
}

void LandController::StepStandbyHeight(float& heightAdd, float& calm, bool terrainActed, float planeHeight,
                                       float requestY, float dt) {
    if (terrainActed) {
        heightAdd = std::min(heightAdd + kStandbyClimbRate * dt, std::max(heightAdd, planeHeight + 50.0f - requestY));
        calm = 0.0f;
        return;
    }
    calm += dt;
    if (calm > kStandbyCalmTime && heightAdd > 0.0f) heightAdd = std::max(heightAdd - kStandbySinkRate * dt, 0.0f);
}

float LandController::LateralGain(float d, float botTime) {
    float g = LerpClamped(80.0f, 0.8f, 260.0f, 0.0f, d);
    if (g < 0.8f) g *= 1.0f - (0.8f - g) * 0.3f;
    return g * LerpClamped(5.0f, 0.01f, 10.0f, 1.0f, botTime);
}

float LandController::LateralError(float x, float d, float g) {
    const float band = std::max(0.27925268f * d, 4.0f) * std::min(g / 0.64f, 1.0f);
    if (x > band) return x - band;
    if (x < -band) return x + band;
    return 0.0f;
}

float LandController::LandingSpeedOf(float stallSpeed, float baseAlong, float minApproachSpeed) {
    return std::max(stallSpeed + baseAlong, minApproachSpeed);
}

float LandController::LineHeight(float ownHeight, float leaderHeight, float standbyHeight, float distance) {
    const float upper = leaderHeight + 10.0f + std::min(0.06f * distance, 50.0f);
    const float lower = std::max(leaderHeight, standbyHeight) - 10.0f - std::min(0.25f * distance, 50.0f);
    return std::clamp(ownHeight, lower, std::max(lower, upper));
}

bool LandController::GoRoundOverStrip(float heightAbove, float wheelHeight, float sink, float distanceToGo) {
    if (heightAbove < 2.0f * wheelHeight) return sink >= kTouchdownSink;
    return distanceToGo < -5.0f;
}

bool LandController::StillValid() const {
    SEntity* base = BaseEntity();
    if (!airBase || !base || airBase->IsOwnerGone() || !plane) return false;
    SEntity* squadron = plane->Squadron();
    MPlaneSquadron* sq = MPlaneSquadron::FromEntity(squadron);
    MSquadronGameUnit* unit = sq ? sq->GameUnit() : nullptr;
    if (!unit || unit->GetCurrentOrder() != &g_orderKinds.land) return false;
    if (unit->GetCurrentTarget().GetEntity() != base) return false;
    return airBase->AcceptsSquadron(squadron);
}

void LandController::Tick(bool onFinal, float dt) {
    if (!StillValid()) {
        Drop();
        return;
    }
    planePos = plane->GetWorldPosition();
    StepStandbyHeight(standbyHeightAdd, calmTime, command.controls.IsAvoidingTerrain(), planePos.y, request.centre.y,
                      dt);
    if (plane->flight.planelanded) return;
    if (onFinal) {
        UpdateApproach(true);
        command.controls.SetIgnoredVehicle(BaseEntity());
    }
    if (dt >= queueTime) {
        queueTime += queueFreq - dt;
        RefreshRequest();
    } else {
        queueTime -= dt;
    }
}

void LandController::RefreshRequest() {
    if (!airBase || !plane) return;
    const LandingInstructions got = airBase->GetLandingInstructions(plane);
    request.centre = got.holdingPoint;
    request.side = got.side;
    request.circleRadius = got.radius;
    request.speedFraction = std::clamp(got.speedmul, 0.0f, 1.0f);
    request.status = got.state;
}

void LandController::ApproachAt(float t) {
    strip->GetApproachPoint(t, approachPoint, approachHeading);
    // The runway gives its heading the way entities report theirs (turning towards +x negative);
    // the pilot steers by the plane's own compass heading (towards +x positive).
    approachHeading = AngleDiff(0.0f, approachHeading);
}

void LandController::UpdateApproach(bool withLead) {
    if (!strip || !plane) return;
    ApproachAt(0.0f);
    const cVector3 local = strip->ToTouchdownLocal(planePos);
    if (local.z > 0.0f) {
        approachPos = {local.x, local.y, -std::max(local.z, 1.0f)};
        approachDist = 1.0f;
        return;
    }
    approachDist = FlatDistance(planePos, approachPoint);
    const MPlaneClass* cls = plane->Class();
    if (withLead && cls && !strip->Contains(planePos)) {
        const float off = std::fabs(AngleDiff(approachHeading, plane->GetYaw()));
        const float turnIn = std::min(0.5f * cls->turnCircleRadius * off, 0.18f * approachDist);
        const float speed = std::max(plane->GetSpeed(), 1.0f);
        const float lead = std::min((turnIn + approachDist) / speed, 10.0f);
        ApproachAt(lead);
        approachDist = std::max(FlatDistance(planePos, approachPoint), 1.0f);
    }
    approachDist = std::max(approachDist, 1.0f);
    const float a = AngleDiff(approachHeading, Bearing(planePos, approachPoint));
    approachPos = {approachDist * std::sin(a), planePos.y - approachPoint.y, approachDist * std::cos(a)};
}

float LandController::LandingSpeed() const {
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!cls) return 0.0f;
    float along = 0.0f;
    if (SEntity* base = BaseEntity()) {
        cVector3 v{};
        base->GetVelocity(v);
        const float h = plane->GetYaw();
        along = v.x * std::sin(h) + v.z * std::cos(h);
    }
    return LandingSpeedOf(cls->GetStallSpeed(), along, cls->GetSafeSpeed());
}

GlideOutput LandController::GlidePath(float botTime) const {
    GlideOutput out;
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!cls || !strip) return out;
    const sPilotTuning::sLanding& landing = Landing();
    const float x = approachPos.x;
    const float y = approachPos.y;
    const float z = approachPos.z;
    const float d = approachDist;
    const float slope = std::min(0.5f * cls->dropAngle, landing.approachAngle);
    const float tanSlope = std::tan(slope);
    const float tanFlat = std::tan(0.6f * landing.approachAngle);

    const float g = LateralGain(d, botTime);
    out.lateralGain = g;
    const float e = LateralError(x, d, g);
    float correction = 0.0f;
    if (e != 0.0f) {
        const float r = LerpClamped(landing.approachDist, 1.0f, 0.8f * landing.posBehind, 0.0f, d / speedScale);
        const float radius = std::max((1.1f - 0.5f * r) * cls->turnCircleRadius, 1.0f);
        correction = 1.25f * std::asin(std::min(std::fabs(e) / radius, 0.95f));
        if (x > 0.0f) correction = -correction;
    }
    out.heading = AngleSum(approachHeading, correction);
    out.bankLimit = LerpClamped(60.0f, 0.1f, 150.0f, 1.5f, d);

    const float h = GlideHeight(z, y, tanSlope, tanFlat);
    const float l = std::max(0.5f * z, 100.0f);
    const float v = -std::atan2(y - h, l);
    if (v < std::min(-1.8f * cls->dropAngle, -1.0f)) out.abort = true;
    const float scaled = (strip->IsCarrier() ? 0.3f : 0.4f) * strip->Length();
    if (z < landing.approachDist && y - 0.5f > (1.4f * scaled + z) * tanSlope + 2.0f) out.abort = true;

    const float speed = plane->GetSpeed();
    const float fast = cls->GetStallSpeed() * LerpClamped(3.0f, 1.1f, 6.0f, 2.5f, botTime);
    if (speed > fast || z > 3.0f * speed || y > 1.4f * cls->length) {
        out.pitch = std::clamp(v, -cls->dropAngle, std::max(cls->reducedClimbAngle, -cls->dropAngle));
        out.pathPitch = true;
    } else {
        out.pitch = approachPitch;
        out.pathPitch = false;
    }
    return out;
}

void LandController::Save(cPropertySink& writer) const {
    if (SEntity* base = BaseEntity()) writer.WriteField("airBaseEntity", cTypedValue::Entity(base));
    writer.BeginTable("updateLandQueueTimer");
    writer.WriteField("freq", cTypedValue::Float(queueFreq));
    writer.WriteField("time", cTypedValue::Float(queueTime));
    writer.EndTable();
    writer.WriteField("approachAngle", cTypedValue::Float(approachAngle));
    writer.WriteField("approachPitch", cTypedValue::Float(approachPitch));
    writer.WriteField("standbyheightadd", cTypedValue::Float(standbyHeightAdd));
}

void LandController::Load(cPropertyVisitor& reader) {
    if (reader.HasField("airBaseEntity")) {
        void* entity = nullptr;
        reader.Read("airBaseEntity", cTypedRef::Entity(&entity));
        Bind(MAirBase::FromEntity(static_cast<SEntity*>(entity)));
    }
    if (reader.HasField("updateLandQueueTimer")) {
        reader.EnterTable("updateLandQueueTimer");
        reader.ReadOr("freq", cTypedRef::Float(&queueFreq), cTypedValue::Float(queueFreq));
        reader.ReadOr("time", cTypedRef::Float(&queueTime), cTypedValue::Float(queueTime));
        reader.LeaveTable();
    }
    reader.ReadOr("approachAngle", cTypedRef::Float(&approachAngle), cTypedValue::Float(approachAngle));
    reader.ReadOr("approachPitch", cTypedRef::Float(&approachPitch), cTypedValue::Float(approachPitch));
    reader.ReadOr("standbyheightadd", cTypedRef::Float(&standbyHeightAdd), cTypedValue::Float(standbyHeightAdd));
    UpdateApproach(false);
}
