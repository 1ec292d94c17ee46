#include "tools/texture/TextureWriter.h"

#include "tools/island/IslandShape.h"
#include "tools/texture/GroundPatterns.h"
#include "tools/texture/PaintPatterns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace texturewriter {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint16_t To565(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return static_cast<uint16_t>(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

uint32_t From565(uint16_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return 0xFF000000u | ((r * 255 + 15) / 31) << 16 | ((g * 255 + 31) / 63) << 8 | ((b * 255 + 15) / 31);
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

// The four colours of a block with endpoints c0 > c1.
void Palette(uint16_t c0, uint16_t c1, uint32_t out[4]) {
    out[0] = From565(c0);
    out[1] = From565(c1);
    if (c0 > c1) {
        out[2] = Mix(out[0], out[1], 2, 1);
        out[3] = Mix(out[0], out[1], 1, 2);
    } else {
        out[2] = Mix(out[0], out[1], 1, 1);
        out[3] = 0;
    }
}

int Distance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// A bush seen from the side: overlapping round clumps of leaves, widest near the ground, opaque
// inside and clear outside. The colour is leafy green, darker in the lower clumps and speckled; the
// normal variant is the flat normal (0.5, 0.5, 1) over the same silhouette.
uint32_t BushPixel(bool normal, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    static constexpr float kClumps[7][3] = {{0.50f, 0.28f, 0.20f}, {0.32f, 0.45f, 0.22f}, {0.68f, 0.45f, 0.22f},
                                            {0.38f, 0.66f, 0.26f}, {0.62f, 0.66f, 0.26f}, {0.20f, 0.78f, 0.20f},
                                            {0.80f, 0.78f, 0.20f}};
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    float depth = 0.0f; // how far inside the nearest clump, 0 outside
    for (const auto& clump : kClumps) {
        const float du = u - clump[0], dv = v - clump[1];
        const float inside = 1.0f - std::sqrt(du * du + dv * dv) / clump[2];
        depth = std::max(depth, inside);
    }
    if (depth <= 0.0f) return normal ? 0x008080FFu : 0x00306020u;
    if (normal) return 0xFF8080FFu;
    const uint32_t hash = (x * 73856093u) ^ (y * 19349663u);
    const float speckle = static_cast<float>((hash >> 7) % 64) / 255.0f;
    const float light = 0.45f + 0.35f * (1.0f - v) + 0.4f * depth + speckle;
    const auto channel = [&](float base) {
        return static_cast<uint32_t>(std::clamp(base * light, 0.0f, 1.0f) * 255.0f);
    };
    return 0xFF000000u | channel(0.30f) << 16 | channel(0.62f) << 8 | channel(0.22f);
}

} // namespace

namespace {

// A repeatable hash of a texel (no generator state, so the files never change).
uint32_t TexelHash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The old-film textures: noise (grey), and white shapes with an alpha mask on strips of square
// frames (dust specks, hairs, splotches) or two-texel columns (scratches).
// The front end's picture: a dusk sky over a calm sea, the horizon a little below the middle, with
// the long light bands of low swell on the water.
uint32_t FrontEndPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = width > 1 ? static_cast<float>(x) / static_cast<float>(width - 1) : 0.0f;
    const float v = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
    constexpr float kHorizon = 0.58f;
    float r, g, b;
    if (v < kHorizon) {
        // Deep blue above to a warm haze at the horizon.
        const float t = v / kHorizon;
        const float haze = t * t * t;
        r = 12.0f + 150.0f * haze;
        g = 22.0f + 95.0f * haze;
        b = 48.0f + 60.0f * haze;
    } else {
        // Steel blue at the horizon to a dark sea at the foot, the swell's bands brighter near the
        // horizon's light and closer together there.
        const float t = (v - kHorizon) / (1.0f - kHorizon);
        const float depth = 1.0f - t;
        const float band = std::sin((1.0f / (t + 0.08f)) * 9.0f + u * 2.0f);
        const float swell = band > 0.85f ? (band - 0.85f) / 0.15f * 30.0f * depth : 0.0f;
        r = 20.0f + 40.0f * depth * depth + swell;
        g = 36.0f + 50.0f * depth * depth + swell;
        b = 60.0f + 60.0f * depth + swell * 0.8f;
    }
    const auto channel = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 255.0f)); };
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

uint32_t OldFilmPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    if (name == "noise") {
        const uint32_t v = TexelHash(x, y, 1) & 0xFF;
        return 0xFF000000u | v << 16 | v << 8 | v;
    }
    uint32_t alpha = 0;
    if (name == "scratches") {
        // Column c (two texels) holds a line of its own brightness; column 0 stays clear.
        const uint32_t column = x / 2;
        alpha = column == 0 ? 0 : 120 + (TexelHash(column, y / 8, 2) & 0x7F);
    } else {
        const uint32_t side = height;
        const uint32_t frame = side ? x / side : 0;
        const float u = side ? (static_cast<float>(x % side) + 0.5f) / static_cast<float>(side) - 0.5f : 0.0f;
        const float v = side ? (static_cast<float>(y) + 0.5f) / static_cast<float>(side) - 0.5f : 0.0f;
        const float wobble = static_cast<float>(TexelHash(frame, 0, 3) % 100) / 400.0f;
        float inside = 0.0f;
        if (name == "dust") {
            inside = u * u + v * v < (0.12f + wobble) * (0.12f + wobble) ? 1.0f : 0.0f;
        } else if (name == "hair") {
            // A bent strand across the frame.
            const float curve = 0.25f * std::sin((u + wobble) * 6.0f);
            inside = std::abs(v - curve) < 0.02f ? 1.0f : 0.0f;
        } else {
            const float r = 0.3f + wobble + 0.05f * std::sin(std::atan2(v, u) * 5.0f + static_cast<float>(frame));
            inside = u * u + v * v < r * r ? 1.0f : 0.0f;
        }
        alpha = inside > 0.0f ? 255 : 0;
    }
    (void)width;
    return alpha << 24 | 0xFFFFFFu;
}

