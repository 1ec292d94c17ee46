#pragma once
// A map from names (compared without regard to case) to values in the engine's 64 name buckets:
// a name's bucket is NameHashTable64's hash, a new name goes to the head of its bucket, and a walk
// visits buckets 0 to 63, each from its head. The nodes live on the heap with the map, so a map
// held by a long-lived service frees everything it holds whenever it goes.
#include "core/NameHashTable64.h"
#include "core/String.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

template <class Value> class cNameHashMap {
public:
    struct Node {
        cString name;
        Value value;
    };

    // The bucket, 0 to 63, of a name.
    static uint32_t Hash(const char* name) {
        const char* text = name ? name : "";
        return NameHashTable64<Node>::Hash(text, static_cast<int32_t>(std::strlen(text)));
    }

    Value* Find(const char* name) {
        const char* text = name ? name : "";
        const size_t length = std::strlen(text);
        for (Node& node : Bucket(text))
            if (static_cast<size_t>(node.name.Length()) == length && strcasecmp(node.name.CStr(), text) == 0)
                return &node.value;
        return nullptr;
    }
    const Value* Find(const char* name) const { return const_cast<cNameHashMap*>(this)->Find(name); }

    // A name that is present keeps its node and takes the value; a new one goes to the head of its
    // bucket.
    void Set(const char* name, Value value) {
        if (Value* present = Find(name)) {
            *present = std::move(value);
            return;
        }
        std::vector<Node>& bucket = Bucket(name ? name : "");
        bucket.insert(bucket.begin(), Node{cString(name ? name : ""), std::move(value)});
        ++count;
    }

    // Calls visit(name, value) in walk order.
    template <class Visit> void ForEach(Visit&& visit) const {
        for (const std::vector<Node>& bucket : buckets)
            for (const Node& node : bucket)
                visit(node.name, node.value);
    }

    int32_t Count() const { return count; }
    void Clear() {
        for (std::vector<Node>& bucket : buckets)
            bucket.clear();
        count = 0;
    }

private:
    std::vector<Node>& Bucket(const char* name) { return buckets[Hash(name)]; }

    std::array<std::vector<Node>, NameHashTable64<Node>::kBucketCount> buckets;
    int32_t count = 0;
};
