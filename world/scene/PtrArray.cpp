#include "world/scene/PtrArray.h"

void cPtrArray::Reserve(int32_t n) {
    if (n < 1) n = 1;
    if (capacity >= n) return;
    auto fresh = std::make_unique<void*[]>(static_cast<size_t>(n));
    for (int32_t i = 0; i < count; ++i)
        fresh[static_cast<size_t>(i)] = items[static_cast<size_t>(i)];
    items = std::move(fresh);
    capacity = n;
}

void cPtrArray::Resize(int32_t n) {
    // A negative count would make the array unusable; the callers only ever ask for sizes.
    if (n < 0) n = 0;
    if (capacity < n) Reserve(n);
    for (int32_t i = count; i < n; ++i)
        items[static_cast<size_t>(i)] = nullptr;
    count = n;
}
