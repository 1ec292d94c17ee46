#pragma once
// A growable array from the library allocator. Growth takes n + n / 2 items (at least 8) for a need
// of n; a failed allocation leaves the list as it was and is reported by the result.
#include "online/stdnet/Iterator.h"
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/Runtime.h"

#include <cstdint>
#include <new>
#include <utility>

namespace xqstdnet {

template <class T>
class TList : public ZMemoryPooledObject {
public:
    // A starting capacity of 0 allocates nothing.
    explicit TList(int32_t startCapacity = 0) {
        if (startCapacity > 0) Resize(startCapacity);
    }
    ~TList() override { Clear(); }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    bool Reserve(int32_t n) {
        if (capacity >= n) return true;
        const int64_t grown = static_cast<int64_t>(n) + n / 2;
        return Resize(grown < 8 ? 8 : grown);
    }
    // The slot the value went to, or null when the list could not grow.
    T* Add(const T& value) {
        if (count == INT32_MAX || !Reserve(count + 1)) return nullptr;
        items[count] = value;
        return &items[count++];
    }
    bool Append(const T* values, int32_t n) {
        if (n <= 0) return true;
        if (n > INT32_MAX - count || !Reserve(count + n)) return false;
        for (int32_t i = 0; i < n; ++i) items[count + i] = values[i];
        count += n;
        return true;
    }
    void RemoveAt(int32_t index) {
        if (index < 0 || index >= count) return;
        for (int32_t i = index; i + 1 < count; ++i) items[i] = items[i + 1];
        items[--count] = T{};
    }
    void Clear() {
        Destroy(items, capacity);
        items = nullptr;
        capacity = 0;
        count = 0;
    }

    int32_t GetCount() const { return count; }
    int32_t GetCapacity() const { return capacity; }
    T* GetData() { return items; }
    const T* GetData() const { return items; }
    T& operator[](int32_t index) { return items[index]; }
    const T& operator[](int32_t index) const { return items[index]; }

private:
    bool Resize(int64_t newCapacity) {
        const uint64_t bytes = static_cast<uint64_t>(newCapacity) * sizeof(T);
        if (newCapacity > INT32_MAX || bytes > UINT32_MAX) return false;
        T* fresh = static_cast<T*>(LibraryAllocate(bytes));
        if (!fresh) return false;
        for (int64_t i = 0; i < newCapacity; ++i) ::new (fresh + i) T();
        for (int32_t i = 0; i < count; ++i) fresh[i] = items[i];
        Destroy(items, capacity);
        items = fresh;
        capacity = static_cast<int32_t>(newCapacity);
        return true;
    }
    // Items are destroyed from the last to the first.
    static void Destroy(T* storage, int32_t n) {
        if (!storage) return;
        for (int32_t i = n - 1; i >= 0; --i) storage[i].~T();
        LibraryFree(storage);
    }

    T* items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
};

template <class T>
class ZIterator<TList<T>> : public IIterator<T>, public ZMemoryPooledObject {
public:
    explicit ZIterator(TList<T>& list, int32_t index = 0) : list(&list), index(index) {}
    bool IsDone() const override { return index >= list->GetCount(); }
    bool IsValid() const override { return !IsDone(); }
    T& Get() override { return (*list)[index]; }
    // Past the end wraps to the first item, and before the first to past the end.
    void Next() override { index = index >= list->GetCount() ? 0 : index + 1; }
    void Previous() override { index = index == 0 ? list->GetCount() : index - 1; }
    void Remove() override { list->RemoveAt(index); }

private:
    TList<T>* list;
    int32_t index;
};

} // namespace xqstdnet
