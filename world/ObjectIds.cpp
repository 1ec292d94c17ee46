#include "world/ObjectIds.h"

#include "units/entities/IdAllocator.h"

SEntity* GetObjectById(uint16_t id) {
    return GetEntityIdAllocatorOf(id).OwnerOf(id);
}
