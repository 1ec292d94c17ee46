#pragma once
// A pool of equal-sized object slots for one class, taken and returned under the pool's own lock.
//
// Slots live in blocks of N. Each slot holds the object followed by the index of its block, so a
// release finds the block without a search; each block keeps a stack of its free slot indices and
// their count. Allocation always serves the lowest block that has a free slot (firstFree; every
// block below it is full), which packs live objects into the first blocks so that Compact can give
// the later, empty ones back. Compact never moves an object: it moves a block pointer into the
// hole and rewrites the block index stored in that block's slots.
//
// Block layout: N slots of `slotStride` bytes (object at 0, int32 block index at `indexOffset`),
// then N uint16 free-stack entries, then the uint16 free count. Slots are aligned for the class.
#include "core/RecursiveLock.h"
#include "core/pool/AllocatorListElem.h"

#include <cstddef>
#include <cstdint>

class cPoolAllocatorBase : public Vorn::allocator_list_elem {
public:
    static constexpr uint32_t kNoFreeBlock = 0xFFFFFFFFu;
    static constexpr int32_t kInitialBlockCapacity = 32;

    // objectSize bytes per object, slotsPerBlock (1..65535) objects per block, slots aligned to
    // alignment (a power of two).
    cPoolAllocatorBase(size_t objectSize, int32_t slotsPerBlock, size_t alignment);
    ~cPoolAllocatorBase() override;

    // A free slot for one object; null only when the C heap cannot provide a new block.
    void* Alloc();
    // Returns an object's slot; null is ignored. The object must have come from this pool.
    void Free(void* object);
    // Deletes every block whose slots are all free.
    void Compact() override;

    size_t ObjectSize() const { return objectSize; }
    size_t SlotStride() const { return slotStride; }
    int32_t SlotsPerBlock() const { return slotsPerBlock; }
    size_t BlockBytes() const { return blockBytes; }
    int32_t BlockCount() const { return blockCount; }
    int32_t BlockCapacity() const { return blockCapacity; }
    uint32_t FirstFree() const { return firstFree; }
    int32_t FreeCount(int32_t block) const;
    // The index of the block an object lives in, as stored behind the object.
    int32_t BlockIndexOf(const void* object) const;
    const void* Block(int32_t block) const { return blocks[block]; }

private:
    std::byte* NewBlock(int32_t index);
    void StampBlockIndex(std::byte* block, int32_t index);
    uint16_t* FreeStack(std::byte* block) const;
    uint16_t& FreeCountOf(std::byte* block) const;
    void FindFirstFree(int32_t from);

    cRecursiveLock lock;
    std::byte** blocks = nullptr;
    int32_t blockCount = 0;
    int32_t blockCapacity = kInitialBlockCapacity;
    uint32_t firstFree = kNoFreeBlock;

    size_t objectSize;
    int32_t slotsPerBlock;
    size_t alignment;
    size_t indexOffset;
    size_t slotStride;
    size_t stackOffset;
    size_t countOffset;
    size_t blockBytes;
};