// The sea's textures, all tiling: "waternormal" a normal map of crossing ripples (x, y, z in red,
// green and blue); "foam" white streaks with their cover in alpha; "caustics0" to "caustics7" the
// eight frames of a looping net of light lines on black.
uint32_t WaterPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    constexpr float kTwoPi = 6.2831853f;
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    // Whole numbers of periods across the tile, so the edges meet.
    struct sRipple {
        float ku, kv, amplitude, phase;
    };
    static constexpr sRipple kRipples[5] = {{3, 1, 0.050f, 0.3f},
                                            {-2, 4, 0.035f, 1.7f},
                                            {5, -3, 0.020f, 4.1f},
                                            {1, 7, 0.012f, 2.2f},
                                            {-7, -2, 0.010f, 5.0f}};
    if (name == "waternormal") {
        float du = 0.0f, dv = 0.0f;
        for (const sRipple& r : kRipples) {
            const float c = std::cos(kTwoPi * (r.ku * u + r.kv * v) + r.phase) * r.amplitude * kTwoPi;
            du += c * r.ku;
            dv += c * r.kv;
        }
        const float length = std::sqrt(du * du + dv * dv + 1.0f);
        const auto channel = [](float n) { return static_cast<uint32_t>(std::lround((n * 0.5f + 0.5f) * 255.0f)); };
        return 0xFF000000u | channel(-du / length) << 16 | channel(-dv / length) << 8 | channel(1.0f / length);
    }
    float sum = 0.0f;
    const float time = name == "foam" ? 0.0f : kTwoPi * static_cast<float>(name.back() - '0') / 8.0f;
    for (const sRipple& r : kRipples)
        sum += std::sin(kTwoPi * (r.ku * u + r.kv * v) + r.phase + time * (1.0f + r.phase * 0.2f));
    if (name == "foam") {
        const float cover = std::clamp((sum - 0.8f) * 0.9f, 0.0f, 1.0f);
        return static_cast<uint32_t>(std::lround(cover * 255.0f)) << 24 | 0xFFFFFFu;
    }
    // Light gathers where the sum crosses zero.
    const float line = std::pow(std::max(0.0f, 1.0f - std::fabs(sum) * 0.8f), 6.0f);
    const uint32_t level = static_cast<uint32_t>(std::lround(line * 255.0f));
    return 0xFF000000u | level << 16 | level << 8 | level;
}

// The sky and weather textures. The skybox's three parts map one sphere with v running from the
// zenith (0) to the nadir (1) and u once around; every part samples the same sky at its own v, so
// the three textures agree where the parts meet: "sky_a" (the upper sky, with a few soft clouds),
// "sky_b" (the horizon band) and "sky_c" (the haze below it). "puff" is a soft round cloud puff,
// "raindrop" a thin streak, "waterdrop" a strip of square drop frames, "lightning" a round glow
// and "bolt" a jagged white bolt on clear ground.
uint32_t SkyPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const auto argb = [](float a, float r, float g, float b) {
        const auto c = [](float f) { return static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
    };
    if (name == "puff" || name == "lightning") {
        const float du = u - 0.5f, dv = v - 0.5f;
        const float d = std::min(1.0f, std::sqrt(du * du + dv * dv) * 2.0f);
        // The puff is a lumpy ball (brighter on top), the glow a smooth fall-off.
        if (name == "lightning") return argb((1.0f - d) * (1.0f - d), 0.85f, 0.9f, 1.0f);
        const float lump = 0.04f * std::sin(std::atan2(dv, du) * 5.0f) + 0.04f * std::sin(u * 23.0f + v * 17.0f);
        const float edge = std::clamp((1.0f - d + lump) * 1.6f, 0.0f, 1.0f);
        return argb(edge * edge * (3.0f - 2.0f * edge), 1.0f, 1.0f, 1.0f);
    }
    if (name == "raindrop") {
        // Bright in the middle of the width, fading to both ends of the length.
        const float across = 1.0f - std::abs(u - 0.5f) * 2.0f;
        const float along = std::sin(v * 3.1415927f);
        return argb(across * across * along, 0.85f, 0.88f, 0.95f);
    }
    if (name == "waterdrop") {
        // Square frames side by side, each a drop of its own shape: clear ground, a bright rim.
        const uint32_t side = height;
        const uint32_t frame = x / side;
        const float fu = (static_cast<float>(x % side) + 0.5f) / static_cast<float>(side) - 0.5f;
        const float fv = v - 0.5f;
        const float stretch = 1.0f + 0.25f * static_cast<float>(frame % 3);
        const float d = std::sqrt(fu * fu + fv * fv / (stretch * stretch)) * 2.2f;
        if (d >= 1.0f) return argb(0.0f, 1.0f, 1.0f, 1.0f);
        return argb(0.35f + 0.6f * d * d * d, 0.9f, 0.95f, 1.0f);
    }
    if (name == "bolt") {
        // A crooked line from the top to the bottom with a short branch; a soft halo around it.
        const float t = v;
        float centre = 0.5f + 0.12f * std::sin(t * 21.0f) + 0.06f * std::sin(t * 53.0f + 1.0f);
        float d = std::abs(u - centre);
        if (t > 0.4f) d = std::min(d, std::abs(u - (centre + (t - 0.4f) * 0.6f)));
        const float core = std::clamp(1.0f - d * 40.0f, 0.0f, 1.0f);
        const float halo = std::clamp(1.0f - d * 8.0f, 0.0f, 1.0f) * 0.5f;
        return argb(std::max(core, halo), 0.8f + 0.2f * core, 0.85f + 0.15f * core, 1.0f);
    }
    // The sky: the elevation runs from 90 degrees at v 0 to -90 at v 1.
    const float elevation = (0.5f - v) * 3.1415927f;
    const float high = std::sin(std::max(elevation, 0.0f));
    const float t = std::pow(high, 0.55f);
    float r = 0.72f + (0.18f - 0.72f) * t, g = 0.80f + (0.36f - 0.80f) * t, b = 0.90f + (0.70f - 0.90f) * t;
    if (elevation < 0.0f) {
        // Below the horizon: the sea haze, darker further down.
        const float below = std::min(1.0f, -elevation * 2.0f);
        r = 0.72f + (0.42f - 0.72f) * below;
        g = 0.80f + (0.50f - 0.80f) * below;
        b = 0.90f + (0.60f - 0.90f) * below;
    }
    if (name == "sky_b") {
        // A thin brighter haze right at the horizon.
        const float haze = std::exp(-std::abs(elevation) * 18.0f) * 0.12f;
        r += haze, g += haze, b += haze * 0.6f;
    } else if (name == "sky_a" && elevation > 0.25f) {
        // Soft cloud banks at fixed places around the sky (u wraps once around).
        static constexpr float kClouds[5][4] = {{0.08f, 0.50f, 0.14f, 0.16f},
                                                {0.30f, 0.80f, 0.10f, 0.14f},
                                                {0.52f, 0.45f, 0.18f, 0.13f},
                                                {0.71f, 0.95f, 0.12f, 0.20f},
                                                {0.88f, 0.62f, 0.13f, 0.15f}};
        float cover = 0.0f;
        for (const auto& cloud : kClouds) {
            float du = std::abs(u - cloud[0]);
            du = std::min(du, 1.0f - du);
            const float de = elevation - cloud[1];
            const float lumps = 0.25f * std::sin(u * 90.0f + cloud[0] * 7.0f) * std::sin(elevation * 40.0f);
            const float d = std::sqrt((du / cloud[2]) * (du / cloud[2]) + (de / cloud[3]) * (de / cloud[3])) + lumps;
            cover = std::max(cover, std::clamp(1.0f - d, 0.0f, 1.0f));
        }
        cover = cover * cover * (3.0f - 2.0f * cover);
        const float shade = 0.95f - 0.15f * cover;
        r += (shade - r) * cover, g += (shade - g) * cover, b += (shade + 0.03f - b) * cover;
    }
    return argb(1.0f, r, g, b);
}

} // namespace

