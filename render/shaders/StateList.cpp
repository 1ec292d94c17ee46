#include "render/shaders/StateList.h"

#include <algorithm>

int32_t cStateList::Add(uint32_t state, uint32_t value) {
    const int32_t found = Find(state);
    if (found >= 0) return found;
    // Lists are short: room for ten pairs first, then five more at a time.
    if (items.size() == items.capacity()) items.reserve(std::max<size_t>(items.size() + 5, 10));
    items.push_back({state, value});
    return Count() - 1;
}

int32_t cStateList::Find(uint32_t state) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].state == state) return static_cast<int32_t>(i);
    return -1;
}
