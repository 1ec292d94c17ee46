#include "world/entity/IdAllocator.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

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

void cIdAllocator::Reclaim() {
    for (int32_t i = count - 1; i >= 1; --i) {
        if (slots[static_cast<size_t>(i)].owner) continue;
        Unlink(i);
        Append(i, 0);
        ++freeCount;
    }
}

uint16_t cIdAllocator::Allocate(int32_t wanted, SEntity* owner) {
    if (freeCount == 0) Reclaim();
    int32_t index = kNone;
    if ((wanted & 0xFFFF) != 0 && Contains(wanted) && wanted != base) {
        index = wanted - base;
    } else {
        // A wanted id comes from saves, scenes and peers: one outside the range has no slot, and
        // the entity gets the next free id instead.
        if ((wanted & 0xFFFF) != 0)
            DebugPrintf("cIdAllocator: id %d lies outside %d..%d\n", wanted, base + 1, base + count - 1);
        index = lists[0].first;
    }
    if (index == kNone) {
        DebugPrintf("cIdAllocator: no free id left in %d..%d\n", base + 1, base + count - 1);
        return 0;
    }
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

void cIdAllocator::SaveUsed(cPropertySink& sink, const WorldOperator* world) const {
    sink.BeginTable("used");
    int32_t key = 0;
    // The never-used ids at the front of the free list run upwards one by one; the first id that
    // breaks the run starts the released ones.
    int32_t index = lists[0].first;
    int32_t expected = index;
    while (index != kNone && index == expected) {
        ++expected;
        index = slots[static_cast<size_t>(index)].next;
    }
    for (; index != kNone; index = slots[static_cast<size_t>(index)].next)
        sink.WriteField(cPropertyKey::Index(key++), cTypedValue::Int(base + index));
    if (world) {
        for (SEntity* e = world->FirstEntity(); e; e = e->nextInWorld) {
            if (!e->inWorld || !e->IsType(1)) continue;
            const int32_t id = e->Id();
            if (id != 0 && Contains(id)) sink.WriteField(cPropertyKey::Index(key++), cTypedValue::Int(id));
        }
    }
    sink.EndTable();
}

void cIdAllocator::LoadUsed(cPropertyVisitor& visitor) {
    if (!visitor.HasField("used")) return;
    visitor.EnterTable("used");
    for (int32_t key = 0; visitor.HasField(cPropertyKey::Index(key)); ++key) {
        int32_t id = 0;
        visitor.Read(cPropertyKey::Index(key), cTypedRef::Int(&id));
        if (!Contains(id) || id == base) continue;
        if (freeCount == 0) Reclaim();
        const int32_t index = id - base;
        Slot& slot = slots[static_cast<size_t>(index)];
        // The id counts as free in the end: a slot taken from the used list is one free id more.
        if (slot.list != 0) ++freeCount;
        slot.owner = nullptr;
        Unlink(index);
        Append(index, 0);
    }
    visitor.LeaveTable();
}

std::vector<int32_t> cIdAllocator::FreeIds() const {
    std::vector<int32_t> ids;
    for (int32_t index = lists[0].first; index != kNone; index = slots[static_cast<size_t>(index)].next)
        ids.push_back(base + index);
    return ids;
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

void SaveIdPools(cPropertySink& sink, const WorldOperator* world) {
    sink.BeginTable("cont0");
    GetEntityIdAllocator(true).SaveUsed(sink, world);
    sink.EndTable();
    sink.BeginTable("cont1");
    GetEntityIdAllocator(false).SaveUsed(sink, world);
    sink.EndTable();
}

void LoadIdPools(cPropertyVisitor& visitor) {
    const char* sections[2] = {"cont0", "cont1"};
    for (int32_t i = 0; i < 2; ++i) {
        if (!visitor.HasField(sections[i])) continue;
        visitor.EnterTable(sections[i]);
        GetEntityIdAllocator(i == 0).LoadUsed(visitor);
        visitor.LeaveTable();
    }
}
