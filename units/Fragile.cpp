#include "units/Fragile.h"

#include "app/Game.h"
#include "core/properties/PropertySink.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/NetEntMsg.h"
#include "units/FragileClass.h"
#include "units/naval/EntityModel.h"
#include "world/entity/HitRecord.h"

namespace {

bool IsSessionClient() {
    return g_Game && g_Game->session.Mode() == MMultiPlayer::kModeClient;
}

} // namespace

MFragile::MFragile(bool lowRange, int32_t wantedId) : SGameEntity(lowRange, wantedId) {
    SetTypeCode(EntityType::kFragile);
}

MFragile::~MFragile() = default;

void MFragile::InitFromClass(const MFragileClass& fragileClass) {
    armour = fragileClass.Armour();
    maxHP = fragileClass.HitPoints();
    hp = maxHP;
}

void MFragile::CheckDeath() {
    if (hp <= 0.0f) Die(true);
}

void MFragile::AddDamage(float amount) {
    if (IsSessionClient()) return;
    if (frozen || amount <= 0.0f || hp <= 0.0f) return;
    SetHP(hp > amount ? hp - amount : 0.0f);
}

void MFragile::SetHP(float value) {
    if (value == hp) return;
    hp = value < 0.0f ? 0.0f : (value > maxHP ? maxHP : value);
    // A client waits for the host's word on a death.
    if (!IsSessionClient()) CheckDeath();
}

void MFragile::SetDamagedGFXLevel(int32_t level) {
    damagedGFXLevel = level;
    if (model) model->SelectVariant(level);
}

void MFragile::SetEntityModel(std::unique_ptr<MEntityModel> newModel) {
    model = std::move(newModel);
}

void MFragile::SetHullNumber(int32_t number) {
    if (number == hullNumber) return;
    hullNumber = number;
    if (model && (IsType(EntityType::kShip) || IsType(EntityType::kLandFort))) model->SetNumber(number);
}

void MFragile::PlayAnimation(const char* animation, int32_t) {
    lastAnimation = animation ? animation : "";
}

bool MFragile::HandleHit(HitRecord& hit) {
    if (hit.value != -1) {
        const float damage = hit.GetDamageMargin(armour);
        if (damage > 0.0f) TakeDamage(damage);
    }
    return true;
}

bool MFragile::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_ROLEOWNER:
    case MT_ROLEAVAILABLE:
        return true;
    default:
        return false;
    }
}

void MFragile::Save(cPropertySink& visitor) const {
    SGameEntity::Save(visitor);
    visitor.BeginTable("_fragile");
    if (damagedGFXLevel != 0) visitor.WriteField("damagedGFXLevel", cTypedValue::Int(damagedGFXLevel));
    visitor.BeginTable("damage");
    visitor.EndTable();
    visitor.EndTable();
}
