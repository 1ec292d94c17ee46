#include "world/scene/LandingApproach.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<const cShoreLayers*> g_shoreLayers{nullptr};

// The searches run this far along the forward axis.
constexpr float kSearchLength = 100000.0f;
// The land-depth search starts this far inland of the shore point.
constexpr float kLandSearchStart = 5.0f;

cVector2 Flat(const cVector3& v) {
    return {v.x, v.z};
}

float FlatDistance(const cVector3& a, const cVector2& b) {
    const float dx = b.x - a.x;
    const float dz = b.y - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

void SetShoreLayers(const cShoreLayers* layers) {
    g_shoreLayers.store(layers);
}

const cShoreLayers* GetShoreLayers() {
    return g_shoreLayers.load();
}

cVector3 FlatForward(const cMatrix4& world) {
    const cVector3 forward{world.m[2][0], 0.0f, world.m[2][2]};
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (!(length > 0.0f)) return {};
    return {forward.x / length, 0.0f, forward.z / length};
}

void LandingApproachData::Compute(const cVector3& position, const cVector3& d, int32_t layerKey,
                                  const cShoreLayers* layers) {
    keyed = true;
    key = layerKey;
    shore = position;
    clearWater = kStartClearWater;
    landDepth = kStartLandDepth;
    if (!layers || !layers->FindLayer(layerKey)) return;
    cVector2 hit;
    bool inside = false;
    const bool inLand = layers->AreaEdgeHit(layerKey, Flat(position), Flat(position - d * kSearchLength), hit, inside);
    const bool crossed =
        inside ? inLand : layers->EdgeHit(layerKey, Flat(position), Flat(position + d * kSearchLength), hit);
    if (crossed) shore = cVector3{hit.x, 0.0f, hit.y} - d;
    shore.y = 0.0f;
    if (layers->EdgeHit(layerKey, Flat(shore), Flat(shore - d * clearWater), hit))
        clearWater = FlatDistance(shore, hit);
    if (layers->EdgeHit(layerKey, Flat(shore + d * kLandSearchStart), Flat(shore + d * landDepth), hit))
        landDepth = 0.9f * FlatDistance(shore, hit);
}

cVector3 LandingApproachData::ApproachPoint(const cVector3& d, const cVector3& from, float distance) const {
    const float vx = shore.x - from.x;
    const float vz = shore.z - from.z;
    const float along = vx * d.x + vz * d.z;
    const float across = std::fabs(vx * d.z - vz * d.x);
    if (distance > 0.0f && across <= distance && along <= distance && -along <= landDepth) {
        // 1 up to half the distance off the line, falling to 0 at the distance.
        const float w = std::clamp((1.0f - across / distance) / 0.5f, 0.0f, 1.0f);
        const float s = std::max(w * distance - along, -clearWater);
        return shore + d * s;
    }
    const float s = std::min(distance, clearWater);
    return shore - d * s;
}
