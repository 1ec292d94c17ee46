#include "units/naval/ShipDamageControl.h"

#include "core/DebugLog.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "net/messages/ShipMsgs.h"
#include "units/FragileClass.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/ShipNetDelivery.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/ScoringEvents.h"
#include "world/WarningManager.h"
#include "world/entity/HitRecord.h"

#include <cmath>

namespace {

using ShipNetDelivery::kPostEverywhere;
constexpr int32_t kUnitType = 4;
constexpr int32_t kPlaneType = 15;

bool IsAuthority() {
    return !IsSessionClient();
}

// Lets a running effect play out: stopped, and dropped by the effect system once it is empty.
void LetGo(cRefPtr<cEffect>& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect.Reset();
}

} // namespace

MShipDamageControl::MShipDamageControl(MShip* owner) : owner(owner) {
    const MShipGlobals* globals = GetShipGlobals();
    leakTickDamage = globals ? globals->waterTickDamage : 0.0f;
    fireTickDamage = globals ? globals->fireTickDamage : 0.0f;
}

MShipDamageControl::~MShipDamageControl() {
    for (cRefPtr<cEffect>& effect : failureEffects)
        LetGo(effect);
}

cEffect* MShipDamageControl::FailureEffect(int32_t id) const {
    return id >= 0 && id < kFailureSlots ? failureEffects[static_cast<size_t>(id)].Get() : nullptr;
}

void MShipDamageControl::Drain(float& level, float& marker, float tickDamage, float multiplier, float dt) {
    const float old = level;
    level -= dt;
    if (level < 0.0f) {
        level = 0.0f;
        marker = 0.0f;
    }
    const float used = old - level;
    if (used > 0.0f && multiplier != 0.0f && owner) owner->TakeDamage(used * tickDamage / multiplier);
}

void MShipDamageControl::Update(float dt) {
    const MShipGlobals* globals = GetShipGlobals();
    if (!owner || !globals) return;
    const float pu = PowerUpFactor();
    // Body repair.
    float m = bodyRepairEnabled ? (repairPriority == kBody ? globals->bodyRepairMultiplier : 1.0f) : 0.0f;
    m *= pu;
    const float heal = owner->maxHP * globals->bodyRepairTickPercentage * repairEffectivity * dt * m;
    if (heal > 0.0f && owner->hp < owner->maxHP) owner->Repair(heal);
    if (owner->hp > owner->maxHP) owner->SetHP(owner->maxHP);
    // The weapon units aboard.
    m = (repairPriority == kGuns ? globals->gunRepairMultiplier : 1.0f) * pu;
    for (SEntity* child = owner->firstChild; child; child = child->nextSibling) {
        if (!child->IsType(kUnitType) || child->IsType(kPlaneType)) continue;
        auto* unit = dynamic_cast<MFragile*>(child);
        if (!unit || !unit->unitRepairEnabled) continue;
        const float amount = dt * globals->gunRepairTickPercentage * unit->maxHP * m;
        if (amount > 0.0f && unit->hp < unit->maxHP) unit->Repair(amount);
        if (unit->hp >= unit->maxHP) {
            unit->SetHP(unit->maxHP);
            if (unit->deadMeat) unit->ClearFlag("destroyed", 0);
        }
    }
    // Failures; a record moved into a freed place is counted down in the same step.
    float r = failureRepairEnabled ? (repairPriority == kFailures ? globals->failureRepairMultiplier : 1.0f) : 0.0f;
    r *= pu;
    for (size_t i = 0; i < failures.size();) {
        ShipFailureRecord& record = failures[i];
        record.timeLeft -= r * dt;
        if (record.timeLeft > 0.0f) {
            ++i;
            continue;
        }
        const ShipFailureRecord ended = record;
        record = failures.back();
        failures.pop_back();
        owner->ClearFailure(ended.name.CStr());
        PostFailureEffect(ended.id, 0, false);
    }
    Drain(leak, leakPeak, leakTickDamage, (repairPriority == kLeak ? globals->pumpRepairMultiplier : 1.0f) * pu, dt);
    Drain(fire, fireTotal, fireTickDamage, (repairPriority == kFire ? globals->fireRepairMultiplier : 1.0f) * pu, dt);
    if ((repairPriority == kFire || repairPriority == kLeak) && leak == 0.0f && fire == 0.0f && !repairedReported) {
        repairedReported = true;
        DebugPrintf("Ship Repaired Fire && Leak %s Hp %6f %f", owner->GetName() ? owner->GetName() : "", owner->hp,
                    owner->GetHpFraction());
        if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr) scoring->OnShipRepaired(owner);
    }
}

