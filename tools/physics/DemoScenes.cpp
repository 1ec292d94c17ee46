#include "tools/physics/DemoScenes.h"

namespace physicsdemo {

Dyn::BodyDesc DroppedBody(float height) {
    Dyn::BodyDesc desc;
    desc.transform.translation = {0.0f, height, 0.0f};
    return desc;
}

void AddFreeBodies(Dyn::Scene& scene, int32_t count) {
    constexpr int32_t kRow = 100;
    for (int32_t i = 0; i < count; ++i) {
        Dyn::BodyDesc desc;
        const float a = static_cast<float>(i % 17) / 17.0f;
        const float b = static_cast<float>(i % 29) / 29.0f;
        desc.mass = 1.0f + a;
        desc.inertia = {1.0f + b, 2.0f, 1.0f + a};
        desc.transform.translation = {2.0f * static_cast<float>(i % kRow), 100.0f, 2.0f * static_cast<float>(i / kRow)};
        desc.linearVelocity = {a - 0.5f, 5.0f * b, 0.25f};
        desc.angularVelocity = {0.3f * a, 1.0f + b, -0.2f};
        desc.linearDamping = 0.05f;
        desc.angularDamping = 0.1f;
        desc.maxLinearSpeed = 200.0f;
        desc.maxAngularSpeed = 20.0f;
        desc.yawOnly = i % 5 == 0;
        scene.CreateBody(desc);
    }
}

} // namespace physicsdemo
