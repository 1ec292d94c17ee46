#include "tools/texture/PaintPatterns.h"

#include "tools/texture/GroundPatterns.h"

#include <algorithm>
#include <cmath>

namespace texturewriter {

namespace {

constexpr float kPaintTwoPi = 6.2831853f;

uint32_t PaintHash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 2654435761u + y * 2246822519u + seed * 3266489917u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

float PaintUnit(uint32_t hash) {
    return static_cast<float>(hash >> 8) / 16777216.0f;
}

struct sPaint {
    float r, g, b;
};

sPaint PaintMix(sPaint a, sPaint b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t PaintPack(sPaint c, float brightness) {
    const auto channel = [brightness](float v) {
        return static_cast<uint32_t>(std::clamp(v * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// A seam one texel wide every `cells` of the picture's side: true on the seam's texel.
bool OnSeam(uint32_t at, uint32_t size, uint32_t cells) {
    const uint32_t step = std::max(size / std::max(cells, 1u), 1u);
    return at % step == 0;
}

const sPaint kOwnGrey{0.55f, 0.59f, 0.63f};
const sPaint kEnemyDark{0.30f, 0.32f, 0.33f};

// The side's paint at (u, v): the own side's even haze grey, the enemy's dazzle of slanted dark,
// mid and pale bands whose edges a coarse noise bends.
sPaint SidePaint(bool enemy, float u, float v) {
    if (!enemy) return kOwnGrey;
    const float bend = 0.35f * TileNoise(u, v, 3, 2, 71);
    const float band = std::sin(kPaintTwoPi * (u + 0.5f * v + bend));
    const float cross = std::sin(kPaintTwoPi * (2.0f * u - v + bend));
    if (band > 0.45f) return {0.17f, 0.19f, 0.21f};
    if (cross > 0.55f) return {0.62f, 0.64f, 0.62f};
    return kEnemyDark;
}

// Steel plating: panels of 8 across and 6 down with dark seams, grime gathering above each lower
// seam, rust running down from some seams, and a broad weathering.
float PlatingShade(float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height, float rows) {
    if (OnSeam(y, height, static_cast<uint32_t>(rows))) return 0.7f;
    const uint32_t row = y / std::max(height / static_cast<uint32_t>(rows), 1u);
    // Plates of a row are staggered against the next row's.
    const uint32_t shifted = x + (row % 2) * (width / 16);
    if (OnSeam(shifted % width, width, 8)) return 0.78f;
    const float inPanel = std::fmod(v * rows, 1.0f);
    const float weather = TileFbm(u, v, 4, 4, 61);
    float shade = 0.92f + 0.16f * weather - 0.10f * inPanel * inPanel + 0.05f * (PaintUnit(PaintHash(x, y, 62)) - 0.5f);
    return shade;
}

// A rust streak below some seams: (0 to 1) how much rust the texel shows.
float Rust(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float rows) {
    const uint32_t step = std::max(height / static_cast<uint32_t>(rows), 1u);
    const uint32_t row = y / step, below = y % step;
    const uint32_t column = x / std::max(width / 64, 1u);
    if (PaintUnit(PaintHash(column, row, 63)) > 0.12f) return 0.0f;
    const float fall = static_cast<float>(below) / static_cast<float>(step);
    const float length = 0.3f + 0.6f * PaintUnit(PaintHash(column, row, 64));
    return fall < length ? 0.55f * (1.0f - fall / length) : 0.0f;
}

uint32_t Hull(bool enemy, float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float boot = kHullWaterlineV + 0.05f;
    if (v >= kHullWaterlineV && v < boot) return PaintPack({0.09f, 0.09f, 0.1f}, 1.0f - 0.1f * TileNoise(u, v, 16, 4, 65));
    if (v >= boot) {
        const float shade = 0.85f + 0.2f * TileFbm(u, v, 6, 3, 66);
        return PaintPack(OnSeam(x, width, 8) ? sPaint{0.3f, 0.08f, 0.06f} : sPaint{0.48f, 0.13f, 0.09f}, shade);
    }
    // Plating above the waterline: six rows of plates over the side's height above it.
    const float rows = 6.0f / kHullWaterlineV;
    const sPaint paint = SidePaint(enemy, u, v);
    const float rust = Rust(x, y, width, height, rows);
    return PaintPack(PaintMix(paint, {0.42f, 0.24f, 0.12f}, rust), PlatingShade(u, v, x, y, width, height, rows));
}

uint32_t Steel(bool enemy, float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const sPaint paint = SidePaint(enemy, u, v);
    const float rust = 0.6f * Rust(x, y, width, height, 6.0f);
    return PaintPack(PaintMix(paint, {0.42f, 0.24f, 0.12f}, rust), PlatingShade(u, v, x, y, width, height, 6.0f));
}

// Planks along u, sixteen down the picture, each of its own tone, butted at staggered places, with
// tar-dark seams between them.
uint32_t Deck(float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height, sPaint light, sPaint dark) {
    const uint32_t step = std::max(height / 16, 1u);
    const uint32_t plank = y / step;
    if (y % step == 0) return PaintPack({0.12f, 0.1f, 0.08f}, 1.0f);
    const uint32_t butt = width / 4;
    const uint32_t offset = static_cast<uint32_t>(PaintUnit(PaintHash(plank, 0, 67)) * static_cast<float>(butt));
    if (butt > 0 && (x + offset) % butt == 0) return PaintPack({0.16f, 0.13f, 0.1f}, 1.0f);
    const float tone = PaintUnit(PaintHash(plank, (x + offset) / std::max(butt, 1u), 68));
    const float grain = TileNoise(u, v, 64, 4, 69);
    return PaintPack(PaintMix(light, dark, 0.5f * tone + 0.3f * grain), 0.9f + 0.15f * TileFbm(u, v, 4, 3, 70));
}

uint32_t SteelDeck(float u, float v, uint32_t x, uint32_t y) {
    // A raised diamond tread over dark grey.
    const bool tread = ((x + y) % 8 == 0) || ((x + 64 - y % 64) % 8 == 0);
    const float shade = 0.85f + 0.2f * TileFbm(u, v, 4, 3, 72) + (tread ? 0.12f : 0.0f);
    return PaintPack({0.33f, 0.34f, 0.35f}, shade);
}

sPaint PlanePaint(bool enemy) {
    return enemy ? sPaint{0.32f, 0.38f, 0.24f} : sPaint{0.36f, 0.44f, 0.53f};
}

uint32_t Plane(bool enemy, float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    if (OnSeam(x, width, 6) || OnSeam(y, height, 4)) return PaintPack(PlanePaint(enemy), 0.75f);
    const float weather = TileFbm(u, v, 4, 3, 73);
    return PaintPack(PlanePaint(enemy), 0.9f + 0.14f * weather + 0.04f * (PaintUnit(PaintHash(x, y, 74)) - 0.5f));
}

// The side's marking, centred on its paint: the own side's blue ring about a white ring and a blue
// centre with a white bar each side; the enemy's red disc in a thin white edge.
uint32_t Roundel(bool enemy, float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy);
    const sPaint white{0.92f, 0.92f, 0.9f}, blue{0.12f, 0.2f, 0.5f}, red{0.72f, 0.1f, 0.08f};
    if (enemy) {
        if (d < 0.36f) return PaintPack(red, 1.0f);
        if (d < 0.41f) return PaintPack(white, 1.0f);
    } else {
        if (d < 0.12f) return PaintPack(blue, 1.0f);
        if (d < 0.24f) return PaintPack(white, 1.0f);
        if (d < 0.34f) return PaintPack(blue, 1.0f);
        if (std::fabs(dy) < 0.07f && std::fabs(dx) < 0.48f) return PaintPack(white, 1.0f);
    }
    return PaintPack(PlanePaint(enemy), 0.95f + 0.08f * TileFbm(u, v, 4, 3, 73));
}

uint32_t Concrete(float u, float v, uint32_t x, uint32_t y, uint32_t height) {
    // Boards of the formwork leave faint lines; water leaves darker stains.
    const float line = OnSeam(y, height, 8) ? 0.88f : 1.0f;
    const float stain = std::clamp((TileFbm(u, v, 3, 4, 75) - 0.55f) * 3.0f, 0.0f, 1.0f);
    const float grain = PaintUnit(PaintHash(x, y, 76));
    return PaintPack(PaintMix({0.66f, 0.65f, 0.61f}, {0.45f, 0.45f, 0.42f}, stain),
                     line * (0.92f + 0.1f * TileFbm(u, v, 8, 3, 77) + 0.08f * (grain - 0.5f)));
}

uint32_t Roof(float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // Eight courses of tiles, each darker towards its lower edge, every other course shifted half a tile.
    const uint32_t course = y / std::max(height / 8, 1u);
    const uint32_t tileWidth = std::max(width / 12, 1u);
    const uint32_t shifted = x + (course % 2) * tileWidth / 2;
    const float inCourse = std::fmod(v * 8.0f, 1.0f);
    if (shifted % tileWidth == 0) return PaintPack({0.3f, 0.12f, 0.08f}, 1.0f);
    const float tone = PaintUnit(PaintHash(shifted / tileWidth, course, 78));
    const sPaint clay = PaintMix({0.62f, 0.27f, 0.16f}, {0.5f, 0.24f, 0.17f}, tone);
    return PaintPack(clay, 1.05f - 0.35f * inCourse * inCourse + 0.1f * TileFbm(u, v, 4, 3, 79));
}

uint32_t Corrugated(float u, float v) {
    // Ribs across u; rust patches where a noise is high.
    const float rib = std::sin(kPaintTwoPi * 24.0f * u);
    const float rust = std::clamp((TileFbm(u, v, 4, 4, 80) - 0.58f) * 4.0f, 0.0f, 1.0f);
    const sPaint iron = PaintMix({0.5f, 0.53f, 0.5f}, {0.45f, 0.28f, 0.16f}, rust);
    return PaintPack(iron, 0.85f + 0.2f * rib);
}

uint32_t Brick(float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const uint32_t rowHeight = std::max(height / 16, 1u), brickWidth = std::max(width / 8, 1u);
    const uint32_t row = y / rowHeight;
    const uint32_t shifted = x + (row % 2) * brickWidth / 2;
    if (y % rowHeight == 0 || shifted % brickWidth == 0) return PaintPack({0.7f, 0.68f, 0.62f}, 1.0f);
    const float tone = PaintUnit(PaintHash(shifted / brickWidth, row, 81));
    return PaintPack(PaintMix({0.58f, 0.3f, 0.22f}, {0.45f, 0.24f, 0.18f}, tone), 0.92f + 0.12f * TileFbm(u, v, 8, 2, 82));
}

uint32_t FlightDeck(float u, float v, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    // The deck runs along u; v crosses it from edge to edge.
    const bool centreDash = std::fabs(v - 0.5f) < 0.012f && std::fmod(u * 4.0f, 1.0f) < 0.6f;
    const bool edgeStripe = std::fabs(v - 0.06f) < 0.01f || std::fabs(v - 0.94f) < 0.01f;
    if (centreDash || edgeStripe) return PaintPack({0.9f, 0.9f, 0.86f}, 0.95f + 0.05f * TileNoise(u, v, 16, 16, 83));
    return Deck(u, v, x, y, width, height, {0.42f, 0.37f, 0.3f}, {0.3f, 0.27f, 0.22f});
}

// A tree's texture: leaves above v = 0.8 (clusters of light and dark green), bark below.
uint32_t Foliage(float u, float v, uint32_t x, uint32_t y) {
    if (v >= 0.8f) {
        const float grain = TileNoise(u, v, 32, 4, 84);
        return PaintPack({0.36f, 0.26f, 0.17f}, 0.8f + 0.3f * grain);
    }
    const float clusters = TileFbm(u, v, 6, 3, 85);
    const float fine = PaintUnit(PaintHash(x, y, 86));
    return PaintPack(PaintMix({0.16f, 0.34f, 0.1f}, {0.32f, 0.52f, 0.16f}, clusters), 0.8f + 0.3f * fine);
}

} // namespace

bool IsPaintPattern(const std::string& name) {
    return name == "hull_own" || name == "hull_enemy" || name == "steel_own" || name == "steel_enemy" ||
           name == "deck" || name == "steeldeck" || name == "plane_own" || name == "plane_enemy" ||
           name == "roundel_own" || name == "roundel_enemy" || name == "concrete" || name == "roof" ||
           name == "corrugated" || name == "brick" || name == "flightdeck" || name == "foliage";
}

uint32_t PaintPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const bool enemy = name.size() > 6 && name.compare(name.size() - 6, 6, "_enemy") == 0;
    if (name == "hull_own" || name == "hull_enemy") return Hull(enemy, u, v, x, y, width, height);
    if (name == "steel_own" || name == "steel_enemy") return Steel(enemy, u, v, x, y, width, height);
    if (name == "deck") return Deck(u, v, x, y, width, height, {0.66f, 0.56f, 0.42f}, {0.48f, 0.4f, 0.3f});
    if (name == "steeldeck") return SteelDeck(u, v, x, y);
    if (name == "plane_own" || name == "plane_enemy") return Plane(enemy, u, v, x, y, width, height);
    if (name == "roundel_own" || name == "roundel_enemy") return Roundel(enemy, u, v);
    if (name == "concrete") return Concrete(u, v, x, y, height);
    if (name == "roof") return Roof(u, v, x, y, width, height);
    if (name == "corrugated") return Corrugated(u, v);
    if (name == "brick") return Brick(u, v, x, y, width, height);
    if (name == "foliage") return Foliage(u, v, x, y);
    return FlightDeck(u, v, x, y, width, height);
}

} // namespace texturewriter
