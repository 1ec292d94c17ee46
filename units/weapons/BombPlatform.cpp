#include "units/weapons/BombPlatform.h"

#include "units/weapons/RocketClass.h"
#include "world/entity/Entity.h"

bool MBombPlatform::AimsAtAir() const {
    return rocketClass && rocketClass->antiAir;
}

void MBombPlatform::AimNext(SEntity* target, const cVector3& offset, float strength) {
    // A link is bound to its entity for life: a new target takes a new one.
    if (!target) {
        nextTarget.reset();
    } else if (!nextTarget || nextTarget->Target() != target) {
        nextTarget = std::make_unique<cClearingEntityLink>(target);
    }
    nextOffset = offset;
    nextStrength = strength;
}
