#pragma once
// The owning name table of the property trees, enumerations and their libraries: the engine's
// 64-bucket name hash (NameHashTable64) with entries taken from a pool kept for each kind of
// table. A new entry goes to the head of its bucket's chain, and a walk visits buckets 0 to 63,
// each chain from its head; the writers, dumps and enumerator look-ups depend on that order.
//
// The 64 chains fix the order but not the cost: a table of n names has chains of n / 64, and a
// reader that looks each name up as it adds it would take time with the square of n. So a table
// past kIndexedCount names also keeps an index of its names folded to lower case, through which
// look-ups go; entries link their previous entry too, so a removal needs no walk of its chain.
#include "core/NameHashTable64.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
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
        Entry* previous = nullptr;
    };
    // Tables of more names than this look names up through an index.
    static constexpr int32_t kIndexedCount = 64;

    cNameTable() = default;
    ~cNameTable() { Clear(); }
    cNameTable(const cNameTable&) = delete;
    cNameTable& operator=(const cNameTable&) = delete;

    Entry* Find(const cNameKey& key) const {
        if (index) {
            const auto found = index->find(Folded(key.text, key.length));
            return found == index->end() ? nullptr : found->second;
        }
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
        if (index)
            Index(entry);
        else if (count > kIndexedCount)
            BuildIndex();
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
        if (index) Index(entry);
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
        index.reset();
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
        entry->previous = nullptr;
        if (head) head->previous = entry;
        head = entry;
    }

    // Takes the entry out of its chain (and the index); false when it is not in this table's chain.
    bool Unlink(Entry* entry) {
        Entry*& head = buckets.Head(static_cast<int32_t>(NameHashTable64<Entry>::Hash(entry->name)));
        if (entry->previous ? entry->previous->next != entry : head != entry) return false;
        (entry->previous ? entry->previous->next : head) = entry->next;
        if (entry->next) entry->next->previous = entry->previous;
        entry->next = entry->previous = nullptr;
        if (index) {
            const auto found = index->find(Folded(entry->name.CStr(), entry->name.Length()));
            if (found != index->end() && found->second == entry) index->erase(found);
        }
        return true;
    }

    // The letters A to Z folded as the chains compare them.
    static std::string Folded(const char* text, int32_t length) {
        std::string folded(text ? text : "", text && length > 0 ? static_cast<size_t>(length) : 0);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return folded;
    }

    // Names are never given twice (Insert and Rename take names not present).
    void Index(Entry* entry) { (*index)[Folded(entry->name.CStr(), entry->name.Length())] = entry; }

    void BuildIndex() {
        index = std::make_unique<std::unordered_map<std::string, Entry*>>();
        index->reserve(static_cast<size_t>(count) * 2);
        ForEach([&](Entry& entry) { Index(&entry); });
    }

    NameHashTable64<Entry> buckets;
    int32_t count = 0;
    std::unique_ptr<std::unordered_map<std::string, Entry*>> index;
};
