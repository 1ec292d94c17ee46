// The landing pattern of an air base: squadrons stacked on holding levels above and behind the
// runway, their planes' approach states, the path each still has to fly to the touchdown point and
// the speed factor that spaces them on it. The pilots fly what they are told.
#include "units/bases/AirBase.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "units/bases/AirBaseRunway.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitTypeId.h"
#include "units/air/PlaneDynamics.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegree = kPi / 180.0f;
constexpr float kFarAway = 999999.0f;

const sPilotTuning::sLanding& Tuning() {
    return GetPlaneGlobals()->pilot.landing;
}

// y0 at x0 and below, y1 at x1 and above, straight between.
float LerpClamped(float x, float x0, float y0, float x1, float y1) {
    if (x1 == x0) return x < x0 ? y0 : y1;
    const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return y0 + (y1 - y0) * t;
}

float WrapPi(float a) {
    if (!std::isfinite(a)) return 0.0f;
    a = std::fmod(a, 2.0f * kPi);
    if (a > kPi) a -= 2.0f * kPi;
    if (a <= -kPi) a += 2.0f * kPi;
    return a;
}

// The compass heading of a horizontal vector: from +z towards +x, in [0, 2 pi).
float Compass(float x, float z) {
    float h = std::atan2(x, z);
    if (h < 0.0f) h += 2.0f * kPi;
    return h;
}

float PlaneHeading(const MPlane& plane) {
    const cVector3 forward = const_cast<MPlane&>(plane).GetWorldMatrix().Axis(2);
    return Compass(forward.x, forward.z);
}

float HorizontalDistance(const cVector3& a, const cVector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

cVector3 PositionOf(const MPlane& plane) {
    return const_cast<MPlane&>(plane).GetWorldPosition();
}

bool Flying(const MPlane& plane) {
    return plane.State() == PlaneState::kFlying;
}

bool Landed(const MPlane& plane) {
    return plane.flight.planelanded;
}

MPlane* PlaneOfId(int32_t id) {
    return id ? MPlane::FromEntity(EntityFromGameId(id)) : nullptr;
}

MPlaneSquadron* SquadronOfPlane(const MPlane& plane) {
    return MPlaneSquadron::FromEntity(plane.Squadron());
}

bool InSquadron(const MPlane& plane, const SEntity* squadron) {
    return squadron && plane.SquadronId() != 0 && plane.SquadronId() == squadron->Id();
}

} // namespace

// --- Queue membership ----------------------------------------------------------------------------

int32_t MAirBase::FindLandingSquadron(const SEntity* squadron) const {
    if (!squadron) return -1;
    for (size_t i = 0; i < landingSquadrons.size(); ++i)
        if (landingSquadrons[i]->squadron.Get() == squadron) return static_cast<int32_t>(i);
    return -1;
}

void MAirBase::RemoveLandingSquadronAt(int32_t index) {
    // The last entry takes the place of the removed one.
    landingSquadrons[static_cast<size_t>(index)] = std::move(landingSquadrons.back());
    landingSquadrons.pop_back();
}

AirBaseRunway* MAirBase::EnterLandingQueue(SEntity* squadron) {
    if (!squadron) return nullptr;
    std::lock_guard lock(squadronLock);
    // Entries of destroyed squadrons hold an empty link: they leave first.
    std::erase_if(landingSquadrons, [](const auto& entry) { return !entry->squadron.Get(); });
    if (FindLandingSquadron(squadron) >= 0 && runway) return runway.get();
    if (FindLandingSquadron(squadron) < 0) {
        int32_t level = -1;
        for (const auto& entry : landingSquadrons)
            level = std::max(level, entry->waitingPos);
        auto entry = std::make_unique<LandingSquadronEntry>();
        entry->squadron.Set(squadron);
        entry->waitingPos = level + 1;
        landingSquadrons.push_back(std::move(entry));
    }
    std::lock_guard slotHold(slotLock);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]->Squadron() != squadron) continue;
        EnterSlotState(static_cast<int32_t>(i), kSlotReturning);
        SendSlotStatus(static_cast<int32_t>(i));
    }
    return runway.get();
}

