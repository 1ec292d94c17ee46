#pragma once
// A world matrix that only moves to a point, for placing test units and cameras.
#include "core/math/Matrix4.h"

inline cMatrix4 At(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}
