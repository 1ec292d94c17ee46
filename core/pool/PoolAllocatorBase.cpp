#include "core/pool/PoolAllocatorBase.h"

#include "core/LockGuard.h"

#include <cstdlib>
#include <cstring>

namespace {

size_t RoundUp(size_t value, size_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

cPoolAllocatorBase::cPoolAllocatorBase(size_t objectSize, int32_t slotsPerBlock, size_t alignment)
    : objectSize(objectSize), slotsPerBlock(slotsPerBlock), alignment(alignment < 4 ? 4 : alignment) {
    indexOffset = RoundUp(objectSize, sizeof(int32_t));
    slotStride = RoundUp(indexOffset + sizeof(int32_t), this->alignment);
    stackOffset = slotStride * static_cast<size_t>(slotsPerBlock);
    countOffset = stackOffset + sizeof(uint16_t) * static_cast<size_t>(slotsPerBlock);
    blockBytes = RoundUp(countOffset + sizeof(uint16_t), this->alignment);
    blocks = static_cast<std::byte**>(std::malloc(sizeof(std::byte*) * kInitialBlockCapacity));
    if (!blocks) blockCapacity = 0;
}

cPoolAllocatorBase::~cPoolAllocatorBase() {
    for (int32_t i = 0; i < blockCount; ++i)
        std::free(blocks[i]);
    std::free(blocks);
}

uint16_t* cPoolAllocatorBase::FreeStack(std::byte* block) const {
    return reinterpret_cast<uint16_t*>(block + stackOffset);
}

uint16_t& cPoolAllocatorBase::FreeCountOf(std::byte* block) const {
    return *reinterpret_cast<uint16_t*>(block + countOffset);
}

void cPoolAllocatorBase::StampBlockIndex(std::byte* block, int32_t index) {
    for (int32_t slot = 0; slot < slotsPerBlock; ++slot)
        std::memcpy(block + slotStride * static_cast<size_t>(slot) + indexOffset, &index, sizeof(index));
}

std::byte* cPoolAllocatorBase::NewBlock(int32_t index) {
    void* memory =
        alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, blockBytes) : std::malloc(blockBytes);
    auto* block = static_cast<std::byte*>(memory);
    if (!block) return nullptr;
    uint16_t* stack = FreeStack(block);
    // The top of the stack is taken first, so a fresh block hands out slots 0, 1, 2, ... in order.
    for (int32_t i = 0; i < slotsPerBlock; ++i)
        stack[i] = static_cast<uint16_t>(slotsPerBlock - 1 - i);
    FreeCountOf(block) = static_cast<uint16_t>(slotsPerBlock);
    StampBlockIndex(block, index);
    return block;
}

void cPoolAllocatorBase::FindFirstFree(int32_t from) {
    firstFree = kNoFreeBlock;
    for (int32_t i = from; i < blockCount; ++i) {
        if (FreeCountOf(blocks[i]) != 0) {
            firstFree = static_cast<uint32_t>(i);
            return;
        }
    }
}

void* cPoolAllocatorBase::Alloc() {
    cLockGuard guard(lock);
    if (firstFree == kNoFreeBlock) {
        // A failed allocation leaves the pool as it was and answers null.
        if (blockCount == blockCapacity) {
            const int32_t capacity = 2 * blockCapacity + 2;
            auto* grown = static_cast<std::byte**>(std::realloc(blocks, sizeof(std::byte*) * capacity));
            if (!grown) return nullptr;
            blocks = grown;
            blockCapacity = capacity;
        }
        std::byte* block = NewBlock(blockCount);
        if (!block) return nullptr;
        blocks[blockCount] = block;
        firstFree = static_cast<uint32_t>(blockCount);
        ++blockCount;
    }
    std::byte* block = blocks[firstFree];
    uint16_t& freeCount = FreeCountOf(block);
    --freeCount;
    const uint16_t slot = FreeStack(block)[freeCount];
    if (freeCount == 0) FindFirstFree(static_cast<int32_t>(firstFree) + 1);
    return block + slotStride * slot;
}

void cPoolAllocatorBase::Free(void* object) {
    if (!object) return;
    cLockGuard guard(lock);
    const int32_t index = BlockIndexOf(object);
    std::byte* block = blocks[index];
    const auto slot = static_cast<uint16_t>((static_cast<std::byte*>(object) - block) / slotStride);
    uint16_t& freeCount = FreeCountOf(block);
    FreeStack(block)[freeCount] = slot;
    ++freeCount;
    if (static_cast<uint32_t>(index) < firstFree) firstFree = static_cast<uint32_t>(index);
}

void cPoolAllocatorBase::Compact() {
    // The game compacts while no other thread uses pooled objects; the lock only keeps a stray
    // allocation from seeing a half-moved block table.
    cLockGuard guard(lock);
    for (int32_t i = 0; i < blockCount;) {
        if (FreeCountOf(blocks[i]) != slotsPerBlock) {
            ++i;
            continue;
        }
        std::free(blocks[i]);
        --blockCount;
        if (i < blockCount) {
            blocks[i] = blocks[blockCount];
            StampBlockIndex(blocks[i], i);
        }
    }
    FindFirstFree(0);
}

int32_t cPoolAllocatorBase::FreeCount(int32_t block) const {
    return FreeCountOf(blocks[block]);
}

int32_t cPoolAllocatorBase::BlockIndexOf(const void* object) const {
    int32_t index;
    std::memcpy(&index, static_cast<const std::byte*>(object) + indexOffset, sizeof(index));
    return index;
}
