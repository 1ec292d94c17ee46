#include "units/naval/Cruiser.h"

#include "world/entity/WorldOperator.h"

bool MCruiser::IsType(int32_t code) const {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case kTypeCode:
        return true;
    default:
        return code == type;
    }
}

void MCruiser::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world) return;
    for (int32_t code : {2, 4, 5, 6, kTypeCode})
        world->JoinTypeList(code, this);
}

void MCruiser::LeaveWorldList() {
    MShip::LeaveWorldList();
    if (world) world->LeaveTypeList(kTypeCode, this);
}
