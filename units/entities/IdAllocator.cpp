#include "units/entities/IdAllocator.h"

cIdAllocator::cIdAllocator(int32_t base, int32_t count) : base(base), count(count), slots(static_cast<size_t>(count)) {
    Reset();
}

void cIdAllocator::Reset() {
    lists[0] = {};
    lists[1] = {};
    for (Slot& slot : slots)
        slot = Slot{};
    for (int32_t i = 1; i < count; ++i)
        Append(i, 0);
    freeCount = count - 1;
}

uint16_t cIdAllocator::Allocate(int32_t wanted, SEntity* owner) {
    if (freeCount == 0) {
        for (int32_t i = count - 1; i >= 1; --i) {
            if (slots[static_cast<size_t>(i)].owner) continue;
            Unlink(i);
            Append(i, 0);
            ++freeCount;
        }
    }
    int32_t index = kNone;
    if ((wanted & 0xFFFF) != 0 && Contains(wanted) && wanted != base)
        index = wanted - base;
    else
        index = lists[0].first;
    if (index == kNone) return 0;
    Slot& slot = slots[static_cast<size_t>(index)];
    // A slot taken from the free list is one free id less; a wanted id already in use changes
    // hands without touching the count.
    if (slot.list == 0) --freeCount;
    Unlink(index);
    slot.owner = owner;
    Append(index, 1);
    return static_cast<uint16_t>(base + index);
}

void cIdAllocator::Release(int32_t id) {
    if (!Contains(id) || id == base) return;
    const int32_t index = id - base;
    Slot& slot = slots[static_cast<size_t>(index)];
    if (slot.list == 0) return;
    slot.owner = nullptr;
    Unlink(index);
    Append(index, 0);
    ++freeCount;
}

SEntity* cIdAllocator::OwnerOf(int32_t id) const {
    return Contains(id) ? slots[static_cast<size_t>(id - base)].owner : nullptr;
}

void cIdAllocator::Unlink(int32_t index) {
    Slot& slot = slots[static_cast<size_t>(index)];
    if (slot.list < 0) return;
    List& list = lists[slot.list];
    if (slot.previous != kNone)
        slots[static_cast<size_t>(slot.previous)].next = slot.next;
    else
        list.first = slot.next;
    if (slot.next != kNone)
        slots[static_cast<size_t>(slot.next)].previous = slot.previous;
    else
        list.last = slot.previous;
    slot.next = kNone;
    slot.previous = kNone;
    slot.list = -1;
}

void cIdAllocator::Append(int32_t index, int8_t listId) {
    Slot& slot = slots[static_cast<size_t>(index)];
    List& list = lists[listId];
    slot.previous = list.last;
    slot.next = kNone;
    if (list.last != kNone)
        slots[static_cast<size_t>(list.last)].next = index;
    else
        list.first = index;
    list.last = index;
    slot.list = listId;
}

cIdAllocator& GetEntityIdAllocator(bool lowRange) {
    static cIdAllocator low(0, 4096);
    static cIdAllocator high(4096, 4096);
    return lowRange ? low : high;
}

cIdAllocator& GetEntityIdAllocatorOf(int32_t id) {
    return GetEntityIdAllocator(id < 4096);
}

void ResetIdPools() {
    GetEntityIdAllocator(true).Reset();
    GetEntityIdAllocator(false).Reset();
}