int32_t MAirBase::GetSquadronWaitingPos(const SEntity* squadron) {
    std::lock_guard lock(squadronLock);
    const int32_t at = FindLandingSquadron(squadron);
    return at < 0 ? -1 : landingSquadrons[static_cast<size_t>(at)]->waitingPos;
}

int32_t MAirBase::GetWaitingPos(const MPlane* plane) {
    return plane ? GetSquadronWaitingPos(plane->Squadron()) : -1;
}

bool MAirBase::IsSquadronLanding(const SEntity* squadron) {
    std::lock_guard lock(squadronLock);
    return FindLandingSquadron(squadron) >= 0;
}

size_t MAirBase::LandingPlaneCount() {
    std::lock_guard lock(planeLock);
    return landingPlanes.size();
}

void MAirBase::LeaveLandingQueue(const SEntity* squadron) {
    std::lock_guard lock(squadronLock);
    const int32_t at = FindLandingSquadron(squadron);
    if (at < 0) return;
    RemoveLandingSquadronAt(at);
    {
        std::lock_guard planeHold(planeLock);
        std::erase_if(landingPlanes, [&](const LandingPlaneEntry& entry) {
            const MPlane* plane = PlaneOfId(entry.planeId);
            return plane && InSquadron(*plane, squadron);
        });
    }
    std::lock_guard slotHold(slotLock);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]->Squadron() != squadron) continue;
        EnterSlotState(static_cast<int32_t>(i), kSlotSent);
        SendSlotStatus(static_cast<int32_t>(i));
    }
}

void MAirBase::LeaveAllLandingQueues(const SEntity* squadron) {
    for (AirBaseRunway* strip : AirBaseRunway::All())
        if (MAirBase* base = strip->AirBase()) base->LeaveLandingQueue(squadron);
}

void MAirBase::OnSquadronLanded(const SEntity* squadron) {
    std::lock_guard lock(squadronLock);
    const int32_t at = FindLandingSquadron(squadron);
    if (at >= 0) RemoveLandingSquadronAt(at);
    std::lock_guard slotHold(slotLock);
    for (size_t i = 0; i < slots.size(); ++i) {
        AirBaseSlot& slot = *slots[i];
        if (!squadron || slot.Squadron() != squadron) continue;
        slot.SetSquadron(nullptr);
        MVehicleClass* cls = slot.planeClass;
        slot.SetClass(nullptr, 0);
        slot.SetClass(cls, 0);
        EnterSlotState(static_cast<int32_t>(i), kSlotInHangar);
        slot.count =
            std::max(0, std::min({slot.refillCount, GetStockAvailable(cls), maxInAirPlanes - GetPlanesAssigned()}));
        SendSlotStatus(static_cast<int32_t>(i));
    }
}

void MAirBase::SetPlaneAbort(const MPlane* plane) {
    if (!plane) return;
    std::lock_guard lock(planeLock);
    for (LandingPlaneEntry& entry : landingPlanes)
        if (entry.planeId == plane->Id()) entry.abort = true;
}

void MAirBase::ClearPlaneAbort(const MPlane* plane) {
    if (!plane) return;
    std::lock_guard lock(planeLock);
    for (LandingPlaneEntry& entry : landingPlanes)
        if (entry.planeId == plane->Id()) entry.abort = false;
}

LandingPlaneEntry* MAirBase::FindLandingPlane(const MPlane* plane) {
    if (!plane) return nullptr;
    for (LandingPlaneEntry& entry : landingPlanes)
        if (entry.planeId == plane->Id()) return &entry;
    return nullptr;
}

bool MAirBase::GetLandingEntry(const MPlane* plane, LandingPlaneEntry& out) {
    std::lock_guard lock(planeLock);
    const LandingPlaneEntry* entry = FindLandingPlane(plane);
    if (!entry) return false;
    out = *entry;
    return true;
}

