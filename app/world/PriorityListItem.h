#pragma once
// A callback in an update node's list (an order executor, for one): the node's second pass calls
// Update on every enabled callback in priority order. A callback asks to leave with RequestRemove
// and is then deleted by the next callback pass; its list owns it.
#include <cstdint>

class cPriorityList;

class cPriorityListItem {
public:
    // Inserts the item into the list when one is given.
    explicit cPriorityListItem(cPriorityList* list);
    // Leaves the owner list under the world update lock.
    virtual ~cPriorityListItem();
    cPriorityListItem(const cPriorityListItem&) = delete;
    cPriorityListItem& operator=(const cPriorityListItem&) = delete;

    // Inserts the item into the list.
    virtual void AttachTo(cPriorityList* list);
    virtual void Update(float dt) {}
    // Disables the item; the next callback pass deletes it.
    virtual void RequestRemove();

    cPriorityList* Owner() const { return owner; }
    cPriorityListItem* Next() const { return next; }
    bool IsEnabled() const { return enabled; }
    bool IsRemoveRequested() const { return removeRequested; }
    int32_t Priority() const { return priority; }
    // Takes effect at the next insertion (or cPriorityList::Reposition).
    void SetPriority(int32_t value) { priority = value; }
    void SetEnabled(bool value) { enabled = value; }

private:
    friend class cPriorityList;
    cPriorityList* owner = nullptr;
    cPriorityListItem* previous = nullptr;
    cPriorityListItem* next = nullptr;
    bool removeRequested = false;
    bool enabled = true;
    int32_t priority = 2;
};

// Moves item into list at its priority (the item's own AttachTo): the last step of making a script
// trigger, which joins the list of the entity it watches. A null list or item changes nothing.
void JoinPriorityList(cPriorityList* list, cPriorityListItem* item);
