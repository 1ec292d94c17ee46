#include "units/debris/DebrisPiece.h"

#include "core/random/RandomThreads.h"
#include "environment/WaterEnvironment.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <cmath>

namespace {

constexpr float kGravity = -9.81f;

// A step towards zero that does not stop there.
float Decline(float rate, float step) {
    return rate > 0.0f ? rate - step : rate + step;
}

float SignOf(float value) {
    return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f);
}

class cWorldDebrisSurface : public cDebrisSurface {
public:
    float WaterHeight(float x, float z) const override {
        const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
        return water ? water->GetWaterHeight(x, z) : 0.0f;
    }
    float GroundHeight(const cVector3& point) const override {
        float height = -1000.0f;
        const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
        const float at[3] = {point.x, point.y, point.z};
        if (world) world->GetHeightAt(at, height);
        return height;
    }
    bool IsShipAtPoint(float x, float water, float z) const override {
        HitRecord hit;
        if (!WorldOperator::QuerySegment({x, water + 100.0f, z}, {x, water + 0.1f, z}, hit, nullptr, 0)) return false;
        return hit.hitEntity && hit.hitEntity->IsType(EntityType::kShip);
    }
};

} // namespace

const cDebrisSurface& cDebrisSurface::World() {
    static const cWorldDebrisSurface world;
    return world;
}

void DebrisPiece::Fly(float dt, float gravityMul) {
    velocity.y += gravityMul * kGravity * dt;
    if (drag > 0.0f) {
        const float squared = velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z;
        // A piece at rest has no direction to slow along: it stays at rest.
        if (squared > 1e-10f) {
            const float length = std::sqrt(squared);
            velocity = velocity * ((length - dt * drag) / length);
        }
    }
    position = position + velocity * dt;
}

void DebrisPiece::Tumble(float dt) {
    spin.x = Decline(spin.x, dt * spinDecline.x);
    spin.y = Decline(spin.y, dt * spinDecline.y);
    spin.z = Decline(spin.z, dt * spinDecline.z);
    angles = angles + spin * dt;
}

cMatrix4 DebrisPiece::Matrix() const {
    // RotZ(roll) x RotX(pitch) x RotY(yaw), then the translation.
    cMatrix4 z, x, y, zx, out;
    MatrixRotationZ(z, angles.z);
    MatrixRotationX(x, angles.y);
    MatrixRotationY(y, angles.x);
    z.Multiply(x, zx);
    zx.Multiply(y, out);
    out.SetTranslation(position);
    return out;
}

float DrawDebrisRange(const sDebrisRange& range) {
    return RandomFloat(0, range.min, range.max);
}

void DrawDebrisTumble(DebrisPiece& piece, const sDebrisRange& rotationSpeed, const sDebrisRange& rotationDecline) {
    const float s1 = SignOf(RandomFloat(0, -10.0f, 10.0f));
    const float s2 = SignOf(RandomFloat(0, -10.0f, 10.0f));
    const float s3 = SignOf(RandomFloat(0, -10.0f, 10.0f));
    piece.spin.x = DrawDebrisRange(rotationSpeed) * s3;
    piece.spin.y = DrawDebrisRange(rotationSpeed) * s2;
    piece.spin.z = DrawDebrisRange(rotationSpeed) * s1;
    piece.spinDecline.x = DrawDebrisRange(rotationDecline);
    piece.spinDecline.y = DrawDebrisRange(rotationDecline);
    piece.spinDecline.z = DrawDebrisRange(rotationDecline);
}