// --- Geometry ------------------------------------------------------------------------------------

float MAirBase::CircleRadius(const MPlane* plane) {
    if (!plane) return 500.0f;
    const float planes = static_cast<float>(LandingPlaneCount());
    const auto& change = Tuning().radiusChange;
    const float s = LerpClamped(planes, change[0], 1.0f, change[1], 2.5f);
    return plane->GetLandingCircleRadius() * s * s;
}

cVector3 MAirBase::HoldingPoint(const MPlane* plane, bool side) {
    if (!runway || !plane) return {};
    const float radius = CircleRadius(plane);
    const float level = static_cast<float>(GetWaitingPos(plane));
    const cVector3& t = runway->Touchdown();
    cVector3 local{side ? t.x + radius : t.x - radius, 20.0f * level + Tuning().posAlt,
                   -Tuning().posBehind - 60.0f * level};
    if (IsEntityType16Or22(plane)) local.z -= 250.0f;
    const cMatrix4& frame = runway->Frame();
    return frame.Translation() + frame.Axis(0) * local.x + frame.Axis(1) * local.y + frame.Axis(2) * local.z;
}

bool MAirBase::SideOf(const MPlane* plane, bool ownX, bool zeroPositive) {
    if (!runway || !plane) return zeroPositive;
    float x = 0.0f;
    MPlaneSquadron* squadron = ownX ? nullptr : SquadronOfPlane(*plane);
    if (!squadron) {
        x = runway->ToTouchdownLocal(PositionOf(*plane)).x;
    } else {
        for (int32_t place = 0; place < 5; ++place)
            if (const MPlane* member = squadron->PlaneAt(place); member && Flying(*member))
                x += runway->ToTouchdownLocal(PositionOf(*member)).x;
    }
    return zeroPositive ? x >= 0.0f : x > 0.0f;
}

bool MAirBase::IsFar(const MPlane* plane) const {
    return runway && HorizontalDistance(PositionOf(*plane), runway->GetTouchdownWorld()) > Tuning().standbyDist;
}

bool MAirBase::IsBeyondStandby(const MPlane* plane) const {
    return runway && Flying(*plane) &&
           HorizontalDistance(PositionOf(*plane), runway->GetTouchdownWorld()) > 1.2f * Tuning().standbyDist;
}

bool MAirBase::IsAtHoldingPoint(const MPlane* plane) {
    if (!runway || Landed(*plane)) return false;
    const bool side = SideOf(plane, true, false);
    const float radius = CircleRadius(plane);
    const cVector3 at = PositionOf(*plane);
    const cVector3 hold = HoldingPoint(plane, side);
    const float d = HorizontalDistance(at, hold);
    if (d > 1.6f * radius) return false;
    const float circling = Compass(hold.x - at.x, hold.z - at.z) + (side ? -90.0f : 90.0f) * kDegree;
    const float limit = LerpClamped(d, 0.25f * radius, 45.0f * kDegree, 0.8f * radius, 20.0f * kDegree);
    return std::fabs(WrapPi(PlaneHeading(*plane) - circling)) < limit;
}

bool MAirBase::IsHeadingForHoldingPoint(const MPlane* plane) {
    if (!runway || !plane) return false;
    if (InApproachCone(plane) || IsAtHoldingPoint(plane)) return true;
    const cVector3 at = PositionOf(*plane);
    if (HorizontalDistance(at, runway->GetTouchdownWorld()) > Tuning().standbyDist) return false;
    const cVector3 hold = HoldingPoint(plane, SideOf(plane, true, true));
    const float d = HorizontalDistance(at, hold);
    const float limit =
        LerpClamped(d, Tuning().posBehind, 80.0f * kDegree, 0.6f * Tuning().standbyDist, 30.0f * kDegree);
    return std::fabs(WrapPi(PlaneHeading(*plane) - Compass(hold.x - at.x, hold.z - at.z))) < limit;
}