std::vector<sPicture> MakeSkyCube(uint32_t size) {
    if (size == 0) return {};
    // The skybox's sphere sampled finely enough that its texel grid does not show.
    constexpr uint32_t kSphere = 1u << 16;
    std::vector<sPicture> faces(6, sPicture{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size)});
    for (uint32_t face = 0; face < 6; ++face)
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x) {
                const float s = 2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 1.0f;
                const float t = 2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 1.0f;
                // Direct3D's faces: +x, -x, +y, -y, +z, -z, each seen from inside with t down.
                const float directions[6][3] = {{1.0f, -t, -s}, {-1.0f, -t, s}, {s, 1.0f, t},
                                                {s, -1.0f, -t}, {s, -t, 1.0f},  {-s, -t, -1.0f}};
                const float* d = directions[face];
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                const float elevation = std::asin(std::clamp(d[1] / length, -1.0f, 1.0f));
                float around = std::atan2(d[2], d[0]) / 6.2831853f;
                if (around < 0.0f) around += 1.0f;
                const float v = 0.5f - elevation / 3.1415927f;
                const auto sx = std::min(kSphere - 1, static_cast<uint32_t>(around * static_cast<float>(kSphere)));
                const auto sy = std::min(kSphere - 1, static_cast<uint32_t>(v * static_cast<float>(kSphere)));
                // The upper sky with its clouds, the horizon band with its haze near the horizon.
                const char* part = std::fabs(elevation) < 0.25f ? "sky_b" : "sky_a";
                faces[face].pixels[static_cast<size_t>(y) * size + x] = SkyPixel(part, sx, sy, kSphere, kSphere);
            }
    return faces;
}

namespace {

// A radar shot of a multiplayer map: the sea, a grid of eight squares each way and the island in
// the middle, its coast a lighter ring.
uint32_t RadarPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const float du = (u - 0.5f) / 0.22f;
    const float dv = (v - 0.55f) / 0.16f;
    const float island = du * du + dv * dv;
    if (island < 0.8f) return 0xFF5C7A3Au;
    if (island < 1.0f) return 0xFFC8B878u;
    const uint32_t cellW = std::max(width / 8, 1u);
    const uint32_t cellH = std::max(height / 8, 1u);
    if (x % cellW == 0 || y % cellH == 0) return 0xFF2E5A80u;
    return 0xFF16324Eu;
}

// An award's medal in its own colours (it is drawn untinted): a ribbon of two stripes from the top
// to a gold disc with a darker rim and a raised star-like centre, on clear ground.
uint32_t MedalPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const float du = u - 0.5f, dv = v - 0.62f;
    const float r = std::sqrt(du * du + dv * dv);
    if (r < 0.12f) return 0xFFFFF0A0u;
    if (r < 0.27f) return 0xFFE0B030u;
    if (r < 0.33f) return 0xFF906010u;
    if (v < 0.45f && std::fabs(du) < 0.2f) return std::fabs(du) < 0.07f ? 0xFFC02020u : 0xFF2040A0u;
    return 0x00FFFFFFu;
}

// A padlock, white on clear ground (tinted by its icon): a shackle over a square body.
uint32_t LockPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const bool body = u > 0.2f && u < 0.8f && v > 0.45f && v < 0.9f;
    const float du = u - 0.5f, dv = v - 0.45f;
    const float r = std::sqrt(du * du + dv * dv);
    const bool shackle = v <= 0.45f && r > 0.14f && r < 0.26f;
    return body || shackle ? 0xFFFFFFFFu : 0x00FFFFFFu;
}

// The mouse pointer: an arrow pointing up and left with a tail, white with a black rim on clear
// ground; the active one (over something that takes the mouse) has a wider rim, so that it reads
// as pressed in any tint.
bool InsidePolygon(const float (*corners)[2], size_t count, float u, float v) {
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const float ui = corners[i][0], vi = corners[i][1], uj = corners[j][0], vj = corners[j][1];
        if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) inside = !inside;
    }
    return inside;
}

bool InsidePointerArrow(float u, float v) {
    // The outline, clockwise from the tip.
    static constexpr float kOutline[][2] = {{0.1f, 0.04f},  {0.78f, 0.6f},  {0.5f, 0.62f}, {0.68f, 0.92f},
                                            {0.54f, 0.98f}, {0.37f, 0.68f}, {0.1f, 0.86f}};
    return InsidePolygon(kOutline, sizeof kOutline / sizeof kOutline[0], u, v);
}

uint32_t PointerPixel(uint32_t x, uint32_t y, uint32_t size, bool active) {
    const float cell = static_cast<float>(size);
    const auto at = [cell](float px, float py) { return InsidePointerArrow((px + 0.5f) / cell, (py + 0.5f) / cell); };
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (!at(fx, fy)) return 0x00FFFFFFu;
    const float rim = active ? 2.0f : 1.0f;
    const bool edge = !at(fx - rim, fy) || !at(fx + rim, fy) || !at(fx, fy - rim) || !at(fx, fy + rim);
    return edge ? 0xFF000000u : 0xFFFFFFFFu;
}

