#include "units/bases/AirfieldTraffic.h"

#include "net/messages/FormationAirbaseMsgs.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/Airfield.h"
#include "units/air/Plane.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "world/paths/PathBase.h"

#include <cmath>

namespace {

float GroundOffset(const MPlane& plane) {
    const MPlaneClass* cls = plane.Class();
    return cls ? cls->modelMiddleZ : 0.0f;
}

} // namespace

MAirBase& MAirfieldTraffic::GetAirBase() const {
    return airfield.AirBasePart();
}

cVector3 MAirfieldTraffic::ToAirfield(const cVector3& world) const {
    cVector3 local;
    TransformPoint(local, world, airfield.GetInverseWorldMatrix());
    return local;
}

void MAirfieldTraffic::Step(float dt) {
    if (purgeNeeded) Purge();
    MPlane* ready = ReadyPlane();
    if (!ready) return;
    // Sent again every step until the plane has appeared here (and so on every machine).
    MAirbaseAppearReadyPlaneMsg message;
    message.entityId = airfield.Id();
    message.planeId = static_cast<uint16_t>(ready->Id() & 0xFFF);
    MNetEntity::PostMessage(&airfield, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers);
}

void MAirfieldTraffic::AppearReadyPlane(MPlane* plane) {
    if (plane && !GetAirBase().IsOwnerGone()) {
        plane->Dynamics().Reset();
        cMatrix4 world;
        ParkingFrame(plane).Multiply(airfield.GetWorldMatrix(), world);
        // Inside, the plane stands under its base (MPlane::EnterInside).
        plane->PlaceInWorld(world);
        plane->InvalidateWorldMatrix();
        plane->SetBaseEntity(GetAirBase().Runway());
        plane->SetStateLocal(PlaneState::kRunwayOnPath);
        // On the ground at its base: the pilot prepares and takes off.
        if (MPilotBot* bot = plane->PilotBot()) bot->PushTakeoff();
    }
    SetReadyPlane(nullptr);
}

cVector3 MAirfieldTraffic::TakeOffStartPoint(MPlane* plane) const {
    if (PathBase* path = airfield.TakeOffPath(); path && path->GetPointCount() > 0)
        return ToAirfield(path->GetWorldPoint(path->GetPointCount() - 1));
    return plane ? ToAirfield(plane->GetWorldMatrix().Translation()) : cVector3{};
}

std::vector<cVector3> MAirfieldTraffic::TaxiRoute(MPlane* plane) const {
    std::vector<cVector3> route;
    if (PathBase* path = airfield.TakeOffPath())
        for (int32_t i = 0; i < path->GetPointCount(); ++i)
            route.push_back(ToAirfield(path->GetWorldPoint(i)));
    return route;
}

cVector3 MAirfieldTraffic::LandingEndPoint() const {
    if (PathBase* path = airfield.LandingPath(); path && path->GetPointCount() > 0)
        return ToAirfield(path->GetWorldPoint(0));
    return {};
}

bool MAirfieldTraffic::CanMove(MPlane* plane, bool holdShort, float x, float z) const {
    if (!plane) return false;
    const TrafficPlane own = TrafficPlane::Of(*plane);
    if (holdShort && own.landed && !own.takeOff) {
        const float dz = ToAirfield(own.frame.Translation()).z - z;
        // Short of the holding point it waits while another plane comes in near it.
        if (dz > -35.0f - own.speed && dz < -15.0f) {
            for (MPlane* other : Planes()) {
                if (other == plane || other->flight.planelanded) continue;
                if (std::fabs(ToAirfield(other->GetWorldMatrix().Translation()).z - z) < 30.0f) return false;
            }
        }
    }
    return MAirBaseTraffic::CanMove(plane, holdShort, x, z);
}

cMatrix4 MAirfieldTraffic::ParkingFrame(MPlane* plane) const {
    PathBase* path = airfield.LandingPath();
    // Without a path of two points there is no apron line to park on: the airfield's own frame.
    if (!path || path->GetPointCount() < 2) return cMatrix4{};
    const cVector3 p0 = ToAirfield(path->GetWorldPoint(0));
    const cVector3 p1 = ToAirfield(path->GetWorldPoint(1));
    const cVector3 along = p1 - p0;
    const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
    const cVector3 u = length > 0.0f ? along * (1.0f / length) : cVector3{};
    const float offset = plane ? 1.0f + GroundOffset(*plane) - 0.2f * static_cast<float>(plane->squadronIndex) : 1.0f;
    cVector3 position = p0 + u * offset;
    // The airfield's runway lies at its origin's height.
    position.y = 0.0f;
    cMatrix4 frame;
    frame.SetAxis(1, {0.0f, 1.0f, 0.0f});
    if (length > 0.0f) frame.SetAxis(2, u);
    MatrixOrthonormalizeUp(frame);
    frame.SetTranslation(position);
    return frame;
}
