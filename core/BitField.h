#pragma once
// Field-width rules shared by cBitWriter and cBitReader, which must agree on them bit for bit.
#include <cstdint>

// Value fields are 0 to 32 bits wide.
inline int32_t ClampFieldBits(int32_t n) {
    return n < 0 ? 0 : (n > 32 ? 32 : n);
}

// The code of a quantised float's full range: 2^(n-1) - 1 for a signed field of n bits, 2^n - 1 for
// an unsigned one (so a signed field has an exact 0 and never uses its most negative code).
inline double QuantisationSteps(bool isSigned, int32_t n) {
    if (n <= 0) return 0.0;
    return static_cast<double>(isSigned ? (uint64_t{1} << (n - 1)) - 1 : (uint64_t{1} << n) - 1);
}
