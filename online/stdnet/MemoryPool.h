#pragma once
// A first-fit pool that carves blocks out of one caller-supplied buffer. Requests of at most 64
// bytes take 64-byte chunks from a small area at the bottom of the buffer; larger ones take blocks
// with a header (neighbours in address order, size, free flag) cut from the top of a free block.
// Not thread-safe: ZMemoryPoolAllocator serialises it.
#include "online/stdnet/MemoryPooledObject.h"

#include <cstddef>
#include <cstdint>

namespace xqstdnet {

class ZMemoryPool : public ZMemoryPooledObject {
public:
    struct Block {
        Block* previous;
        Block* next;
        uint32_t size; // header included
        uint8_t free;
    };
    struct FreeLinks {
        Block* previousFree;
        Block* nextFree;
    };
    static constexpr uint32_t kHeader = static_cast<uint32_t>((sizeof(Block) + 7) & ~size_t{7});
    // The smallest block (header and the two free links), also the split threshold.
    static constexpr uint32_t kMinBlock = kHeader + static_cast<uint32_t>(sizeof(FreeLinks));
    static constexpr uint32_t kChunk = 64;
    static constexpr uint32_t kSmallGrowth = 4096;

    ZMemoryPool() = default;
    ZMemoryPool(void* buffer, uint32_t size) { Init(buffer, size); }

    // Forgets every block: the whole buffer becomes one free block (8-byte aligned buffers only).
    void Init(void* buffer, uint32_t size);
    void* Allocate(uint32_t size);
    // Null when no block can be found; the old block then stays valid and unchanged.
    void* Reallocate(void* block, uint32_t size);
    void Free(void* block);

    uint32_t GetUsedBytes() const;
    uint32_t GetFreeBytes() const;
    uint32_t GetLargestFreeSize() const;
    Block* FindFreeBlock(uint32_t size) const;

    // For checks of the layout.
    Block* GetFirstBlock() const { return first; }
    Block* GetFreeListHead() const { return freeHead; }
    const uint8_t* GetSmallAreaStart() const { return smallStart; }
    const uint8_t* GetSmallAreaEnd() const { return smallEnd; }
    const uint8_t* GetRegionEnd() const { return regionEnd; }
    // The block size a large request of size bytes needs (0 when it cannot fit 32 bits).
    static uint64_t BlockSizeFor(uint32_t size);

private:
    static FreeLinks& Links(Block* block) { return *reinterpret_cast<FreeLinks*>(reinterpret_cast<uint8_t*>(block) + kHeader); }
    static void* Payload(Block* block) { return reinterpret_cast<uint8_t*>(block) + kHeader; }
    static Block* HeaderOf(void* payload) { return reinterpret_cast<Block*>(static_cast<uint8_t*>(payload) - kHeader); }
    bool IsChunk(const void* block) const {
        const auto* address = static_cast<const uint8_t*>(block);
        return address >= smallStart && address < smallEnd;
    }

    void Unlink(Block* block);
    void PushFree(Block* block);
    void ReplaceInFreeList(Block* old, Block* replacement);
    // Moves a block's header by delta bytes (its size shrinks by delta), rewriting every link to it.
    Block* MoveHeaderUp(Block* block, uint32_t delta);
    bool GrowSmallArea();
    void* AllocateLarge(uint32_t size);

    Block* first = nullptr;
    Block* freeHead = nullptr;
    uint8_t* smallStart = nullptr;
    uint8_t* regionEnd = nullptr;
    uint8_t* smallEnd = nullptr;
    void* smallFree = nullptr;
};

} // namespace xqstdnet
