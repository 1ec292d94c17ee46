#include "units/cameras/CameraReference.h"

#include "world/entity/Entity.h"

cMatrix4 sCameraReference::WorldMatrix() const {
    if (!owner) return localFrame;
    cMatrix4 world;
    localFrame.Multiply(owner->GetWorldMatrix(), world);
    return world;
}
