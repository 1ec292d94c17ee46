#include "tools/physics/DemoScenes.h"

#include "physics/shapes/Shape.h"

#include <cmath>

namespace physicsdemo {

namespace {

Dyn::Body* AddShapedBody(Dyn::Scene& scene, Dyn::BodyDesc desc, const Dyn::ShapeDesc& shape) {
    const Dyn::ShapeDesc* shapes[] = {&shape};
    desc.shapes = shapes;
    desc.shapeCount = 1;
    return scene.CreateBody(desc);
}

} // namespace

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

Dyn::Body* AddGround(Dyn::Scene& scene, float halfSize) {
    Dyn::BodyDesc desc;
    desc.flags = Dyn::kBodyStatic;
    desc.transform.translation = {0.0f, -0.5f, 0.0f};
    return AddShapedBody(scene, desc, Dyn::ShapeDesc::Box({halfSize, 0.5f, halfSize}));
}

Dyn::Body* AddBox(Dyn::Scene& scene, const Dyn::Vec3& position, const Dyn::Vec3& h, float mass) {
    Dyn::BodyDesc desc;
    desc.mass = mass;
    desc.inertia = {mass * (h.y * h.y + h.z * h.z) / 3.0f, mass * (h.x * h.x + h.z * h.z) / 3.0f,
                    mass * (h.x * h.x + h.y * h.y) / 3.0f};
    desc.transform.translation = position;
    return AddShapedBody(scene, desc, Dyn::ShapeDesc::Box(h));
}

Dyn::Body* AddBall(Dyn::Scene& scene, const Dyn::Vec3& position, float radius) {
    Dyn::BodyDesc desc;
    const float inertia = 0.4f * radius * radius;
    desc.inertia = {inertia, inertia, inertia};
    desc.transform.translation = position;
    return AddShapedBody(scene, desc, Dyn::ShapeDesc::Sphere(radius));
}

void AddCrateStack(Dyn::Scene& scene, float x, float z, int32_t height) {
    for (int32_t i = 0; i < height; ++i)
        AddBox(scene, {x, 0.5f + static_cast<float>(i), z}, {0.5f, 0.5f, 0.5f});
}

void AddPyramid(Dyn::Scene& scene, int32_t rows, float z) {
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t count = rows - row;
        const float start = -0.55f * static_cast<float>(count - 1);
        for (int32_t i = 0; i < count; ++i)
            AddBox(scene, {start + 1.1f * static_cast<float>(i), 0.5f + static_cast<float>(row), z},
                   {0.5f, 0.5f, 0.5f});
    }
}

void AddCrates(Dyn::Scene& scene) {
    AddGround(scene, 50.0f);
    const float places[4][2] = {{-6.0f, -6.0f}, {6.0f, -6.0f}, {-6.0f, 6.0f}, {6.0f, 6.0f}};
    for (const auto& p : places)
        AddCrateStack(scene, p[0], p[1], 4);
    AddPyramid(scene, 6);
    AddBall(scene, {0.2f, 9.0f, 0.1f}, 0.5f);
    AddBall(scene, {-6.0f, 7.0f, -6.2f}, 0.4f);
    AddBall(scene, {6.3f, 8.0f, 6.0f}, 0.6f);
}

namespace {

Dyn::Body* AddHullBody(Dyn::Scene& scene, const Dyn::ConvexMeshHolder& hull, const Dyn::Vec3& at, float mass,
                       const Dyn::Vec3& half) {
    Dyn::BodyDesc desc;
    desc.mass = mass;
    desc.inertia = {mass * (half.y * half.y + half.z * half.z) / 3.0f,
                    mass * (half.x * half.x + half.z * half.z) / 3.0f,
                    mass * (half.x * half.x + half.y * half.y) / 3.0f};
    desc.transform.translation = at;
    Dyn::ShapeDesc shape;
    shape.kind = Dyn::kShapeConvexMesh;
    shape.hull = &hull;
    return AddShapedBody(scene, desc, shape);
}

} // namespace

std::vector<Dyn::Vec3> CratePoints() {
    std::vector<Dyn::Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    return corners;
}

std::vector<Dyn::Vec3> ShipHullPoints() {
    std::vector<Dyn::Vec3> cloud;
    for (int station = 0; station <= 10; ++station) {
        const float x = static_cast<float>(station) - 5.0f;
        const float taper = 1.0f - (x / 5.5f) * (x / 5.5f);
        for (int k = 0; k <= 6; ++k) {
            const float a = 3.14159265f * static_cast<float>(k) / 6.0f;
            cloud.push_back({x, -1.0f * taper * std::sin(a), 1.5f * taper * std::cos(a)});
        }
        cloud.push_back({x, 0.6f, 1.5f * taper});
        cloud.push_back({x, 0.6f, -1.5f * taper});
    }
    return cloud;
}

void AddHulls(Dyn::Scene& scene, std::vector<float>& samples, std::deque<Dyn::ConvexMeshHolder>& holders) {
    constexpr int32_t kTile = 33;
    samples.resize(kTile * kTile);
    for (int32_t z = 0; z < kTile; ++z)
        for (int32_t x = 0; x < kTile; ++x)
            samples[static_cast<size_t>(z * kTile + x)] =
                0.4f * std::sin(0.25f * static_cast<float>(x)) * std::cos(0.2f * static_cast<float>(z));
    Dyn::ShapeDesc terrain;
    terrain.kind = Dyn::kShapeTerrain;
    terrain.columns = terrain.rows = kTile;
    terrain.samples = samples.data();
    Dyn::BodyDesc ground;
    ground.flags = Dyn::kBodyStatic;
    ground.transform.translation = {-16.0f, 0.0f, -16.0f};
    AddShapedBody(scene, ground, terrain);

    const std::vector<Dyn::Vec3> corners = CratePoints();
    holders.emplace_back(static_cast<int32_t>(corners.size()), corners.data());
    const Dyn::ConvexMeshHolder& crate = holders.back();
    for (int i = 0; i < 6; ++i)
        AddHullBody(scene, crate,
                    {-6.0f + 2.5f * static_cast<float>(i % 3), 2.0f + 1.5f * static_cast<float>(i / 3), -4.0f}, 1.0f,
                    {0.5f, 0.5f, 0.5f});

    const std::vector<Dyn::Vec3> cloud = ShipHullPoints();
    holders.emplace_back(static_cast<int32_t>(cloud.size()), cloud.data());
    AddHullBody(scene, holders.back(), {4.0f, 3.0f, 5.0f}, 20.0f, {5.0f, 0.8f, 1.5f});
}

} // namespace physicsdemo
