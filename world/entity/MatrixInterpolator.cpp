#include "world/entity/MatrixInterpolator.h"

#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"

#include <cmath>

float MatrixInterpolator::Share(float now) const {
    // A time of 0 gives an infinite share once any time has passed (the whole move at once) and
    // 0 / 0, no number, in the step that made it: nothing moves before time passes.
    const float share = (now - initialTime) / time;
    if (std::isnan(share) || share < 0.0f) return 0.0f;
    return share > 1.0f ? 1.0f : share;
}

bool MatrixInterpolator::Update(float now) {
    if (entityId != 0 && EntityFromGameId(entityId) != entity) return false;
    if (!entity || !entity->active) return false;
    const float f = Share(now);
    cMatrix4 t;
    t.SetTranslation(translation * f);
    cMatrix4 rx, ry, rz;
    MatrixRotationX(rx, -f * rotation.x);
    MatrixRotationY(ry, -f * rotation.y);
    MatrixRotationZ(rz, -f * rotation.z);
    cMatrix4 zy, zyx, zyxt, m;
    rz.Multiply(ry, zy);
    zy.Multiply(rx, zyx);
    zyx.Multiply(t, zyxt);
    zyxt.Multiply(initialMatrix, m);
    entity->SetLocalMatrix(m);
    entity->InvalidateWorldMatrix();
    return !(now - initialTime > time);
}
