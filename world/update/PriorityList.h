#pragma once
// The update node of an entity that takes part in the world step. A node is a member of one of the
// five world update lists (or, until the next join, of the pending list) and owns a list of
// callbacks ordered by ascending priority, items of equal priority in the order they were
// inserted. Entity classes derive from it and override the step operations; the world step calls
// Advance and AfterAdvance in its first pass, RunCallbacks in its second and AdvanceLate in its
// third, each on a worker thread.
//
// The lists are intrusive chains between a head and a tail sentinel, so a node leaves its list in
// constant time without knowing which list holds it.
#include <cstdint>

class SEntity;
class cPriorityListItem;

// The links of a node in an update list; the sentinels are bare links.
struct cUpdateLink {
    cUpdateLink* previous = nullptr;
    cUpdateLink* next = nullptr;
};

class cPriorityList;

// A chain of update nodes between two sentinels; nodes are visited in the order they joined.
class cUpdateList {
public:
    constexpr cUpdateList() : head{nullptr, &tail}, tail{&head, nullptr} {}
    cUpdateList(const cUpdateList&) = delete;
    cUpdateList& operator=(const cUpdateList&) = delete;

    bool IsEmpty() const { return head.next == &tail; }
    cPriorityList* First() const;
    // The node after this one, or null at the end.
    cPriorityList* Next(const cPriorityList* node) const;
    void Append(cPriorityList* node);
    // Empties the chain without touching the nodes' links.
    void Reset();

private:
    cUpdateLink head;
    cUpdateLink tail;
};

class cPriorityList : public cUpdateLink {
public:
    static constexpr int32_t kListCount = 5;

    // Joins the pending list under the world update lock; listNumber (0..4, others mean 0) is the
    // world update list it moves to at the next join.
    cPriorityList(SEntity* owner, int32_t listNumber);
    // Leaves whatever list holds it and deletes the callbacks still in its list.
    virtual ~cPriorityList();
    cPriorityList(const cPriorityList&) = delete;
    cPriorityList& operator=(const cPriorityList&) = delete;

    // The step operations, empty here.
    virtual void Advance(float dt) {}
    virtual void AdvanceLate(float dt) {}
    virtual void AfterAdvance() {}

    // Calls every enabled callback with dt in order, deleting the callbacks that asked to be removed.
    void RunCallbacks(float dt);

    // Takes the item into this list at its priority (from another list if it belongs to one).
    void Insert(cPriorityListItem* item);
    // Takes the item out of this list.
    void Remove(cPriorityListItem* item);
    // Moves the item to the place its current priority asks for.
    void Reposition(cPriorityListItem* item);

    // A new callback of type T made with (this, args...), which inserts itself; the list owns it.
    template <class T, class... Args> T* CreateCallback(Args&&... args) {
        return new T(this, static_cast<Args&&>(args)...);
    }

    SEntity* Owner() const { return owner; }
    int32_t ListNumber() const { return listNumber; }
    cPriorityListItem* FirstCallback() const { return first; }
    int32_t CallbackCount() const { return count; }

    // The passes of the world step: the step, the callbacks, the late step and the interpolation.
    static constexpr int32_t kPassCount = 4;
    // Cycles the node's last run of each pass took, 0 before the first; written by the thread
    // that ran the node, read by the world step to cut the next step's work into chunks.
    uint32_t passCosts[kPassCount] = {};
    // The late step runs on the main thread, after its list's batch of the same pass: for nodes
    // whose late step writes main-thread structures that have no lock.
    bool lateStepOnMainThread = false;

private:
    friend class cPriorityListItem;
    // Unlinks a member under the caller's lock; an item not linked here is left alone.
    void Unlink(cPriorityListItem* item);
    void LeaveUpdateList();

    int32_t listNumber;
    cPriorityListItem* first = nullptr;
    cPriorityListItem* last = nullptr;
    int32_t count = 0;
    SEntity* owner;
};

// The world update list i (0..4) and the pending list of nodes not yet joined.
cUpdateList& GetWorldUpdateList(int32_t i);
cUpdateList& GetPendingUpdateList();

// Moves every pending node, first to last, to the tail of its world update list. Takes no lock.
void AddPendingUpdateNodes();
