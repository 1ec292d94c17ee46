#include "units/naval/MothershipTraffic.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/properties/TypedValue.h"
#include "environment/Effect.h"
#include "net/NetObjects.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneDynamics.h"
#include "units/classes/PlaneClass.h"
#include "units/naval/Mothership.h"
#include "units/net/NetEntity.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>

namespace {

// Slower than 5 km/h a landed plane counts as standing on the elevator.
constexpr float kStandingSpeed = 1.388889f;
// The world step a message's age in ticks is counted in.
constexpr float kTickSeconds = 0.05f;

float GroundOffset(const MPlane& plane) {
    const MPlaneClass* cls = plane.Class();
    return cls ? cls->modelMiddleZ : 0.0f;
}

float LiftDelay() {
    const MPlaneGlobals* globals = GetPlaneGlobals();
    return globals ? globals->pilot.landing.liftDelay : 0.0f;
}

} // namespace

MMothershipTraffic::MMothershipTraffic(MMothership& carrier, const cVector3& exitPoint, float speed, float depth,
                                       cEffect* sound)
    : carrier(carrier), exitPoint(exitPoint), depth(depth), elevatorSound(sound) {
    elevator.Init(exitPoint, speed, depth, sound);
    elevator.SetHeightListener([this](float height) { this->carrier.SetElevatorDepth(height); });
}

MMothershipTraffic::~MMothershipTraffic() {
    if (elevatorSound) {
        elevatorSound->Stop();
        elevatorSound->Release();
    }
    elevator.SetHeightListener({});
}

MAirBase& MMothershipTraffic::GetAirBase() const {
    return carrier.AirBasePart();
}

cVector3 MMothershipTraffic::ToCarrier(const cVector3& world) const {
    cMatrix4 inverse;
    MatrixInverseRigid(inverse, carrier.GetWorldMatrix());
    cVector3 local;
    TransformPoint(local, world, inverse);
    return local;
}

float MMothershipTraffic::ElevatorDistance(MPlane& plane) const {
    cVector3 ground;
    TransformPoint(ground, cVector3{0.0f, 0.0f, GroundOffset(plane)}, plane.GetWorldMatrix());
    const cVector3 local = ToCarrier(ground);
    return std::hypot(local.x - exitPoint.x, local.z - exitPoint.z);
}

bool MMothershipTraffic::IsReadyPlaneSlotFree() const {
    return elevator.state == MCargoElevator::kIdle && elevator.height < 0.0f && !ReadyPlane();
}

bool MMothershipTraffic::IsNearElevator(MPlane* plane) const {
    return plane && ElevatorDistance(*plane) < 20.0f;
}

bool MMothershipTraffic::IsOnElevator(MPlane* plane) const {
    return plane && ElevatorDistance(*plane) < 3.0f - plane->GetSpeed();
}

bool MMothershipTraffic::IsFirstInLine(MPlane* plane) const {
    const AirBaseRunway* runway = GetAirBase().Runway();
    if (!runway || !plane) return true;
    const float own =
        HasPlane(plane) ? runway->ToRunwayFrame(plane->GetWorldMatrix().Translation()).z : -0.5f * runway->Length();
    float nearest = 9999.0f;
    for (MPlane* other : Planes())
        if (other != plane) nearest = std::min(nearest, runway->ToRunwayFrame(other->GetWorldMatrix().Translation()).z);
    return nearest >= own;
}

cVector3 MMothershipTraffic::TakeOffStartPoint(MPlane* plane) const {
    return {exitPoint.x, exitPoint.y, exitPoint.z - (plane ? GroundOffset(*plane) : 0.0f)};
}

bool MMothershipTraffic::IsRunwayFree() const {
    const AirBaseRunway* runway = GetAirBase().Runway();
    if (!runway) return true;
    const float clear = GetPlaneGlobals() ? GetPlaneGlobals()->pilot.landing.minFreeRunwayLength : 0.0f;
    for (MPlane* plane : Planes())
        if (runway->ToTouchdownLocal(plane->GetWorldMatrix().Translation()).z < clear) return false;
    return true;
}

bool MMothershipTraffic::ElevatorAreaFree(MPlane* plane) const {
    if (elevator.state != MCargoElevator::kIdle || !(elevator.height < 0.0f)) return false;
    for (MPlane* other : Planes())
        if (other != plane && ElevatorDistance(*other) < 14.0f) return false;
    return true;
}

bool MMothershipTraffic::CanMove(MPlane* plane, bool holdShort, float x, float z) const {
    if (!MAirBaseTraffic::CanMove(plane, holdShort, x, z)) return false;
    // Just short of the elevator (closer the faster it rolls) a plane waits until the area is free.
    const float pz = ToCarrier(plane->GetWorldMatrix().Translation()).z;
    const float reach = 19.0f + 2.0f * std::max(0.0f, plane->GetSpeed() - 1.0f);
    if (pz < exitPoint.z - 12.0f && pz > exitPoint.z - reach) return ElevatorAreaFree(plane);
    return true;
}

