#include "gui/text/TextureAtlasItem.h"

#include <cmath>

namespace {

// x * 65535 truncated into 16 bits; values outside the texture saturate.
uint16_t Fixed(float value) {
    const float scaled = value * 65535.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 65535.0f) return 65535;
    return static_cast<uint16_t>(scaled);
}

} // namespace

void cTextureAtlasItem::ComputeFixedPoint() {
    fixedU1 = Fixed(u1);
    fixedV1 = Fixed(v1);
    fixedU2 = Fixed(u2);
    fixedV2 = Fixed(v2);
    fixedHeight = Fixed(v2 - v1);
    fixedWidth = Fixed(u2 - u1);
}
