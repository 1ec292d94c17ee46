#pragma once
// Repeatable random-looking values for decoration: every choice is derived from small integers
// that identify the thing (a slot, a column, an entity id), so that a piece of decoration that is
// removed and built again comes back identical. Pure functions without state; any thread may call
// them. Integer arithmetic is unsigned 32-bit and wraps.
#include <cstdint>
#include <vector>

using SeedList = std::vector<int32_t>;
using WeightList = std::vector<float>;

// h = h * 4241 + seed for each seed in order, from 0; 0 for an empty list.
uint32_t HashSeeds(const SeedList& seeds);
// ((seed * 506131 + 424243) mod 369097) / 369097: a value in [0, 1).
float SeedToUnit(uint32_t seed);
float SeedListToUnit(const SeedList& seeds);
// The first index whose running sum of weights lies strictly above SeedToUnit(seed); 0 when none
// does (an empty list, weights that fall short, or weights that are not numbers).
int32_t PickWeighted(uint32_t seed, const WeightList& weights);
int32_t PickWeightedBySeeds(const SeedList& seeds, const WeightList& weights);
// Divides every weight by the sum; an empty list stays as it is.
void NormalizeWeights(WeightList& weights);
