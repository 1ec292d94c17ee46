#pragma once
// Carries an entity from the local matrix it had when the interpolator was made to that matrix
// displaced by a translation and turned by three angles (radians, about X, Y and Z), linearly
// over a time in seconds of world time. Scripts start them (AddMatrixInterpolator); the world
// runs them after its per-frame entity update.
//
// The interpolator remembers the entity's id as well as its address: when the entity is gone (its
// id no longer names it), the interpolator ends without touching it.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>

class SEntity;

struct MatrixInterpolator {
    SEntity* entity = nullptr;
    uint16_t entityId = 0;
    cVector3 translation;
    cVector3 rotation;
    float time = 0.0f;
    cMatrix4 initialMatrix;
    float initialTime = 0.0f;

    // The share of the way at now: elapsed / time within [0, 1]; a time of 0 or less is the whole
    // way at once, and a share that is not a number counts as 0.
    float Share(float now) const;
    // Sets the entity's local matrix for now. False when the interpolator has ended: its entity is
    // gone or inactive, or its time has run out (the last step still applies the whole way).
    bool Update(float now);
};