// A white disc filling its square, its rim smoothed over about a texel, on clear ground.
uint32_t DiscPixel(uint32_t x, uint32_t y, uint32_t size) {
    const float half = static_cast<float>(size) * 0.5f;
    const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
    const float coverage = std::clamp(half - 0.5f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
    return (static_cast<uint32_t>(std::lround(coverage * 255.0f)) << 24) | 0x00FFFFFFu;
}

// The HUD's digits, 0 to 9, in cells of 3 by 5 blocks.
constexpr uint16_t kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// A digit, white on clear ground: five rows of blocks down the cell inside a margin of a sixteenth
// (the atlas item's inset), three blocks centred across it.
bool InsideDigit(int32_t digit, float u, float v) {
    const float block = 0.175f;
    const int32_t column = static_cast<int32_t>(std::floor((u - (0.5f - 1.5f * block)) / block));
    const int32_t row = static_cast<int32_t>(std::floor((v - 0.0625f) / block));
    if (column < 0 || column > 2 || row < 0 || row > 4) return false;
    return (kDigitRows[digit][row] >> (2 - column)) & 1;
}

// The HUD's pictograms, white on clear ground (their icons tint them), each a few plain shapes in
// the unit square (u across, v down).
enum class ePictogram {
    kTorpedo,
    kPlane,
    kBoat,
    kFlag,
    kAttack,
    kMove,
    kLeader,
    kFollower,
    kCruise,
    kLand,
    kMount,
    kWarning
};

bool InsidePictogram(ePictogram kind, float u, float v) {
    const auto box = [&](float u0, float v0, float u1, float v1) { return u >= u0 && u <= u1 && v >= v0 && v <= v1; };
    const auto ring = [&](float cu, float cv, float r0, float r1) {
        const float r = std::hypot(u - cu, v - cv);
        return r >= r0 && r <= r1;
    };
    const auto disc = [&](float cu, float cv, float r) { return std::hypot(u - cu, v - cv) <= r; };
    // A triangle pointing along +v (down) or -v, its point at pv, its base at bv, half as wide as hw.
    const auto head = [&](float cu, float pv, float bv, float hw) {
        const float t = (v - bv) / (pv - bv);
        return t >= 0.0f && t <= 1.0f && std::fabs(u - cu) <= hw * (1.0f - t);
    };
    switch (kind) {
    case ePictogram::kTorpedo:
        // A long body with a round nose, a tail fin across.
        return box(0.12f, 0.44f, 0.78f, 0.56f) || disc(0.78f, 0.5f, 0.06f) || box(0.08f, 0.34f, 0.14f, 0.66f);
    case ePictogram::kPlane:
        // Seen from above, nose up: fuselage, wings and tail plane.
        return box(0.45f, 0.1f, 0.55f, 0.9f) || box(0.08f, 0.36f, 0.92f, 0.48f) || box(0.3f, 0.76f, 0.7f, 0.84f);
    case ePictogram::kBoat: {
        // A hull seen from the side, narrowing to its keel, and a low cabin.
        const float t = (v - 0.5f) / 0.25f;
        return (t >= 0.0f && t <= 1.0f && u >= 0.08f + 0.12f * t && u <= 0.92f - 0.2f * t) ||
               box(0.35f, 0.32f, 0.62f, 0.5f);
    }
    case ePictogram::kFlag:
        // A pole with a flag at its top.
        return box(0.18f, 0.08f, 0.26f, 0.92f) || box(0.26f, 0.12f, 0.86f, 0.5f);
    case ePictogram::kAttack:
        // A sight: a ring and its four ticks.
        return ring(0.5f, 0.5f, 0.25f, 0.33f) || (box(0.46f, 0.05f, 0.54f, 0.95f) && !box(0.0f, 0.36f, 1.0f, 0.64f)) ||
               (box(0.05f, 0.46f, 0.95f, 0.54f) && !box(0.36f, 0.0f, 0.64f, 1.0f));
    case ePictogram::kMove:
        // An arrow pointing up.
        return box(0.42f, 0.45f, 0.58f, 0.92f) || head(0.5f, 0.08f, 0.5f, 0.36f);
    case ePictogram::kLeader: {
        // A five-pointed star: ten corners, the points and the notches between them.
        float corners[10][2];
        for (int32_t i = 0; i < 10; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 5.0f;
            const float r = i % 2 == 0 ? 0.46f : 0.19f;
            corners[i][0] = 0.5f + r * std::sin(a);
            corners[i][1] = 0.54f - r * std::cos(a);
        }
        return InsidePolygon(corners, 10, u, v);
    }
    case ePictogram::kWarning:
        // A warning sign: a triangle's rim, point up, round an exclamation mark.
        return (head(0.5f, 0.06f, 0.92f, 0.47f) && !head(0.5f, 0.3f, 0.8f, 0.29f)) || box(0.44f, 0.44f, 0.56f, 0.64f) ||
               box(0.44f, 0.69f, 0.56f, 0.77f);
    case ePictogram::kFollower:
        // Two chevrons behind each other.
        return (head(0.5f, 0.12f, 0.5f, 0.4f) && !head(0.5f, 0.3f, 0.68f, 0.4f)) ||
               (head(0.5f, 0.5f, 0.88f, 0.4f) && !head(0.5f, 0.68f, 1.06f, 0.4f));
    case ePictogram::kCruise:
        // A ring with an arrow head on it: round and round.
        return (ring(0.5f, 0.5f, 0.26f, 0.36f) && !(u > 0.5f && v < 0.5f)) || head(0.5f, 0.31f, 0.06f, 0.0f) ||
               (u >= 0.5f && u <= 0.78f && std::fabs(v - 0.19f) <= 0.13f * (u - 0.5f) / 0.28f);
    case ePictogram::kLand:
        // An arrow down onto a line.
        return box(0.42f, 0.08f, 0.58f, 0.45f) || head(0.5f, 0.76f, 0.4f, 0.32f) || box(0.1f, 0.82f, 0.9f, 0.9f);
    case ePictogram::kMount:
        // A plane over its catapult's rail.
        return box(0.46f, 0.1f, 0.54f, 0.62f) || box(0.14f, 0.3f, 0.86f, 0.4f) || box(0.34f, 0.54f, 0.66f, 0.6f) ||
               box(0.08f, 0.78f, 0.92f, 0.86f);
    }
    return false;
}

// A shape's coverage of a texel from four by four samples, as a white texel's alpha.
template <typename Inside> uint32_t Coverage(uint32_t x, uint32_t y, uint32_t size, Inside inside) {
    int32_t hits = 0;
    for (int32_t sy = 0; sy < 4; ++sy)
        for (int32_t sx = 0; sx < 4; ++sx) {
            const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / static_cast<float>(size);
            if (inside(u, v)) ++hits;
        }
    return (static_cast<uint32_t>(hits * 255 / 16) << 24) | 0x00FFFFFFu;
}

// A rank's insignia, white on clear ground (tinted by its icon): one to four chevrons pointing up,
// stacked and centred, or for the fifth a five-pointed star.
uint32_t RankPixel(uint32_t grade, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const float du = u - 0.5f, dv = v - 0.5f;
    if (grade >= 5) {
        const float r = std::sqrt(du * du + dv * dv);
        const float angle = std::atan2(du, -dv);
        const float reach = 0.2f + 0.22f * std::pow(std::fabs(std::cos(2.5f * angle)), 3.0f);
        return r < reach ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
    if (std::fabs(du) > 0.38f) return 0x00FFFFFFu;
    const float top = 0.12f + static_cast<float>(4 - grade) * 0.1f;
    for (uint32_t j = 0; j < grade; ++j) {
        const float apex = top + static_cast<float>(j) * 0.2f;
        if (std::fabs(v - (apex + std::fabs(du) * 0.5f)) < 0.07f) return 0xFFFFFFFFu;
    }
    return 0x00FFFFFFu;
}

// The GUI's common atlas, in cells of an eighth of its size. White where the plain white that most
// icons tint lies (the top right two by two cells) and the frame (two by two cells from row 2,
// column 0); the mouse pointer and its active state in the top row's first two cells; the four
// arrow heads of the top row's middle (columns 2 to 5: up, down, left, right), white on clear
// ground with a margin, so that a scroll or page arrow reads as an arrow in any tint; an award's
// medal and a padlock at the start of row 1; the disc of four by four cells at the right (columns
// 4 to 7, rows 2 to 5) that round marks and dials take, and a ring of two by two cells (columns 2
// and 3, rows 2 and 3) for highlights and range marks; the digits 0 to 7 along row 6 and 8, 9 at
// the start of row 7; the HUD's pictograms (the warning sign among them) in the cells named below; and the rank
// insignia, grades 1 to 4 along row 5's first four cells and the fifth in row 4, column 1. Cells no item names are
// white in rows 0 to 5 and clear below.
uint32_t GuiAtlasPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const uint32_t cellW = std::max(width / 8, 1u), cellH = std::max(height / 8, 1u);
    const uint32_t column = x / cellW, row = y / cellH;
    const uint32_t inX = x % cellW, inY = y % cellH;
    if (row >= 6) {
        const int32_t index = static_cast<int32_t>((row - 6) * 8 + column);
        if (index < 10)
            return Coverage(inX, inY, cellW, [index](float u, float v) { return InsideDigit(index, u, v); });
    }
    static constexpr struct {
        uint32_t row, column;
        ePictogram kind;
    } kPictograms[] = {
        {1, 2, ePictogram::kTorpedo}, {1, 3, ePictogram::kPlane},    {1, 4, ePictogram::kBoat},
        {1, 5, ePictogram::kFlag},    {7, 2, ePictogram::kCruise},   {7, 3, ePictogram::kLand},
        {7, 4, ePictogram::kMount},   {7, 5, ePictogram::kAttack},   {7, 6, ePictogram::kMove},
        {7, 7, ePictogram::kLeader},  {4, 0, ePictogram::kFollower}, {4, 2, ePictogram::kWarning},
    };
    for (const auto& p : kPictograms)
        if (p.row == row && p.column == column)
            return Coverage(inX, inY, cellW, [kind = p.kind](float u, float v) { return InsidePictogram(kind, u, v); });
    if (row >= 6) return 0x00FFFFFFu;
    if (row == 0 && column < 2) return PointerPixel(x % cellW, y % cellH, cellW, column == 1);
    if (row >= 2 && row <= 5 && column >= 4) return DiscPixel(x - 4 * cellW, y - 2 * cellH, 4 * cellW);
    if (row >= 2 && row <= 3 && column >= 2 && column <= 3) {
        // The ring: the disc less a disc of 0.8 of its radius.
        const uint32_t size = 2 * cellW, rx = x - 2 * cellW, ry = y - 2 * cellH;
        const float half = static_cast<float>(size) * 0.5f;
        const float r = std::hypot(static_cast<float>(rx) + 0.5f - half, static_cast<float>(ry) + 0.5f - half);
        const float coverage = std::clamp(std::min(half - r, r - 0.8f * half) + 0.5f, 0.0f, 1.0f);
        return (static_cast<uint32_t>(std::lround(coverage * 255.0f)) << 24) | 0x00FFFFFFu;
    }
    if (row == 5 && column < 4) return RankPixel(column + 1, inX, inY, cellW, cellH);
    if (row == 4 && column == 1) return RankPixel(5, inX, inY, cellW, cellH);
    if (row == 1 && column == 0) return MedalPixel(x % cellW, y % cellH, cellW, cellH);
    if (row == 1 && column == 1) return LockPixel(x % cellW, y % cellH, cellW, cellH);
    if (row != 0 || column < 2 || column > 5) return 0xFFFFFFFFu;
    // u across the head from its base (0) to its point (1), w along the base (-1 to 1).
    const float cx = (static_cast<float>(x % cellW) + 0.5f) / static_cast<float>(cellW);
    const float cy = (static_cast<float>(y % cellH) + 0.5f) / static_cast<float>(cellH);
    float u = 0.0f, w = 0.0f;
    switch (column) {
    case 2:
        u = 1.0f - cy, w = cx;
        break; // up: the point at the top
    case 3:
        u = cy, w = cx;
        break; // down
    case 4:
        u = 1.0f - cx, w = cy;
        break; // left
    default:
        u = cx, w = cy;
        break; // right
    }
    const float margin = 0.15f;
    u = (u - margin) / (1.0f - 2.0f * margin);
    w = (w - 0.5f) / (0.5f - margin);
    const bool inside = u >= 0.0f && u <= 1.0f && std::fabs(w) <= 1.0f - u;
    return inside ? 0xFFFFFFFFu : 0x00FFFFFFu;
}

// A game mode's chart for the multiplayer menus: the radar shot with the mode's marks over it.
// "chart_escort" a convoy's route past the island, "chart_siege" a ring of attack round it,
// "chart_competitive" the two sides' bases, "chart_duel" two ships facing, "chart_island" the
// islands to take, "chart_any" the plain chart.
uint32_t ModeChartPixel(const std::string& name, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    constexpr uint32_t kOwn = 0xFF4C8CFFu, kEnemy = 0xFFE04040u, kRoute = 0xFFFFD84Cu;
    auto square = [&](float cu, float cv, float r) { return std::fabs(u - cu) < r && std::fabs(v - cv) < r; };
    auto ship = [&](float cu, float cv, bool right) {
        const float along = right ? u - cu : cu - u;
        return along > -0.06f && along < 0.06f && std::fabs(v - cv) < 0.03f * (0.06f - along) / 0.06f + 0.005f;
    };
    if (name == "chart_escort") {
        if (std::fabs(v - 0.85f) < 0.012f && u > 0.1f && u < 0.85f && static_cast<int>(u * 20.0f) % 2 == 0)
            return kRoute;
        if (ship(0.88f, 0.85f, true)) return kRoute;
    } else if (name == "chart_siege") {
        const float du = (u - 0.5f) / 0.3f, dv = (v - 0.55f) / 0.24f;
        const float r = std::sqrt(du * du + dv * dv);
        if (std::fabs(r - 1.0f) < 0.06f) return kEnemy;
    } else if (name == "chart_competitive") {
        if (square(0.12f, 0.2f, 0.05f)) return kOwn;
        if (square(0.88f, 0.85f, 0.05f)) return kEnemy;
    } else if (name == "chart_duel") {
        if (ship(0.3f, 0.3f, true)) return kOwn;
        if (ship(0.7f, 0.3f, false)) return kEnemy;
    } else if (name == "chart_island") {
        for (const auto& [cu, cv] : {std::pair{0.2f, 0.25f}, std::pair{0.8f, 0.3f}, std::pair{0.75f, 0.85f}}) {
            const float du = (u - cu) / 0.07f, dv = (v - cv) / 0.05f;
            if (square(cu, cv - 0.07f, 0.015f)) return kRoute;
            if (du * du + dv * dv < 1.0f) return 0xFF5C7A3Au;
        }
    }
    return RadarPixel(x, y, width, height);
}

// The single game's radar shot of the demo island: the square of 30 km round the origin that every
// radar shot pictures, seen from above, north up; inside the demo's playfield (12 km a side) the sea
// darkening with depth under a grid of 1 km squares and the island's beach, grass and bare summit
// from its own height function, a light line along the playfield's edge, the sea beyond it dark.
uint32_t IslandRadarPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    constexpr float kExtent = 30000.0f;
    constexpr float kField = 6000.0f;
    constexpr float kGrid = 1000.0f;
    const float cell = kExtent / static_cast<float>(width);
    const float wx = -kExtent / 2.0f + (static_cast<float>(x) + 0.5f) * cell;
    const float wz = kExtent / 2.0f - (static_cast<float>(y) + 0.5f) * kExtent / static_cast<float>(height);
    const float h = island::Height(wx, wz);
    const float outside = std::max(std::fabs(wx), std::fabs(wz)) - kField;
    const auto mix = [](uint32_t a, uint32_t b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const float ca = static_cast<float>((a >> shift) & 0xFFu);
            const float cb = static_cast<float>((b >> shift) & 0xFFu);
            out |= static_cast<uint32_t>(ca + (cb - ca) * t + 0.5f) << shift;
        }
        return out;
    };
    // The playfield's edge on the pixel it crosses; the sea beyond it the dark of deep water.
    if (std::fabs(outside) < 0.5f * cell) return 0xFF7FA6C0u;
    if (outside > 0.0f) return 0xFF0F2436u;
    if (h > 1.5f) return mix(0xFF4E7A36u, 0xFF8C7C5Au, (h - 1.5f) / (island::kPeak - 1.5f));
    if (h > 0.0f) return 0xFFD2C286u;
    // A grid line on the pixel whose span a 1 km line crosses (its left or top edge included).
    const float cellZ = kExtent / static_cast<float>(height);
    const auto crosses = [](float from, float to) { return std::floor(from / kGrid) != std::floor(to / kGrid); };
    const bool line = crosses(wx - cell * 0.5f, wx + cell * 0.5f) || crosses(wz - cellZ * 0.5f, wz + cellZ * 0.5f);
    const uint32_t sea = mix(0xFF3F8AAAu, 0xFF173A58u, h / island::kSeaFloor);
    return line ? mix(sea, 0xFF5A86A8u, 0.45f) : sea;
}

