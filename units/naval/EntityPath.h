#pragma once
// One deck path of a ship as a scene entity under the ship (72): its points lie in the ship's
// space, so the deck traffic that walks it moves with the ship.
#include "world/entity/Entity.h"
#include "world/paths/PathBase.h"

#include <vector>

class EntityPath : public SEntity, public PathHolder {
public:
    static constexpr int32_t kTypeCode = 72;

    EntityPath();
    const char* GetClassName() const override { return "EntityPath"; }
    PathBase& Path() override { return path; }

    // Made under the ship at the identity matrix with the points of one of its class's deck paths,
    // then activated.
    static EntityPath* CreateUnder(SEntity* ship, const std::vector<cVector3>& points);

    PathBase path;
};
