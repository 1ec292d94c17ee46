#pragma once
// The allocator interface through which the support library takes every object and buffer.
#include <cstdint>

namespace xqstdnet {

class IAllocator {
public:
    virtual ~IAllocator() = default;
    // A block of at least size bytes, or null.
    virtual void* Allocate(uint32_t size) = 0;
    // A block of at least size bytes holding the old contents, or null (the old block then stays).
    virtual void* Reallocate(void* block, uint32_t size) = 0;
    virtual void Free(void* block) = 0;
    virtual uint32_t GetUsedBytes() const = 0;
};

} // namespace xqstdnet
