#include "units/bases/AirBaseRunway.h"

#include "core/math/Scalar.h"
#include "units/bases/AirBase.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitTypeId.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// The runways made so far, in the order they were made; read by the landing-site search of the
// step jobs, changed only as runways are made and go.
std::recursive_mutex& RunwayLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::vector<AirBaseRunway*>& Runways() {
    static std::vector<AirBaseRunway*> runways;
    return runways;
}

float Wrap(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    angle = std::fmod(angle, 2.0f * kPi);
    if (angle > kPi) angle -= 2.0f * kPi;
    if (angle <= -kPi) angle += 2.0f * kPi;
    return angle;
}

float Dot(const cVector3& a, const cVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The compass heading of a frame's along axis, as entities report theirs.
float HeadingOf(const cMatrix4& m) {
    const cVector3 along = m.Axis(2);
    return -std::atan2(along.x, along.z);
}

bool Removed(const SEntity* entity) {
    return !entity || entity->removalPending;
}

// A base the plane stands on: an airfield first, else a carrier; not one that is removed.
MAirBase* StandingBase(const MPlane& plane) {
    SEntity* parent = plane.parent;
    if (!parent || Removed(parent) || (parent->parent && Removed(parent->parent))) return nullptr;
    if (parent->IsType(UnitType::kAirfield) || parent->IsType(UnitType::kMothership)) return MAirBase::FromEntity(parent);
    return nullptr;
}

} // namespace

AirBaseRunway::AirBaseRunway(SEntity* base, int32_t party, const cMatrix4& frame, float length, float width,
                             bool carrier)
    : base(base), party(party), frame(frame), heading(HeadingOf(frame)), length(length), width(width),
      carrier(carrier) {
    PlaceTouchdown();
    std::lock_guard guard(RunwayLock());
    Runways().push_back(this);
}

AirBaseRunway::AirBaseRunway(MAirBase* airBase, const cVector3& localPos, float width, float length)
    : airBase(airBase), base(airBase ? airBase->Owner() : nullptr), party(0), localPos(localPos), length(length),
      width(width), carrier(base && base->IsType(UnitType::kMothership)) {
    UpdateFrame();
    PlaceTouchdown();
    std::lock_guard guard(RunwayLock());
    Runways().push_back(this);
}

AirBaseRunway::~AirBaseRunway() {
    std::lock_guard guard(RunwayLock());
    std::vector<AirBaseRunway*>& runways = Runways();
    runways.erase(std::remove(runways.begin(), runways.end(), this), runways.end());
}

int32_t AirBaseRunway::Count() {
    std::lock_guard guard(RunwayLock());
    return static_cast<int32_t>(Runways().size());
}

std::vector<AirBaseRunway*> AirBaseRunway::All() {
    std::lock_guard guard(RunwayLock());
    return Runways();
}

LandingInstructions AirBaseRunway::GetLandingInstructions(MPlane* plane) {
    return airBase ? airBase->GetLandingInstructions(plane) : LandingInstructions{};
}

int32_t AirBaseRunway::Party() const {
    return airBase && base ? base->party : party;
}

bool AirBaseRunway::IsUsable() const {
    return usable && (!airBase || !airBase->IsClosed());
}

bool AirBaseRunway::TakesPlane(MPlane* plane) const {
    return !airBase || airBase->CanTakePlane(plane);
}

AirBaseRunway* AirBaseRunway::FindLandingStrip(int32_t party, MPlane* plane, float& distance, bool needBigPlaneSupport,
                                               bool skipDyingOwners) {
    distance = 0.0f;
    MPlaneSquadron* squadron = plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
    if (!squadron) return nullptr;
    const int32_t ownerPlayer = MNetEntity::RoleOwnerSlot(*squadron, 0);
    const bool neutralAllowed = !MNetEntity::IsPlayerSlot(ownerPlayer) && ownerPlayer != 9;
    if (MAirBase* standing = StandingBase(*plane)) {
        const int32_t baseParty = standing->Owner()->party;
        if ((party == 0 || party == 1) && baseParty != party && !(neutralAllowed && baseParty == 2)) return nullptr;
        return standing->Runway();
    }
    const cVector3 position = plane->GetWorldPosition();
    const float planeHeading = plane->GetWorldHeading();
    std::lock_guard guard(RunwayLock());
    AirBaseRunway* best = nullptr;
    float bestScore = 0.0f;
    bool bestInside = false;
    for (AirBaseRunway* runway : Runways()) {
        MAirBase* base = runway->airBase;
        SEntity* owner = base ? base->Owner() : nullptr;
        if (!owner || Removed(owner) || (skipDyingOwners && owner->deadMeat)) continue;
        if (needBigPlaneSupport && !(base->suppplanetypes & 2)) continue;
        if (party >= 0 && owner->party != party && !(neutralAllowed && owner->party > 1)) continue;
        const bool inside = runway->Contains(position);
        float score = 0.0f;
        if (inside) {
            score = std::fabs(Wrap(runway->heading - planeHeading));
        } else {
            cVector3 d = runway->ToTouchdownLocal(position);
            d.y = 0.0f;
            if (d.z > -1500.0f && d.z < 800.0f) d.z *= 0.3f;
            score = Dot(d, d);
        }
        const bool lower = !best || score < bestScore;
        if ((lower && (!bestInside || inside)) || (!lower && inside && !bestInside)) {
            best = runway;
            bestScore = score;
            bestInside = inside;
        }
    }
    if (best && !bestInside) distance = std::sqrt(bestScore);
    return best;
}

