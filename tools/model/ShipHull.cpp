#include "tools/model/ShipHull.h"

#include "tools/texture/PaintPatterns.h"

#include <algorithm>
#include <cmath>

namespace shiphull {

namespace {

constexpr int32_t kBelow = 6, kAbove = 4;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

// The keel's height at z: level amidships, rising into the forefoot and towards the transom.
float KeelHeight(const sHullLines& l, float z) {
    const float half = l.length * 0.5f;
    float keel = l.keel;
    if (z > 0.7f * half) {
        const float f = (z - 0.7f * half) / (0.3f * half);
        keel += f * f * (l.water - l.keel) * 0.6f;
    }
    const float sternFrom = l.sternStart * half;
    if (z < sternFrom) keel += (sternFrom - z) / (half + sternFrom) * l.sternRise * (l.deckMid - l.keel);
    return keel;
}

// The stem's z at height y: raked forward from the forefoot to the deck.
float StemAt(const sHullLines& l, float y) {
    const float t = Clamp01((y - l.keel) / (l.deckBow - l.keel));
    return l.length * 0.5f - l.rake * (1.0f - t);
}

} // namespace

float DeckHeight(const sHullLines& l, float z) {
    const float f = Clamp01((z / (l.length * 0.5f) - l.sheerFrom) / (1.0f - l.sheerFrom));
    return l.deckMid + (l.deckBow - l.deckMid) * std::pow(f, 1.8f);
}

float HalfBeam(const sHullLines& l, float z, float y) {
    const float half = l.length * 0.5f;
    const float stem = StemAt(l, y);
    if (z >= stem) return l.squareBow;
    float along = 1.0f;
    const float bowFrom = l.bowStart * half;
    if (z > bowFrom) along = 1.0f - std::pow((z - bowFrom) / (stem - bowFrom), 1.8f);
    const float sternFrom = l.sternStart * half;
    if (z < sternFrom) along = 1.0f - (1.0f - l.transom) * std::pow((sternFrom - z) / (half + sternFrom), 1.5f);
    const float beam = std::max(l.halfBeam * along, l.squareBow);
    const float keel = KeelHeight(l, z);
    if (y < l.water) {
        const float s = Clamp01((y - keel) / std::max(l.water - keel, 0.01f));
        const float roundness = 0.6f * (1.0f - l.flatBottom) + 0.05f;
        return beam * std::pow(std::sin(s * 1.5707964f), roundness);
    }
    // The forecastle flares out above the waterline.
    const float deck = DeckHeight(l, z);
    const float s = Clamp01((y - l.water) / std::max(deck - l.water, 0.01f));
    const float flare = 1.0f + (l.flare - 1.0f) * Clamp01(z / (0.6f * half) + 0.3f);
    return beam * (1.0f + (flare - 1.0f) * std::pow(s, 1.5f));
}

void Build(const sHullLines& l, float z0, float z1, sShapeBuilder& sides, sShapeBuilder& deck, int32_t stations,
           bool closeEnds) {
    const float half = l.length * 0.5f;
    const float wl = texturewriter::kHullWaterlineV;
    std::vector<std::vector<cVector3>> right, left, top;
    std::vector<std::vector<std::pair<float, float>>> rightUv, leftUv, topUv;
    std::vector<cVector3> firstSection, lastSection;
    for (int32_t i = 0; i <= stations; ++i) {
        const float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(stations);
        const float keel = std::min(KeelHeight(l, z), l.water - 0.05f);
        const float deckY = DeckHeight(l, z);
        std::vector<cVector3> r, lf;
        std::vector<std::pair<float, float>> ru, lu;
        for (int32_t j = 0; j <= kBelow + kAbove; ++j) {
            const float y = j <= kBelow ? keel + (l.water - keel) * static_cast<float>(j) / kBelow
                                        : l.water + (deckY - l.water) * static_cast<float>(j - kBelow) / kAbove;
            const float w = j == 0 ? 0.0f : HalfBeam(l, z, y);
            const float pz = std::min(z, StemAt(l, y));
            const float v = y >= l.water ? wl * (deckY - y) / std::max(deckY - l.water, 0.01f)
                                         : wl + (1.0f - wl) * (l.water - y) / std::max(l.water - l.keel, 0.01f);
            r.push_back({w, y, pz});
            lf.push_back({-w, y, pz});
            ru.push_back({pz / l.texScale, std::min(v, 1.0f)});
            lu.push_back({-pz / l.texScale, std::min(v, 1.0f)});
        }
        // The deck across, from port to starboard, with a little camber.
        const float w = HalfBeam(l, z, deckY);
        std::vector<cVector3> across;
        std::vector<std::pair<float, float>> acrossUv;
        for (int32_t k = 0; k <= 4; ++k) {
            const float t = -1.0f + 0.5f * static_cast<float>(k);
            const float pz = std::min(z, StemAt(l, deckY));
            across.push_back({w * t, deckY + 0.12f * (1.0f - t * t), pz});
            acrossUv.push_back({pz / 8.0f, w * t / 6.0f + 0.5f});
        }
        right.push_back(r);
        left.push_back(lf);
        rightUv.push_back(ru);
        leftUv.push_back(lu);
        top.push_back(across);
        topUv.push_back(acrossUv);
        if (i == 0) firstSection = r;
        if (i == stations) lastSection = r;
    }
    shapekit::Grid(sides, right, rightUv, true);
    shapekit::Grid(sides, left, leftUv, false);
    shapekit::Grid(deck, top, topUv, false);
    // The transom (or a cut end): the section's outline from starboard round to port.
    const auto close = [&](const std::vector<cVector3>& section, float normalZ) {
        std::vector<cVector3> outline = section;
        for (auto it = section.rbegin(); it != section.rend(); ++it)
            if (it->x > 0.0f) outline.push_back({-it->x, it->y, it->z});
        shapekit::Fan(sides, outline, {0, 0, normalZ}, l.texScale);
    };
    if (z0 <= -half + 0.01f || closeEnds) close(firstSection, -1.0f);
    if (closeEnds && z1 < half - 0.01f) close(lastSection, 1.0f);
}

} // namespace shiphull
