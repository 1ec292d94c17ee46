#pragma once
// The engine's name table: 64 buckets of entries chained through their own next pointer, keyed by
// name without regard to case. The entries belong to the table's owner (property trees, the
// script-table writer, traffic tables), which links them in; an owner that walks the buckets in
// order sees its names in hash order, so the hash below fixes the order of their output.
//
// The hash mixes the upper-cased characters into a seed of the name's length. Names of up to 63
// characters use every character; longer ones step over the name's start with a stride of
// (length / 32) | 1, so only its first length / stride characters count.
#include <cstdint>

// Entry needs a `name` (an engine string: Length() and CStr()) and an `Entry* next`.
template <class Entry> class NameHashTable64 {
public:
    static constexpr int32_t kBucketCount = 64;

    // The bucket, 0 to 63, of length characters of text; a null text counts as empty.
    static uint32_t Hash(const char* text, int32_t length) {
        if (!text || length < 0) length = 0;
        uint32_t h = static_cast<uint32_t>(length);
        const uint32_t step = (static_cast<uint32_t>(length) >> 5) | 1u;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        for (uint32_t remaining = static_cast<uint32_t>(length); remaining >= step; remaining -= step, ++p) {
            uint32_t c = *p;
            if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
            h ^= c + (h << 5) + (h >> 2);
        }
        return h & (kBucketCount - 1);
    }
    template <class Name> static uint32_t Hash(const Name& name) { return Hash(name.CStr(), name.Length()); }

    // The entry with that name (same length, equal ignoring case) or null; bucket is always set.
    template <class Name> Entry* Find(const Name& name, int32_t& bucket) const {
        bucket = static_cast<int32_t>(Hash(name));
        const char* text = name.CStr();
        for (Entry* entry = heads[bucket]; entry; entry = entry->next) {
            if (entry->name.Length() != name.Length()) continue;
            const char* other = entry->name.CStr();
            if (other == text || EqualNoCase(other, text, name.Length())) return entry;
        }
        return nullptr;
    }

    // The owner links and unlinks its entries through the bucket heads.
    Entry*& Head(int32_t bucket) { return heads[bucket]; }
    Entry* Head(int32_t bucket) const { return heads[bucket]; }

private:
    static bool EqualNoCase(const char* a, const char* b, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
            if (x != y) return false;
        }
        return true;
    }

    Entry* heads[kBucketCount] = {};
};
