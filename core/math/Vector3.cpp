#include "core/math/Vector3.h"

#include <cmath>

float cVector3::Length() const {
    return std::sqrt(LengthSquared());
}

void Vec3NormalizeTo(cVector3& result, const cVector3& v) {
    const float length = v.Length();
    if (!(length > 0.0f)) {
        result = {};
        return;
    }
    v.Scale(1.0f / length, result);
}
