#include "units/air/bot/PilotFollowState.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "units/PartyRecon.h"
#include "units/Plane.h"
#include "units/PlaneGlobals.h"
#include "units/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/classes/PlaneClass.h"
#include "world/ObjectIds.h"
#include "world/entity/ClearingEntityLink.h"

#include <algorithm>
#include <cmath>

PilotFollowState::PilotFollowState(PilotBotCmd& command, float distance) : command(command), distance(distance) {}

PilotFollowState::~PilotFollowState() = default;

SEntity* PilotFollowState::Leader() const {
    return leaderLink ? leaderLink->Target() : nullptr;
}

void PilotFollowState::OnEnter() {
    readiness = 1.0f;
    near = wingFire = false;
    scanTimer = -RandomFloat(1, 0.0f, kScanInterval);
    if (MPlaneSquadron* squadron = command.Squadron()) {
        squadron->SetFormation(1);
        squadron->AssignFormationSlots();
    }
    CheckLeader();
}

void PilotFollowState::SetWanderStrength(MPlane& plane, MPlane& leader) {
    const float bank = std::fabs(PlaneRoll(leader.GetWorldMatrix()));
    plane.Wanderer().multiplier = bank > kWanderBankLimit || leader.playerControl ? 0.0f : 1.0f - 2.0f * bank;
}

void PilotFollowState::OnLeave() {
    leaderLink.reset();
    lockedLeader = nullptr;
    near = wingFire = false;
    command.controls.SetGunFire(false);
    if (MPlane* plane = command.Plane()) plane->formationFlight = false;
}

bool PilotFollowState::ScanAhead(MPlane& plane, MPlane& leader) const {
    const PartyRecon* recon = GetPartyRecon(plane.party);
    if (!recon) return false;
    const cMatrix4& toLeader = leader.GetInverseWorldMatrix();
    for (int32_t id : recon->enemyList) {
        if (id < 0 || id > 0xFFFF) continue;
        SEntity* entity = GetObjectById(static_cast<uint16_t>(id));
        if (!entity || entity->deadMeat || !entity->IsType(EntityType::kVehicle)) continue;
        cVector3 local;
        TransformPoint(local, entity->GetWorldPosition(), toLeader);
        if (!(local.z > 1.0f) || !(local.z < 1.2f * kGunRange)) continue;
        const float x = local.x / local.z;
        const float y = local.y / local.z;
        if (x * x + y * y < 1.5f * kGunSpread * 1.5f * kGunSpread) return true;
    }
    return false;
}

namespace {

float Heading(const cMatrix4& m) {
    const cVector3 forward = m.Axis(2);
    return std::atan2(forward.x, forward.z);
}

} // namespace

bool PilotFollowState::TryFormationLock(MPlane& plane, MPlane& leader) {
    lockedLeader = nullptr;
    if (!leader.playerControl) return false;
    cVector3 local;
    TransformPoint(local, slot, plane.GetInverseWorldMatrix());
    const cMatrix4& own = plane.GetWorldMatrix();
    const cMatrix4& lead = leader.GetWorldMatrix();
    if (!(local.LengthSquared() < kLockSlotDistance2)) return false;
    if (!(std::fabs(PlanePitch(lead) - PlanePitch(own)) < kLockPitch)) return false;
    if (!(std::fabs(AngleDiff(PlaneRoll(lead), PlaneRoll(own))) < kLockBank)) return false;
    if (!(std::fabs(AngleDiff(Heading(lead), Heading(own))) < kLockHeading)) return false;
    if (!(std::fabs(leader.GetSpeed() - plane.GetSpeed()) < kLockSpeed)) return false;
    cVector3 velocity;
    leader.GetVelocity(velocity);
    if (!IsFinite(velocity)) return false;
    plane.formationFlight = true;
    lockedLeader = &leader;
    plane.Dynamics().SetWorldVelocity(velocity);
    return true;
}

