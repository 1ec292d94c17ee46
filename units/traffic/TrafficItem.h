#pragma once
// A node of the ambient traffic's item tree: groups of vehicles and soldiers, crews, landing
// troops, debris and temporary objects are items under the traffic manager's root. An item owns
// its children, is stepped by its parent once a frame and steps its children in turn; deleting an
// item deletes its whole subtree and unlinks it from its parent. The entities an item shows are
// scene objects whose owner it is: they tell it when they are destroyed.
#include "units/SceneObjectOwner.h"

#include <cstdint>
#include <list>

class MSceneObject;

class TrafficItem : public cSceneObjectOwner {
public:
    // The kinds the manager looks for; every other item is of kind 0.
    static constexpr int32_t kPlaneDebris = 1;
    static constexpr int32_t kShipDebris = 2;
    static constexpr int32_t kShipIdle = 3;
    static constexpr float kNoLoss = -1e10f;

    // Appended to the parent's children; an item without parent is linked nowhere and belongs to
    // its creator.
    explicit TrafficItem(TrafficItem* parent);
    // Unlinks from the parent, then deletes the children one by one, first to last.
    ~TrafficItem() override;
    TrafficItem(const TrafficItem&) = delete;
    TrafficItem& operator=(const TrafficItem&) = delete;

    // Steps every child in order; the next child is taken before a child is stepped, so that a
    // child may delete itself in its own step.
    virtual void Update(float dt);
    // A member entity is being destroyed: the time of the loss is kept and the entity forgets its
    // owner. A null entity changes nothing.
    void OnMemberDestroyed(MSceneObject* member) override;
    float Opacity() const override { return opacity; }

    int32_t Kind() const { return kind; }
    TrafficItem* Parent() const { return parent; }
    const std::list<TrafficItem*>& Children() const { return children; }
    float LastLossTime() const { return lastLossTime; }

    // Deletes every child whose kind the test accepts, in order.
    template <class Test> void DeleteChildrenIf(Test test) {
        for (auto it = children.begin(); it != children.end();) {
            TrafficItem* child = *it;
            if (!test(*child)) {
                ++it;
                continue;
            }
            // Out of the list here, so that the child's destructor does not search it.
            it = children.erase(it);
            child->parent = nullptr;
            delete child;
        }
    }

    float opacity = 1.0f;

protected:
    int32_t kind = 0;
    float lastLossTime = kNoLoss;

private:
    TrafficItem* parent;
    std::list<TrafficItem*> children;
};

// The world's simulated time (0 without a world): the clock of losses.
float TrafficNow();
// Takes the entity out of the world for good: it forgets its owner first, so the removal is no
// loss, then it is removed (reason 2) and deleted by the world's deferred deletion.
void RemoveTrafficEntity(MSceneObject* entity);