bool MAirBase::InApproachCone(const MPlane* plane) const {
    if (!plane) return false;
    const int32_t state = plane->State();
    if (!Landed(*plane) && (state == PlaneState::kLocked || state == PlaneState::kRunway)) return false;
    if (!Flying(*plane)) return true;
    if (const SEntity* parent = plane->parent;
        parent && (parent->IsType(UnitType::kAirfield) || parent->IsType(UnitType::kMothership)))
        return true;
    if (!runway) return false;
    const cVector3 at = PositionOf(*plane);
    const cVector3 local = runway->ToTouchdownLocal(at);
    const float k = runway->GetRollOutLength();
    const float z = local.z - 1.5f * k;
    if (local.y > 5.0f - 2.0f * std::tan(Tuning().approachAngle) * z) return false;
    const float half = 0.5f * runway->Width();
    float x = 0.0f;
    if (local.x > 0.0f && local.x - half > 0.0f)
        x = local.x - half;
    else if (local.x <= 0.0f && local.x + half < 0.0f)
        x = local.x + half;
    const float reach = std::sqrt(x * x + local.y * local.y + z * z) - 1.5f * k;
    if (reach > 1.1f * Tuning().posBehind) return false;
    const cVector3 along = runway->Frame().Axis(2);
    const float runwayHeading = Compass(along.x, along.z);
    const cVector3 touchdown = runway->GetTouchdownWorld();
    float bearing = Compass(touchdown.x - at.x, touchdown.z - at.z);
    if (std::fabs(x) < 1.0f && z > -2.0f * k) bearing = runwayHeading;
    const float heading = PlaneHeading(*plane);
    if (std::fabs(WrapPi(heading - runwayHeading)) >= 0.5f * kPi) return false;
    return std::fabs(WrapPi(heading - bearing)) <
           LerpClamped(reach, 0.0f, 30.0f * kDegree, 1.25f * Tuning().posBehind, 90.0f * kDegree);
}

// --- Instructions and polling --------------------------------------------------------------------

LandingInstructions MAirBase::GetLandingInstructions(MPlane* plane) {
    LandingInstructions out;
    if (!plane) return out;
    if (SEntity* squadron = plane->Squadron(); squadron && !IsSquadronLanding(squadron)) EnterLandingQueue(squadron);
    LandingPlaneEntry entry;
    if (GetLandingEntry(plane, entry)) {
        out.speedmul = entry.speedmul;
        out.state = entry.state;
        out.side = entry.leftside;
    } else {
        out.speedmul = 1.0f;
        out.state = Landed(*plane) ? 4 : 1;
        out.side = SideOf(plane, false, true);
    }
    out.radius = CircleRadius(plane);
    out.holdingPoint = HoldingPoint(plane, out.side);
    return out;
}

void MAirBase::PollLandingSquadrons(float dt) {
    std::lock_guard lock(squadronLock);
    for (size_t i = 0; i < landingSquadrons.size(); ++i) {
        LandingSquadronEntry& entry = *landingSquadrons[i];
        entry.pollTimer -= dt;
        if (entry.pollTimer >= 0.0f) continue;
        const float old = entry.pollInterval;
        MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entry.squadron.Get());
        const float next = squadron ? UpdateLandingSquadron(squadron) : 1.0f;
        entry.pollInterval = next;
        entry.pollTimer = std::min(old, next);
    }
}

