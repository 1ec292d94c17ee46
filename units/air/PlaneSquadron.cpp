#include "units/air/PlaneSquadron.h"

MPlaneSquadron::MPlaneSquadron(bool lowRange, int32_t wantedId) : SGameEntity(lowRange, wantedId) {
    type = EntityType::kPlaneSquadron;
}

bool MPlaneSquadron::AddMember(SEntity* plane) {
    if (!plane) return false;
    for (std::unique_ptr<cClearingEntityLink>& member : members) {
        if (member && member->Target()) continue;
        member = std::make_unique<cClearingEntityLink>(plane);
        return true;
    }
    return false;
}
