#include "tools/texture/GroundPatterns.h"

#include <algorithm>
#include <cmath>

namespace texturewriter {

namespace {

constexpr float kTwoPi = 6.2831853f;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Unit(uint32_t hash) {
    return static_cast<float>(hash >> 8) / 16777216.0f;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Spreads a sum of octaves, which gathers round one half, back over 0 to 1.
float Stretch(float n, float contrast) {
    return std::clamp((n - 0.5f) * contrast + 0.5f, 0.0f, 1.0f);
}

struct sColour {
    float r, g, b;
};

sColour Mix(sColour a, sColour b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)};
}

uint32_t Pack(sColour c, float brightness) {
    const auto channel = [brightness](float v) {
        return static_cast<uint32_t>(std::clamp(v * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Pale sand: broad light and dark drifts, faint wind ripples across v and single grains, some dark.
uint32_t Sand(float u, float v, uint32_t x, uint32_t y) {
    const float drift = Stretch(TileFbm(u, v, 4, 4, 11), 1.6f);
    // Twelve ripples down the tile, bent by a coarse noise; whole periods keep the tile seamless.
    const float ripple = std::sin(kTwoPi * (12.0f * v + 0.8f * TileNoise(u, v, 3, 3, 12)));
    const float grain = Unit(Hash(x, y, 13));
    float brightness = 0.84f + 0.16f * drift + 0.04f * ripple + 0.14f * (grain - 0.5f);
    if (Unit(Hash(x, y, 14)) < 0.04f) brightness *= 0.72f;
    return Pack(Mix({0.74f, 0.65f, 0.48f}, {0.80f, 0.71f, 0.53f}, drift), brightness);
}

// Meadow: patches of dark and lush green with a few dry ones, over crossing blade strokes.
uint32_t Grass(float u, float v, uint32_t x, uint32_t y) {
    const float patch = Stretch(TileFbm(u, v, 4, 4, 21), 1.8f);
    const float dry = std::clamp((Stretch(TileFbm(u, v, 3, 3, 24), 1.8f) - 0.68f) * 3.0f, 0.0f, 1.0f);
    const float blades = 0.5f * TileNoise(u, v, 64, 16, 22) + 0.5f * TileNoise(u, v, 16, 64, 23);
    const float fine = Unit(Hash(x, y, 25));
    const sColour green = Mix({0.18f, 0.33f, 0.09f}, {0.30f, 0.47f, 0.13f}, patch);
    const sColour colour = Mix(green, {0.44f, 0.46f, 0.20f}, dry * 0.7f);
    return Pack(colour, 0.72f + 0.40f * blades + 0.12f * (fine - 0.5f));
}

// Weathered rock: grey with brown stains, lumpy shading from five octaves and dark cracks where a
// ridged noise peaks.
uint32_t Rock(float u, float v, uint32_t x, uint32_t y) {
    const float lumps = Stretch(TileFbm(u, v, 4, 5, 31), 1.5f);
    const float ridge = 1.0f - std::fabs(2.0f * TileFbm(u, v, 6, 3, 32) - 1.0f);
    const float stain = Stretch(TileFbm(u, v, 3, 3, 33), 2.0f);
    const float grain = Unit(Hash(x, y, 34));
    float brightness = 0.70f + 0.45f * lumps + 0.10f * (grain - 0.5f);
    if (ridge > 0.94f) brightness *= 0.55f + (1.0f - ridge) * 5.0f;
    return Pack(Mix({0.47f, 0.46f, 0.44f}, {0.50f, 0.43f, 0.36f}, stain), brightness);
}

} // namespace

float TileNoise(float u, float v, uint32_t cellsX, uint32_t cellsY, uint32_t seed) {
    cellsX = std::max(cellsX, 1u);
    cellsY = std::max(cellsY, 1u);
    const float fx = (u - std::floor(u)) * static_cast<float>(cellsX);
    const float fy = (v - std::floor(v)) * static_cast<float>(cellsY);
    const uint32_t x0 = std::min(static_cast<uint32_t>(fx), cellsX - 1);
    const uint32_t y0 = std::min(static_cast<uint32_t>(fy), cellsY - 1);
    const uint32_t x1 = (x0 + 1) % cellsX, y1 = (y0 + 1) % cellsY;
    const float tx = Fade(fx - static_cast<float>(x0)), ty = Fade(fy - static_cast<float>(y0));
    const float top = Lerp(Unit(Hash(x0, y0, seed)), Unit(Hash(x1, y0, seed)), tx);
    const float bottom = Lerp(Unit(Hash(x0, y1, seed)), Unit(Hash(x1, y1, seed)), tx);
    return Lerp(top, bottom, ty);
}

float TileFbm(float u, float v, uint32_t cells, int32_t octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.0f, strength = 1.0f;
    for (int32_t octave = 0; octave < octaves; ++octave) {
        sum += strength * TileNoise(u, v, cells, cells, seed + static_cast<uint32_t>(octave) * 101u);
        weight += strength;
        strength *= 0.5f;
        cells *= 2;
    }
    return weight > 0.0f ? sum / weight : 0.5f;
}

bool IsGroundPattern(const std::string& name) {
    return name == "sand" || name == "grass" || name == "rock" || name == "groundnoise";
}

uint32_t GroundPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    if (name == "sand") return Sand(u, v, x, y);
    if (name == "grass") return Grass(u, v, x, y);
    if (name == "rock") return Rock(u, v, x, y);
    // The blend noise: broad grey blotches, the same value in all three channels.
    const uint32_t grey =
        static_cast<uint32_t>(Stretch(TileFbm(u, v, 4, 4, 41), 1.8f) * 255.0f + 0.5f);
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

} // namespace texturewriter
