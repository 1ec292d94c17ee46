#include "core/helpers/PackedColor.h"

namespace {

uint32_t ChannelByte(float channel) {
    const float scaled = channel * 255.0f;
    if (!(scaled > 0.0f)) return 0; // negative, zero or NaN
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

} // namespace

uint32_t PackColorArgb(const cFloatColor& color) {
    return (ChannelByte(color.a) << 24) | (ChannelByte(color.r) << 16) | (ChannelByte(color.g) << 8) |
           ChannelByte(color.b);
}

cFloatColor UnpackColorArgb(uint32_t packed) {
    cFloatColor color;
    color.r = static_cast<float>((packed >> 16) & 0xFFu) / 255.0f;
    color.g = static_cast<float>((packed >> 8) & 0xFFu) / 255.0f;
    color.b = static_cast<float>(packed & 0xFFu) / 255.0f;
    color.a = static_cast<float>(packed >> 24) / 255.0f;
    return color;
}

bool ColorEquals(const cFloatColor& x, const cFloatColor& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

void SetColor(cFloatColor& color, float r, float g, float b, float a) {
    color.r = r;
    color.g = g;
    color.b = b;
    color.a = a;
}

void SetPackedColor(uint32_t& packed, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    packed = (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
}
