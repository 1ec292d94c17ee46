#include "screens/hud/SupportMinimap.h"

#include <algorithm>

GSupportMinimap::Fit GSupportMinimap::FitArea(const Corners& c) {
    Fit fit;
    float w = (c.x2 - c.x1) / kShotExtent;
    float h = (c.z1 - c.z2) / kShotExtent;
    const float larger = std::max(w, h);
    if (larger > 0.0f) {
        w /= larger;
        h /= larger;
        fit.width = std::max(w, 0.0f);
        fit.height = std::max(h, 0.0f);
    }
    const float half = kShotExtent * 0.5f;
    fit.uv = {(c.x1 + half) / kShotExtent, 1.0f - (c.z1 + half) / kShotExtent, (c.x2 + half) / kShotExtent,
              1.0f - (c.z2 + half) / kShotExtent};
    return fit;
}

void GSupportMinimap::WorldToMinimap(const Corners& c, float w, float h, float x, float z, float& u, float& v) {
    u = c.x2 != c.x1 ? (x - c.x1) / (c.x2 - c.x1) * w : 0.0f;
    v = c.z2 != c.z1 ? (z - c.z1) / (c.z2 - c.z1) * h : 0.0f;
}
