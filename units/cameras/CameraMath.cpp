#include "units/cameras/CameraMath.h"

#include "world/GameWorld.h"
#include "environment/WaterEnvironment.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <cmath>

namespace {

void Turn(cMatrix4& m, const cMatrix4& rotation) {
    cMatrix4 result;
    rotation.Multiply(m, result);
    m = result;
}

} // namespace

void TurnX(cMatrix4& m, float angle) {
    cMatrix4 r;
    MatrixRotationX(r, angle);
    Turn(m, r);
}

void TurnY(cMatrix4& m, float angle) {
    cMatrix4 r;
    MatrixRotationY(r, angle);
    Turn(m, r);
}

void TurnZ(cMatrix4& m, float angle) {
    cMatrix4 r;
    MatrixRotationZ(r, angle);
    Turn(m, r);
}

float LengthOf(const cVector3& v) {
    const float s = v.LengthSquared();
    return s > 1e-10f ? std::sqrt(s) : 0.0f;
}

void NormalizeInPlace(cVector3& v) {
    const float s = v.LengthSquared();
    const float length = s > 1e-10f ? std::sqrt(s) : 0.00001f;
    v = v * (1.0f / length);
}

cVector3 FlatForward(SEntity* entity) {
    cVector3 f = entity->GetWorldMatrix().Axis(2);
    f.y = 0.0f;
    NormalizeInPlace(f);
    return f;
}

cMatrix4 UprightFrame(const cVector3& flatForward) {
    cMatrix4 m;
    m.SetAxis(2, flatForward);
    m.SetAxis(1, {0.0f, 1.0f, 0.0f});
    m.SetAxis(0, {1.0f, 0.0f, 0.0f});
    MatrixOrthonormalizeForward(m);
    return m;
}

WorldOperator* CameraWorld(const SEntity* camera) {
    if (camera->world) return camera->world;
    return g_World ? g_World->worldObjects.get() : nullptr;
}

cWaterEnvironment* CameraWater() {
    return g_World ? g_World->waterEnvironment.Get() : nullptr;
}

bool IsRemovedEntity(const SEntity* entity) {
    return entity->removalPending || entity->detached;
}
