#pragma once
// Intrusive reference counting for shared engine objects. A new object starts with one
// reference, its creator's. Counts change only atomically, so references may be taken and dropped
// on any thread; the release that reaches zero destroys the object on its own thread.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class cRefCounted {
public:
    cRefCounted() = default;
    cRefCounted(const cRefCounted&) = delete;
    cRefCounted& operator=(const cRefCounted&) = delete;

    // Called by the release that brings the count to zero; deletes the object.
    virtual void Destroy() { delete this; }
    virtual ~cRefCounted() = default;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference and destroys the object at zero. Prefer ReleaseRef on a handle.
    void Release() {
        if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
    }
    int32_t RefCount() const { return refCount.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> refCount{1};
};

// Releases the handle's object (destroying it at zero) and clears the handle; null does nothing.
template <class T> void ReleaseRef(T*& handle) {
    if (handle) handle->Release();
    handle = nullptr;
}

// Points the handle at object, taking a reference to it and dropping the one to the old target.
// Setting the object the handle already holds changes no count.
template <class T> void SetRef(T*& handle, T* object) {
    if (handle == object) return;
    T* old = handle;
    handle = object;
    if (object) object->AddRef();
    if (old) old->Release();
}

// An owning pointer to a reference-counted object.
template <class T> class cRefPtr {
public:
    cRefPtr() = default;
    // Takes a new reference to object.
    explicit cRefPtr(T* object) { SetRef(target, object); }
    cRefPtr(const cRefPtr& other) { SetRef(target, other.target); }
    cRefPtr(cRefPtr&& other) noexcept : target(std::exchange(other.target, nullptr)) {}
    cRefPtr& operator=(const cRefPtr& other) {
        Assign(other.target);
        return *this;
    }
    cRefPtr& operator=(cRefPtr&& other) noexcept {
        if (this != &other) {
            ReleaseRef(target);
            target = std::exchange(other.target, nullptr);
        }
        return *this;
    }
    ~cRefPtr() { ReleaseRef(target); }

    // Holds object with a reference of its own.
    void Assign(T* object) { SetRef(target, object); }
    // Releases the current target and takes over the caller's reference to object.
    void Attach(T* object) {
        ReleaseRef(target);
        target = object;
    }
    // Hands the reference to the caller and clears this pointer.
    T* Detach() { return std::exchange(target, nullptr); }
    void Reset() { ReleaseRef(target); }

    T* Get() const { return target; }
    T* operator->() const { return target; }
    T& operator*() const { return *target; }
    explicit operator bool() const { return target != nullptr; }

private:
    T* target = nullptr;
};

// A growable array of owning pointers; dropped slots are released from the end down.
template <class T> class cRefArray {
public:
    cRefArray() = default;
    cRefArray(const cRefArray&) = delete;
    cRefArray& operator=(const cRefArray&) = delete;
    ~cRefArray() { SetCount(0); }

    void SetCount(int32_t n) {
        if (n < 0) n = 0;
        while (static_cast<int32_t>(slots.size()) > n) {
            T* last = slots.back();
            slots.pop_back();
            ReleaseRef(last);
        }
        slots.resize(static_cast<size_t>(n), nullptr);
    }
    int32_t Count() const { return static_cast<int32_t>(slots.size()); }
    T* Get(int32_t i) const { return slots[static_cast<size_t>(i)]; }
    // Stores object in slot i with a reference of its own.
    void Set(int32_t i, T* object) { SetRef(slots[static_cast<size_t>(i)], object); }

private:
    std::vector<T*> slots;
};
