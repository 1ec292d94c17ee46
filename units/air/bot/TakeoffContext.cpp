#include "units/air/bot/TakeoffContext.h"

#include "core/helpers/Interpolation.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirBaseTraffic.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "core/math/Matrix4.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>

TakeoffSlot TakeoffSlot::Of(MPlane& plane) {
    TakeoffSlot slot;
    if (plane.State() == PlaneState::kFlying) return slot;
    const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane.Squadron());
    if (!squadron || !squadron->homeBaseId) return slot;
    MAirBase* base = MAirBase::FromEntity(EntityFromGameId(squadron->homeBaseId));
    if (!base) return slot;
    slot.base = base;
    slot.baseEntity = base->Owner();
    slot.runway = base->Runway();
    slot.traffic = base->Traffic();
    if (slot.runway) {
        slot.length = slot.runway->Length();
        slot.width = slot.runway->Width();
    }
    if (slot.baseEntity) {
        slot.carrier = slot.baseEntity->IsType(UnitType::kMothership);
        slot.airfield = slot.baseEntity->IsType(UnitType::kAirfield);
    }
    return slot;
}

bool TakeoffSlot::BaseEntityLost() const {
    return !baseEntity || baseEntity->deadMeat;
}

cVector3 TakeoffSlot::ToBaseFrame(const cVector3& world) const {
    if (!baseEntity) return world;
    const cMatrix4& frame = baseEntity->GetWorldMatrix();
    const cVector3 d = world - frame.Translation();
    return {cVector3::Dot(d, frame.Axis(0)), cVector3::Dot(d, frame.Axis(1)), cVector3::Dot(d, frame.Axis(2))};
}

float TakeoffSlot::HeadingInBaseFrame(MPlane& plane) const {
    const cVector3 forward = plane.GetWorldMatrix().Axis(2);
    if (!baseEntity) return std::atan2(forward.x, forward.z);
    const cMatrix4& frame = baseEntity->GetWorldMatrix();
    return std::atan2(cVector3::Dot(forward, frame.Axis(0)), cVector3::Dot(forward, frame.Axis(2)));
}

cVector3 TakeoffSlot::ToFarEnd(const cVector3& world) const {
    return runway ? runway->ToFarEnd(world) : world;
}

bool TakeoffSlot::OnStrip(const cVector3& world) const {
    return runway && runway->Contains(world);
}

bool TakeoffSlot::MayRoll(MPlane& plane, bool strip, float x, float z) const {
    return !traffic || traffic->CanMove(&plane, strip, x, z);
}

bool TakeoffSlot::HoldsPlanesOffStrip() const {
    return traffic && traffic->IsTakeOffRollActive();
}

bool TakeoffSlot::GrantsLaunch(MPlane& plane) const {
    return !traffic || traffic->IsFirstInLine(&plane);
}

cVector3 TakeoffSlot::ParkingSpot(MPlane& plane) const {
    return traffic ? traffic->ParkingFrame(&plane).Translation() : cVector3{};
}

cVector3 TakeoffSlot::RunwayReferencePoint(MPlane& plane) const {
    return traffic ? traffic->TakeOffStartPoint(&plane) : cVector3{};
}

std::vector<cVector3> TakeoffSlot::TaxiRoute(MPlane& plane) const {
    return traffic ? traffic->TaxiRoute(&plane) : std::vector<cVector3>{};
}

TakeoffContext::TakeoffContext(MPlane* flown, float start)
    : PilotSteeringHelper(flown, kReferenceSpeed), startHeight(start) {
    if (plane && (plane->IsType(UnitType::kLevelBomber) || plane->IsType(UnitType::kLargeReconPlane)))
        climbMargin = kLargeClimbMargin;
    safeAltitude = climbMargin + startHeight;
}

void TakeoffContext::Refresh(float terrainHeight) {
    safeAltitude = std::max(climbMargin + startHeight, climbMargin + terrainHeight);
}

float TakeoffContext::ObstacleFactor(float x, float z) {
    if (!(z > 5.0f && z < 100.0f && std::fabs(x) < 50.0f)) return 0.0f;
    return LerpClamped(100.0f, 0.0f, 40.0f, 1.0f, z);
}

cVector3 TakeoffContext::NearestPointOfUnit(SEntity& unit, const cVector3& point) {
    const cMatrix4& frame = unit.GetWorldMatrix();
    const cVector3 centre = frame.Translation();
    auto* vehicle = unit.IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(&unit) : nullptr;
    const MVehicleClass* cls = vehicle ? vehicle->VehicleClass() : nullptr;
    if (!cls) return centre;
    const float half[3] = {0.5f * cls->width, 0.5f * cls->height, 0.5f * cls->length};
    const cVector3 d = point - centre;
    cVector3 nearest = centre;
    for (int32_t i = 0; i < 3; ++i) {
        const cVector3 axis = frame.Axis(i);
        const float length = axis.Length();
        if (!(length > 0.0f) || !(half[i] > 0.0f)) continue;
        const cVector3 unitAxis = axis * (1.0f / length);
        nearest = nearest + unitAxis * std::clamp(cVector3::Dot(d, unitAxis), -half[i], half[i]);
    }
    return nearest;
}