// The binoculars' mask over the whole screen: black, clear inside two overlapping round fields of
// view side by side, their rims smoothed. Worked out for a 16:9 screen, so that the fields stay
// round on one whatever the picture's own shape.
uint32_t BinocularsPixel(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    constexpr float kAspect = 16.0f / 9.0f;
    constexpr float kCentre = 0.3f, kRadius = 0.46f, kSoft = 0.03f;
    const float sx = ((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f) * kAspect;
    const float sy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) - 0.5f;
    const float left = std::hypot(sx + kCentre, sy), right = std::hypot(sx - kCentre, sy);
    const float outside = std::clamp((std::min(left, right) - kRadius) / kSoft + 0.5f, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::lround(outside * 255.0f)) << 24;
}

// An order arrow of the map, white for the line's colour to tint: u runs along it from the tail,
// v across it. A shaft half as wide as the picture, the last quarter a head narrowing to its tip;
// the computer's arrows ("maparrow_dashed") break their shaft into dashes. Edges soft over a pixel.
uint32_t MapArrowPixel(bool dashed, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    constexpr float kHead = 0.75f;
    const float half = u < kHead ? 0.25f : 0.5f * (1.0f - u) / (1.0f - kHead);
    const float pixel = 1.0f / static_cast<float>(height);
    float alpha = std::clamp((half - std::fabs(v - 0.5f)) / pixel + 0.5f, 0.0f, 1.0f);
    if (dashed && u < kHead && std::fmod(u * 8.0f, 1.0f) > 0.6f) alpha = 0.0f;
    return static_cast<uint32_t>(std::lround(alpha * 255.0f)) << 24 | 0x00FFFFFFu;
}

} // namespace

