#pragma once
// The owning name table of the property trees, enumerations and their libraries: the engine's
// 64-bucket name hash (NameHashTable64) with entries taken from a pool kept for each kind of
// table. A new entry goes to the head of its bucket's chain, and a walk visits buckets 0 to 63,
// each chain from its head; the writers, dumps and enumerator look-ups depend on that order.
#include "core/NameHashTable64.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"

#include <cstdint>
#include <cstring>
#include <utility>

// A name given by pointer and length, so look-ups need no copy of a path component.
struct cNameKey {
    const char* text;
    int32_t length;

    explicit cNameKey(const char* name) : text(name ? name : ""), length(static_cast<int32_t>(std::strlen(text))) {}
    cNameKey(const char* name, int32_t size) : text(name), length(size) {}
    const char* CStr() const { return text; }
    int32_t Length() const { return length; }
};

template <class Value> class cNameTable {
public:
    struct Entry : cPooledObject<Entry, 64> {
        cString name;
        Value value{};
        Entry* next = nullptr;
    };

    cNameTable() = default;
    ~cNameTable() { Clear(); }
    cNameTable(const cNameTable&) = delete;
    cNameTable& operator=(const cNameTable&) = delete;

    Entry* Find(const cNameKey& key) const {
        int32_t bucket = 0;
        return buckets.Find(key, bucket);
    }
    Entry* Find(const char* name) const { return Find(cNameKey(name)); }
    Entry* Find(const cString& name) const { return Find(cNameKey(name.CStr(), name.Length())); }

    // Adds a name that is not present at the head of its bucket; null when no entry can be had
    // (the value is then dropped).
    Entry* Insert(const cNameKey& key, Value value) {
        Entry* entry = new Entry;
        if (!entry) return nullptr;
        SetName(entry->name, key);
        entry->value = std::move(value);
        Link(entry);
        ++count;
        return entry;
    }

    // Unlinks and deletes the entry with its value.
    void Remove(Entry* entry) {
        if (!Unlink(entry)) return;
        --count;
        delete entry;
    }

    // Gives the entry a new name and moves it to the head of that name's bucket.
    void Rename(Entry* entry, const cNameKey& key) {
        if (!Unlink(entry)) return;
        SetName(entry->name, key);
        Link(entry);
    }

    void Clear() {
        for (int32_t b = 0; b < kBuckets; ++b) {
            Entry*& head = buckets.Head(b);
            while (Entry* entry = head) {
                head = entry->next;
                delete entry;
            }
        }
        count = 0;
    }

    // Calls visit(entry) in table order; visit must not change the table.
    template <class Visit> void ForEach(Visit&& visit) const {
        for (int32_t b = 0; b < kBuckets; ++b)
            for (Entry* entry = buckets.Head(b); entry; entry = entry->next)
                visit(*entry);
    }

    int32_t Count() const { return count; }

private:
    static constexpr int32_t kBuckets = NameHashTable64<Entry>::kBucketCount;

    static void SetName(cString& name, const cNameKey& key) {
        name.Release();
        if (key.length > 0 && name.Resize(key.length, false))
            std::memcpy(name.Data(), key.text, static_cast<size_t>(key.length));
    }

    void Link(Entry* entry) {
        Entry*& head = buckets.Head(static_cast<int32_t>(NameHashTable64<Entry>::Hash(entry->name)));
        entry->next = head;
        head = entry;
    }

    bool Unlink(Entry* entry) {
        for (Entry** link = &buckets.Head(static_cast<int32_t>(NameHashTable64<Entry>::Hash(entry->name))); *link;
             link = &(*link)->next) {
            if (*link == entry) {
                *link = entry->next;
                entry->next = nullptr;
                return true;
            }
        }
        return false;
    }

    NameHashTable64<Entry> buckets;
    int32_t count = 0;
};
