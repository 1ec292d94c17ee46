#pragma once
// Sorting by float keys: FloatToSortableKey turns a float into an unsigned key that orders like the
// float (negative zero just below positive zero), and RadixSort orders {key, value} records by four
// stable byte passes, lowest byte first.
#include <cstdint>
#include <cstring>

namespace Dyn {

struct RadixRecord {
    uint32_t key;
    uint32_t value;
};

inline uint32_t FloatToSortableKey(float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof(i));
    return i < 0 ? ~static_cast<uint32_t>(i) : static_cast<uint32_t>(i) ^ 0x80000000u;
}

// Sorts records[0..count) by key, keeping the order of equal keys; scratch holds count records.
// The sorted records end in records.
void RadixSort(RadixRecord* records, RadixRecord* scratch, uint32_t count);

} // namespace Dyn
