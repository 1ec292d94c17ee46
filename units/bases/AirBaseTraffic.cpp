#include "units/bases/AirBaseTraffic.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/properties/TypedValue.h"
#include "units/bases/AirBase.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/Plane.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/bot/TakeoffCmd.h"
#include "units/classes/PlaneClass.h"
#include "world/GameWorld.h"
#include "world/entity/ClearingEntityLink.h"

#include <algorithm>
#include <cmath>

namespace {

float Now() {
    return g_World ? g_World->WorldTime() : 0.0f;
}

MPlane* PlaneOf(const std::unique_ptr<cClearingEntityLink>& link) {
    return link ? dynamic_cast<MPlane*>(link->Target()) : nullptr;
}

cVector3 InFrameOf(const cMatrix4& frame, const cVector3& world) {
    cMatrix4 inverse;
    MatrixInverseRigid(inverse, frame);
    cVector3 local;
    TransformPoint(local, world, inverse);
    return local;
}

// The pilot was told to take off (a take-off run is somewhere on its command stack) and the plane
// has not yet reached the water or the air.
bool TakeOffCommanded(const MPlane& plane) {
    const MPilotBot* bot = plane.PilotBot();
    if (!bot || plane.State() == PlaneState::kWater || plane.State() == PlaneState::kFlying) return false;
    for (int32_t i = 0; i < bot->CommandCount(); ++i)
        if (dynamic_cast<const TakeoffCmd*>(bot->CommandAt(i))) return true;
    return false;
}

constexpr int32_t kLevelBomberType = 16;
constexpr int32_t kLargeReconType = 22;

} // namespace

TrafficPlane TrafficPlane::Of(MPlane& plane) {
    TrafficPlane view;
    view.frame = plane.GetWorldMatrix();
    view.speed = plane.GetSpeed();
    if (const MPlaneClass* cls = plane.Class()) {
        view.length = cls->length;
        view.width = cls->width;
        view.groundOffset = cls->modelMiddleZ;
    }
    view.landed = plane.flight.planelanded;
    view.takeOff = TakeOffCommanded(plane);
    view.large = plane.TypeCode() == kLevelBomberType || plane.TypeCode() == kLargeReconType;
    view.squadron = plane.Squadron();
    view.squadronIndex = plane.squadronIndex;
    return view;
}

MAirBaseTraffic::MAirBaseTraffic() : lastLandingTime(Now() - 99999.0f) {}

MAirBaseTraffic::~MAirBaseTraffic() = default;

MPlane* MAirBaseTraffic::ReadyPlane() const {
    return PlaneOf(readyPlane);
}

void MAirBaseTraffic::SetReadyPlane(MPlane* plane) {
    readyPlane = plane ? std::make_unique<cClearingEntityLink>(plane) : nullptr;
}

std::vector<MPlane*> MAirBaseTraffic::Planes() const {
    std::vector<MPlane*> out;
    std::lock_guard lock(planesLock);
    for (const auto& link : planes)
        if (MPlane* plane = PlaneOf(link)) out.push_back(plane);
    return out;
}

bool MAirBaseTraffic::HasPlane(const MPlane* plane) const {
    std::lock_guard lock(planesLock);
    return plane && std::any_of(planes.begin(), planes.end(), [&](const auto& link) { return PlaneOf(link) == plane; });
}

void MAirBaseTraffic::AddPlane(MPlane* plane) {
    if (!plane) return;
    std::lock_guard lock(planesLock);
    if (std::none_of(planes.begin(), planes.end(), [&](const auto& link) { return PlaneOf(link) == plane; }))
        planes.push_back(std::make_unique<cClearingEntityLink>(plane));
}

void MAirBaseTraffic::RemovePlane(MPlane* plane) {
    std::lock_guard lock(planesLock);
    std::erase_if(planes, [&](const auto& link) { return PlaneOf(link) == plane; });
}

void MAirBaseTraffic::MarkLanding() {
    lastLandingTime = Now();
}

bool MAirBaseTraffic::IsTakeOffRollActive() const {
    for (MPlane* plane : Planes())
        if (TrafficPlane::Of(*plane).landed && TrafficPlane::Of(*plane).takeOff) return true;
    return false;
}

