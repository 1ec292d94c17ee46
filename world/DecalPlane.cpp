#include "world/DecalPlane.h"

namespace {

// The dot product in double precision, rounded once to single precision at the end.
float Dot(const cVector3& a, const cVector3& b) {
    return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                              static_cast<double>(a.z) * b.z);
}

} // namespace

sDecalPlane MakeDecalPlane(const cVector3& point, const cVector3& normal) {
    return {normal, Dot(point, normal)};
}

float DecalPlaneDistance(const sDecalPlane& plane, const cVector3& point) {
    return Dot(point, plane.normal) - plane.distance;
}
