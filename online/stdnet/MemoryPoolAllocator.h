#pragma once
// The thread-safe library allocator: a ZMemoryPool behind a ZMutex. It owns neither the buffer nor
// anything outside it.
#include "online/stdnet/Allocator.h"
#include "online/stdnet/MemoryPool.h"
#include "online/stdnet/Mutex.h"

namespace xqstdnet {

class ZMemoryPoolAllocator : public IAllocator {
public:
    ZMemoryPoolAllocator() = default;
    ZMemoryPoolAllocator(void* buffer, uint32_t size) : pool(buffer, size) {}

    void* Allocate(uint32_t size) override;
    void* Reallocate(void* block, uint32_t size) override;
    void Free(void* block) override;
    // Read without the lock: a hint that may see a change half-way.
    uint32_t GetUsedBytes() const override { return pool.GetUsedBytes(); }

    const ZMemoryPool& GetPool() const { return pool; }

private:
    ZMemoryPool pool;
    ZMutex mutex;
};

} // namespace xqstdnet
