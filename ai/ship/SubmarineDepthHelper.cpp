#include "ai/ship/SubmarineDepthHelper.h"

#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"

#include <cmath>

int32_t SubmarineDepthHelper::NextAttackMode(int32_t current, bool atPeriscopeDepth, bool aiControlled,
                                             bool keepsSubmerged, bool slotFreeOrFlagged) {
    if (current == 2) return current;
    if (!atPeriscopeDepth) return 0;
    // A player's submarine keeps whatever its player chose.
    if (!aiControlled) return current;
    if (keepsSubmerged) return 1;
    return slotFreeOrFlagged ? 0 : current;
}

void SubmarineDepthHelper::Update(bool keepsSubmerged) {
    if (!submarine) return;
    const bool atPeriscopeDepth =
        submarine->GetDepthLevel() == 1 &&
        std::fabs(submarine->GetWorldPosition().y - submarine->depthHeights[1]) <= kDepthTolerance;
    const int32_t slot = MNetEntity::RoleOwnerSlot(*submarine, 0);
    const bool aiControlled = !MNetEntity::IsPlayerSlot(slot) || MNetEntity::GetPlayerSlotFlag(slot);
    submarine->attackMode = NextAttackMode(submarine->attackMode, atPeriscopeDepth, aiControlled, keepsSubmerged,
                                           MNetEntity::IsSlotFreeOrFlagged(*submarine, 0));
}
