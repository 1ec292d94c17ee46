#include "physics/dynamics/Body.h"

namespace Dyn {

void Body::SetTransform(const Matrix34& m) {
    transform = m;
    // A static body in the broad phase gets its world box refreshed there instead (dynamic ones
    // get theirs in every collision stage).
    if (IsStatic() && IsInBroadPhase()) return;
    motion->previousTransform = m;
}

Matrix34 Body::GetInterpolatedTransform(float t) const {
    return Interpolate(motion->previousTransform, transform, t);
}

void Body::StorePreviousTransforms(Body* first, const Body* end) {
    for (Body* body = first; body != end; body = body->next)
        body->motion->previousTransform = body->transform;
}

} // namespace Dyn
