#include "world/update/PriorityListItem.h"

#include "world/update/PriorityList.h"
#include "world/update/WorldLocks.h"
#include "core/LockGuard.h"

cPriorityListItem::cPriorityListItem(cPriorityList* list) {
    if (list) list->Insert(this);
}

cPriorityListItem::~cPriorityListItem() {
    if (owner) {
        cLockGuard guard(GetWorldUpdateLock());
        owner->Unlink(this);
        owner = nullptr;
    }
}

void cPriorityListItem::AttachTo(cPriorityList* list) {
    list->Insert(this);
}

void cPriorityListItem::SetPriority(int32_t value) {
    priority = value;
    if (owner) owner->Reposition(this);
}

void cPriorityListItem::RequestRemove() {
    removeRequested = true;
    enabled = false;
}

void JoinPriorityList(cPriorityList* list, cPriorityListItem* item) {
    if (list && item) item->AttachTo(list);
}
