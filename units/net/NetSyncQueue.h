#pragma once
// The host's replication queue of one world step: one bucket per sync level 1..64, each a fixed
// table of 768 entries filled in the order the entities were computed. It is reset by zeroing the
// counts and never allocates, so a pass over thousands of entities and observers costs no heap.
#include <array>
#include <cstdint>

class MNetEntity;
struct MNetObserver;

class MNetSyncQueue {
public:
    static constexpr int32_t kLevels = 64;
    static constexpr int32_t kEntriesPerLevel = 768;

    struct Entry {
        MNetEntity* entity;
        MNetObserver* observer;
        uint8_t segment;
    };

    void Clear() { counts.fill(0); }
    // False when the level is outside 1..64 or its bucket is full.
    bool Add(int32_t level, MNetEntity* entity, MNetObserver* observer, int32_t segment) {
        if (level < 1 || level > kLevels) return false;
        int32_t& count = counts[static_cast<size_t>(level - 1)];
        if (count >= kEntriesPerLevel) return false;
        buckets[static_cast<size_t>(level - 1)][static_cast<size_t>(count++)] = {entity, observer,
                                                                               static_cast<uint8_t>(segment)};
        return true;
    }
    int32_t Count(int32_t level) const { return counts[static_cast<size_t>(level - 1)]; }
    const Entry& At(int32_t level, int32_t index) const {
        return buckets[static_cast<size_t>(level - 1)][static_cast<size_t>(index)];
    }
    // Every entry, from level 64 down to 1, each bucket in insertion order.
    template <class F> void ForEachByUrgency(F&& visit) const {
        for (int32_t level = kLevels; level >= 1; --level)
            for (int32_t i = 0; i < Count(level); ++i)
                visit(At(level, i));
    }

    // The one queue of the process.
    static MNetSyncQueue& Get();

private:
    std::array<int32_t, kLevels> counts{};
    std::array<std::array<Entry, kEntriesPerLevel>, kLevels> buckets{};
};
