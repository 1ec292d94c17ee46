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
        parent->children.remove(this);
        parent = nullptr;
    }
    // Each child's destructor takes it out of the list.
    while (!children.empty())
        delete children.front();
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
