#pragma once
// Intrusive reference counting for shared engine objects. A new object starts with one
// reference, its creator's. Counts change only atomically, so references may be taken and dropped
// on any thread; the release that reaches zero destroys the object on its own thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

class cRefCounted {
public:
    cRefCounted() = default;
    cRefCounted(const cRefCounted&) = delete;
    cRefCounted& operator=(const cRefCounted&) = delete;

    // Called by the release that brings the count to zero; deletes the object.
    virtual void Destroy() { delete this; }
    virtual ~cRefCounted() = default;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Takes a reference only while another is still held: false once the count has reached zero
    // (the object is on its way to destruction on another thread). For registries that hand out
    // objects whose last holder may release them while the registry is being searched.
    bool TryAddRef() {
        int32_t held = refCount.load(std::memory_order_relaxed);
        while (held > 0)
            if (refCount.compare_exchange_weak(held, held + 1, std::memory_order_acquire, std::memory_order_relaxed))
                return true;
        return false;
    }
    // Drops one reference and destroys the object at zero; returns the references left. Prefer
    // ReleaseRef on a handle.
    int32_t Release() {
        const int32_t left = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) Destroy();
        return left;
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

// The same release for the holders of entity, sound and texture references.
template <class T> void DropEntityRef(T*& handle) {
    ReleaseRef(handle);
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

// A growable array of owning pointers: each non-null slot holds one reference of its own. The
// capacity grows to exactly what Reserve asks; Add doubles it when the array is full.
template <class T> class cRefArray {
public:
    cRefArray() = default;
    cRefArray(const cRefArray&) = delete;
    cRefArray& operator=(const cRefArray&) = delete;
    ~cRefArray() { Destroy(); }

    // Makes room for n pointers (at least 1); never shrinks. The held pointers move over with
    // their references.
    void Reserve(int32_t n) {
        if (n < 1) n = 1;
        if (n <= capacity) return;
        auto fresh = std::make_unique<T*[]>(static_cast<size_t>(n));
        for (int32_t i = 0; i < count; ++i)
            fresh[static_cast<size_t>(i)] = items[static_cast<size_t>(i)];
        items = std::move(fresh);
        capacity = n;
    }
    // Sets the count to n: new slots are null; slots from the last down to n are released.
    void Resize(int32_t n) {
        if (n < 0) n = 0;
        if (n > capacity) Reserve(n);
        while (count > n)
            ReleaseRef(items[static_cast<size_t>(--count)]);
        while (count < n)
            items[static_cast<size_t>(count++)] = nullptr;
    }
    // Appends object, taking a reference when it is not null.
    void Add(T* object) {
        if (count == capacity) Reserve(capacity == 0 ? 1 : 2 * capacity);
        T*& slot = items[static_cast<size_t>(count++)];
        slot = nullptr;
        SetRef(slot, object);
    }
    // Releases every slot and frees the storage.
    void Destroy() {
        Resize(0);
        items.reset();
        capacity = 0;
    }

    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    T* Get(int32_t i) const { return items[static_cast<size_t>(i)]; }
    // Stores object in slot i with a reference of its own.
    void Set(int32_t i, T* object) { SetRef(items[static_cast<size_t>(i)], object); }

private:
    std::unique_ptr<T*[]> items;
    int32_t count = 0;
    int32_t capacity = 0;
};
