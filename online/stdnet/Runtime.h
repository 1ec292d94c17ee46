#pragma once
// The support library's small runtime: the allocator slot, the socket layer's start count, the
// detached-thread count and the list of library singletons emptied at shut-down.
#include <cstdint>

namespace xqstdnet {

class IAllocator;

void SetAllocator(IAllocator* allocator);
IAllocator* GetAllocator();

// Memory callbacks handed to the socket layer: null (or nothing) while no allocator is installed.
void* SocketLayerAllocate(uint32_t size);
void SocketLayerFree(void* block);
void* SocketLayerReallocate(void* block, uint32_t size);

// Interlocked exchange-add; returns the value before the addition.
int32_t AtomicAdd(volatile int32_t* counter, int32_t delta);
// Sleeps microseconds / 1000 milliseconds; 0 gives up the rest of the time slice.
void SleepMicroseconds(int32_t microseconds);

// Counted start and stop of the socket layer: only the first start and the last stop reach it.
bool StartSockets();
void StopSockets();
int32_t GetSocketStartCount();

// Returns 0 once no detached library thread is left, testing every 20 ms.
int32_t WaitForThreads();
int32_t GetDetachedThreadCount();
void AddDetachedThread(int32_t delta);

// Deletes every registered library singleton (in order of creation) and the list itself.
void DestroySingletons();

} // namespace xqstdnet

namespace xqstdnet {

class ZMemoryPooledObject;

// Raw blocks from the installed allocator (null when there is none or it is full).
void* LibraryAllocate(uint64_t size);
void LibraryFree(void* block);

// Appends a library singleton to the list that DestroySingletons empties (the list is made on
// the first registration); false when the list cannot grow.
bool RegisterSingleton(ZMemoryPooledObject* object);

} // namespace xqstdnet