bool MMothershipTraffic::ElevatorWorkQueued() const {
    return elevator.state != MCargoElevator::kIdle || elevator.Cargo() || ReadyPlane();
}

bool MMothershipTraffic::DeckNearElevatorBusy() const {
    if (elevator.Cargo()) return true;
    for (MPlane* plane : Planes()) {
        const float z = ToCarrier(plane->GetWorldMatrix().Translation()).z;
        if (z > exitPoint.z - 28.0f && z < exitPoint.z + 14.0f) return true;
    }
    return false;
}

cMatrix4 MMothershipTraffic::ParkingFrame(MPlane* plane) const {
    cMatrix4 frame;
    frame.SetTranslation({exitPoint.x, exitPoint.y - depth - (plane ? GroundOffset(*plane) : 0.0f), exitPoint.z});
    return frame;
}

void MMothershipTraffic::PlaceInHangar(MPlane& plane) {
    plane.SetParent(&carrier);
    plane.Dynamics().Reset();
    plane.SetLocalMatrix(ParkingFrame(&plane));
    plane.InvalidateWorldMatrix();
    plane.SetBaseEntity(GetAirBase().Runway());
    if (plane.State() != PlaneState::kLocked) plane.SetStateLocal(PlaneState::kLocked);
}

void MMothershipTraffic::Step(float dt) {
    if (dt == 0.0f) return;
    if (purgeNeeded) Purge();
    if (elevator.state != MCargoElevator::kIdle) return;
    if (elevator.height < 0.0f) {
        // Up on the deck: a plane just lifted rolls off.
        loadDelay = 0.0f;
        if (elevator.Cargo()) {
            MPlane* lifted = elevator.ReleaseCargo();
            SetReadyPlane(nullptr);
            if (lifted && !lifted->IsDead()) lifted->RequestRunwayState(false);
        }
        if (GetAirBase().IsOwnerGone()) return;
        MPlane* candidate = nullptr;
        for (MPlane* plane : Planes())
            if (plane->flight.planelanded && IsOnElevator(plane) && plane->GetSpeed() < kStandingSpeed &&
                plane->IsReadyForElevator())
                candidate = plane;
        if (candidate)
            SendElevatorMove(0, candidate);
        else if (ReadyPlane() && !DeckNearElevatorBusy())
            SendElevatorMove(0, nullptr);
        return;
    }
    if (elevator.height > depth) {
        // Down in the hangar: a plane brought down is stored; an empty elevator waits, then comes
        // up with the plane that waits to appear (or empty).
        if (elevator.Cargo()) {
            // Stored below, it is off the deck: it must not be taken for a plane on the elevator.
            RemovePlane(elevator.ReleaseCargo());
            loadDelay = 0.0f;
        } else {
            loadDelay += dt;
        }
        if (loadDelay > LiftDelay() && !elevator.Cargo()) {
            SendElevatorMove(1, ReadyPlane());
            loadDelay = 0.0f;
        }
    }
}

void MMothershipTraffic::FrameUpdate(float dt) {
    if (dt != 0.0f) elevator.Update(dt);
}

void MMothershipTraffic::SendElevatorMove(int32_t direction, MPlane* plane) {
    MMothershipElevatorMoveMsg message;
    message.entityId = carrier.Id();
    message.flag = direction != 0;
    message.planeId = plane ? static_cast<uint16_t>(plane->Id() & 0xFFF) : 0;
    MNetEntity::PostMessage(&carrier, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers);
}

void MMothershipTraffic::ApplyElevatorMove(int32_t direction, MPlane* plane, float lag) {
    if (direction == 1 && plane) {
        PlaceInHangar(*plane);
        elevator.RaiseWithCargo(plane);
        justLiftedUp = std::make_unique<cClearingEntityLink>(plane);
    } else if (direction == 1) {
        elevator.RaiseEmpty();
    } else if (plane) {
        elevator.LowerWithCargo(plane);
    } else {
        elevator.LowerEmpty();
    }
    // A client that hears of the move late runs the elevator faster to arrive with the host.
    if (IsSessionClient()) elevator.SyncClientSpeed(direction == 1, lag * kTickSeconds);
}

void MMothershipTraffic::Save(cPropertySink& sink) const {
    MAirBaseTraffic::Save(sink);
    sink.WriteField("loadDelay", cTypedValue::Float(loadDelay));
    sink.WriteField("justLiftedUpID", cTypedValue::Entity(justLiftedUp ? justLiftedUp->Target() : nullptr));
    sink.BeginTable("elevator");
    elevator.Save(sink);
    sink.EndTable();
}

void MMothershipTraffic::Load(cPropertyVisitor& visitor) {
    MAirBaseTraffic::Load(visitor);
    visitor.ReadOr("loadDelay", cTypedRef::Float(&loadDelay), cTypedValue::Float(0.0f));
    void* lifted = nullptr;
    visitor.ReadOr("justLiftedUpID", cTypedRef::Entity(&lifted), cTypedValue::Entity(nullptr));
    justLiftedUp = lifted ? std::make_unique<cClearingEntityLink>(static_cast<SEntity*>(lifted)) : nullptr;
}
