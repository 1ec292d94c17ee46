#pragma once
// The weakly referenced base of world objects: entities, scenes, the sky, the ocean and the terrain.
//
// Such an object is reference counted and owns a small record from a shared pool. Weak holders keep
// the record (with one reference on it) instead of the object: when the object dies its destructor
// clears the record's target, so every holder sees it gone, and the record itself lives until its
// last holder lets go. Records are taken and cleared under the handle lock; their counts change only
// through atomic operations, so weak references may be dropped on any thread.
#include "core/RecursiveLock.h"
#include "core/RefCounted.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class SEntityHandle;

class SEntityHandleRecord {
public:
    SEntityHandleRecord(const SEntityHandleRecord&) = delete;
    SEntityHandleRecord& operator=(const SEntityHandleRecord&) = delete;

    // One more holder.
    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // One holder less; the last one gives the record back to the pool.
    void Release();
    int32_t RefCount() const { return refCount.load(std::memory_order_relaxed); }
    // The object, or null once it has been destroyed. Read under the handle lock where the object
    // may die on another thread at the same time.
    SEntityHandle* Target() const { return target.load(std::memory_order_acquire); }

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* record) noexcept;
    // Records currently taken from the pool (live objects plus records still held weakly).
    static int32_t LiveCount();

private:
    friend class SEntityHandle;
    explicit SEntityHandleRecord(SEntityHandle* object) : target(object) {}
    ~SEntityHandleRecord() = default;

    std::atomic<int32_t> refCount{1};
    std::atomic<SEntityHandle*> target;
};

class SEntityHandle : public cRefCounted {
public:
    // Count 1, and a fresh record whose target is this object. When the pool cannot give a record
    // the object simply cannot be held weakly (HandleRecord answers null).
    SEntityHandle();
    // Clears the record's target and drops the object's own reference on it.
    ~SEntityHandle() override;

    SEntityHandleRecord* HandleRecord() const { return record; }

private:
    SEntityHandleRecord* record = nullptr;
};

// The lock under which handle records are taken and cleared.
cRecursiveLock& GetEntityHandleLock();
