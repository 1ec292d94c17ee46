#include "online/stdnet/MemoryPool.h"

#include <cstring>

namespace xqstdnet {

void ZMemoryPool::Init(void* buffer, uint32_t size) {
    first = freeHead = nullptr;
    smallStart = smallEnd = static_cast<uint8_t*>(buffer);
    regionEnd = smallStart ? smallStart + size : nullptr;
    smallFree = nullptr;
    if (!buffer || size < kMinBlock) return;
    first = static_cast<Block*>(buffer);
    first->previous = first->next = nullptr;
    first->size = size;
    first->free = 1;
    Links(first) = {nullptr, nullptr};
    freeHead = first;
}

uint64_t ZMemoryPool::BlockSizeFor(uint32_t size) {
    // Computed in 64 bits: a request near 4 GiB must not wrap to a small block.
    const uint64_t rounded = (static_cast<uint64_t>(size) + 7) & ~uint64_t{7};
    const uint64_t needed = rounded + kHeader;
    return needed < kMinBlock ? kMinBlock : needed;
}

ZMemoryPool::Block* ZMemoryPool::FindFreeBlock(uint32_t size) const {
    for (Block* block = freeHead; block; block = Links(block).nextFree)
        if (block->size >= size) return block;
    return nullptr;
}

void ZMemoryPool::Unlink(Block* block) {
    FreeLinks& links = Links(block);
    if (links.previousFree) Links(links.previousFree).nextFree = links.nextFree;
    if (links.nextFree) Links(links.nextFree).previousFree = links.previousFree;
    if (freeHead == block) freeHead = links.nextFree;
    links = {nullptr, nullptr};
}

void ZMemoryPool::PushFree(Block* block) {
    Links(block) = {nullptr, freeHead};
    if (freeHead) Links(freeHead).previousFree = block;
    freeHead = block;
}

void ZMemoryPool::ReplaceInFreeList(Block* old, Block* replacement) {
    const FreeLinks links = Links(old);
    Links(replacement) = links;
    if (links.previousFree) Links(links.previousFree).nextFree = replacement;
    if (links.nextFree) Links(links.nextFree).previousFree = replacement;
    if (freeHead == old) freeHead = replacement;
}

ZMemoryPool::Block* ZMemoryPool::MoveHeaderUp(Block* block, uint32_t delta) {
    const Block header = *block;
    const FreeLinks links = Links(block);
    auto* moved = reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(block) + delta);
    *moved = header;
    moved->size = header.size - delta;
    if (header.previous) header.previous->next = moved;
    if (header.next) header.next->previous = moved;
    if (header.free) {
        Links(moved) = links;
        if (links.previousFree) Links(links.previousFree).nextFree = moved;
        if (links.nextFree) Links(links.nextFree).previousFree = moved;
        if (freeHead == block) freeHead = moved;
    }
    if (first == block) first = moved;
    return moved;
}

bool ZMemoryPool::GrowSmallArea() {
    // The small area grows into the first block, which must be free and big enough to give 4 KiB.
    if (!first || !first->free || first->size <= kSmallGrowth + kMinBlock) return false;
    MoveHeaderUp(first, kSmallGrowth);
    uint8_t* chunk = smallEnd;
    for (uint32_t i = 0; i < kSmallGrowth / kChunk; ++i, chunk += kChunk)
        *reinterpret_cast<void**>(chunk) = i + 1 < kSmallGrowth / kChunk ? chunk + kChunk : nullptr;
    smallFree = smallEnd;
    smallEnd += kSmallGrowth;
    return true;
}

void* ZMemoryPool::AllocateLarge(uint32_t size) {
    const uint64_t needed = BlockSizeFor(size);
    if (!regionEnd || needed > static_cast<uint64_t>(regionEnd - smallStart)) return nullptr;
    Block* found = FindFreeBlock(static_cast<uint32_t>(needed));
    if (!found) return nullptr;
    if (found->size - needed > kMinBlock) {
        // Cut from the high end: the free block keeps its place and its free links.
        auto* cut = reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(found) + (found->size - needed));
        cut->previous = found;
        cut->next = found->next;
        cut->size = static_cast<uint32_t>(needed);
        cut->free = 0;
        if (found->next) found->next->previous = cut;
        found->next = cut;
        found->size -= static_cast<uint32_t>(needed);
        return Payload(cut);
    }
    Unlink(found);
    found->free = 0;
    return Payload(found);
}

