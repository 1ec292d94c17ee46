#include "units/PlaneSquadron.h"

#include "units/Plane.h"
#include "world/entity/EntityScriptIds.h"

MPlaneSquadron::MPlaneSquadron(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MPlaneSquadron* MPlaneSquadron::FromEntity(SEntity* entity) {
    return entity && entity->IsType(kTypeCode) ? dynamic_cast<MPlaneSquadron*>(entity) : nullptr;
}

void MPlaneSquadron::SetPlane(int32_t place, SEntity* plane) {
    if (place < 0 || place >= kPlaces) return;
    if (MPlane* old = MPlane::FromEntity(Plane(place)); old && old->SquadronId() == Id()) old->SetSquadronId(0);
    planeIds[place] = plane ? plane->Id() : 0;
    if (MPlane* joined = MPlane::FromEntity(plane)) joined->SetSquadronId(Id());
}

SEntity* MPlaneSquadron::Plane(int32_t place) const {
    if (place < 0 || place >= kPlaces || planeIds[place] == 0) return nullptr;
    return EntityFromGameId(planeIds[place]);
}
