#include "online/stdnet/Runtime.h"

#include "online/stdnet/Allocator.h"
#include "online/stdnet/DoublyLinkedList.h"
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/NetSocket.h"

#include <chrono>
#include <thread>

namespace xqstdnet {

namespace {

// The library's process-wide state (touched at the telemetry session's start-up and shut-down).
IAllocator* allocatorSlot = nullptr;
int32_t socketStarts = 0;
volatile int32_t detachedThreads = 0;
TDoublyLinkedList<ZMemoryPooledObject*>* singletons = nullptr;

} // namespace

void SetAllocator(IAllocator* allocator) { allocatorSlot = allocator; }
IAllocator* GetAllocator() { return allocatorSlot; }

void* LibraryAllocate(uint64_t size) {
    if (!allocatorSlot || size > UINT32_MAX) return nullptr;
    return allocatorSlot->Allocate(static_cast<uint32_t>(size));
}

void LibraryFree(void* block) {
    if (allocatorSlot && block) allocatorSlot->Free(block);
}

void* SocketLayerAllocate(uint32_t size) { return allocatorSlot ? allocatorSlot->Allocate(size) : nullptr; }
void SocketLayerFree(void* block) {
    if (allocatorSlot) allocatorSlot->Free(block);
}
void* SocketLayerReallocate(void* block, uint32_t size) {
    return allocatorSlot ? allocatorSlot->Reallocate(block, size) : nullptr;
}

int32_t AtomicAdd(volatile int32_t* counter, int32_t delta) {
    return __atomic_fetch_add(counter, delta, __ATOMIC_ACQ_REL);
}

void SleepMicroseconds(int32_t microseconds) {
    const int32_t milliseconds = microseconds / 1000;
    if (milliseconds <= 0) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool StartSockets() {
    if (socketStarts++ > 0) return true;
    return NetStartup(SocketLayerAllocate, SocketLayerFree, SocketLayerReallocate, true);
}

void StopSockets() {
    if (--socketStarts == 0) NetCleanup();
}

int32_t GetSocketStartCount() { return socketStarts; }

int32_t WaitForThreads() {
    while (AtomicAdd(&detachedThreads, 0) != 0) SleepMicroseconds(20000);
    return 0;
}

int32_t GetDetachedThreadCount() { return AtomicAdd(&detachedThreads, 0); }
void AddDetachedThread(int32_t delta) { AtomicAdd(&detachedThreads, delta); }

bool RegisterSingleton(ZMemoryPooledObject* object) {
    if (!singletons) singletons = new TDoublyLinkedList<ZMemoryPooledObject*>();
    return singletons && singletons->Append(object);
}

void DestroySingletons() {
    if (!singletons) return;
    auto* element = singletons->GetHead();
    for (int32_t i = 0; i < singletons->GetCount(); ++i, element = element->next) delete element->value;
    delete singletons;
    singletons = nullptr;
}

void* ZMemoryPooledObject::operator new(std::size_t size) noexcept { return LibraryAllocate(size); }
void* ZMemoryPooledObject::operator new[](std::size_t size) noexcept { return LibraryAllocate(size); }
void ZMemoryPooledObject::operator delete(void* block) noexcept { LibraryFree(block); }
void ZMemoryPooledObject::operator delete[](void* block) noexcept { LibraryFree(block); }

} // namespace xqstdnet