float MAirBase::UpdateLandingSquadron(MPlaneSquadron* squadron) {
    MPlane* leader = squadron ? squadron->PlaneAt(0) : nullptr;
    if (!leader || !runway) return 1.0f;
    std::lock_guard lock(planeLock);
    LandingPlaneEntry* lead = FindLandingPlane(leader);
    if (lead) {
        UpdatePlaneState(*lead, true, 0, 0.0f);
        ComputeSpeedMul(*lead);
        const int32_t leaderState = lead->state;
        const float leaderDistance = lead->distance;
        if (IsBeyondStandby(leader)) {
            std::erase_if(landingPlanes, [&](const LandingPlaneEntry& entry) {
                const MPlane* plane = PlaneOfId(entry.planeId);
                return plane && InSquadron(*plane, squadron);
            });
            return 1.0f;
        }
        for (LandingPlaneEntry& entry : landingPlanes) {
            const MPlane* plane = PlaneOfId(entry.planeId);
            if (!plane || plane == leader || !InSquadron(*plane, squadron)) continue;
            UpdatePlaneState(entry, false, leaderState, leaderDistance);
            ComputeSpeedMul(entry);
        }
        return leaderState == 3 || leaderState == 4 ? 0.25f : 1.0f;
    }
    if (IsFar(leader)) return 1.0f;
    const bool side = SideOf(leader, true, true);
    for (int32_t place = 0; place < 5; ++place) {
        const MPlane* plane = squadron->PlaneAt(place);
        if (!plane) continue;
        LandingPlaneEntry entry;
        entry.planeId = plane->Id();
        entry.distance = Tuning().standbyDist;
        entry.speedmul = 1.0f;
        entry.abort = false;
        entry.leftside = side;
        entry.state = place == 0 ? 3 : 1;
        landingPlanes.push_back(entry);
    }
    return 0.0f;
}

void MAirBase::UpdatePlaneState(LandingPlaneEntry& entry, bool asLeader, int32_t leaderState, float leaderDistance) {
    const MPlane* plane = PlaneOfId(entry.planeId);
    if (!plane) return;
    if (Landed(*plane)) {
        entry.state = 4;
        entry.distance = -1.0f;
        entry.speedmul = 1.0f;
        return;
    }
    if (!Flying(*plane) || entry.abort) {
        entry.state = asLeader ? 2 : 1;
        entry.distance = kFarAway;
        entry.speedmul = 1.0f;
        return;
    }
    const bool cleared = CanOperate() && entry.speedmul > 0.0f;
    if (asLeader) {
        if (InApproachCone(plane))
            entry.state = cleared ? 4 : 3;
        else
            entry.state = IsAtHoldingPoint(plane) ? 3 : (IsFar(plane) ? 1 : 2);
    } else {
        MPlaneSquadron* squadron = SquadronOfPlane(*plane);
        const MPlane* leader = squadron ? squadron->PlaneAt(0) : nullptr;
        switch (leaderState) {
        case 1:
            entry.state = 1;
            break;
        case 2:
            entry.state = IsFar(plane) ? 1 : (IsHeadingForHoldingPoint(leader) ? 2 : 1);
            break;
        case 3:
            entry.state = 3;
            break;
        default:
            entry.state = cleared && InApproachCone(plane) ? 4 : 3;
            break;
        }
    }
    ComputeDistance(entry);
    if (!asLeader) entry.distance = std::max(entry.distance, leaderDistance + 1.0f);
}

void MAirBase::ComputeDistance(LandingPlaneEntry& entry) {
    const MPlane* plane = PlaneOfId(entry.planeId);
    if (!plane || !runway) return;
    if (Landed(*plane)) {
        entry.distance = -1.0f;
        return;
    }
    if (!Flying(*plane) || entry.abort) {
        entry.distance = kFarAway;
        return;
    }
    const bool own = entry.state == 3 || entry.state == 4;
    const bool side = SideOf(plane, own, own);
    entry.leftside = side;
    const cVector3 at = PositionOf(*plane);
    const float d = HorizontalDistance(at, runway->GetTouchdownWorld());
    if (entry.state == 4) {
        entry.distance = d;
        return;
    }
    const float radius = CircleRadius(plane);
    const cVector3 hold = HoldingPoint(plane, side);
    const float vx = at.x - hold.x;
    const float vz = at.z - hold.z;
    const float dv = std::max(1.0f, std::sqrt(vx * vx + vz * vz));
    const cVector3 along = runway->Frame().Axis(2);
    const float exit = Compass(along.x, along.z) + (side ? -90.0f : 90.0f) * kDegree;
    const float phi = Compass(vx, vz);
    const float a = std::acos(std::min(1.0f, radius / dv));
    const float theta = side ? phi + a : phi - a;
    float beta = WrapPi(side ? exit - theta : theta - exit);
    if (beta < -5.0f * kDegree && !InApproachCone(plane)) beta += 2.0f * kPi;
    float path = Tuning().posBehind + std::min(radius, dv) * beta;
    if (dv > radius) {
        const cVector3 tangent{hold.x + radius * std::sin(theta), hold.y, hold.z + radius * std::cos(theta)};
        path += HorizontalDistance(at, tangent);
    }
    entry.distance = std::max(d, path);
}

