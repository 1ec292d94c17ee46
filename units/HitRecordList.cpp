#include "units/HitRecordList.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

HitRecordList::~HitRecordList() {
    delete[] items;
}

HitRecordEntry* HitRecordList::Append(const HitRecordEntry& record) {
    if (count == capacity) {
        const int64_t grown = 2 * static_cast<int64_t>(capacity) + 2;
        if (grown > std::numeric_limits<int32_t>::max() / static_cast<int64_t>(sizeof(HitRecordEntry))) return nullptr;
        auto* bigger = new (std::nothrow) HitRecordEntry[static_cast<size_t>(grown)];
        if (!bigger) return nullptr;
        for (int32_t i = 0; i < count; ++i)
            bigger[i] = items[i];
        delete[] items;
        items = bigger;
        capacity = static_cast<int32_t>(grown);
    }
    items[count] = record;
    return &items[count++];
}
