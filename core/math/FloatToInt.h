#pragma once
// Turning a float that came from outside (a message, a save, a data file) into an integer: an
// index, a band, a count, a time in ticks. A plain cast of a value outside the integer's range
// (1e30, an infinity, NaN) is undefined behaviour, so the value is clamped in floating point
// first. NaN counts as the low end, so it picks the first index rather than a wild one. Within
// range the fraction is dropped toward zero, as the cast drops it; round or floor before calling
// for another rule.
#include <concepts>
#include <cstdint>
#include <limits>

// value truncated toward zero and clamped to [lo, hi] (lo <= hi); NaN gives lo. The type's own
// limits are tested in double: its lowest value is a power of two or zero, exact as a double, and its
// highest is exact up to 32 bits and rounds up to the next power of two for 64, so whatever passes
// both tests converts. The caller's limits then apply to the integer, exactly.
template <std::integral Int = int32_t>
constexpr Int FloatToInt(double value, Int lo = std::numeric_limits<Int>::min(),
                         Int hi = std::numeric_limits<Int>::max()) {
    constexpr Int kLowest = std::numeric_limits<Int>::min();
    constexpr Int kHighest = std::numeric_limits<Int>::max();
    Int result;
    if (value != value)
        return lo;
    else if (value <= static_cast<double>(kLowest))
        result = kLowest;
    else if (value >= static_cast<double>(kHighest))
        result = kHighest;
    else
        result = static_cast<Int>(value);
    return result < lo ? lo : (result > hi ? hi : result);
}
