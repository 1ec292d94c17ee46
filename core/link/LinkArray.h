#pragma once
// The links one end of a link holds, in the order they were made. A full array grows to
// 2 * capacity + 2 entries (2, 6, 14, 30, ...); removal closes the gap and keeps the order.
#include <algorithm>
#include <cstdint>
#include <vector>

class cLink;

class cLinkArray {
public:
    void Append(cLink* link) {
        if (items.size() == items.capacity()) items.reserve(2 * items.capacity() + 2);
        items.push_back(link);
    }
    // Removes every occurrence of link.
    void Remove(cLink* link) { items.erase(std::remove(items.begin(), items.end(), link), items.end()); }
    void Swap(cLinkArray& other) { items.swap(other.items); }

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(items.capacity()); }
    bool IsEmpty() const { return items.empty(); }
    cLink* operator[](int32_t i) const { return items[static_cast<size_t>(i)]; }

private:
    std::vector<cLink*> items;
};