bool PilotFollowState::CheckLeader() {
    MPlaneSquadron* squadron = command.Squadron();
    MPlane* plane = command.Plane();
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (!plane || !leader || leader == plane) {
        leaderLink.reset();
        return false;
    }
    // A link is bound to its entity for life: a new leader takes a new one.
    if (Leader() != leader) leaderLink = std::make_unique<cClearingEntityLink>(leader);
    return true;
}

void PilotFollowState::Update(float dt) {
    readiness = 1.0f;
    if (!CheckLeader()) return;
    MPlaneSquadron& squadron = *command.Squadron();
    MPlane* plane = command.Plane();
    MPlane* leader = squadron.Leader();
    SquadronSlot found;
    if (!squadron.GetSlotPosition(plane->formationIndex, found)) return;
    slot = found.position;
    {
        const sPilotTuning::sFollow& tuning = GetPlaneGlobals()->pilot.follow;
        const cVector3 off = slot - plane->GetWorldPosition();
        near =
            off.LengthSquared() < tuning.goodPositionDist * tuning.goodPositionDist &&
            cVector3::Dot(leader->GetWorldMatrix().Axis(2), plane->GetWorldMatrix().Axis(2)) > tuning.goodPositionDir;
    }
    if (near) SetWanderStrength(*plane, *leader);
    // In its slot the wingman joins its leader's fire at what lies straight ahead.
    scanTimer -= dt;
    if (scanTimer <= 0.0f) {
        scanTimer += kScanInterval;
        wingFire = near && (wingFire || leader->gunFire) && ScanAhead(*plane, *leader);
    }
    if (TryFormationLock(*plane, *leader)) {
        // Locked in the slot: ready, and the sticks stay as they were.
        command.controls.HoldCurrentInputs();
        command.controls.SetGunFire(wingFire);
        command.controls.drivingState = 2;
        command.controls.followedLeader = near ? leader : nullptr;
        squadron.SetFollowValue(squadron.IndexOfPlane(plane), readiness);
        return;
    }
    command.controls.SetGunFire(wingFire);
    command.controls.drivingState = 2;
    // Close behind the leader the formation flies the plane (the avoidance leaves it alone).
    command.controls.followedLeader = near ? leader : nullptr;
    const cMatrix4& lm = leader->GetWorldMatrix();
    cVector3 forward = lm.Axis(2);
    forward.y = 0.0f;
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (length > 1e-4f) forward = forward * (1.0f / length);
    const cVector3 position = plane->GetWorldPosition();
    const cVector3 gap = slot - position;
    const float along = gap.x * forward.x + gap.z * forward.z;

    PilotControls& s = command.controls;
    // In a turn the point ahead of the slot lies on the leader's tangent: steering for it alone
    // banks only once the wingman has slid far outside. The leader's bank comes first, the
    // steering corrects round it; the wingman may bank a little more than the leader to win back
    // its slot.
    float bank = PlaneRoll(leader->flight.matrix);
    const cVector3 aim = slot + forward * kSlotLookAhead;
    const float dx = aim.x - position.x;
    const float dz = aim.z - position.z;
    if (dx * dx + dz * dz > 1.0f) {
        const cVector3 own = plane->GetWorldMatrix().Axis(2);
        bank += MPilotBot::BankFor(std::atan2(own.x, own.z), std::atan2(dx, dz));
    }
    const float limit = MPilotBot::kMaxBank + MPilotBot::kFollowerExtraBank;
    s.SetBank(std::clamp(bank, -limit, limit));
    s.ClimbTowards(slot.y, position.y, plane->GetSpeed());
    float speed = leader->GetSpeed() + std::clamp(kSlotSpeedGain * along, -kSlotSpeedLimit, kSlotSpeedLimit);
    if (const MPlaneClass* cls = plane->Class())
        speed = std::clamp(speed, 1.15f * cls->GetStallSpeed(), 0.97f * cls->maxSpd);
    s.SetSpeed(speed);
    s.SetYaw(0.0f);

    readiness =
        std::clamp(1.0f - std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) / kReadinessRange, 0.0f, 1.0f);
    squadron.SetFollowValue(squadron.IndexOfPlane(plane), readiness);
}
