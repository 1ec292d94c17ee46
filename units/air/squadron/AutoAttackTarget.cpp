#include "units/air/squadron/AutoAttackTarget.h"

#include "units/GameUnit.h"
#include "units/air/PlaneSquadron.h"
#include "world/ObjectIds.h"
#include "world/scene/PropRead.h"

void ReadAutoAttackTarget(MPlaneSquadron& squadron, const CPropTree& tree) {
    // The host decides the squadron's orders; a client hears of them.
    if (IsSessionClient() || !PropRead::IsType(tree, "AutoAttackTarget", kPropInt)) return;
    const int32_t id = PropRead::Int(tree, "AutoAttackTarget");
    // Object ids are 16 bits wide; anything wider names no object.
    if (id < 0 || id > 0xFFFF) return;
    if (SEntity* target = GetObjectById(static_cast<uint16_t>(id))) squadron.SetTarget(target);
}
