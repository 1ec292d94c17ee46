#pragma once
// A pool of records of one kind, taken from blocks of 1000 that are kept until the pool dies, so
// that creating and destroying bodies, motion states and manifolds during play costs no system
// allocation. The records in use form a doubly linked list between two sentinel records held in
// the pool, in the order they were taken; free records form a list through their next pointers.
//
// A record kind T has `prev` and `next` pointers of its own type and a default state to which the
// pool resets it when it is taken and when it is given back (which releases what it owns).
#include "physics/Array.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace Dyn {

template <class T> class ObjectPool {
public:
    static constexpr uint32_t kBlockRecords = 1000;

    ObjectPool() {
        head.next = &tail;
        tail.prev = &head;
        AddBlock();
    }
    ~ObjectPool() {
        Clear();
        for (T* block : blocks) {
            for (uint32_t i = 0; i < kBlockRecords; ++i)
                block[i].~T();
            std::free(block);
        }
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A fresh record, linked in last.
    T* Alloc() {
        if (!freeList) AddBlock();
        T* record = freeList;
        freeList = record->next;
        *record = T();
        record->prev = tail.prev;
        record->next = &tail;
        tail.prev->next = record;
        tail.prev = record;
        ++used;
        return record;
    }
    // Unlinks the record, resets it and puts it at the head of the free list.
    void Free(T* record) {
        Unlink(record);
        *record = T();
        record->next = freeList;
        freeList = record;
        --used;
    }
    // Gives back every record in use at once; the blocks stay.
    void Clear() {
        if (used == 0) return;
        for (T* record = head.next; record != &tail; record = record->next) {
            T* next = record->next;
            *record = T();
            record->next = next;
        }
        tail.prev->next = freeList;
        freeList = head.next;
        head.next = &tail;
        tail.prev = &head;
        used = 0;
    }

    uint32_t Count() const { return used; }
    // The first record in use; walk on through next until End().
    T* First() const { return head.next; }
    const T* End() const { return &tail; }
    // The sentinel before the first record: lists kept in an order of their own walk down to it.
    const T* Head() const { return &head; }
    uint32_t BlockCount() const { return blocks.Count(); }
    // The kBlockRecords records of a block, in use or free (a free record is in its default
    // state), for work shared out by place instead of by a walk of the list.
    T* BlockRecords(uint32_t block) const { return blocks[block]; }

    // Moves a record in use to stand just before another; nothing changes when it stands there.
    void MoveBefore(T* record, T* other) {
        if (record == other || other->prev == record) return;
        Unlink(record);
        record->prev = other->prev;
        record->next = other;
        other->prev->next = record;
        other->prev = record;
    }
    // Moves a record in use to stand just after another.
    void MoveAfter(T* record, T* other) {
        if (record == other || other->next == record) return;
        MoveBefore(record, other->next);
    }

    // Lays the records in use out front to back through the blocks in the order of the list, so
    // that a walk along the list reads memory in address order; the free records follow them. The
    // list's order and every record's contents stay; only addresses change, and moved(record) is
    // called for each record in use at its new place so that the caller can repoint what refers to
    // it. Only for records that can be copied as bytes (they own nothing). Allocates nothing once
    // scratch has grown to the count in use.
    template <class Moved> void Compact(Array<T>& scratch, Moved moved) {
        static_assert(std::is_trivially_copyable_v<T>, "records are moved as bytes");
        if (used == 0) return;
        scratch.Resize(used);
        uint32_t k = 0;
        for (T* record = head.next; record != &tail; record = record->next)
            scratch[k++] = *record;
        T* previous = &head;
        k = 0;
        freeList = nullptr;
        T* lastFree = nullptr;
        for (T* block : blocks) {
            for (uint32_t i = 0; i < kBlockRecords; ++i) {
                T* record = block + i;
                if (k < used) {
                    *record = scratch[k++];
                    record->prev = previous;
                    previous->next = record;
                    previous = record;
                } else {
                    // The free list keeps address order too, so that new records come out in it.
                    *record = T();
                    record->next = nullptr;
                    (lastFree ? lastFree->next : freeList) = record;
                    lastFree = record;
                }
            }
        }
        previous->next = &tail;
        tail.prev = previous;
        for (T* record = head.next; record != &tail; record = record->next)
            moved(record);
    }

private:
    static void Unlink(T* record) {
        record->prev->next = record->next;
        record->next->prev = record->prev;
    }
    void AddBlock() {
        T* block = static_cast<T*>(std::malloc(sizeof(T) * kBlockRecords));
        if (!block) OutOfMemory("pool block");
        for (uint32_t i = 0; i < kBlockRecords; ++i)
            new (block + i) T();
        for (uint32_t i = 0; i + 1 < kBlockRecords; ++i)
            block[i].next = block + i + 1;
        block[kBlockRecords - 1].next = freeList;
        freeList = block;
        blocks.PushBack(block);
    }

    PtrArray<T> blocks;
    T* freeList = nullptr;
    T head;
    T tail;
    uint32_t used = 0;
};

} // namespace Dyn
