#pragma once
// An item of the ambient traffic: one tree under the traffic manager's root, each item owning its
// children. The root is stepped once a frame and each item steps its children or does its own work;
// deleting an item deletes its subtree and unlinks it from its parent. Items are no scene entities:
// the entities they show name the item as their owner.
#include <cstdint>
#include <list>

class SEntity;

class TrafficItem {
public:
    // The kinds the manager tells apart; most items are kind 0.
    static constexpr int32_t kKindPlaneDebris = 1;
    static constexpr int32_t kKindShipDebris = 2;
    static constexpr int32_t kKindShipIdleGroup = 3;

    // Appended to the parent's children when there is a parent; without one, the creator deletes it.
    explicit TrafficItem(TrafficItem* parent);
    // Unlinks the item from its parent, then deletes its children one by one.
    virtual ~TrafficItem();
    TrafficItem(const TrafficItem&) = delete;
    TrafficItem& operator=(const TrafficItem&) = delete;

    // Steps every child in order. A child may delete itself in its own step: the walk holds on to
    // the next child before the step.
    virtual void Update(float dt);
    // A member entity is being destroyed: the time of the loss is kept. Null is ignored.
    virtual void OnMemberDestroyed(SEntity* entity);

    int32_t Kind() const { return kind; }
    TrafficItem* Parent() const { return parent; }
    const std::list<TrafficItem*>& Children() const { return children; }
    float LastLossTime() const { return lastLossTime; }
    float opacity = 1.0f;

protected:
    int32_t kind = 0;

private:
    TrafficItem* parent = nullptr;
    std::list<TrafficItem*> children;
    float lastLossTime = -1e10f;
};
