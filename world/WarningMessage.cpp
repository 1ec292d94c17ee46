#include "world/WarningMessage.h"

#include "world/WarningDisplay.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

namespace {

constexpr int32_t kNeutral = 2;
constexpr float kAreaExclusion = 5000.0f;

// Kill and hit warnings about a neutral unit are kept (they still block repeats) but say nothing.
void PrepareUnitWord(WarningMessage& record, WarningManager& manager, const SEntity* unit, bool skipNeutral) {
    cString text = manager.PickLeastUsed(manager.Texts().Variants(record.id));
    if (text.Length() == 0) return;
    manager.SubstituteUnitWord(text, unit);
    if (skipNeutral && unit && manager.ReconRelation(unit) == kNeutral) return;
    record.AddPart(manager, text);
}

} // namespace

WarningMessage::WarningMessage(const cString& messageId) : id(messageId), validityRefTime(WarningManager::Now()) {}

void WarningMessage::StartWaiting() {
    state = kWaiting;
    validityRefTime = WarningManager::Now();
}

void WarningMessage::Prepare(WarningManager&) {
    StartWaiting();
}

bool WarningMessage::IsSameAs(const WarningMessage& newRecord) const {
    return newRecord.GetKind() == GetKind() && newRecord.id.EqualsNoCaseStr(id);
}

void WarningMessage::AddPart(WarningManager& manager, const cString& text) {
    message.push_back({text, manager.LocalVoiceSlot()});
}

void WarningMessage::AddVariantPart(WarningManager& manager) {
    // An id without variants has nothing to say.
    const cString text = manager.PickLeastUsed(manager.Texts().Variants(id));
    if (text.Length() != 0) AddPart(manager, text);
}

void WarningMessage::SetShortcut(SEntity* entity) {
    shortcut = std::make_unique<cClearingEntityLink>(entity);
}

void WarningMessage::SetAmbient(SEntity* entity) {
    ambient = std::make_unique<cClearingEntityLink>(entity);
}

void WarningMessage::SetReporter(SEntity* entity) {
    reporter = std::make_unique<cClearingEntityLink>(entity);
}

OverrideWarning::OverrideWarning(std::vector<cString> messageTexts)
    : WarningMessage(cString()), texts(std::move(messageTexts)) {}

void OverrideWarning::Prepare(WarningManager&) {
    StartWaiting();
    for (const cString& text : texts)
        WarningMessage::AddPart(text, 3);
}

EntityWarning::EntityWarning(const cString& messageId, SEntity* entity)
    : WarningMessage(messageId), link(entity, *this) {}

void EntityWarning::WithdrawingLink::OnSubjectDeleted(cLinkHandle* subject) {
    const bool own = Target() && subject == static_cast<cLinkHandle*>(Target());
    cClearingEntityLink::OnSubjectDeleted(subject);
    // The record cannot be deleted from inside its own link's notice: the manager drops it.
    if (own) record.MarkWithdrawn();
}

void UnitWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    AddVariantPart(manager);
}

ReconWarning::ReconWarning(const cString& messageId, SEntity* entity, int32_t oldReconLevel, int32_t newReconLevel,
                           bool playerSpotted)
    : EntityWarning(messageId, entity), oldLevel(oldReconLevel), newLevel(newReconLevel), player(playerSpotted) {
    if (entity) {
        const cVector3 at = entity->GetWorldPosition();
        position[0] = at.x;
        position[1] = at.y;
        position[2] = at.z;
    }
}

void ReconWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    const cString key = player ? id.Concat(cString("player")) : id;
    cString text = manager.PickLeastUsed(manager.Texts().Variants(key));
    if (text.Length() == 0) return;
    manager.SubstituteUnitWord(text, Entity());
    AddPart(manager, text);
}

void KillWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    PrepareUnitWord(*this, manager, unit, true);
}

bool KillWarning::IsSameAs(const WarningMessage& newRecord) const {
    if (newRecord.GetKind() != kKill || !WarningMessage::IsSameAs(newRecord)) return false;
    const SEntity* other = static_cast<const KillWarning&>(newRecord).unit;
    if (!other) return false;
    if (other->IsType(24) || other->IsType(15)) return true;
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    return other->IsType(6) && info && info->IsSmallCraft(other);
}

void HitWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    PrepareUnitWord(*this, manager, Entity(), true);
}

bool HitWarning::IsSameAs(const WarningMessage& newRecord) const {
    if (WarningMessage::IsSameAs(newRecord)) return true;
    if (newRecord.GetKind() != kHit) return false;
    const auto& other = static_cast<const HitWarning&>(newRecord);
    if (!areaexclusion || !other.areaexclusion || !Entity() || !other.Entity()) return false;
    const cVector3 a = Entity()->GetWorldPosition();
    const cVector3 b = other.Entity()->GetWorldPosition();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < kAreaExclusion * kAreaExclusion;
}

void ExitZoneWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    PrepareUnitWord(*this, manager, Entity(), false);
}

void CommandWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    AddVariantPart(manager);
}

void NewUnitWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    AddVariantPart(manager);
}

void PowerupWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    AddVariantPart(manager);
}

void TextWarning::Prepare(WarningManager& manager) {
    StartWaiting();
    AddVariantPart(manager);
}
