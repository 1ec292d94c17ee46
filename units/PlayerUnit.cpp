#include "units/PlayerUnit.h"

#include "render/FocusNode.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/Entity.h"

#include <memory>

namespace {

// Set and read on the main thread only.
std::unique_ptr<cClearingEntityLink> controlled;

} // namespace

SEntity* GetControlledEntity() {
    return controlled ? controlled->Target() : nullptr;
}

SEntity* GetPlayerUnit() {
    SEntity* entity = GetControlledEntity();
    if (!entity) return nullptr;
    // A squadron is a vehicle too: ask for it first, it stands for its first plane.
    if (entity->IsType(EntityType::kPlaneSquadron)) {
        // Only a real squadron has members; anything else that answers the type has none.
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
        return squadron ? squadron->Plane(0) : nullptr;
    }
    if (entity->IsType(EntityType::kVehicle)) return entity;
    return nullptr;
}

bool IsPlayerUnit(SEntity* entity) {
    if (!entity) return false;
    if (entity->IsType(EntityType::kPlane)) {
        const MPlane* plane = MPlane::FromEntity(entity);
        entity = plane ? plane->Squadron() : nullptr;
        if (!entity) return false;
    }
    return entity == GetControlledEntity();
}

c3dNode* GetPlayerUnitFocusNode() {
    SEntity* unit = GetPlayerUnit();
    if (!unit) return nullptr;
    if (!unit->IsType(EntityType::kPlane) && !unit->IsType(EntityType::kPlaneSquadron)) return nullptr;
    return unit->GetSceneNode();
}

void SetPlayerUnit(SEntity* entity) {
    if (entity != GetControlledEntity()) controlled = entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
    SetFocusNode(GetPlayerUnitFocusNode());
}

void RefreshFocusNode() {
    if (GetFocusNode() || !GetControlledEntity()) return;
    SEntity* unit = GetPlayerUnit();
    if (unit && unit->deadMeat) return;
    SetFocusNode(GetPlayerUnitFocusNode());
}
