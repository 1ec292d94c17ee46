#include "units/naval/WeaponGameUnit.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

#include "core/link/LinkRegistry.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MessageTypes.h"
#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipNetDelivery.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include <cmath>
#include <utility>

namespace {

using ShipNetDelivery::kPostEverywhere;
constexpr int32_t kNetEntityType = 2;
constexpr int32_t kCommandBuildingType = 28;
constexpr int32_t kNavPointType = 65;
constexpr int32_t kNeutralParty = 2;
constexpr int32_t kCargoType = 11;
constexpr int32_t kCarrierType = 9;

} // namespace

MWeaponGameUnit::MWeaponGameUnit(SEntity* unit, bool useFireTarget, cPriorityList* host)
    : MGameUnit(unit, host), useFireTarget(useFireTarget) {
    const bool unarmedKind = unit && (unit->IsType(kCargoType) || unit->IsType(kCarrierType));
    freeFire = !unarmedKind;
    freeAttack = !unarmedKind;
}

MWeaponGameUnit::~MWeaponGameUnit() {
    if (SEntity* target = fireTarget.GetEntity()) GetLinkRegistry()->Release(target, this);
}

bool MWeaponGameUnit::SetFireTarget(SEntity* target, bool primary) {
    if (!primary && fireTarget.GetEntity() && fireTargetIsPrimary) return false;
    MGameUnitSetFireTargetMsg message;
    message.entityId = Unit() ? Unit()->Id() : 0;
    const int32_t id = target && target->IsType(kNetEntityType) ? target->Id() : 0;
    message.targetId = static_cast<uint16_t>(id);
    message.shortForm = id < 4096;
    message.flag = primary;
    MNetEntity::PostMessage(Unit(), message, kPostEverywhere);
    return true;
}

void MWeaponGameUnit::SetFireTargetLocal(SEntity* target, bool primary) {
    SEntity* held = fireTarget.GetEntity();
    if (!primary && held && fireTargetIsPrimary) return;
    fireTargetIsPrimary = primary;
    if (held == target) return;
    if (held) GetLinkRegistry()->Release(held, this);
    fireTarget.SetEntity(target);
    if (target) GetLinkRegistry()->Acquire(target, this);
}

SEntity* MWeaponGameUnit::GetFireTarget() {
    return fireTarget.GetEntity();
}

SEntity* MWeaponGameUnit::GetVisibleFireTarget() {
    SEntity* target = fireTarget.GetEntity();
    if (!target || !target->IsType(kNetEntityType) || !Unit()) return target;
    const int32_t party = Unit()->party;
    MReconData* recon = GetReconData(target);
    if (!recon || party < 0 || party >= MReconData::kPartyCount) return nullptr;
    return recon->GetReconState(party).EffectiveLevel() >= 1 ? target : nullptr;
}

SEntity* MWeaponGameUnit::GetUsableFireTarget() {
    return useFireTarget ? GetVisibleFireTarget() : nullptr;
}

void MWeaponGameUnit::ValidateFireTarget() {
    SEntity* target = fireTarget.GetEntity();
    if (!target) {
        // A target that went away since leaves only its id behind.
        if (fireTarget.hasEntity) fireTarget.Clear();
        return;
    }
    if (target->IsType(kNavPointType) || !Unit()) return;
    const bool gone = !target->CheckStateFlags();
    const bool own = target->party == Unit()->party;
    const bool neutral = target->party == kNeutralParty && !target->IsType(kCommandBuildingType);
    if (gone || own || neutral) SetFireTarget(nullptr, true);
}

void MWeaponGameUnit::SetFreeFireSwitch(bool on) {
    SetFreeFire(on);
    if (!on) SetFireTargetLocal(nullptr, fireTargetIsPrimary);
}

bool MWeaponGameUnit::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_GAMEUNIT_SETFIRETARGET) return MGameUnit::HandleMessage(message);
    if (Unit() && Unit()->frozen) return true;
    if (const auto* set = dynamic_cast<const MGameUnitSetFireTargetMsg*>(&message)) {
        OrderTarget lookup;
        lookup.hasEntity = set->targetId != 0;
        lookup.entityId = set->targetId;
        SetFireTargetLocal(lookup.GetEntity(), set->flag);
    }
    return true;
}

bool MWeaponGameUnit::AddOrder(UnitOrderType* type, const OrderTarget& given) {
    if (!MGameUnit::AddOrder(type, given)) return false;
    OrderTarget target = given;
    if (type->IsAttack() && target.GetEntity() && !IsSessionClient()) SetFireTarget(target.GetEntity(), true);
    return true;
}

void MWeaponGameUnit::CopyCommandsFrom(MGameUnit& other) {
    MGameUnit::CopyCommandsFrom(other);
    auto* weapon = dynamic_cast<MWeaponGameUnit*>(&other);
    if (weapon && weapon->IsKind(kKindWeapon) && weapon->fireTargetIsPrimary)
        SetFireTargetLocal(weapon->GetFireTarget(), true);
}

void MWeaponGameUnit::SaveState(cPropertySink& visitor) const {
    visitor.BeginTable("_gameUnit");
    visitor.EndTable();
    visitor.WriteField("artilleryEnabled", cTypedValue::Bool(artilleryEnabled));
    visitor.WriteField("aaEnabled", cTypedValue::Bool(aaEnabled));
    visitor.WriteField("torpedoEnabled", cTypedValue::Bool(torpedoEnabled));
    visitor.WriteField("depthChargeEnabled", cTypedValue::Bool(depthChargeEnabled));
    visitor.WriteField("fireTargetID", cTypedValue::Entity(const_cast<OrderTarget&>(fireTarget).GetEntity()));
    visitor.WriteField("fireTargetIsPrimary", cTypedValue::Bool(fireTargetIsPrimary));
}

void MWeaponGameUnit::LoadState(cPropertyVisitor& visitor) {
    for (auto [key, field] : {std::pair<const char*, bool*>{"artilleryEnabled", &artilleryEnabled},
                              {"aaEnabled", &aaEnabled},
                              {"torpedoEnabled", &torpedoEnabled},
                              {"depthChargeEnabled", &depthChargeEnabled}})
        visitor.ReadOr(key, cTypedRef::Bool(field), cTypedValue::Bool(*field));
    void* target = nullptr;
    visitor.Read("fireTargetID", cTypedRef::Entity(&target));
    bool primary = false;
    visitor.ReadOr("fireTargetIsPrimary", cTypedRef::Bool(&primary), cTypedValue::Bool(false));
    if (target) SetFireTargetLocal(static_cast<SEntity*>(target), primary);
}
