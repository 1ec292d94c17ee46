#pragma once
// A small table of up to 20 entries held in increasing key order (the AI map's layers, keyed by
// clearance class). Entries are not owned; each carries an int32_t field named key.
#include <cstdint>

template <class tEntry> class cKeyedTable {
public:
    static constexpr int32_t kMaxEntries = 20;

    // Appends an entry; its key must not be below the last one's. False when the table is full.
    bool Add(tEntry* entry) {
        if (count >= kMaxEntries) return false;
        entries[count++] = entry;
        return true;
    }
    int32_t GetCount() const { return count; }
    tEntry* Get(int32_t index) const { return entries[index]; }

    // The entry with the key; else the last entry whose key is below it; else the first entry.
    // Null on an empty table.
    tEntry* FindAtOrBelow(int32_t key) const {
        tEntry* found = entries[0];
        for (int32_t i = 0; i < count; ++i) {
            if (entries[i]->key == key) return entries[i];
            if (entries[i]->key < key) found = entries[i];
        }
        return found;
    }
    int32_t FirstKey() const { return count > 0 ? entries[0]->key : 0; }
    int32_t LastKey() const { return count > 0 ? entries[count - 1]->key : 0; }
    // The key of the first entry above the given one; the last entry's key when none is; 0 when
    // the table is empty.
    int32_t KeyAbove(int32_t key) const {
        for (int32_t i = 0; i < count; ++i)
            if (entries[i]->key > key) return entries[i]->key;
        return LastKey();
    }

private:
    tEntry* entries[kMaxEntries] = {};
    int32_t count = 0;
};
