#include "units/PlaneSquadron.h"

#include "world/entity/EntityScriptIds.h"

MPlaneSquadron::MPlaneSquadron(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MPlaneSquadron* MPlaneSquadron::FromEntity(SEntity* entity) {
    return entity && entity->IsType(kTypeCode) ? dynamic_cast<MPlaneSquadron*>(entity) : nullptr;
}

void MPlaneSquadron::SetPlane(int32_t place, SEntity* plane) {
    if (place < 0 || place >= kPlaces) return;
    planeIds[place] = plane ? plane->Id() : 0;
}

SEntity* MPlaneSquadron::Plane(int32_t place) const {
    if (place < 0 || place >= kPlaces || planeIds[place] == 0) return nullptr;
    return EntityFromGameId(planeIds[place]);
}
