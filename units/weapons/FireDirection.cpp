#include "units/weapons/FireDirection.h"

#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/Vehicle.h"
#include "units/devices/Gun.h"
#include "units/weapons/GunBot.h"
#include "world/Globals.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFireFullTurn = 6.2831855f;
// The artillery gunner's slot (gunner group 3).
constexpr size_t kArtillerySlot = 2;

float ThinkTime() {
    const MGlobals* globals = GetGlobals();
    return globals ? globals->weaponDirectorThinkTime : 0.0f;
}

// The vector turned by the rotation rows of the matrix (no translation).
cVector3 Rotate(const cVector3& v, const cMatrix4& m) {
    return m.Axis(0) * v.x + m.Axis(1) * v.y + m.Axis(2) * v.z;
}

} // namespace

FireDirection::FireDirection(MVehicle* unit, SEntity* target) : unit(unit), targetId(target ? target->Id() : 0) {
    level = unit ? unit->GetSkillLevel() : 1;
    lastThinkTime = lastCorrectionTime = VehicleWorldTime();
    const float limit = target && unit ? Limit((unit->GetWorldPosition() - target->GetWorldPosition()).Length()) : 0.0f;
    const ArtillerySubDirectorBotParams& p = Params();
    radius = RandomFloat(1, limit * p.minErrorMul, limit);
    angle = RandomFloat(1, 0.0f, kFireFullTurn);
    TurnOffset();
    if (!target) return;
    cVector3 velocity;
    target->GetVelocity(velocity);
    const float think = ThinkTime();
    targetFrame = target->GetWorldMatrix();
    targetFrame.SetTranslation(targetFrame.Translation() - velocity * think);
    predicted = target->GetWorldPosition() + velocity * think;
    predicted.y = 0.0f;
}

const ArtillerySubDirectorBotParams& FireDirection::Params() const {
    static const ArtillerySubDirectorBotParams none{};
    const MArtillerySubDirectorBotClass* cls = GetBotClassKinds().artillerySubDirector;
    return cls ? cls->Params(level) : none;
}

float FireDirection::RangeRatio(float distance, float referenceRange) {
    if (!(referenceRange > 0.0f)) return 1.0f;
    return std::clamp(distance / referenceRange, 0.0f, 1.0f);
}

float FireDirection::Limit(float distance) const {
    const ArtillerySubDirectorBotParams& p = Params();
    return std::min(p.maxErrorRadius, p.errorRangeMul * distance);
}

void FireDirection::TurnOffset() {
    // (0, 0, radius) turned about the vertical axis: the offset stays level.
    offset = {std::sin(angle) * radius, 0.0f, std::cos(angle) * radius};
}

SEntity* FireDirection::Target() const {
    SEntity* target = EntityFromGameId(targetId);
    return target && !target->deadMeat ? target : nullptr;
}

void FireDirection::Update() {
    SEntity* target = Target();
    if (!target || !unit) return;
    level = unit->GetSkillLevel();
    const ArtillerySubDirectorBotParams& p = Params();
    const cVector3 position = target->GetWorldPosition();
    const float dist = (unit->GetWorldPosition() - position).Length();
    const float ratio = RangeRatio(dist, unit->artilleryRange);
    const float now = VehicleWorldTime();
    bool changed = false;
    if (shotObserved) {
        lastCorrectionTime = now;
        const float approach = p.approachMulMin + (p.approachMulMax - p.approachMulMin) * ratio;
        const float deviation = ratio * ratio * p.deviationMul;
        const float miss = (predicted - position).Length();
        radius = radius * approach + miss * deviation;
        shotObserved = false;
        changed = true;
    } else if (now - lastCorrectionTime > p.errorDistIncStartTime && p.errorDistIncFullTime > 0.0f) {
        radius += p.maxErrorRadius * ratio * (now - lastThinkTime) / p.errorDistIncFullTime;
        changed = true;
    }
    if (changed) {
        radius = std::min(radius, Limit(dist));
        angle = AngleSum(angle, RandomFloat(1, -p.angleChange, p.angleChange));
        TurnOffset();
    }
    // The target is expected to repeat its last move relative to its own heading.
    cVector3 moved = position - targetFrame.Translation();
    moved.y = 0.0f;
    cMatrix4 inverse;
    MatrixInverse(inverse, targetFrame);
    cVector3 local = Rotate(moved, inverse);
    local.y = 0.0f;
    const cMatrix4& frame = target->GetWorldMatrix();
    predicted = position + Rotate(local, frame);
    targetFrame = frame;
    lastThinkTime = now;
}

void FireDirection::ApplyTo(MGun& gun) {
    if (auto* bot = dynamic_cast<MGunBot*>(gun.gunners[kArtillerySlot].get())) bot->ErrorOffset = offset;
    if (!shotObserved) shotObserved = gun.lastShotTime > lastCorrectionTime;
}
