#pragma once
// What an entity tells the planes that attack it about where to aim: a point on it in its own
// frame (a ship somewhere along its hull rather than at its origin), picked from the attacker's
// precision, bullet hint, selector and three weights, and whether a point picked earlier is still
// usable. Entities without it are aimed at at their origin, and every point stays usable.
#include "core/math/Vector3.h"

class cAimPointSource {
public:
    virtual cVector3 PickAimPoint(const cVector3& precision, const cVector3& bulletHint, float selector, float weight1,
                                  float weight2, float weight3) = 0;
    virtual bool IsAimPointValid(const cVector3& point) = 0;

protected:
    ~cAimPointSource() = default;
};
