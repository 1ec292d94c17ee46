#include "world/TrafficItem.h"

#include "world/GameWorld.h"

#include <iterator>

TrafficItem::TrafficItem(TrafficItem* parent) : parent(parent) {
    if (parent) parent->children.push_back(this);
}

TrafficItem::~TrafficItem() {
    if (parent) {
        parent->children.remove(this);
        parent = nullptr;
    }
    // Each child's destructor takes it out of this list.
    while (!children.empty())
        delete children.front();
}

void TrafficItem::Update(float dt) {
    for (auto it = children.begin(); it != children.end();) {
        TrafficItem* child = *it;
        it = std::next(it);
        child->Update(dt);
    }
}

void TrafficItem::OnMemberDestroyed(SEntity* entity) {
    if (!entity) return;
    lastLossTime = g_World ? g_World->WorldTime() : 0.0f;
}
