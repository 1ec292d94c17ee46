#include "units/Fragile.h"

#include "app/Game.h"
#include "world/entity/HitRecord.h"

MFragile::MFragile(bool lowRange, int32_t wantedId) : SGameEntity(lowRange, wantedId) {
    SetTypeCode(EntityType::kFragile);
}

void MFragile::CheckDeath() {
    if (hp <= 0.0f) Kill(true);
}

void MFragile::AddDamage(float amount) {
    if (g_Game && g_Game->session.Mode() == MMultiPlayer::kModeClient) return;
    if (frozen || amount <= 0.0f || hp <= 0.0f) return;
    hp = hp > amount ? hp - amount : 0.0f;
    CheckDeath();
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
