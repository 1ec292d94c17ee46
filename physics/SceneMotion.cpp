// The two motion passes of a scene step. IntegrateVelocities turns forces, torques and gravity into
// velocities before the collision stage; UpdatePositions moves the bodies after the solver, limits
// and damps their velocities and counts their quiet steps towards sleep. Both damp, so a body's
// velocity is damped twice per step. Asleep bodies are skipped by both.
#include "physics/PhysicsScene.h"

namespace Dyn {

namespace {

// Rotation rates are scaled up before their length is taken, keeping small rates clear of the
// float floor.
constexpr float kRateScale = 100.0f;
constexpr float kSmallestScaledRate = 0.00001f;
// Velocities of a resting body shrink by this much every quiet step.
constexpr float kRestingDecay = 0.9f;

// sum over k of s_k (r_k outer r_k).
Matrix33 WeightedOuterSum(const Matrix33& r, const Vec3& s) {
    Matrix33 m = Matrix33::Zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = s.x * r.r0[i] * r.r0[j] + s.y * r.r1[i] * r.r1[j] + s.z * r.r2[i] * r.r2[j];
    return m;
}

Matrix33 YawOnlyInverseInertia(const Matrix33& r, float inverseInertiaY) {
    Matrix33 m = Matrix33::Zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = inverseInertiaY * r.r1[i] * r.r1[j];
    return m;
}

float DampingFactor(float h, float damping) {
    return Max(0.0f, 1.0f - h * damping);
}

void LimitSpeed(Vec3& v, float maximum) {
    const float lengthSquared = v.LengthSquared();
    if (lengthSquared > maximum * maximum) v = v * (maximum / Sqrt(lengthSquared));
}

} // namespace

void Scene::IntegrateVelocities(float h) {
    const Vec3 gravityStep = settings.gravity * h;
    for (Body* body = dynamicBodies.First(); body != dynamicBodies.End(); body = body->next) {
        if (body->IsAsleep()) continue;
        BodyMotion& m = *body->motion;
        m.linearVelocity += m.force * (h * m.inverseMass);
        if (!(body->flags & kBodyNoGravity)) m.linearVelocity += gravityStep;
        m.linearVelocity *= DampingFactor(h, m.linearDamping);
        const Matrix33& r = body->transform.rotation;
        const Matrix33 inverseInertia = WeightedOuterSum(r, m.inverseInertia);
        m.angularVelocity += inverseInertia.TransformTransposed(m.torque) * h;
        m.angularVelocity *= DampingFactor(h, m.angularDamping);
        // The torque of this step has turned the body about every axis; the solver and the next
        // step see only the body's own y axis.
        m.worldInverseInertia = m.yawOnly ? YawOnlyInverseInertia(r, m.inverseInertia.y) : inverseInertia;
    }
}

void Scene::UpdatePositions(float h) {
    if (dynamicBodies.Count() == 0) return;
    const float linearThresholdSquared = settings.linearSleepThreshold * settings.linearSleepThreshold;
    const float angularThresholdSquared = settings.angularSleepThreshold * settings.angularSleepThreshold;
    for (Body* body = dynamicBodies.First(); body != dynamicBodies.End(); body = body->next) {
        if (body->IsAsleep()) continue;
        BodyMotion& m = *body->motion;
        body->transform.translation += (m.linearVelocity + m.linearCorrection) * h;
        const Vec3 rate = (m.angularVelocity + m.angularCorrection) * kRateScale;
        const float rateLength = rate.Length();
        if (rateLength > kSmallestScaledRate)
            body->transform.rotation.RotateAboutAxis(rate / rateLength, h * rateLength / kRateScale);
        m.angularVelocity *= DampingFactor(h, m.angularDamping);
        m.linearVelocity *= DampingFactor(h, m.linearDamping);
        LimitSpeed(m.linearVelocity, m.maxLinearSpeed);
        LimitSpeed(m.angularVelocity, m.maxAngularSpeed);
        const bool moving = m.angularVelocity.LengthSquared() > angularThresholdSquared ||
                            m.linearVelocity.LengthSquared() > linearThresholdSquared;
        if (moving) {
            body->Wake();
            body->sleepCounter = settings.sleepDelay;
        } else if (--body->sleepCounter < 0) {
            m.linearVelocity *= kRestingDecay;
            m.angularVelocity *= kRestingDecay;
            body->SetResting();
        }
        m.force.SetZero();
        m.torque.SetZero();
        m.linearCorrection.SetZero();
        m.angularCorrection.SetZero();
    }
}

} // namespace Dyn
