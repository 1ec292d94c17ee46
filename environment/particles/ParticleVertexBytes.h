#pragma once
// Byte helpers shared by the particle types' vertex writers.
#include <cstdint>
#include <cstring>

// 1.0 as an IEEE half float.
inline constexpr uint16_t kParticleHalfOne = 0x3C00;

// A colour channel already scaled to 0..255, clamped there and truncated (not a number gives 0).
inline uint8_t ParticleColourByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

// The vertex colour, blue in the low byte: the channels premultiplied by alpha; an additive
// particle writes an alpha byte of 1, so that one blend state serves both kinds.
inline uint32_t ParticleColour(float r, float g, float b, float alpha, bool additive) {
    const float a255 = alpha * 255.0f;
    return static_cast<uint32_t>(ParticleColourByte(b * a255)) |
           (static_cast<uint32_t>(ParticleColourByte(g * a255)) << 8) |
           (static_cast<uint32_t>(ParticleColourByte(r * a255)) << 16) |
           (static_cast<uint32_t>(additive ? 1 : ParticleColourByte(a255)) << 24);
}

template <class T> void PutParticleBytes(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof value);
}
