#include "screens/hud/TargetInfo.h"

#include "screens/hud/GunControl.h"
#include "screens/views/InGameView.h"
#include "units/GameUnit.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "world/entity/Entity.h"

namespace {

// Active and neither dead, killed nor removed; a squadron also needs its leading plane so.
bool IsLiveTarget(SEntity* entity) {
    if (!entity || !entity->CheckStateFlags()) return false;
    if (!entity->IsType(EntityType::kPlaneSquadron)) return true;
    const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
    SEntity* leader = squadron ? squadron->Plane(0) : nullptr;
    return leader && leader->CheckStateFlags();
}

} // namespace

SEntity* GITargetInfo::GetLinkedEntity(SEntity* unit) {
    MGameUnit* command = unit ? GetCommandComponent(unit) : nullptr;
    return command ? command->GetKnownTargetEntity() : nullptr;
}

void GITargetInfo::Choose(bool handlerShown, SEntity* handlerTarget, SEntity* controlled) {
    target = nullptr;
    if (!handlerShown) return;
    SEntity* candidate = controlled ? GetLinkedEntity(controlled) : nullptr;
    // Only a network entity can be the player's target (a point or a path is none).
    if (candidate && !candidate->IsType(EntityType::kNetEntity)) candidate = nullptr;
    if (handlerTarget && handlerTarget->CheckStateFlags() && handlerTarget != controlled) candidate = handlerTarget;
    if (candidate == controlled) candidate = nullptr;
    target = IsLiveTarget(candidate) ? candidate : nullptr;
}

void GITargetInfo::Update(float) {
    if (!isShown) return;
    const GICommandHandler* handler = g_InGameView ? g_InGameView->commandHandler.get() : nullptr;
    SEntity* controlled = GetControlledEntity();
    Choose(handler && handler->IsShown(), handler ? handler->GetTarget() : nullptr, controlled);
    const GIGunControl* gunControl = g_InGameView ? g_InGameView->gunControl.get() : nullptr;
    ChooseLocked(gunControl ? gunControl->LockedTarget() : nullptr, controlled);
}

void GITargetInfo::ChooseLocked(SEntity* locked, SEntity* controlled) {
    if (locked && locked != controlled && IsLiveTarget(locked)) target = locked;
}
