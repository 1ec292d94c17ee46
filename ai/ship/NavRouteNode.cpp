#include "ai/ship/NavRouteNode.h"

#include "ai/map/ZoneOutline.h"
#include "core/DebugDraw.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

float LegLength(const cVector2& a, const cVector2& b) {
    const float squared = LengthSq2(Sub2(a, b));
    return squared <= 1e-10f ? 0.0f : std::sqrt(squared);
}

} // namespace

NavRouteNode::NavRouteNode(const cVector2& position, int32_t depth) : position(position), depth(depth) {}

NavRouteNode::~NavRouteNode() {
    if (childA) {
        if (childA->parentB)
            childA->parentA = nullptr;
        else
            delete childA;
    }
    if (childB) {
        if (childB->parentA)
            childB->parentB = nullptr;
        else
            delete childB;
    }
}

bool NavRouteNode::SetChildA(NavRouteNode* node) {
    if (!node) return false;
    childA = node;
    node->parentA = this;
    legA = LegLength(position, node->position);
    aFinished = legA < 1.0f;
    return aFinished;
}

bool NavRouteNode::SetChildB(NavRouteNode* node) {
    if (!node) return false;
    childB = node;
    node->parentB = this;
    legB = LegLength(position, node->position);
    bFinished = legB < 1.0f;
    return bFinished;
}

void NavRouteNode::Choose() {
    if (choice != 0) return;
    if (!childA) {
        if (childB) choice = 1;
        return;
    }
    if (!childB) {
        choice = -1;
        return;
    }
    const float costA = extraA + legA + childA->cost;
    const float costB = extraB + legB + childB->cost;
    choice = costB < costA ? 1 : -1;
}

bool NavRouteNode::IsComplete() const {
    if (!childA && !childB) return true;
    return (childA && aFinished && childA->IsComplete()) || (childB && bFinished && childB->IsComplete());
}

void NavRouteNode::EnsureAnchor() {
    if (anchor || !outline || vertexIndex < 0 || outline->GetCount() == 0) return;
    anchor = outline->GetVertex(side < 0 ? vertexIndex + 1 : vertexIndex);
    outline->ComputeFreeDistance(anchor);
}

void NavRouteNode::DropChildA() {
    NavRouteNode* child = childA;
    childA = nullptr;
    aFinished = false;
    if (child->parentB)
        child->parentA = nullptr;
    else
        delete child;
}

void NavRouteNode::DropChildB() {
    NavRouteNode* child = childB;
    childB = nullptr;
    bFinished = false;
    if (child->parentA)
        child->parentB = nullptr;
    else
        delete child;
}

void NavRouteNode::Prune() {
    if (childA && childB) {
        if (!aFinished)
            DropChildA();
        else if (!bFinished)
            DropChildB();
        else if (!childA->IsComplete())
            DropChildA();
        else if (!childB->IsComplete())
            DropChildB();
        else if (extraB + legB + childB->cost > extraA + legA + childA->cost)
            DropChildB();
        else
            DropChildA();
        choice = childA ? -1 : 1;
    }
    if (childB) {
        childA = childB;
        childB = nullptr;
        childA->parentB = nullptr;
        childA->parentA = this;
        legA = legB;
        extraB = 0.0f;
    }
    extraA = 0.0f;
    aFinished = true;
    reached = false;
    choice = childA ? -1 : 0;
    bFinished = false;
    legB = 999999.0f;
    if (childA) childA->Prune();
    while (childA && legA < 1.0f && childA->childA) {
        NavRouteNode* removed = childA;
        NavRouteNode* next = removed->childA;
        removed->childA = nullptr;
        removed->parentA = nullptr;
        next->parentA = this;
        childA = next;
        legA = removed->legA;
        delete removed;
    }
}

bool NavRouteNode::Smooth() {
    for (NavRouteNode* p = this;;) {
        p->extraA = 0.0f;
        p->reached = false;
        NavRouteNode* n = p->childA;
        NavRouteNode* n2 = n ? n->childA : nullptr;
        if (!n || !n2) return false;
        const bool close =
            LengthSq2(Sub2(n2->position, n->position)) < 9.0f || LengthSq2(Sub2(n->position, p->position)) < 9.0f;
        const float h2 = Sub2(n2->position, p->position).Heading();
        const float h1 = Sub2(n->position, p->position).Heading();
        const float turn = AngleDiff(h2, h1);
        const float limit = std::min(10.0f / std::max(p->legA, 1.0f), 0.05f);
        if (close || (turn > limit && n->side > 0) || (turn < -limit && n->side < 0)) {
            n->childA = nullptr;
            n->parentA = nullptr;
            n2->parentA = nullptr;
            p->SetChildA(n2);
            delete n;
            if (close) p->aFinished = true;
            return true;
        }
        p = n;
    }
}

void NavRouteNode::DrawTree() const {
    const cVector4 green{0.0f, 1.0f, 0.0f, 1.0f};
    const cVector4 red{1.0f, 0.0f, 0.0f, 1.0f};
    const cVector3 here{position.x, 10.0f, position.y};
    for (int leg = 0; leg < 2; ++leg) {
        const NavRouteNode* child = leg == 0 ? childA : childB;
        if (!child) continue;
        const cVector3 there{child->position.x, 10.0f, child->position.y};
        // A cross of size 20 at the child.
        DebugDrawLineColor({there.x - 10.0f, there.y, there.z}, {there.x + 10.0f, there.y, there.z}, green);
        DebugDrawLineColor({there.x, there.y - 10.0f, there.z}, {there.x, there.y + 10.0f, there.z}, green);
        DebugDrawLineColor({there.x, there.y, there.z - 10.0f}, {there.x, there.y, there.z + 10.0f}, green);
        const bool finished = leg == 0 ? aFinished : bFinished;
        DebugDrawLineColor(there, here, finished ? green : red);
        child->DrawTree();
    }
}

void NavRouteSearch::Reset() {
    delete start;
    start = nullptr;
    goal = nullptr;
    consumed = 0;
    counter = 0;
    state = 0;
    goalClearance = 10000000.0f;
}

bool NavRouteSearch::LimitsChanged(float limit1, float limit2) {
    const bool changed =
        state > 0 && (std::fabs(limit1 - lastLimit1) > 25.0f || std::fabs(limit2 - lastLimit2) > 25.0f);
    lastLimit1 = limit1;
    lastLimit2 = limit2;
    return changed;
}

NavRouteNode* NavRouteSearch::Follow(NavRouteNode* node) {
    node->Choose();
    if (node->choice == 1 && node->childB) return node->childB;
    if (node->choice == -1 && node->childA) return node->childA;
    return nullptr;
}

float NavRouteSearch::RemainingLength(const cVector2& point) {
    if (!start) return 0.0f;
    NavRouteNode* node = start;
    for (int32_t step = 0; node && step <= consumed; ++step)
        node = Follow(node);
    if (!node) node = goal;
    if (!node) return 0.0f;
    return node->cost + LegLength(point, node->position);
}

bool NavRouteSearch::Passes(int8_t wantedSide) {
    for (NavRouteNode* node = start; node; node = Follow(node))
        if (wantedSide > 0 ? node->side > 0 : node->side < 0) return true;
    return false;
}

bool NavRouteSearch::PassesRight() {
    return Passes(1);
}

bool NavRouteSearch::PassesLeft() {
    return Passes(-1);
}
