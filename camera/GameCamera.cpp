#include "camera/GameCamera.h"

#include "world/entity/Entity.h"

void MGameCamera::LookAtEntity(SEntity* entity, float a, float b, float c, float d) {
    lookAt = sLookAt{true, true, entity ? entity->Id() : uint16_t{0}, cVector3{}, a, b, c, d};
}

void MGameCamera::LookAtPoint(float x, float y, float z, float a, float b, float c, float d) {
    lookAt = sLookAt{true, false, 0, cVector3{x, y, z}, a, b, c, d};
}
