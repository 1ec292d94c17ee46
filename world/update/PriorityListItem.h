#pragma once
// A component in a unit's list (the command component at priority 1, bots and script triggers at
// the default 2; an order executor, for one): the list's pass calls Update on every enabled item
// in ascending priority. An item asks to leave with RequestRemove and is then deleted by the next
// pass; its list owns it.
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
    // A test the owner may put to its items; true exactly for 0 unless an item says otherwise.
    virtual bool Predicate(intptr_t value) { return value == 0; }
    virtual void Update(float dt) {}
    // Disables the item; the next callback pass deletes it.
    virtual void RequestRemove();

    cPriorityList* Owner() const { return owner; }
    cPriorityListItem* Next() const { return next; }
    bool IsEnabled() const { return enabled; }
    bool IsRemoveRequested() const { return removeRequested; }
    int32_t Priority() const { return priority; }
    // Stores the priority and, in a list, moves the item to its place at once (behind the items of
    // equal priority).
    void SetPriority(int32_t value);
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
