#include "units/FragileGridItem.h"

#include "units/Fragile.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/scene/EntityModel.h"

cSpatialGridItem* FragileGridItem(SEntity* entity) {
    if (!entity) return nullptr;
    cSpatialGridItem* item = nullptr;
    if (auto* fragile = dynamic_cast<MFragile*>(entity)) item = fragile->EntityModel();
    if (!item) item = static_cast<cSpatialGridItem*>(entity->GetGridItem());
    return item && item->InGrid() ? item : nullptr;
}