sPicture MakePattern(const std::string& name, uint32_t width, uint32_t height) {
    sPicture picture{width, height, {}};
    if (width == 0 || height == 0) return {};
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t& p = picture.pixels[static_cast<size_t>(y) * width + x];
            if (name == "white") {
                p = 0xFFFFFFFFu;
            } else if (name == "clear") {
                p = 0x00FFFFFFu;
            } else if (name == "error") {
                p = ((x / 8) + (y / 8)) % 2 ? 0xFF000000u : 0xFFFF00FFu;
            } else if (name == "checker") {
                static constexpr uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
                p = kColours[((x / 4) + 2 * (y / 4)) % 4];
            } else if (name == "black") {
                p = 0xFF000000u;
            } else if (name == "noise" || name == "dust" || name == "hair" || name == "scratches" ||
                       name == "splotch") {
                p = OldFilmPixel(name, x, y, width, height);
            } else if (name == "frontend") {
                p = FrontEndPixel(x, y, width, height);
            } else if (name == "gradient") {
                const uint32_t r = width > 1 ? x * 255 / (width - 1) : 0;
                const uint32_t g = height > 1 ? y * 255 / (height - 1) : 0;
                p = (255 - g) << 24 | r << 16 | g << 8 | 0x40;
            } else if (name == "waternormal" || name == "foam" ||
                       (name.size() == 9 && name.compare(0, 8, "caustics") == 0 && name[8] >= '0' && name[8] <= '7')) {
                p = WaterPixel(name, x, y, width, height);
            } else if (name == "bush" || name == "bushnormal") {
                p = BushPixel(name == "bushnormal", x, y, width, height);
            } else if (IsGroundPattern(name)) {
                p = GroundPixel(name, x, y, width, height);
            } else if (IsPaintPattern(name)) {
                p = PaintPixel(name, x, y, width, height);
            } else if (name == "guiatlas") {
                p = GuiAtlasPixel(x, y, width, height);
            } else if (name == "maparrow" || name == "maparrow_dashed") {
                p = MapArrowPixel(name == "maparrow_dashed", x, y, width, height);
            } else if (name == "binoculars") {
                p = BinocularsPixel(x, y, width, height);
            } else if (name == "pictogram_plane" || name == "pictogram_boat" || name == "pictogram_torpedoplane") {
                // The support manager's class pictures: the HUD's pictograms drawn large, light
                // grey on a dark ground, the torpedo plane's with its torpedo under it.
                const uint32_t size = std::min(width, height);
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                const bool boat = name == "pictogram_boat";
                const bool torpedo = name == "pictogram_torpedoplane";
                const bool lit =
                    boat ? InsidePictogram(ePictogram::kBoat, u, v)
                         : InsidePictogram(ePictogram::kPlane, u, torpedo ? v + 0.12f : v) ||
                               (torpedo && InsidePictogram(ePictogram::kTorpedo, u, (v - 0.86f) * 4.0f + 0.5f));
                p = lit ? 0xFFD8DCE0u : 0xFF1C2430u;
            } else if (name == "powerup_escort" || name == "powerup_steam" || name == "powerup_gunnery") {
                // The power-up display's pictures: the HUD's pictogram of what the power-up does
                // drawn large, warm white on a dark ground: the escort's ship, full steam's
                // chevrons of speed, the gunnery school's sight.
                const uint32_t size = std::min(width, height);
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                const ePictogram kind = name == "powerup_escort"  ? ePictogram::kBoat
                                        : name == "powerup_steam" ? ePictogram::kFollower
                                                                  : ePictogram::kAttack;
                p = InsidePictogram(kind, u, v) ? 0xFFF2E4B8u : 0xFF1C2430u;
            } else if (name == "base_yard" || name == "base_carrier" || name == "base_airfield" ||
                       name == "base_yard_airfield") {
                // The support manager's pictures of where a group's units come from, light grey on the
                // dark ground: a yard is a hull under a crane, an airfield a plane over its runway, a
                // carrier a plane over a hull; a group with both a yard and an airfield shows the
                // airfield at the left and the yard at the right.
                const uint32_t size = std::min(width, height);
                float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                bool yard = name == "base_yard";
                bool airfield = name == "base_airfield";
                if (name == "base_yard_airfield") {
                    yard = u >= 0.5f;
                    airfield = !yard;
                    u = yard ? (u - 0.5f) * 2.0f : u * 2.0f;
                    v = (v - 0.25f) * 2.0f;
                }
                const auto box = [&](float u0, float v0, float u1, float v1) {
                    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
                };
                bool lit = false;
                if (yard)
                    lit = InsidePictogram(ePictogram::kBoat, u, v - 0.12f) || box(0.16f, 0.12f, 0.22f, 0.62f) ||
                          box(0.16f, 0.12f, 0.74f, 0.18f) || box(0.68f, 0.18f, 0.7f, 0.34f);
                else if (airfield)
                    lit = InsidePictogram(ePictogram::kPlane, (u - 0.5f) * 1.4f + 0.5f, (v - 0.4f) * 1.4f + 0.5f) ||
                          (box(0.06f, 0.82f, 0.94f, 0.92f) &&
                           !(box(0.1f, 0.86f, 0.9f, 0.88f) && std::fmod(u * 10.0f, 1.0f) < 0.5f));
                else
                    // A flat deck over a narrowing hull, the island aft, a plane above the deck.
                    lit =
                        box(0.06f, 0.56f, 0.94f, 0.62f) ||
                        (v > 0.62f && v < 0.76f && u > 0.12f + 0.5f * (v - 0.62f) && u < 0.88f - 0.8f * (v - 0.62f)) ||
                        box(0.68f, 0.42f, 0.78f, 0.56f) ||
                        InsidePictogram(ePictogram::kPlane, (u - 0.36f) * 2.4f + 0.5f, (v - 0.3f) * 2.4f + 0.5f);
                p = lit ? 0xFFD8DCE0u : 0xFF1C2430u;
            } else if (name == "nounit") {
                // The lobby's and the order of battle's picture for "no unit": the HUD's boat
                // pictogram dimmed on the dark ground, struck through from corner to corner in red.
                const uint32_t size = std::min(width, height);
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
                const bool strike = std::fabs(u - v) < 0.07f && u > 0.14f && u < 0.86f;
                p = strike ? 0xFFC8402Eu : InsidePictogram(ePictogram::kBoat, u, v) ? 0xFF6A7480u : 0xFF1C2430u;
            } else if (name.compare(0, 6, "chart_") == 0 &&
                       (name == "chart_escort" || name == "chart_siege" || name == "chart_competitive" ||
                        name == "chart_duel" || name == "chart_island" || name == "chart_any")) {
                p = ModeChartPixel(name, x, y, width, height);
            } else if (name == "radarshot") {
                p = RadarPixel(x, y, width, height);
            } else if (name == "islandradar") {
                p = IslandRadarPixel(x, y, width, height);
            } else if (name == "sky_a" || name == "sky_b" || name == "sky_c" || name == "puff" || name == "raindrop" ||
                       name == "waterdrop" || name == "lightning" || name == "bolt") {
                p = SkyPixel(name, x, y, width, height);
            } else {
                return {};
            }
        }
    return picture;
}

