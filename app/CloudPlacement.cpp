// Cloud placement: each cloud of an area draws its size class by the area's weights, then up to
// 1000 random points of the area's box until one lies at least the two radii away from every
// cloud already placed in the area; when none does, the last point is used anyway. Areas are
// placed independently of each other.
#include "app/CloudPlacement.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/random/RandomThreads.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/scene/SceneLoader.h"

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kRandomStream = 1;
constexpr int32_t kMaxAttempts = 1000;
// A heading of a full turn or more keeps the hidden entity's own rotation.
constexpr float kKeepHeading = 6.2831855f;

int32_t ChooseSizeClass(const float (&weights)[3]) {
    float r = RandomFloat(kRandomStream, 0.0f, weights[0] + weights[1] + weights[2]);
    for (int32_t i = 0; i < 3; ++i) {
        r -= weights[i];
        if (r <= 0.0f) return i;
    }
    return 2;
}

float Distance(const cVector3& a, const cVector3& b) {
    float squared = (a - b).LengthSquared();
    return squared <= 1e-10f ? 0.0f : std::sqrt(squared);
}

} // namespace

void WorldParams::PlaceClouds() {
    MSceneLoader* loader = GetSceneLoader();
    if (loader->DefersClouds()) {
        loader->DeferCloudAreas(*this);
        return;
    }
    PlaceCloudAreas(cloudAreas.data(), cloudAreaCount);
}

void WorldParams::PlaceCloudAreas(const sCloudArea* areas, int32_t count) {
    for (int32_t a = 0; a < count && a < kMaxCloudAreas; ++a) {
        const sCloudArea& area = areas[a];
        if (area.count <= 0) continue;
        std::vector<cVector3> positions;
        std::vector<float> radii;
        positions.reserve(area.count);
        radii.reserve(area.count);
        for (int32_t i = 0; i < area.count; ++i) {
            const sCloudSizeClass& size = CloudSizeClasses[ChooseSizeClass(area.weights)];
            // A scene without a hidden cloud of that size gets no cloud here: no place to look for.
            if (!GetSceneLoader()->HasHiddenEntity(size.templateName)) continue;
            cVector3 candidate;
            for (int32_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
                candidate.x = RandomFloat(kRandomStream, area.boxMin[0], area.boxMax[0]);
                candidate.y = RandomFloat(kRandomStream, area.boxMin[1], area.boxMax[1]);
                candidate.z = RandomFloat(kRandomStream, area.boxMin[2], area.boxMax[2]);
                bool conflict = false;
                for (size_t k = 0; k < positions.size() && !conflict; ++k)
                    conflict = radii[k] + size.radius > Distance(candidate, positions[k]);
                if (!conflict) break;
            }
            positions.push_back(candidate);
            radii.push_back(size.radius);

            // A copy of the scene's hidden cloud of that size, keeping its rotation.
            SEntity* cloud = GetSceneLoader()->SpawnHiddenEntityAt(size.templateName, "Cloud", candidate, kKeepHeading);
            if (cloud) cloud->SyncVisual();
        }
    }
}
