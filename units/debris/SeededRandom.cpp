#include "units/debris/SeededRandom.h"

#include <cstddef>

uint32_t HashSeeds(const SeedList& seeds) {
    uint32_t h = 0;
    for (const int32_t seed : seeds)
        h = h * 4241u + static_cast<uint32_t>(seed);
    return h;
}

float SeedToUnit(uint32_t seed) {
    const uint32_t t = seed * 506131u + 424243u;
    const uint32_t r = t % 369097u;
    return static_cast<float>(static_cast<double>(r) / 369097.0);
}

float SeedListToUnit(const SeedList& seeds) {
    return SeedToUnit(HashSeeds(seeds));
}

int32_t PickWeighted(uint32_t seed, const WeightList& weights) {
    const float u = SeedToUnit(seed);
    float sum = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (u < sum) return static_cast<int32_t>(i);
    }
    return 0;
}

int32_t PickWeightedBySeeds(const SeedList& seeds, const WeightList& weights) {
    return PickWeighted(HashSeeds(seeds), weights);
}

void NormalizeWeights(WeightList& weights) {
    float sum = 0.0f;
    for (const float weight : weights)
        sum += weight;
    for (float& weight : weights)
        weight /= sum;
}