sPicture HalfSize(const sPicture& picture) {
    sPicture half{std::max(picture.width / 2, 1u), std::max(picture.height / 2, 1u), {}};
    half.pixels.resize(static_cast<size_t>(half.width) * half.height);
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x) {
            uint32_t sums[4] = {}, count = 0;
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    const uint32_t sx = std::min(x * 2 + dx, picture.width - 1);
                    const uint32_t sy = std::min(y * 2 + dy, picture.height - 1);
                    const uint32_t p = picture.pixels[static_cast<size_t>(sy) * picture.width + sx];
                    for (int c = 0; c < 4; ++c)
                        sums[c] += (p >> (8 * c)) & 0xFF;
                    ++count;
                }
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= ((sums[c] + count / 2) / count) << (8 * c);
            half.pixels[static_cast<size_t>(y) * half.width + x] = p;
        }
    return half;
}

std::vector<uint8_t> EncodeDxt1(const sPicture& picture) {
    std::vector<uint8_t> out;
    for (uint32_t by = 0; by < (picture.height + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < (picture.width + 3) / 4; ++bx) {
            uint32_t texels[16];
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = std::min(bx * 4 + i % 4, picture.width - 1);
                const uint32_t y = std::min(by * 4 + i / 4, picture.height - 1);
                texels[i] = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            }
            // Endpoints: the darkest and the brightest texel.
            const auto luma = [](uint32_t p) { return ((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF); };
            uint32_t low = texels[0], high = texels[0];
            for (const uint32_t t : texels) {
                if (luma(t) < luma(low)) low = t;
                if (luma(t) > luma(high)) high = t;
            }
            uint16_t c0 = To565(high), c1 = To565(low);
            if (c0 < c1) std::swap(c0, c1);
            uint32_t indices = 0;
            if (c0 != c1) {
                uint32_t palette[4];
                Palette(c0, c1, palette);
                for (uint32_t i = 0; i < 16; ++i) {
                    uint32_t best = 0;
                    for (uint32_t k = 1; k < 4; ++k)
                        if (Distance(texels[i], palette[k]) < Distance(texels[i], palette[best])) best = k;
                    indices |= best << (2 * i);
                }
            }
            for (const uint16_t c : {c0, c1}) {
                out.push_back(static_cast<uint8_t>(c));
                out.push_back(static_cast<uint8_t>(c >> 8));
            }
            Put32(out, indices);
        }
    return out;
}

sPicture DecodeDxt1(const uint8_t* blocks, uint32_t width, uint32_t height) {
    sPicture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    const uint32_t across = (width + 3) / 4;
    for (uint32_t by = 0; by < (height + 3) / 4; ++by)
        for (uint32_t bx = 0; bx < across; ++bx) {
            const uint8_t* block = blocks + (static_cast<size_t>(by) * across + bx) * 8;
            const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
            const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
            uint32_t indices;
            std::memcpy(&indices, block + 4, 4);
            uint32_t palette[4];
            Palette(c0, c1, palette);
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height)
                    picture.pixels[static_cast<size_t>(y) * width + x] = palette[(indices >> (2 * i)) & 3];
            }
        }
    return picture;
}