void MShipDamageControl::ReportDanger() {
    // The damage still to come from the fire and the water aboard would sink the ship.
    cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr;
    if (leak * leakTickDamage + fire * fireTickDamage > owner->hp && scoring) scoring->MarkDoomedShip(owner);
}

void MShipDamageControl::AddFire(float amount) {
    if (!std::isfinite(amount)) return;
    if (WarningManager* warnings = WarningManager::Instance()) warnings->OnFire(owner, amount);
    repairedReported = false;
    fire += amount;
    fireTotal += amount;
    ReportDanger();
}

void MShipDamageControl::AddLeak(float amount) {
    if (!std::isfinite(amount)) return;
    if (amount > 0.0f)
        if (WarningManager* warnings = WarningManager::Instance()) warnings->OnLeak(owner, amount);
    repairedReported = false;
    leak += amount;
    leakPeak = leak;
    ReportDanger();
}

void MShipDamageControl::SetRepairPriority(int32_t priority) {
    repairPriority = priority;
    DebugPrintf("%s repair priority %d", owner ? owner->GetName() : "?", priority);
    if (WarningManager* warnings = WarningManager::Instance()) warnings->OnRepair(owner, priority);
}

void MShipDamageControl::ClearAll() {
    leak = 0.0f;
    fire = 0.0f;
    for (ShipFailureRecord& record : failures)
        record.timeLeft = 0.0f;
}

float MShipDamageControl::GetEngineJamTime() const {
    float time = 0.0f;
    for (const ShipFailureRecord& record : failures)
        if (record.name.EqualsNoCase("EngineJam")) time = record.timeLeft;
    return time;
}

bool MShipDamageControl::HasFailureId(int32_t id) const {
    for (const ShipFailureRecord& record : failures)
        if (record.id == id) return true;
    return false;
}

bool MShipDamageControl::HasFailure(const char* name) const {
    for (const ShipFailureRecord& record : failures)
        if (record.name.EqualsNoCase(name)) return true;
    return false;
}

void MShipDamageControl::AddEngineJam(float duration) {
    failures.push_back({5, cString("EngineJam"), duration});
}

void MShipDamageControl::PostFailureEffect(int32_t failureId, int32_t sectionIndex, bool on) {
    if (!owner) return;
    MShipSectionFailureEfxMsg message;
    message.entityId = owner->Id();
    message.effect = static_cast<uint32_t>(failureId) & 31u;
    message.section = static_cast<uint32_t>(sectionIndex) & 31u;
    message.flag = on;
    MNetEntity::PostMessage(owner, message, kPostEverywhere);
}

void MShipDamageControl::TryFailureOnHit(const HitRecord& hit, float damage) {
    const MShipGlobals* globals = GetShipGlobals();
    if (!owner || !globals || !IsAuthority() || hit.value == -1) return;
    const MFragileSection* section = owner->FindSection(hit.zone, hit.value);
    if (!section) return;
    const float chance =
        SectionFailureProbability(*section, damage, globals->failureChance, globals->failureDamageThreshold);
    if (RandomFloat(1, 0.0f, 1.0f) > chance) return;
    const ShipFailureDef* def = nullptr;
    for (const ShipFailureDef& candidate : globals->failures)
        if (candidate.section == hit.zone) {
            def = &candidate;
            break;
        }
    if (!def || HasFailure(def->failureName.CStr())) return;
    PostFailureEffect(hit.zone, hit.value, true);
    failures.push_back({hit.zone, def->failureName, def->failureDuration});
    if (WarningManager* warnings = WarningManager::Instance())
        warnings->OnFailure(owner, def->failureName.CStr(), def->failureDuration);
    owner->TriggerFailure(def->failureName.CStr(), &hit);
    repairedReported = false;
}

void MShipDamageControl::SetSectionFailureEffect(int32_t failureId, int32_t sectionIndex, bool on) {
    // The message's field has room for ids beyond the slots.
    if (failureId < 0 || failureId >= kFailureSlots || !owner) return;
    cRefPtr<cEffect>& slot = failureEffects[static_cast<size_t>(failureId)];
    if (!on) {
        LetGo(slot);
        return;
    }
    if (slot) return;
    const MFragileSection* section = owner->FindSection(failureId, sectionIndex);
    if (!section || !section->fireEffect || !owner->modelRoot) return;
    const cVector3 point{section->position[0], section->position[1], section->position[2]};
    slot.Attach(AttachEffectAt(owner->modelRoot, section->fireEffect, point, true, false, 0));
}
