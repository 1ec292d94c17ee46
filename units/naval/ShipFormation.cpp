// The ship's side of formations: its track, and the course and coordinates a formation reads from
// a leader ship.
#include "ai/NavigatorBot.h"
#include "net/messages/ShipMsgs.h"
#include "units/Formation.h"
#include "units/SessionRole.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"

#include <cmath>

void MShip::GetTrackOffset(const cVector3& point, float& lateral, float& along) const {
    const ShipTrack& track = formationTrail;
    int32_t k = 0;
    float best = (track.Back(0).position - point).LengthSquared();
    for (int32_t j = 1; j < ShipTrack::kPoints; ++j) {
        const float d = (track.Back(j).position - point).LengthSquared();
        if (d < best) {
            best = d;
            k = j;
        }
    }
    int32_t a = k;
    if (k == 0) {
        a = 0;
    } else if (k == ShipTrack::kPoints - 1) {
        a = k - 1;
    } else {
        const float newer = (track.Back(k - 1).position - point).LengthSquared();
        const float older = (track.Back(k + 1).position - point).LengthSquared();
        a = newer > older ? k : k - 1;
    }
    const cVector3& pa = track.Back(a).position;
    const cVector3& pb = track.Back(a + 1).position;
    cVector3 u = pa - pb;
    const float length = std::sqrt(u.LengthSquared());
    u = length > 0.0f ? u * (1.0f / length) : cVector3{0.0f, 0.0f, 1.0f};
    const cVector3 w = pa - point;
    const float proj = cVector3::Dot(w, u);
    float sum = 0.0f;
    for (int32_t j = 0; j <= a; ++j)
        sum += track.Back(j).dist;
    along = proj + sum;
    const float cross = w.x * u.z - u.x * w.z;
    const float side = cross > 0.0f ? 1.0f : (cross < 0.0f ? -1.0f : 0.0f);
    const cVector3 perp = w - u * proj;
    const float perpSquared = perp.LengthSquared();
    lateral = perpSquared > 1e-10f ? side * std::sqrt(perpSquared) : 0.0f;
}

void MShip::CopyLeaderTrack(const MShip& leader) {
    formationTrail.CopyFrom(leader.formationTrail);
    const cVector3 own = const_cast<MShip*>(this)->GetWorldPosition();
    const cVector3 lead = const_cast<MShip&>(leader).GetWorldPosition();
    formationTrail.offset = {lead.x - own.x + leader.formationTrail.offset.x, 0.0f,
                             lead.z - own.z + leader.formationTrail.offset.z};
}

void MShip::ResetWakeAndTrack() {
    const cMatrix4& m = GetWorldMatrix();
    heading = std::atan2(m.m[2][0], m.m[2][2]);
    RestartWakeEffects();
    // The waves take their place again at once.
    bowWaveTimer = 1.0f;
    sternWaveTimer = 1.0f;
    formationTrail.Reset(m.Translation(), heading);
}

void MShip::StepFormation(float dt) {
    formationTrail.AddPoint(GetWorldPosition(), heading, GetCurrentTurnRate());
    if (!formation || !IsFormationLeader(this)) return;
    formationTimer -= dt;
    if (formationTimer < 0.0f) {
        formationTimer += GetShipGlobals()->formation.updateInterval;
        if (formationTimer < 0.0f) formationTimer = 0.0f;
        formation->OptimiseSlots();
    }
}

void GetShipCoursePoint(const MShip& leader, float longitudinal, cVector3& point, cVector3& direction,
                        float& turnRate) {
    leader.GetTrackPoint(-longitudinal, point, direction, turnRate);
}

void GetShipFormationCoords(const MShip& leader, const cVector3& point, float& lateral, float& longitudinal) {
    float along = 0.0f;
    leader.GetTrackOffset(point, lateral, along);
    longitudinal = -along;
}

void MShip::TakeOverLead(MShip& newLeader, MShip& oldLeader) {
    if (&newLeader == &oldLeader) return;
    // The followers keep their stations on the path the old leader sailed until the new leader's
    // own wake replaces it.
    newLeader.CopyLeaderTrack(oldLeader);
    if (!newLeader.navigator || !oldLeader.navigator) return;
    const cVector3 shift = newLeader.GetWorldPosition() - oldLeader.GetWorldPosition();
    newLeader.navigator->TakeOverState(*oldLeader.navigator, shift.x, shift.z);
}

namespace {

// A member of a formation other than its leader.
bool IsFollower(const MShip& ship) {
    const MFormation* formation = ship.formation;
    return formation && formation->Leader() && formation->Leader() != &ship;
}

// The leader calls every other member into its slot (the zero point is that order).
void PlaceFollowers(MShip& leader) {
    MFormation* formation = leader.formation;
    if (!formation || formation->Leader() != &leader) return;
    for (int32_t i = 0; i < formation->Count(); ++i)
        if (MVehicle* member = formation->Unit(i); member && member != &leader) member->SetPosition({});
}

} // namespace

void MShip::SetPosition(const cVector3& point) {
    const bool client = SessionRole::IsClient();
    const bool follower = !client && IsFollower(*this);
    if (follower && point.LengthSquared() > 25.0f) return;
    syncTimer = 1.25f;
    cVector3 target = point;
    FormationSlotPose slot;
    if (follower) {
        formation->GetSlotPose(this, slot, 1.0f, 1.0f);
        target = {slot.x, 0.0f, slot.z};
    }
    if (SessionRole::IsHost()) {
        MEntityRelocateMsg relocate(target);
        relocate.formationValue = formation ? formation->shape : 0;
        MNetEntity::SendToObservers(this, relocate, nullptr);
    }
    MVehicle::SetPosition(target);
    if (hull) hull->SetTransform(GetWorldMatrix());
    StoreTransform();
    ResetWakeAndTrack();
    if (follower)
        SetHeading(-std::atan2(slot.dirX, slot.dirZ));
    else if (!client)
        PlaceFollowers(*this);
}

void MShip::SetHeading(float heading) {
    const bool client = SessionRole::IsClient();
    const bool follower = IsFollower(*this);
    if (SessionRole::IsHost() && !follower) {
        MEntityRelocateMsg relocate;
        relocate.hasHeading = true;
        relocate.heading = heading;
        relocate.formationValue = formation ? formation->shape : 0;
        MNetEntity::SendToObservers(this, relocate, nullptr);
    }
    syncTimer = 1.25f;
    MVehicle::SetHeading(heading);
    if (hull) hull->SetTransform(GetWorldMatrix());
    StoreTransform();
    ResetWakeAndTrack();
    if (!client && !follower) PlaceFollowers(*this);
}

void MShip::SetTransform(const cMatrix4& matrix) {
    MVehicle::SetTransform(matrix);
    if (hull) hull->SetTransform(GetWorldMatrix());
    StoreTransform();
    ResetWakeAndTrack();
}
