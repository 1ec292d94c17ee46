#pragma once
// 16-bit floats as the GPU stores them (1 sign bit, 5 exponent bits, 10 mantissa bits), and the
// helper library's conversions of arrays of them.
#include <cstddef>
#include <cstdint>

namespace platform {

// Rounds to the nearest half (ties to even); beyond the largest half gives infinity, NaN stays
// NaN, values below the smallest subnormal become signed zero.
uint16_t FloatToHalf(float value);
// Exact: every half is a float.
float HalfToFloat(uint16_t half);

void Float32To16Array(uint16_t* out, const float* in, size_t count);
void Float16To32Array(float* out, const uint16_t* in, size_t count);

} // namespace platform
