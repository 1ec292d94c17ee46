#pragma once
// The pool of one class: cPoolAllocator fixes the object size, slots per block and alignment, and
// cPooledObject routes a class's new and delete to a pool of its own.
#include "core/pool/PoolAllocatorBase.h"

#include <cstdlib>
#include <new>

namespace Vorn {

// Slots are aligned for pointers and 64-bit values unless the class asks for more.
template <size_t S, int32_t N, size_t Align = alignof(void*)> class cPoolAllocator : public cPoolAllocatorBase {
    static_assert(N >= 1 && N <= 65535, "the free stack holds 16-bit slot indices");

public:
    cPoolAllocator() : cPoolAllocatorBase(S, N, Align) {}
};

} // namespace Vorn

// Derive T from cPooledObject<T, N> to take T's objects from a pool of N objects per block. A
// derived class larger than T is allocated from the C heap instead (the sized delete tells the two
// apart). new answers null when memory runs out.
template <class T, int32_t N> class cPooledObject {
public:
    static void* operator new(size_t size) noexcept {
        if (size > sizeof(T)) return std::malloc(size);
        return Pool().Alloc();
    }
    static void operator delete(void* object, size_t size) noexcept {
        if (size > sizeof(T))
            std::free(object);
        else
            Pool().Free(object);
    }

    // Built on first use and destroyed at process exit: objects must be gone by then.
    static cPoolAllocatorBase& Pool() {
        static Vorn::cPoolAllocator<sizeof(T), N, alignof(T)> pool;
        return pool;
    }
};
