#pragma once
// The named values an object lists for saving and loading: {name, pointer to the value} pairs in
// the order they were added. Neither the names nor the values are owned.
#include <cstdint>
#include <vector>

class cPropertyTable {
public:
    static constexpr int32_t kReserved = 16;

    struct cEntry {
        const char* name;
        void* value;
    };

    cPropertyTable() { entries.reserve(kReserved); }
    virtual ~cPropertyTable() = default;

    void Add(const char* name, void* value) { entries.push_back({name, value}); }
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    const cEntry& operator[](int32_t i) const { return entries[static_cast<size_t>(i)]; }

private:
    std::vector<cEntry> entries;
};
