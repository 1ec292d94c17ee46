#include "units/naval/EntityPath.h"

#include "core/math/Matrix4.h"

EntityPath::EntityPath() : path(this) {
    SetTypeCode(kTypeCode);
}

EntityPath* EntityPath::CreateUnder(SEntity* ship, const std::vector<cVector3>& points) {
    auto* entity = new EntityPath();
    entity->AddToScene(ship, ship ? ship->world : nullptr, cMatrix4{});
    entity->path.LoadFromList(points);
    entity->Activate();
    return entity;
}
