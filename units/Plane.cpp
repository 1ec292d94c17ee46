#include "units/Plane.h"

#include "core/random/RandomThreads.h"
#include "units/PlaneSquadron.h"
#include "world/entity/EntityScriptIds.h"

#include <cstring>

void MPlane::ApplyFailure(const char* name) {
    if (!name || std::strcmp(name, "spinning") != 0 || IsSpinning()) return;
    spinDirection = RandomFloat(1, 0.0f, 1.0f) < 0.5f ? -1 : 1;
}

SEntity* MPlane::Squadron() const {
    if (squadronId == 0) return nullptr;
    return MPlaneSquadron::FromEntity(EntityFromGameId(squadronId));
}
