#include "screens/hud/Captain.h"

#include "net/MultiPlayer.h"
#include "units/PlayerUnit.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"

void GICaptain::Track(SEntity* unit) {
    tracked = unit ? std::make_unique<cClearingEntityLink>(unit) : nullptr;
}

void GICaptain::Update(float /*time*/) {
    // Roles are held against the other players of a session; single play has nobody to tell.
    if (!g_World || g_World->session.Mode() == MMultiPlayer::kModeNone) return;
    const RoleSender sender = send ? send : &MNetEntity::SendRoleOwner;
    SEntity* controlled = GetControlledEntity();
    // Roles belong to the game entities, whose network part carries the claim.
    const auto* unit = dynamic_cast<const SGameEntity*>(controlled);
    if (!unit) {
        if (SEntity* old = TrackedUnit()) sender(old, kCommandRoleMask, 0);
        tracked.reset();
        return;
    }
    if (SEntity* old = TrackedUnit(); old != controlled) {
        // The role of the unit left behind goes before the new one is claimed.
        if (const auto* oldUnit = dynamic_cast<const SGameEntity*>(old); oldUnit && oldUnit->IsOwnedByLocalPlayer(0))
            sender(old, kCommandRoleMask, 0);
        Track(controlled);
    }
    const int32_t local = g_World->localPlayer;
    if (local < 0 || local > 7) return;
    const bool owned = unit->IsOwnedByLocalPlayer(0);
    if (ShouldBeVisible()) {
        const int32_t holder = unit->roleOwner[0];
        if (!owned && (holder == kOpenSlot || holder == local)) sender(controlled, kCommandRoleMask, 1);
    } else if (owned) {
        sender(controlled, kCommandRoleMask, 0);
    }
}
