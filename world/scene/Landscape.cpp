#include "world/scene/Landscape.h"

#include "world/entity/WorldOperator.h"

MLandscape::MLandscape(int32_t wantedId) : SGameEntity(false, wantedId) {
    type = EntityType::kLandscape;
}

MLandscape::~MLandscape() {
    if (inLandscapeList && world) LeaveWorldList();
}

void MLandscape::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world || inLandscapeList) return;
    world->JoinTypeList(EntityType::kLandscape, this);
    inLandscapeList = true;
}

void MLandscape::LeaveWorldList() {
    SGameEntity::LeaveWorldList();
    if (!world || !inLandscapeList) return;
    world->LeaveTypeList(EntityType::kLandscape, this);
    inLandscapeList = false;
}

float MLandscape::GetHeightAt(float x, float z) const {
    // Asked before its terrain exists, the landscape has no ground to offer.
    return terrain ? terrain->GetHeight(x, z) : cTerrain::kNoGround;
}
