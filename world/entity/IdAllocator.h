#pragma once
// A pool of 16-bit entity ids over one range {base, count}. Never-used ids are handed out first,
// in ascending order; released ids join the end of the free list, so they are reused in the order
// of their release and as late as possible. The id base itself is never handed out. Two allocators
// serve the process: ids 1..4095 (network entities, which fit the 12-bit id of entity messages)
// and 4097..8191 (every other game entity). The mission save keeps each allocator's reuse order
// ("cont0" and "cont1") so that a loaded game goes on handing out ids as the saved one would have.
#include <cstddef>
#include <cstdint>
#include <vector>

class SEntity;
class WorldOperator;
class cPropertySink;
class cPropertyVisitor;

class cIdAllocator {
public:
    cIdAllocator(int32_t base, int32_t count);

    // Every slot loses its owner; the free list holds base + 1 .. base + count - 1 ascending.
    void Reset();
    // The wanted id when its low 16 bits are not 0 (and it lies in the range), else the first free
    // id; the slot gets the owner. A wanted id outside the range (or its base) gets the first free
    // id and a line in the log; 0 (and a line in the log) when the range has no free id left.
    uint16_t Allocate(int32_t wanted, SEntity* owner);
    // The slot loses its owner and joins the end of the free list.
    void Release(int32_t id);

    // Writes the table "used": the released ids waiting for reuse (the free list from the first id
    // that breaks the ascending run at its front), then the ids of the world's game entities in
    // the range, in the world's order.
    void SaveUsed(cPropertySink& sink, const WorldOperator* world) const;
    // Reads "used" (keys 0, 1, ... while they exist) and moves each listed id to the end of the
    // free list without owner: they come after every never-used id, in the saved order. Ids
    // outside the range are skipped.
    void LoadUsed(cPropertyVisitor& visitor);
    // The free list's ids in order (tests and debugging).
    std::vector<int32_t> FreeIds() const;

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

    // Moves every slot without owner, from the highest index down, to the end of the free list.
    void Reclaim();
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
// The mission save's "cont0" and "cont1" sections with both allocators' "used" tables.
void SaveIdPools(cPropertySink& sink, const WorldOperator* world);
// Reads what SaveIdPools wrote; a missing section leaves its allocator as it is.
void LoadIdPools(cPropertyVisitor& visitor);
