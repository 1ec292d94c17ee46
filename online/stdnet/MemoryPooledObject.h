#pragma once
// The base of the library's concrete classes: they are allocated from the installed library
// allocator, never from the process heap. The allocation operators do not throw: a new-expression
// yields null when the allocator is full (or missing) and then constructs nothing.
#include <cstddef>

namespace xqstdnet {

class ZMemoryPooledObject {
public:
    virtual ~ZMemoryPooledObject() = default;

    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete[](void* block) noexcept;
};

} // namespace xqstdnet
