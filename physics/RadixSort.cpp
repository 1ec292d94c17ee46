#include "physics/RadixSort.h"

namespace Dyn {

void RadixSort(RadixRecord* records, RadixRecord* scratch, uint32_t count) {
    uint32_t starts[4][256] = {};
    for (uint32_t i = 0; i < count; ++i)
        for (int byte = 0; byte < 4; ++byte)
            ++starts[byte][(records[i].key >> (8 * byte)) & 0xFF];
    for (auto& histogram : starts) {
        uint32_t sum = 0;
        for (uint32_t& bucket : histogram) {
            const uint32_t n = bucket;
            bucket = sum;
            sum += n;
        }
    }
    // Byte 0 into the scratch, 1 back, 2 into the scratch, 3 back: the result ends where it began.
    RadixRecord* from = records;
    RadixRecord* to = scratch;
    for (int byte = 0; byte < 4; ++byte) {
        uint32_t* histogram = starts[byte];
        for (uint32_t i = 0; i < count; ++i)
            to[histogram[(from[i].key >> (8 * byte)) & 0xFF]++] = from[i];
        RadixRecord* swap = from;
        from = to;
        to = swap;
    }
}

} // namespace Dyn