void AirBaseRunway::UpdateFrame() {
    if (!base) return;
    const cMatrix4& world = base->GetWorldMatrix();
    frame = world;
    frame.SetTranslation(world.Translation() + world.Axis(0) * localPos.x + world.Axis(1) * localPos.y +
                         world.Axis(2) * localPos.z);
    heading = base->GetWorldHeading();
}

void AirBaseRunway::SetSize(float newWidth, float newLength) {
    width = newWidth;
    length = newLength;
    PlaceTouchdown();
}

void AirBaseRunway::PlaceTouchdown() {
    touchdown.y = 0.5f;
    if (carrier) {
        touchdown.x = 0.0f;
        touchdown.z = -0.5f * length + 10.0f;
    } else {
        const float lane = airBase ? airBase->GetLandingLaneWidth() : 35.0f;
        touchdown.x = std::max(0.0f, 0.5f * (width - lane));
        touchdown.z = -0.5f * length + 35.0f;
    }
}

float AirBaseRunway::Direction() const {
    const cVector3 along = frame.Axis(2);
    float h = std::atan2(along.x, along.z);
    if (h < 0.0f) h += 6.2831853f;
    return h;
}

cVector3 AirBaseRunway::ToRunwayFrame(const cVector3& position) const {
    const cVector3 d = position - frame.Translation();
    return {Dot(d, frame.Axis(0)), Dot(d, frame.Axis(1)), Dot(d, frame.Axis(2))};
}

cVector3 AirBaseRunway::GetTouchdownWorld() const {
    return frame.Translation() + frame.Axis(0) * touchdown.x + frame.Axis(1) * touchdown.y +
           frame.Axis(2) * touchdown.z;
}

cVector3 AirBaseRunway::ToTouchdownLocal(const cVector3& world) const {
    return ToRunwayFrame(world) - touchdown;
}

cVector3 AirBaseRunway::ToFarEnd(const cVector3& world) const {
    return cVector3{0.0f, 0.0f, 0.5f * length} - ToRunwayFrame(world);
}

bool AirBaseRunway::Contains(const cVector3& world, float* height) const {
    const cVector3 local = ToRunwayFrame(world);
    if (height) *height = local.y;
    return std::fabs(local.x) < 0.5f * width && std::fabs(local.z) < 0.5f * length;
}

bool AirBaseRunway::ZoneTest(const cVector3& position, float& distance) const {
    const cVector3 local = ToRunwayFrame(position);
    if (std::fabs(local.x) > 0.5f * width || std::fabs(local.z) > 0.5f * length) return false;
    distance = local.y;
    return true;
}

void AirBaseRunway::GetApproachPoint(float t, cVector3& position, float& approachHeading) {
    cVector3 across = frame.Axis(0);
    cVector3 along = frame.Axis(2);
    const float angle = turnRate * t;
    if (angle != 0.0f) {
        // The strip turned about the world's up axis as far as the heading will have grown.
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const auto turn = [&](const cVector3& v) { return cVector3{v.x * c - v.z * s, v.y, v.z * c + v.x * s}; };
        across = turn(across);
        along = turn(along);
    }
    position = frame.Translation() + across * touchdown.x + frame.Axis(1) * touchdown.y + along * touchdown.z;
    if (base) {
        cVector3 velocity;
        base->GetVelocity(velocity);
        position = position + velocity * t;
    }
    approachHeading = Wrap(heading + angle);
    if (touchdown.z > -20.0f) touchdown.z = -20.0f;
}
