#pragma once
// Installs a pool allocator over a buffer of its own as the library allocator for one test, and
// takes it out again.
#include "online/stdnet/MemoryPoolAllocator.h"
#include "online/stdnet/Runtime.h"

#include <cstdint>
#include <memory>

class cLibraryPool {
public:
    explicit cLibraryPool(uint32_t bytes = 1u << 20)
        : buffer(new uint64_t[bytes / 8]), allocator(buffer.get(), bytes) {
        xqstdnet::SetAllocator(&allocator);
    }
    ~cLibraryPool() { xqstdnet::SetAllocator(nullptr); }
    cLibraryPool(const cLibraryPool&) = delete;
    cLibraryPool& operator=(const cLibraryPool&) = delete;

    uint32_t UsedBytes() const { return allocator.GetUsedBytes(); }
    const xqstdnet::ZMemoryPool& Pool() const { return allocator.GetPool(); }

private:
    std::unique_ptr<uint64_t[]> buffer;
    xqstdnet::ZMemoryPoolAllocator allocator;
};