void MAirBase::ComputeSpeedMul(LandingPlaneEntry& entry) {
    MPlane* plane = PlaneOfId(entry.planeId);
    if (!plane) return;
    if (!Flying(*plane) || entry.abort) {
        entry.speedmul = 1.0f;
        return;
    }
    MPlaneSquadron* squadron = SquadronOfPlane(*plane);
    const MPlane* leader = squadron ? squadron->PlaneAt(0) : nullptr;
    const bool isLeader = leader == plane;
    int32_t ahead = 0;
    float first = 0.0f;
    float gap = kFarAway;
    for (const LandingPlaneEntry& other : landingPlanes) {
        const MPlane* t = PlaneOfId(other.planeId);
        if (!t || t == plane || !Flying(*t) || other.abort || other.distance <= 0.0f) continue;
        const bool sameSquadron = squadron && InSquadron(*t, squadron);
        if (isLeader && sameSquadron) continue;
        bool counts = false;
        if (entry.state == 4)
            counts = other.state == 4;
        else if (entry.state == 3 || (isLeader && entry.state == 2))
            counts = other.state == 3 || other.state == 4;
        else
            counts = sameSquadron;
        if (!counts) continue;
        const float difference = entry.distance - other.distance;
        bool isAhead = false;
        if (!isLeader && t == leader) {
            isAhead = true;
        } else if (difference > 70.0f) {
            isAhead = true;
        } else if (difference >= -70.0f) {
            if (t->squadronIndex != plane->squadronIndex)
                isAhead = t->squadronIndex < plane->squadronIndex;
            else if (entry.leftside != other.leftside)
                isAhead = entry.leftside && !other.leftside;
            else
                isAhead = t->Id() < plane->Id();
        }
        if (!isAhead) continue;
        first = ahead == 0 ? other.distance : std::min(first, other.distance);
        gap = std::min(gap, difference);
        ++ahead;
    }
    // The speed and the distance divide: both are floored so the factor stays finite.
    const float speed = std::max(0.1f, plane->GetSpeed());
    const float distance = std::max(1.0f, entry.distance);
    const float follow = Tuning().followDistTime;
    if (ahead > 0) {
        gap = std::max(0.0f, gap);
        const float tau = 1.2f * follow;
        const float u = gap / speed;
        float m1 = 0.0f;
        if (entry.state == 4)
            m1 = u < 0.4f * tau ? 0.0f : LerpClamped(u, 0.7f * tau, 0.01f, 1.1f * tau, 1.1f);
        else
            m1 = u < 0.5f * tau ? 0.0f : LerpClamped(u, 0.75f * tau, 0.01f, 1.25f * tau, 2.0f);
        const float want = tau * static_cast<float>(ahead) * speed + first;
        const float r = (entry.distance - want) / distance;
        const float m2 = LerpClamped(r, -0.15f, 0.01f, 0.15f, 2.0f);
        entry.speedmul = std::min(m1, m2);
        return;
    }
    entry.speedmul = 1.0f;
    if (entry.state != 4) return;
    const float tt = entry.distance / speed;
    const float since = std::max(0.0f, GetWorldClock().worldTime - lastLandingTime);
    entry.speedmul = LerpClamped(since + tt, 0.75f * follow, 0.01f, follow, 1.0f);
    if (tt < 0.25f * follow && !(since >= 0.4f * follow && landingAreaClear)) entry.speedmul = 0.0f;
}
