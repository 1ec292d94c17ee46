#include "online/stdnet/MemoryPoolAllocator.h"

namespace xqstdnet {

void* ZMemoryPoolAllocator::Allocate(uint32_t size) {
    mutex.Lock();
    void* block = pool.Allocate(size);
    mutex.Unlock();
    return block;
}

void* ZMemoryPoolAllocator::Reallocate(void* block, uint32_t size) {
    mutex.Lock();
    void* grown = pool.Reallocate(block, size);
    mutex.Unlock();
    return grown;
}

void ZMemoryPoolAllocator::Free(void* block) {
    mutex.Lock();
    pool.Free(block);
    mutex.Unlock();
}

} // namespace xqstdnet
