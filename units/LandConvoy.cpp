#include "units/LandConvoy.h"

#include "world/entity/EntityScriptIds.h"

MLandConvoy::MLandConvoy(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MLandConvoy* MLandConvoy::FromEntity(SEntity* entity) {
    return entity && entity->IsType(kTypeCode) ? dynamic_cast<MLandConvoy*>(entity) : nullptr;
}

void MLandConvoy::AddMember(SEntity* vehicle) {
    if (vehicle) memberIds.push_back(vehicle->Id());
}

SEntity* MLandConvoy::Member(int32_t place) const {
    if (place < 0 || place >= MemberCount() || memberIds[place] == 0) return nullptr;
    return EntityFromGameId(memberIds[place]);
}

void MLandConvoy::ClearMember(int32_t place) {
    if (place >= 0 && place < MemberCount()) memberIds[place] = 0;
}