void MAirBaseTraffic::Purge() {
    const AirBaseRunway* runway = GetAirBase().Runway();
    std::lock_guard lock(planesLock);
    std::erase_if(planes, [&](const auto& link) {
        MPlane* plane = PlaneOf(link);
        return !plane || plane->baseEntity != runway;
    });
    purgeNeeded = false;
}

std::vector<TrafficPlane> MAirBaseTraffic::Others(const MPlane* plane) const {
    std::vector<TrafficPlane> out;
    for (MPlane* other : Planes())
        if (other != plane) out.push_back(TrafficPlane::Of(*other));
    return out;
}

bool MAirBaseTraffic::IsBlockedBy(const TrafficPlane& a, const TrafficPlane& b) {
    if (!a.landed && b.landed) return false;
    // Walking pace (15 km/h) costs no gap; above it the gap grows with the speed.
    const float walk = 15.0f / 3.6f;
    const float minimum = b.large ? 1.8f : 0.0f;
    const float factor = b.large ? 5.0f : 2.0f;
    const float floor = b.large ? 12.0f : 2.0f;
    const float gap = std::max(floor, factor * std::max(minimum, a.speed - walk));
    const float reach = gap + 0.5f * a.length + 0.5f * b.length;
    const cVector3 local = InFrameOf(a.frame, b.frame.Translation());
    float z = local.z;
    // Abreast in one squadron: the lower index goes first.
    if (z >= 0.0f && z < 1.0f && a.squadron && a.squadron == b.squadron && a.squadronIndex < b.squadronIndex) z = -1.0f;
    return z >= 0.0f && z < reach && std::fabs(local.x) < 0.8f * b.width + 0.5f * a.width;
}

bool MAirBaseTraffic::CanMoveAmong(const TrafficPlane& plane, const std::vector<TrafficPlane>& others,
                                   const AirBaseRunway* runway) {
    for (const TrafficPlane& other : others) {
        const bool blocked = IsBlockedBy(plane, other);
        const bool blocking = IsBlockedBy(other, plane);
        if (blocked && !blocking) return false;
        if (!blocked || !runway) continue;
        const cVector3 p = runway->ToRunwayFrame(plane.frame.Translation());
        const cVector3 q = runway->ToRunwayFrame(other.frame.Translation());
        if (q.z < p.z - 1.5f) return false;
        if (std::fabs(q.z - p.z) <= 1.5f && std::fabs(p.x) >= std::fabs(q.x)) return false;
    }
    return true;
}

bool MAirBaseTraffic::CanMove(MPlane* plane, bool holdShort, float x, float z) const {
    if (!plane) return false;
    return CanMoveAmong(TrafficPlane::Of(*plane), Others(plane), GetAirBase().Runway());
}

void MAirBaseTraffic::Save(cPropertySink& sink) const {
    sink.WriteField("readyPlane", cTypedValue::Entity(ReadyPlane()));
    sink.WriteField("lastLandingTime", cTypedValue::Float(lastLandingTime));
    sink.BeginTable("planes");
    int32_t n = 0;
    for (MPlane* plane : Planes())
        sink.WriteField(cPropertyKey::Index(n++), cTypedValue::Entity(plane));
    sink.EndTable();
}

void MAirBaseTraffic::Load(cPropertyVisitor& visitor) {
    void* entity = nullptr;
    visitor.ReadOr("readyPlane", cTypedRef::Entity(&entity), cTypedValue::Entity(nullptr));
    SetReadyPlane(dynamic_cast<MPlane*>(static_cast<SEntity*>(entity)));
    visitor.ReadOr("lastLandingTime", cTypedRef::Float(&lastLandingTime), cTypedValue::Float(lastLandingTime));
    {
        std::lock_guard lock(planesLock);
        planes.clear();
    }
    if (!visitor.HasField("planes")) return;
    visitor.EnterTable("planes");
    for (int32_t i = 0; visitor.HasField(cPropertyKey::Index(i)); ++i) {
        void* listed = nullptr;
        visitor.Read(cPropertyKey::Index(i), cTypedRef::Entity(&listed));
        AddPlane(dynamic_cast<MPlane*>(static_cast<SEntity*>(listed)));
    }
    visitor.LeaveTable();
}
