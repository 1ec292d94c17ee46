#pragma once
// The result list that hit tests fill: records of three integers and a distance, growing by
// 2 x capacity + 2 (0, 2, 6, 14, 30, ...). The list owns its storage.
#include <cstdint>

struct HitRecordEntry {
    int32_t values[3] = {0, 0, 0};
    float distance = 0.0f;
};

class HitRecordList {
public:
    HitRecordList() = default;
    ~HitRecordList();
    HitRecordList(const HitRecordList&) = delete;
    HitRecordList& operator=(const HitRecordList&) = delete;

    // Copies the record to the end and answers the stored copy; null, with the list as it was,
    // when it cannot grow (its capacity would overflow or the storage cannot be had).
    HitRecordEntry* Append(const HitRecordEntry& record);
    void Clear() { count = 0; }

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    const HitRecordEntry& operator[](int32_t i) const { return items[i]; }

private:
    HitRecordEntry* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
