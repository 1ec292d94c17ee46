#pragma once
// The clipping planes of decal projection: a plane through a point with a normal, and the signed
// distance of a point from it (positive on the side the normal points to).
#include "core/math/Vector3.h"

struct sDecalPlane {
    cVector3 normal;
    float distance = 0.0f;
};

// The plane through point with that normal (copied as given; not normalised).
sDecalPlane MakeDecalPlane(const cVector3& point, const cVector3& normal);
// point . normal - distance, each rounded to single precision.
float DecalPlaneDistance(const sDecalPlane& plane, const cVector3& point);
