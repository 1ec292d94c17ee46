// The squadron's formation geometry: slot offsets of the five formation kinds, placing the planes
// at their slots, and the separation push away from neighbours.
#include "core/math/Matrix4.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

// Level bombers and type-20 recon planes fly a level frame and the bomber displacement.
bool FliesBomberFormation(const MPlane* leader) {
    return leader && (leader->IsType(16) || leader->IsType(20));
}

cVector3 TransformPoint(const cMatrix4& m, const cVector3& local) {
    return m.Translation() + m.Axis(0) * local.x + m.Axis(1) * local.y + m.Axis(2) * local.z;
}

} // namespace

void MPlaneSquadron::SetFormation(int32_t kind) {
    formation = kind >= 1 && kind <= 5 ? kind : 1;
}

cVector3 MPlaneSquadron::SlotOffset(int32_t slot, int32_t kind, float s, const SquadronFormationParams& params) {
    if (slot <= 0) return {};
    // Saves and messages may carry any number: an unknown kind flies formation 1.
    if (kind < 1 || kind > 5) kind = 1;
    const float n = static_cast<float>((slot + 1) / 2);
    const float slotF = static_cast<float>(slot);
    const cVector3& d = params.displacement;
    const float x = std::max(d.x, 1.8f * params.width);
    cVector3 offset;
    bool guard = false;
    switch (kind) {
    case 1:
        offset = {n * x * s, n * d.y * s, n * d.z * s};
        break;
    case 2:
        offset = {n * x * std::max(0.8f, 2.0f * s - 1.0f), n * d.y * std::clamp(2.2f - 1.2f * s, 0.0f, 1.0f),
                  n * d.z / std::max(1.0f, s)};
        guard = s < 0.2f;
        break;
    case 3:
        if (params.symmetricalPosition)
            offset = {s * n * x + (1.0f - s) * 0.15f * slotF * x, n * d.y * s,
                      s * n * d.z + (1.0f - s) * 0.8f * slotF * d.z};
        else
            offset = {n * x * (0.7f * s + 0.3f), n * d.y * s, n * d.z * (0.25f * s + 0.75f)};
        break;
    case 4:
        offset = {n * x * std::max(0.4f, 1.0f + 0.8f * (s - 1.0f)), n * d.y * std::clamp(2.4f - 1.4f * s, 0.0f, 1.0f),
                  n * d.z * (0.8f * s + 0.2f)};
        guard = s < 0.2f;
        break;
    default:
        offset = {n * x, 0.0f, 0.0f};
        break;
    }
    if (slot % 2 == 1) {
        offset.x = -offset.x;
        if (!guard) {
            if (!params.symmetricalAltitude) offset.y = -offset.y;
            if (!params.symmetricalPosition) offset.z = -offset.z;
        }
    }
    return offset;
}

SquadronFormationParams MPlaneSquadron::FormationParams() const {
    SquadronFormationParams params;
    const MPlaneGlobals* globals = GetPlaneGlobals();
    const auto& follow = globals->pilot.follow;
    params.displacement = FliesBomberFormation(Leader()) ? follow.bomberDisplacement : follow.smallPlaneDisplacement;
    params.symmetricalPosition = follow.symmetricalPosition;
    params.symmetricalAltitude = follow.symmetricalAltitude;
    params.width = planeClass ? planeClass->width : 0.0f;
    return params;
}

bool MPlaneSquadron::GetSlotPosition(int32_t slot, SquadronSlot& out) const {
    MPlane* leader = Leader();
    if (slot <= 0 || !leader) return false;
    cMatrix4 frame = leader->GetWorldMatrix();
    if (FliesBomberFormation(leader)) {
        // A level frame turned by the leader's yaw only.
        const cVector3 at = frame.Translation();
        MatrixRotationY(frame, leader->GetYaw());
        frame.SetTranslation(at);
    }
    out.position = TransformPoint(frame, SlotOffset(slot, formation, spacing, FormationParams()));
    out.yaw = leader->GetYaw();
    out.turnRate = leader->Dynamics().turnRates[1];
    return true;
}

void MPlaneSquadron::PlaceInFormation() {
    MPlane* leader = Leader();
    if (!leader) return;
    isInsideHomeBase = false;
    const float speed = leader->GetSpeed();
    if (!leader->parent) leader->SetLocalMatrix(GetWorldMatrix());
    leader->Dynamics().SetForwardSpeed(speed);
    const cMatrix4 leaderMatrix = leader->GetWorldMatrix();
    const float leaderAltitude = leaderMatrix.Translation().y;
    for (int32_t place = 1; place < kPlaces; ++place) {
        MPlane* plane = PlaneAt(place);
        SquadronSlot slot;
        if (!plane || !GetSlotPosition(plane->formationIndex, slot)) continue;
        // A slot below 10 m is raised to the leader's altitude, but to at most 10 m.
        if (slot.position.y < 10.0f && leaderAltitude > slot.position.y)
            slot.position.y = std::min(leaderAltitude, 10.0f);
        cMatrix4 m = leaderMatrix;
        m.SetTranslation(slot.position);
        plane->SetLocalMatrix(m);
        plane->Dynamics().SetForwardSpeed(speed);
    }
}

void MPlaneSquadron::GetSeparation(MPlane* plane, const cVector3& box, const cVector3& gains, cVector3& push,
                                   cVector3& magnitude, bool useNeighbourList) const {
    (void)useNeighbourList;
    if (!plane) return;
    push = {};
    magnitude = {};
    cMatrix4 inverse;
    MatrixInverseRigid(inverse, plane->GetWorldMatrix());
    const float half[3] = {box.x, box.y, box.z};
    const float gain[3] = {gains.x, gains.y, gains.z};
    float nearPlus[3] = {box.x, box.y, box.z};
    float nearMinus[3] = {box.x, box.y, box.z};
    bool counted = false;
    for (int32_t place = 0; place < kPlaces; ++place) {
        MPlane* other = PlaneAt(place);
        if (!other || other == plane) continue;
        const cVector3 local = TransformPoint(inverse, other->GetWorldPosition());
        float o[3] = {local.x, local.y, local.z};
        if (!(std::fabs(o[0]) < half[0] && std::fabs(o[1]) < half[1] && std::fabs(o[2]) < half[2])) continue;
        counted = true;
        for (int k = 0; k < 3; ++k) {
            if (gain[k] > 0.0f) {
                const float limit = std::fabs(o[k]) / half[k] * gain[k] + 1.0f;
                if (std::fabs(o[k]) < limit) {
                    const bool minus = k == 1 ? plane->formationIndex >= other->formationIndex
                                              : other->formationIndex >= plane->formationIndex;
                    o[k] = minus ? -limit : limit;
                }
            }
            if (o[k] >= 0.0f)
                nearPlus[k] = std::min(nearPlus[k], o[k]);
            else
                nearMinus[k] = std::min(nearMinus[k], -o[k]);
        }
    }
    if (!counted) return;
    float out[3], mag[3];
    for (int k = 0; k < 3; ++k) {
        const float plus = nearPlus[k] < half[k] ? 1.0f - nearPlus[k] / half[k] : 0.0f;
        const float minus = nearMinus[k] < half[k] ? nearMinus[k] / half[k] - 1.0f : 0.0f;
        out[k] = minus + plus;
        mag[k] = std::max(plus, -minus);
    }
    push = {out[0], out[1], out[2]};
    magnitude = {mag[0], mag[1], mag[2]};
}
