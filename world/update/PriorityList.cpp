#include "world/update/PriorityList.h"

#include "world/update/PriorityListItem.h"
#include "world/update/WorldLocks.h"
#include "core/LockGuard.h"

namespace {

// Empty from static initialisation on, before any node can be constructed. Separate objects
// rather than an array: GCC leaves the self-pointing sentinels of array elements unset.
constinit cUpdateList worldList0;
constinit cUpdateList worldList1;
constinit cUpdateList worldList2;
constinit cUpdateList worldList3;
constinit cUpdateList worldList4;
constinit cUpdateList* const worldLists[cPriorityList::kListCount] = {&worldList0, &worldList1, &worldList2,
                                                                      &worldList3, &worldList4};
constinit cUpdateList pendingList;

void UnlinkNode(cUpdateLink* node) {
    if (node->previous) node->previous->next = node->next;
    if (node->next) node->next->previous = node->previous;
    node->previous = nullptr;
    node->next = nullptr;
}

} // namespace

cPriorityList* cUpdateList::First() const {
    return IsEmpty() ? nullptr : static_cast<cPriorityList*>(head.next);
}

cPriorityList* cUpdateList::Next(const cPriorityList* node) const {
    return node->next == &tail ? nullptr : static_cast<cPriorityList*>(node->next);
}

void cUpdateList::Append(cPriorityList* node) {
    node->previous = tail.previous;
    node->next = &tail;
    tail.previous->next = node;
    tail.previous = node;
}

void cUpdateList::Reset() {
    head.next = &tail;
    tail.previous = &head;
}

cUpdateList& GetWorldUpdateList(int32_t i) {
    return *worldLists[i];
}

cUpdateList& GetPendingUpdateList() {
    return pendingList;
}

void AddPendingUpdateNodes() {
    cPriorityList* node = pendingList.First();
    while (node) {
        cPriorityList* following = pendingList.Next(node);
        worldLists[node->ListNumber()]->Append(node);
        node = following;
    }
    pendingList.Reset();
}

cPriorityList::cPriorityList(SEntity* owner, int32_t listNumber)
    : listNumber(listNumber >= 0 && listNumber < kListCount ? listNumber : 0), owner(owner) {
    cLockGuard guard(GetWorldUpdateLock());
    pendingList.Append(this);
}

cPriorityList::~cPriorityList() {
    LeaveUpdateList();
    while (cPriorityListItem* item = first) {
        Unlink(item);
        item->owner = nullptr;
        delete item;
    }
}

void cPriorityList::LeaveUpdateList() {
    UnlinkNode(this);
}

void cPriorityList::RunCallbacks(float dt) {
    cPriorityListItem* item = first;
    while (item) {
        cPriorityListItem* following = item->next;
        if (item->enabled) item->Update(dt);
        if (item->removeRequested) {
            {
                cLockGuard guard(GetWorldUpdateLock());
                Unlink(item);
                item->owner = nullptr;
            }
            delete item;
            if (count == 0) return;
        }
        item = following;
    }
}

void cPriorityList::Insert(cPriorityListItem* item) {
    cLockGuard guard(GetWorldUpdateLock());
    if (item->owner == this) return;
    if (item->owner) item->owner->Remove(item);
    item->owner = this;
    cPriorityListItem* before = first;
    while (before && before->priority <= item->priority)
        before = before->next;
    item->next = before;
    item->previous = before ? before->previous : last;
    if (item->previous)
        item->previous->next = item;
    else
        first = item;
    if (before)
        before->previous = item;
    else
        last = item;
    ++count;
}

void cPriorityList::Remove(cPriorityListItem* item) {
    cLockGuard guard(GetWorldUpdateLock());
    if (item->owner != this) return;
    Unlink(item);
    item->owner = nullptr;
}

void cPriorityList::Reposition(cPriorityListItem* item) {
    if (count < 2) return;
    {
        cLockGuard guard(GetWorldUpdateLock());
        Unlink(item);
        item->owner = nullptr;
    }
    Insert(item);
}

void cPriorityList::Unlink(cPriorityListItem* item) {
    // An item without links is a member only when it is the list's one member.
    if (!item->previous && !item->next && first != item) return;
    if (item->previous)
        item->previous->next = item->next;
    else
        first = item->next;
    if (item->next)
        item->next->previous = item->previous;
    else
        last = item->previous;
    item->previous = nullptr;
    item->next = nullptr;
    --count;
}
