#pragma once
// Minimal: Reset, Allocate and Release; it lacks the saving and loading of the used ids.
//
// A pool of 16-bit entity ids over one range {base, count}. Never-used ids are handed out first,
// in ascending order; released ids join the end of the free list, so they are reused in the order
// of their release and as late as possible. The id base itself is never handed out. Two allocators
// serve the process: ids 1..4095 (network entities, which fit the 12-bit id of entity messages)
// and 4097..8191 (every other game entity).
#include <cstddef>
#include <cstdint>
#include <vector>

class SEntity;

class cIdAllocator {
public:
    cIdAllocator(int32_t base, int32_t count);

    // Every slot loses its owner; the free list holds base + 1 .. base + count - 1 ascending.
    void Reset();
    // The wanted id when its low 16 bits are not 0 (and it lies in the range), else the first free
    // id; the slot gets the owner. 0 when the range has no free id left.
    uint16_t Allocate(int32_t wanted, SEntity* owner);
    // The slot loses its owner and joins the end of the free list.
    void Release(int32_t id);

    bool Contains(int32_t id) const { return id >= base && id < base + count; }
    SEntity* OwnerOf(int32_t id) const;
    int32_t FreeCount() const { return freeCount; }

private:
    static constexpr int32_t kNone = -1;
    struct Slot {
        int32_t next = kNone;
        int32_t previous = kNone;
        SEntity* owner = nullptr;
        // 0 free list, 1 used list, -1 neither.
        int8_t list = -1;
    };
    struct List {
        int32_t first = kNone;
        int32_t last = kNone;
    };

    void Unlink(int32_t index);
    void Append(int32_t index, int8_t listId);

    int32_t base;
    int32_t count;
    std::vector<Slot> slots;
    List lists[2];
    int32_t freeCount = 0;
};

// The allocator of ids 0..4095 (low) or 4096..8191.
cIdAllocator& GetEntityIdAllocator(bool lowRange);
// The allocator whose range holds the id (ids below 4096: the low one).
cIdAllocator& GetEntityIdAllocatorOf(int32_t id);
// Empties both pools before a scene: the new scene's entities are numbered from the start again.
void ResetIdPools();
