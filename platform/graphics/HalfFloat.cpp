#include "platform/graphics/HalfFloat.h"

#include <bit>

namespace platform {

uint16_t FloatToHalf(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint16_t sign = static_cast<uint16_t>(bits >> 16 & 0x8000);
    const uint32_t exponent = bits >> 23 & 0xFF;
    uint32_t mantissa = bits & 0x7FFFFF;
    if (exponent == 0xFF) // infinity, or NaN with a mantissa bit kept set
        return static_cast<uint16_t>(sign | 0x7C00 | (mantissa ? 0x200 | mantissa >> 13 : 0));
    const int32_t e = static_cast<int32_t>(exponent) - 127 + 15;
    if (e >= 31) return static_cast<uint16_t>(sign | 0x7C00);
    if (e <= 0) {
        // Subnormal half: the implicit bit joins the mantissa, shifted right by 1 - e more.
        if (e < -10) return sign;
        mantissa |= 0x800000;
        const uint32_t shift = static_cast<uint32_t>(14 - e);
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1);
        const uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1))) ++half;
        return static_cast<uint16_t>(sign | half);
    }
    uint32_t half = static_cast<uint32_t>(e) << 10 | mantissa >> 13;
    const uint32_t rest = mantissa & 0x1FFF;
    // A carry out of the mantissa steps the exponent, up to infinity: the encoding allows it.
    if (rest > 0x1000 || (rest == 0x1000 && (half & 1))) ++half;
    return static_cast<uint16_t>(sign | half);
}

float HalfToFloat(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
    const uint32_t exponent = half >> 10 & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    if (exponent == 0x1F) return std::bit_cast<float>(sign | 0x7F800000 | mantissa << 13);
    if (exponent != 0) return std::bit_cast<float>(sign | (exponent - 15 + 127) << 23 | mantissa << 13);
    if (mantissa == 0) return std::bit_cast<float>(sign);
    // Subnormal: normalise.
    int32_t e = -1;
    do {
        ++e;
        mantissa <<= 1;
    } while (!(mantissa & 0x400));
    return std::bit_cast<float>(sign | static_cast<uint32_t>(127 - 15 - e) << 23 | (mantissa & 0x3FF) << 13);
}

void Float32To16Array(uint16_t* out, const float* in, size_t count) {
    for (size_t i = 0; i < count; ++i)
        out[i] = FloatToHalf(in[i]);
}

void Float16To32Array(float* out, const uint16_t* in, size_t count) {
    for (size_t i = 0; i < count; ++i)
        out[i] = HalfToFloat(in[i]);
}

} // namespace platform