float TakeoffContext::GroundPitch(bool large, float speed, float liftOffSpeed, float obstacle, float deckLeft,
                                  float throttleClock, float climbHold) {
    const float ratio = liftOffSpeed > 0.0f ? speed / liftOffSpeed : 0.0f;
    if (large)
        return std::max({LerpClamped(1.0f, 0.05f, 1.5f, climbHold, ratio),
                         LerpClamped(150.0f, 0.05f, 50.0f, climbHold, 150.0f * obstacle + deckLeft),
                         LerpClamped(0.0f, -2.0f * climbHold, 7.0f, climbHold, throttleClock)});
    return std::max(LerpClamped(1.4f, 0.05f, 1.8f, climbHold, ratio),
                    LerpClamped(80.0f, 0.05f, 30.0f, climbHold, deckLeft));
}

float TakeoffContext::FlyingPitch(float obstacle, float heightAboveGround, float lowAngle, float climbHold) {
    return LerpClamped(2.0f, lowAngle, 6.0f, climbHold, 5.0f * obstacle + heightAboveGround);
}

float TakeoffContext::LaneHalfWidth(float speed, float takeoffSpeed, float lz, float w, float slotWidth,
                                    float lineError, float planeWidth, bool large) {
    float lane = std::max(takeoffSpeed > 0.0f ? 8.0f * speed / takeoffSpeed : 0.0f, 2.5f);
    // Well down the run the plane may drift wider: it is about to leave the ground.
    if (lz > w) lane = std::max(lane, 0.25f * (lz - w));
    lane = std::min(lane, 0.5f * slotWidth - 1.0f);
    if (lineError < 0.8f) lane = std::min(lane, 0.5f * (slotWidth - (large ? planeWidth - 2.0f : planeWidth + 1.0f)));
    return lane;
}

float TakeoffContext::LateralExcess(float x, float lane) {
    if (x >= lane) return x - lane;
    if (x <= -lane) return x + lane;
    return 0.0f;
}

float TakeoffContext::LookAhead(bool carrier, bool large, float speed, float excess, float& runIn, float draw) {
    float h = carrier ? 3.0f : 15.0f;
    if (large) h += 1.4f * speed;
    if (!carrier) {
        if (runIn < 0.0f) runIn = draw;
        h = h * runIn - std::fabs(excess);
    }
    if (!(h > 0.0f)) return 0.0f;
    runIn = 1.0f;
    return std::min(6.0f * std::fabs(excess) + 2.5f, h + 0.1f * h * h);
}

float TakeoffContext::RudderGain(float speed, float yawSpd, float minTurnSpd, float yawTurnMul, float limit1,
                                 float limit2) {
    const float slow = yawSpd > 0.0f ? std::max(minTurnSpd / yawSpd, yawSpd * yawTurnMul) : 0.0f;
    return 0.6f * yawSpd * std::min(limit2 / std::max(speed, 1.0f), 1.0f) *
           LerpClamped(limit1, slow, limit2, 1.0f, speed);
}

float TakeoffContext::Throttle(bool carrier, float carrierSpeed, bool large, bool armed, float q, float clock,
                               float deckLeft, float speed) {
    const float base = carrier ? std::max(1.2f - 0.05f * carrierSpeed, 0.8f) : (large ? 1.0f : 0.9f);
    const float bonus = std::max((armed ? 0.16f : 0.25f) * (1.4f - q), 0.0f);
    float t = std::max(base + bonus, LerpClamped(0.0f, 0.0f, 5.0f, 1.0f, clock));
    // Too little deck left for the power it has: full power.
    const float needed = carrier ? 40.0f : 400.0f - 8.0f * speed;
    if (t < 1.0f && needed > deckLeft) t = 1.0f;
    return std::clamp(t, 0.4f, 1.0f);
}

float TakeoffContext::TaxiSpeed(bool carrier, float headingError, float moveSpd, float limit1) {
    if (carrier) return LerpClamped(0.0872665f, 2.7777779f, 1.0471976f, 0.5555556f, headingError);
    const float s = LerpClamped(0.1745329f, moveSpd, 0.4363323f, 0.6f * limit1, headingError) *
                    LerpClamped(0.5235988f, 1.0f, 1.3962635f, 0.2f, headingError);
    return std::max(s, 0.8333334f);
}

float TakeoffContext::RouteSpeed(float moveSpd, float fastSpd, float headingError, float distanceToNext) {
    const float straight =
        LerpClamped(5.0f * moveSpd, moveSpd, 20.0f * moveSpd, std::max(moveSpd, fastSpd), distanceToNext);
    const float turning = LerpClamped(0.05235988f, 1.0f, 1.3962635f, 0.2f, std::fabs(headingError));
    return std::max(straight * turning, 0.8333334f);
}

float TakeoffContext::CirclingRate(float prepareTime, float magnitudeDraw, float signDraw) {
    const float magnitude = (0.6f + 0.35f * magnitudeDraw) * std::max(prepareTime, 1.5f) / kTwoPi;
    return signDraw < 0.5f ? magnitude : -magnitude;
}
