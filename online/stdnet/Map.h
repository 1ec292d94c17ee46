#pragma once
// A hash map whose buckets are ordered maps. `const char*` keys choose their bucket by the text's
// hash but are told apart by address inside it.
#include "online/stdnet/Hash.h"
#include "online/stdnet/RedBlackTree.h"
#include "online/stdnet/Runtime.h"

#include <cstdint>
#include <new>

namespace xqstdnet {

template <class K>
struct KeyHash {
    static uint32_t Of(const K& key) { return HashInteger(static_cast<uint32_t>(key)); }
};
template <>
struct KeyHash<const char*> {
    static uint32_t Of(const char* key) { return HashText(key); }
};
template <>
struct KeyHash<ZString> {
    static uint32_t Of(const ZString& key) { return key.GetHash(); }
};

template <class K, class V>
class TMap;

template <class K, class V>
class ZIterator<TMap<K, V>> : public IIterator<V>, public ZMemoryPooledObject {
public:
    using Inner = ZIterator<TOrderedMap<K, V>>;
    ZIterator(TMap<K, V>& map, int32_t bucket, Inner inner) : map(&map), bucket(bucket), inner(std::move(inner)) {}

    bool IsDone() const override { return inner.IsDone(); }
    bool IsValid() const override { return inner.IsValid(); }
    V& Get() override { return inner.Get(); }
    virtual K& GetKey() { return inner.GetKey(); }
    void Next() override {
        inner.Next();
        while (inner.IsDone() && bucket < map->GetBucketCount() - 1) {
            ++bucket;
            inner = map->Bucket(bucket).Begin();
        }
    }
    void Previous() override {
        inner.Previous();
        while (inner.IsDone() && bucket > 0) {
            --bucket;
            inner = map->Bucket(bucket).End();
            inner.Previous();
        }
    }
    // The removal may move the following element into the removed node, so the ordered map's
    // iterator finds its place again afterwards; after the last element of a bucket the next
    // non-empty bucket follows (not the bucket's first element, where the ordered map would wrap).
    void Remove() override {
        if (inner.IsDone()) return;
        Inner probe(inner);
        probe.Next();
        const bool wasLastOfBucket = probe.IsDone();
        inner.Remove();
        if (wasLastOfBucket) inner = map->Bucket(bucket).End();
        while (inner.IsDone() && bucket < map->GetBucketCount() - 1) {
            ++bucket;
            inner = map->Bucket(bucket).Begin();
        }
    }

private:
    TMap<K, V>* map;
    int32_t bucket;
    Inner inner;
};

template <class K, class V>
class TMap : public ZMemoryPooledObject {
public:
    using Iterator = ZIterator<TMap<K, V>>;

    // bucketCount is a power of two.
    explicit TMap(int32_t bucketCount) : bucketCount(bucketCount) { MakeBuckets(); }
    ~TMap() override { FreeBuckets(); }
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    virtual void Clear() {
        FreeBuckets();
        MakeBuckets();
    }
    // The first value of a key stays; false when the key is new and could not be stored.
    virtual bool Add(const K& key, const V& value) {
        if (!buckets) return false;
        TOrderedMap<K, V>& bucket = Bucket(IndexOf(key));
        if (bucket.Contains(key)) return true;
        return bucket.Set(key, value);
    }
    virtual bool Contains(const K& key) const { return buckets && buckets[IndexOf(key)].Contains(key); }
    virtual Iterator Find(const K& key) {
        if (!buckets) return EndIterator();
        const int32_t index = IndexOf(key);
        auto inner = buckets[index].Find(key);
        if (inner.IsDone()) return EndIterator();
        return Iterator(*this, index, std::move(inner));
    }
    virtual bool Remove(const K& key) { return buckets && buckets[IndexOf(key)].Remove(key); }
    virtual Iterator Begin() {
        for (int32_t i = 0; buckets && i < bucketCount; ++i)
            if (buckets[i].GetRoot()) return Iterator(*this, i, buckets[i].Begin());
        return EndIterator();
    }

    int32_t GetBucketCount() const { return buckets ? bucketCount : 0; }
    TOrderedMap<K, V>& Bucket(int32_t index) { return buckets[index]; }
    int32_t GetCount() const {
        int32_t total = 0;
        for (int32_t i = 0; buckets && i < bucketCount; ++i) total += buckets[i].GetCount();
        return total;
    }

private:
    int32_t IndexOf(const K& key) const { return static_cast<int32_t>(KeyHash<K>::Of(key) & (bucketCount - 1)); }
    Iterator EndIterator() {
        if (!buckets) return Iterator(*this, 0, dummy.End());
        return Iterator(*this, bucketCount - 1, buckets[bucketCount - 1].End());
    }
    void MakeBuckets() {
        if (bucketCount <= 0) return;
        void* block = LibraryAllocate(static_cast<uint64_t>(bucketCount) * sizeof(TOrderedMap<K, V>));
        if (!block) return;
        buckets = static_cast<TOrderedMap<K, V>*>(block);
        for (int32_t i = 0; i < bucketCount; ++i) ::new (buckets + i) TOrderedMap<K, V>();
    }
    void FreeBuckets() {
        if (!buckets) return;
        for (int32_t i = bucketCount - 1; i >= 0; --i) buckets[i].~TOrderedMap<K, V>();
        LibraryFree(buckets);
        buckets = nullptr;
    }

    TOrderedMap<K, V>* buckets = nullptr;
    TOrderedMap<K, V> dummy;
    int32_t bucketCount;
};

} // namespace xqstdnet
