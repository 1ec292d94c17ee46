#pragma once
// Floating debris around a sinking hull or a piece of one: planks and crates drawn from the
// tuning's models by their weights, scattered around the body under the surface.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

// One piece as it is handed to the debris manager.
struct FloatingDebrisItem {
    // Index into the tuning's debris models.
    int32_t model = 0;
    cMatrix4 frame;
    float lifetime = 60.0f;
    // "wreck_<n>", counting from 1.
    std::array<char, 24> name{};
};

// The pieces for a body of the size (its box's extent) at the transform: numPerMeter per metre of
// its length, at least one, each of the first model whose cumulative weight exceeds a random draw;
// none for torpedo boats (type 14), submarines (8) or without models.
std::vector<FloatingDebrisItem> PlanFloatingDebris(int32_t shipType, const cMatrix4& transform, const cVector3& size,
                                                   const std::vector<float>& cumulativeWeights, float numPerMeter);
// Plans the pieces for a sinking hull or piece and hands each, as a copy of its model named after
// the piece ("wreck_<n>"), to the game's debris manager, where it floats for its lifetime. Returns
// how many were handed over: none without a debris manager, and none for a model that cannot be
// loaded.
int32_t SpawnFloatingDebris(int32_t shipType, const cMatrix4& transform, const cVector3& size);