void* ZMemoryPool::Allocate(uint32_t size) {
    if (size > kChunk) return AllocateLarge(size);
    if (!smallFree && !GrowSmallArea()) return nullptr;
    void* chunk = smallFree;
    smallFree = *static_cast<void**>(chunk);
    return chunk;
}

void ZMemoryPool::Free(void* payload) {
    if (!payload) return;
    if (IsChunk(payload)) {
        *static_cast<void**>(payload) = smallFree;
        smallFree = payload;
        return;
    }
    Block* block = HeaderOf(payload);
    Links(block) = {nullptr, nullptr};
    bool alreadyListed = false;
    if (block->previous && block->previous->free) {
        Block* previous = block->previous;
        previous->size += block->size;
        previous->next = block->next;
        if (block->next) block->next->previous = previous;
        block = previous;
        alreadyListed = true;
    }
    if (block->next && block->next->free) {
        Block* absorbed = block->next;
        block->size += absorbed->size;
        block->next = absorbed->next;
        if (absorbed->next) absorbed->next->previous = block;
        if (alreadyListed) Unlink(absorbed);
        else ReplaceInFreeList(absorbed, block);
        alreadyListed = true;
    }
    block->free = 1;
    if (!alreadyListed) PushFree(block);
}

void* ZMemoryPool::Reallocate(void* payload, uint32_t size) {
    if (!payload) return Allocate(size);
    if (IsChunk(payload)) {
        if (size <= kChunk) return payload;
        // On failure the chunk stays with the caller, as with every failed reallocation.
        void* grown = AllocateLarge(size);
        if (!grown) return nullptr;
        std::memcpy(grown, payload, kChunk);
        Free(payload);
        return grown;
    }
    Block* block = HeaderOf(payload);
    const uint64_t needed = BlockSizeFor(size);
    const uint32_t current = block->size;
    if (current >= needed) return payload;
    const uint64_t missing = needed - current;
    Block* next = block->next;
    if (next && next->free && current + static_cast<uint64_t>(next->size) >= needed) {
        if (next->size - missing > kMinBlock) {
            MoveHeaderUp(next, static_cast<uint32_t>(missing));
        } else {
            Unlink(next);
            block->next = next->next;
            if (next->next) next->next->previous = block;
            block->size += next->size;
            return payload;
        }
        block->size += static_cast<uint32_t>(missing);
        return payload;
    }
    Block* previous = block->previous;
    if (previous && previous->free && current + static_cast<uint64_t>(previous->size) >= needed) {
        if (previous->size - missing > kMinBlock) {
            // This block's header moves down into the free one, which shrinks.
            const Block header = *block;
            auto* moved = reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(block) - missing);
            previous->size -= static_cast<uint32_t>(missing);
            std::memmove(Payload(moved), payload, current - kHeader);
            *moved = header;
            moved->size = current + static_cast<uint32_t>(missing);
            previous->next = moved;
            if (header.next) header.next->previous = moved;
            return Payload(moved);
        }
        Unlink(previous);
        previous->next = block->next;
        if (block->next) block->next->previous = previous;
        previous->size += current;
        previous->free = 0;
        std::memmove(Payload(previous), payload, current - kHeader);
        return Payload(previous);
    }
    void* moved = AllocateLarge(size);
    if (!moved) return nullptr;
    std::memcpy(moved, payload, current - kHeader);
    Free(payload);
    return moved;
}

uint32_t ZMemoryPool::GetUsedBytes() const {
    uint64_t used = static_cast<uint64_t>(smallEnd - smallStart);
    for (Block* block = first; block; block = block->next)
        if (!block->free) used += block->size;
    return static_cast<uint32_t>(used);
}

uint32_t ZMemoryPool::GetFreeBytes() const {
    uint64_t total = 0;
    for (Block* block = freeHead; block; block = Links(block).nextFree) total += block->size;
    for (void* chunk = smallFree; chunk; chunk = *static_cast<void**>(chunk)) total += kChunk;
    return static_cast<uint32_t>(total);
}

uint32_t ZMemoryPool::GetLargestFreeSize() const {
    uint32_t largest = 0;
    for (Block* block = freeHead; block; block = Links(block).nextFree)
        if (block->size - kMinBlock > largest) largest = block->size - kMinBlock;
    if (largest < kChunk && smallFree) largest = kChunk;
    return largest;
}

} // namespace xqstdnet
