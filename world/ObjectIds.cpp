#include "world/ObjectIds.h"

#include "world/entity/IdAllocator.h"

SEntity* GetObjectById(uint16_t id) {
    return GetEntityIdAllocatorOf(id).OwnerOf(id);
}
