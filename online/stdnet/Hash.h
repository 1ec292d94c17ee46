#pragma once
// The one hash family of the support library: the one-at-a-time hash, split into a seed, a mixing
// step per 32-bit value and a final avalanche so that composite objects can hash their parts.
#include <cstdint>

namespace xqstdnet {

inline uint32_t HashSeed() { return 0; }

// h + value, then the shift-and-add steps written as products (h + (h << 10) is h * 1025).
inline uint32_t HashCombine(uint32_t h, uint32_t value) {
    h = (h + value) * 1025u;
    return h ^ (h >> 6);
}

inline uint32_t HashFinish(uint32_t h) {
    h *= 9u;
    h ^= h >> 11;
    return h * 32769u;
}

// Bytes are mixed in as signed values: 0x80 and above add their value less 256.
uint32_t HashText(const char* text);
// 16-bit units, each as an unsigned value.
uint32_t HashWideText(const char16_t* text);
uint32_t HashWideText(const char16_t* units, int32_t count);
inline uint32_t HashInteger(uint32_t value) { return HashFinish(HashCombine(HashSeed(), value)); }

} // namespace xqstdnet
