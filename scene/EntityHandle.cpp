#include "scene/EntityHandle.h"

#include "core/LockGuard.h"
#include "core/Singleton.h"
#include "core/pool/PoolAllocator.h"

namespace {

// The handle lock is one of the engine's lazily created singletons, so it outlives every object
// the singleton registry destroys after it was first used.
class cEntityHandleLock : public cSingleton<cEntityHandleLock> {
public:
    cRecursiveLock lock;
};

// Records of every weakly held object, 128 per block, lowest block with a free slot first.
Vorn::cPoolAllocator<sizeof(SEntityHandleRecord), 128, alignof(SEntityHandleRecord)>& RecordPool() {
    static Vorn::cPoolAllocator<sizeof(SEntityHandleRecord), 128, alignof(SEntityHandleRecord)> pool;
    return pool;
}

std::atomic<int32_t> liveRecords{0};

} // namespace

cRecursiveLock& GetEntityHandleLock() {
    return cEntityHandleLock::GetOrCreate()->lock;
}

void* SEntityHandleRecord::operator new(size_t) noexcept {
    void* slot = RecordPool().Alloc();
    if (slot) liveRecords.fetch_add(1, std::memory_order_relaxed);
    return slot;
}

void SEntityHandleRecord::operator delete(void* record) noexcept {
    if (!record) return;
    RecordPool().Free(record);
    liveRecords.fetch_sub(1, std::memory_order_relaxed);
}

int32_t SEntityHandleRecord::LiveCount() {
    return liveRecords.load(std::memory_order_relaxed);
}

void SEntityHandleRecord::Release() {
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

SEntityHandle::SEntityHandle() {
    // Nobody can hold the new record yet, and the pool guards itself: taking it needs no handle lock.
    record = new SEntityHandleRecord(this);
}

SEntityHandle::~SEntityHandle() {
    if (!record) return;
    cLockGuard guard(GetEntityHandleLock());
    record->target.store(nullptr, std::memory_order_release);
    record->Release();
    record = nullptr;
}
