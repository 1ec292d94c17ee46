#include "units/traffic/TrafficItem.h"

#include "units/SceneObject.h"
#include "world/GameWorld.h"

#include <algorithm>

float TrafficNow() {
    return g_World ? g_World->WorldTime() : 0.0f;
}

void RemoveTrafficEntity(MSceneObject* entity) {
    if (!entity) return;
    entity->SetOwner(nullptr);
    entity->Remove(KillReason::kSoft);
}

TrafficItem::TrafficItem(TrafficItem* parent) : parent(parent) {
    if (parent) parent->children.push_back(this);
}

TrafficItem::~TrafficItem() {
    if (parent) {
        // One entry to take out: the search stops at it.
        auto& siblings = parent->children;
        if (const auto at = std::find(siblings.begin(), siblings.end(), this); at != siblings.end()) siblings.erase(at);
        parent = nullptr;
    }
    // Each child leaves the list before it goes, so that its destructor does not search the list
    // for itself: a search per child would take the square of their number.
    while (!children.empty()) {
        TrafficItem* child = children.front();
        children.pop_front();
        child->parent = nullptr;
        delete child;
    }
}

void TrafficItem::Update(float dt) {
    for (auto it = children.begin(); it != children.end();) {
        TrafficItem* child = *it++;
        child->Update(dt);
    }
}

void TrafficItem::OnMemberDestroyed(MSceneObject* member) {
    if (!member) return;
    lastLossTime = TrafficNow();
    member->SetOwner(nullptr);
}