std::vector<uint8_t> TgaBytes(const sPicture& picture) {
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const uint32_t side : {picture.width, picture.height}) {
        out.push_back(static_cast<uint8_t>(side));
        out.push_back(static_cast<uint8_t>(side >> 8));
    }
    out.push_back(32);
    out.push_back(0x28); // 8 alpha bits, rows from the top
    for (const uint32_t p : picture.pixels)
        Put32(out, p); // blue, green, red, alpha
    return out;
}

std::vector<uint8_t> DdsBytes(const sPicture& picture, bool dxt1, bool mips) {
    std::vector<sPicture> chain{picture};
    while (mips && (chain.back().width > 1 || chain.back().height > 1))
        chain.push_back(HalfSize(chain.back()));
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    const uint32_t linearSize =
        dxt1 ? std::max(1u, (picture.width + 3) / 4) * std::max(1u, (picture.height + 3) / 4) * 8 : picture.width * 4;
    const uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000 | (mips ? 0x20000 : 0) | (dxt1 ? 0x80000 : 0x8);
    for (const uint32_t word :
         {124u, flags, picture.height, picture.width, linearSize, 0u, static_cast<uint32_t>(chain.size())})
        Put32(out, word);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    // Pixel format.
    Put32(out, 32);
    if (dxt1) {
        for (const uint32_t word : {0x4u, 0x31545844u, 0u, 0u, 0u, 0u, 0u})
            Put32(out, word);
    } else {
        for (const uint32_t word : {0x41u, 0u, 32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
            Put32(out, word);
    }
    Put32(out, 0x1000 | (mips ? 0x400008 : 0)); // caps: texture, mipmap, complex
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    for (const sPicture& level : chain) {
        if (dxt1) {
            const std::vector<uint8_t> blocks = EncodeDxt1(level);
            out.insert(out.end(), blocks.begin(), blocks.end());
        } else {
            for (const uint32_t p : level.pixels)
                Put32(out, p);
        }
    }
    return out;
}

namespace {

// A DDS of 32-bit ARGB pictures, one level each: six cube faces or the slices of a volume.
std::vector<uint8_t> DdsOfPictures(const std::vector<sPicture>& pictures, bool cube) {
    if (pictures.empty()) return {};
    const sPicture& first = pictures.front();
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    const uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8 | (cube ? 0 : 0x800000);
    const uint32_t depth = cube ? 0u : static_cast<uint32_t>(pictures.size());
    for (const uint32_t word : {124u, flags, first.height, first.width, first.width * 4, depth, 1u})
        Put32(out, word);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    for (const uint32_t word : {32u, 0x41u, 0u, 32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
        Put32(out, word);
    Put32(out, 0x1000 | 0x8); // caps: texture, complex
    Put32(out, cube ? 0x200u | 0xFC00u : 0x200000u);
    for (int i = 0; i < 3; ++i)
        Put32(out, 0);
    for (const sPicture& picture : pictures)
        for (const uint32_t p : picture.pixels)
            Put32(out, p);
    return out;
}

} // namespace

std::vector<uint8_t> DdsCubeBytes(const std::vector<sPicture>& faces) {
    return DdsOfPictures(faces, true);
}

std::vector<uint8_t> DdsVolumeBytes(const std::vector<sPicture>& slices) {
    return DdsOfPictures(slices, false);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace texturewriter
