// The growth, costing and following of a route tree (the node class and the search's small
// queries are in NavRouteNode.cpp).
#include "ai/map/AiMap.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/NavRouteNode.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/ShipHelmOrder.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBlocked = 3.4028235e38f;
// Trees deeper than this stop growing: the leg leaving the last node counts as clear.
constexpr int32_t kMaxLevels = 150;

float Distance(const cVector2& a, const cVector2& b) {
    const float squared = LengthSq2(Sub2(a, b));
    return squared <= 1e-10f ? 0.0f : std::sqrt(squared);
}

bool InBorderZone(const cVector2& p) {
    return g_World && g_World->IsInBorderZone(cVector3{p.x, 0.0f, p.y});
}

const sShipTuning& Tuning() {
    static const sShipTuning defaults;
    const MShipGlobals* globals = GetShipGlobals();
    return globals ? *globals : defaults;
}

// The child's total as the choice weighs it.
float LegTotal(const NavRouteNode& node, const NavRouteNode* child, float leg, float extra, float sideChange) {
    if (child->cost >= kBlocked) return kBlocked;
    const float sum = child->cost + leg;
    float total = sum + std::min(extra, 0.2f * sum);
    if (child->side != node.side) total += sideChange;
    return total;
}

NavRouteNode* Chosen(NavRouteNode* node) {
    node->Choose();
    if (node->choice == 1) return node->childB;
    if (node->choice == -1) return node->childA;
    return nullptr;
}

} // namespace

// --- Tree growth ---

bool NavRouteNode::Branch(int32_t direction, NavRouteNode*& outLeft, NavRouteNode*& outRight, float offset) {
    outLeft = nullptr;
    outRight = nullptr;
    NavRouteNode* end = direction == -1 ? childA : childB;
    if (!end) return false;
    ZoneOutline* zone = nullptr;
    int32_t edge = -1;
    if (!GetAiMap()->SegmentHitZone(depth, position, end->position, &zone, &edge) || !zone) return false;

    cVector2 leftPoint{9999.0f, 9999.0f};
    cVector2 rightPoint{9999.0f, 9999.0f};
    int32_t leftIndex = -1;
    int32_t rightIndex = -1;
    const int32_t stop = zone == outline ? vertexIndex : -1;
    const int32_t sides = zone == end->outline ? end->side : 0;
    const int32_t rc = zone->FindTangentVertices(end->position, edge, stop, sides, offset, leftPoint, rightPoint,
                                                 leftIndex, rightIndex);
    const float heading = Sub2(end->position, position).Heading();
    const bool leftStands =
        leftIndex >= 0 && !InBorderZone(leftPoint) && !(AngleDiff(heading, Sub2(leftPoint, position).Heading()) < 0.0f);
    const bool rightStands = rightIndex >= 0 && !InBorderZone(rightPoint) &&
                             !(AngleDiff(heading, Sub2(rightPoint, position).Heading()) > 0.0f);
    auto make = [&](const cVector2& at, int32_t index, int8_t nodeSide) {
        auto* made = new NavRouteNode(at, depth);
        made->outline = zone;
        made->vertexIndex = static_cast<int16_t>(index);
        made->side = nodeSide;
        made->EnsureAnchor();
        return made;
    };
    if (rc <= 0 && leftStands) outLeft = make(leftPoint, leftIndex, -1);
    if (rc < 0 || !rightStands) {
        if (!outLeft) deadEnd = true;
        return true;
    }
    outRight = make(rightPoint, rightIndex, 1);
    return true;
}

void NavRouteNode::Expand(float offset, int32_t level) {
    NavRouteNode* node = this;
    for (;;) {
        if (!node->childA && !node->childB) return;
        ++level;
        node->Choose();
        const bool legA = node->choice != 1;
        NavRouteNode* end = legA ? node->childA : node->childB;
        if (!end) return;
        bool& finished = legA ? node->aFinished : node->bFinished;
        if (finished) {
            node = end;
            continue;
        }
        // A dead end offers no detour: its leg stays open and its cost keeps the choice away.
        if (node->deadEnd) return;
        NavRouteNode* left = nullptr;
        NavRouteNode* right = nullptr;
        if (!node->Branch(legA ? -1 : 1, left, right, offset)) {
            finished = true;
            return;
        }
        if (level >= kMaxLevels) {
            finished = true;
            delete left;
            delete right;
            return;
        }
        auto discard = [&](NavRouteNode*& made) {
            if (!made) return;
            const bool sameCorner = made->outline == end->outline && made->vertexIndex == end->vertexIndex;
            if (sameCorner || LengthSq2(Sub2(made->position, node->position)) < 25.0f) {
                delete made;
                made = nullptr;
            }
        };
        discard(left);
        discard(right);
        if (!left && !right) {
            finished = true;
            return;
        }
        // Take the leg off its end; the detour nodes lead there instead.
        if (legA) {
            end->parentA = nullptr;
            node->childA = nullptr;
        } else {
            end->parentB = nullptr;
            node->childB = nullptr;
        }
        auto link = [legA](NavRouteNode* from, NavRouteNode* to) {
            if (legA)
                from->SetChildA(to);
            else
                from->SetChildB(to);
        };
        if (!left || !right) {
            NavRouteNode* only = left ? left : right;
            link(only, end);
            link(node, only);
            return;
        }
        NavRouteNode* target = end;
        // The end is still another node's B (or A) child: a stand-in at its place takes the new
        // parents, so that its own back links stay one per kind.
        if (legA ? end->parentB : end->parentA) {
            target = new NavRouteNode(end->position, end->depth);
            link(target, end);
        }
        left->SetChildB(target);
        right->SetChildA(target);
        if (!(legA ? node->childB : node->childA)) {
            node->SetChildA(left);
            node->SetChildB(right);
        } else {
            auto* fork = new NavRouteNode(node->position, node->depth);
            fork->SetChildA(left);
            fork->SetChildB(right);
            link(node, fork);
        }
        return;
    }
}

float NavRouteNode::Cost(float sideChange) {
    choice = 0;
    extraA = 0.0f;
    extraB = 0.0f;
    if (deadEnd) {
        cost = kBlocked;
        return cost;
    }
    if (!childA && !childB) {
        cost = 0.0f;
        legA = 0.0f;
        legB = 0.0f;
        reached = false;
        return cost;
    }
    if (reached) {
        const auto& navigator = Tuning().navigator;
        auto penalty = [&](NavRouteNode* child, float leg, float& extra) {
            if (!child) return;
            if (leg < 10.0f) {
                child->reached = true;
                child->arrivalHeading = arrivalHeading;
            }
            if (child->reached) return;
            const float turn = std::fabs(AngleDiff(Sub2(child->position, position).Heading(), arrivalHeading));
            extra = LerpClamped(navigator.lengthModifierDirDiffMin, 0.0f, navigator.lengthModifierDirDiffMax,
                                navigator.lengthModifierLengthAddon, turn);
        };
        penalty(childA, legA, extraA);
        penalty(childB, legB, extraB);
    }
    float totalA = kBlocked;
    float totalB = kBlocked;
    if (childA) {
        childA->Cost(sideChange);
        totalA = LegTotal(*this, childA, legA, extraA, sideChange);
    }
    if (childB) {
        childB->Cost(sideChange);
        totalB = LegTotal(*this, childB, legB, extraB, sideChange);
    }
    if (childA && (!childB || !(totalB < totalA))) {
        choice = -1;
        cost = totalA;
    } else {
        choice = 1;
        cost = totalB;
    }
    return cost;
}

// --- The search ---

bool NavRouteSearch::Update(const cVector2& position, const cVector2& target, int32_t wantedDepth) {
    if (state == kFailed) return false;
    if (state == kIdle) {
        goalPoint = target;
        depth = wantedDepth;
        goalClearance = 10000000.0f;
        state = kExpanding;
        AiMap* map = GetAiMap();
        cVector2 goalAt = target;
        if (ZoneOutline* inside = map->ZoneAt(target, depth)) {
            goalAt = inside->PushOut(target, 10.0f, true);
            goalClearance = 0.0f;
        } else if (const ZoneGroup* group = map->FindGroup(depth); group && group->GetOutlineCount() > 0) {
            const float clearance = Distance(target, group->MoveInside(target, 100000.0f, 1.0f));
            if (clearance >= 1.0f) goalClearance = clearance;
        }
        cVector2 startAt = position;
        if (ZoneOutline* inside = map->ZoneAt(position, depth)) startAt = inside->PushOut(position, 5.0f, true);
        delete start;
        start = new NavRouteNode(startAt, depth);
        goal = new NavRouteNode(goalAt, depth);
        start->SetChildA(goal);
        start->arrivalHeading = ship.heading;
        start->reached = true;
        consumed = 0;
        return true;
    }
    if (wantedDepth != depth) return false;
    const bool targetMoved = LengthSq2(Sub2(target, goalPoint)) >= replanDistanceSq;
    if (state >= kSettled) {
        if (!start || !start->childA) {
            Reset();
            return true;
        }
        if (targetMoved) return false;
        if (driftTimer > 0.0f) return true;
        if (LengthSq2(Sub2(position, start->position)) <= driftDistanceSq) return true;
        driftTimer = 1.5f;
        if (hasShip && ship.maxSpeed > 0.0f) driftTimer = std::min(1.5f, std::min(100.0f, ship.length) / ship.maxSpeed);
        const cVector2 leg = Sub2(start->childA->position, start->position);
        const cVector2 away = Sub2(position, start->position);
        if (Dot2(away, leg) <= 0.0f) return false;
        const float legSq = LengthSq2(leg);
        const float cross = Cross2(leg, away);
        return legSq > 1e-10f && cross * cross / legSq <= driftDistanceSq;
    }
    if (goal) return !targetMoved;
    Reset();
    return Update(position, target, wantedDepth);
}

void NavRouteSearch::Step(float dt) {
    driftTimer -= dt;
    if (state == kIdle || state == kFailed || state == kFinished) return;
    if (!start) {
        state = kFailed;
        return;
    }
    switch (state) {
    case kExpanding:
    case kReady:
        // Every way is blocked: nothing more to grow; the settled tree will hold no route.
        if (start->Cost(horizon) >= kBlocked) {
            state = kExpanded;
            break;
        }
        start->Expand(kCornerOffset, 0);
        ++counter;
        if (start->IsComplete()) state = kExpanded;
        break;
    case kExpanded:
        start->Cost(horizon);
        start->Prune();
        start->Smooth();
        counter = 0;
        state = kSettled;
        break;
    case kSettled:
        state = HoldsRoute() ? kReady : kRejected;
        break;
    case kRejected:
        state = kFinished;
        break;
    default:
        break;
    }
}

bool NavRouteSearch::HoldsRoute() const {
    if (!start || !start->childA) return false;
    for (const NavRouteNode* node = start; node; node = node->childA)
        if (node->deadEnd) return false;
    return true;
}

float NavRouteSearch::RouteLength() const {
    float length = 0.0f;
    for (const NavRouteNode* node = start; node && node->childA; node = node->childA)
        length += node->legA;
    return length;
}

int32_t NavRouteSearch::RouteLegs() const {
    int32_t legs = 0;
    for (const NavRouteNode* node = start; node && node->childA; node = node->childA)
        ++legs;
    return legs;
}

void NavRouteSearch::NextSteeringPoint(NavRouteQuery& query) {
    const cVector2 position = query.position;
    lastQuery = position;
    cornerOffsetPoint = position;
    cornerRadius = 1.0f;
    steeringPoint = position;
    query.sideCode = 0;
    query.cornerAnchor = nullptr;
    query.steeringPoint = position;
    query.cornerPoint = position;
    query.lastLeg = false;
    query.routeInUse = false;
    if (!start) {
        consumed = 0;
        return;
    }
    query.routeInUse = true;
    NavRouteNode* node = start;
    for (int32_t level = 0; level < consumed; ++level) {
        NavRouteNode* next = Chosen(node);
        if (!next) break;
        node = next;
    }
    NavRouteNode* next = Chosen(node);
    NavRouteNode* next2 = next ? Chosen(next) : nullptr;
    if (!next2) {
        query.lastLeg = true;
        next2 = next;
    }
    if (!next) return;

    cVector2 corner = next->position;
    if (next->anchor) {
        const float offset = ship.helmOrder ? ship.helmOrder->CornerOffset(next->anchor->Position()) : kCornerOffset;
        corner = Add2(next->anchor->Position(), Scale2(next->anchor->Normal(), offset));
    }
    const float r = 1.5f * ship.cornerClearance;
    float reach = 0.75f * ship.length;
    const float toCorner = Distance(position, corner);
    const bool hasChild = next->childA || next->childB;
    cVector2 aim = corner;
    bool passed = false;
    if (!hasChild || Distance(corner, next2->position) < 1.0f) {
        query.lastLeg = true;
    } else {
        query.lastLeg = false;
        query.cornerPoint = corner;
        const cVector2 u = Normalized2(Sub2(corner, node->position));
        const cVector2 w = Normalized2(Sub2(next2->position, corner));
        cVector2 bisector = Add2(u, w);
        if (LengthSq2(bisector) < 1e-12f)
            bisector = next->side == -1 ? cVector2{w.y, -w.x} : cVector2{-w.y, w.x};
        else
            Normalize2(bisector);
        const cVector2 offsetPoint = Add2(corner, Scale2(bisector, r));
        const cVector2 n{-(next2->position.y - corner.y), next2->position.x - corner.x};
        passed = Dot2(Sub2(position, next->position), n) * Dot2(bisector, n) < -1.0f;
        cVector2 t1, t2;
        if (CircleTangentPointsOrInside(cCircle2{offsetPoint.x, offsetPoint.y, r}, position, t1, t2))
            aim = next->side == -1 ? t2 : t1;
        else
            aim = offsetPoint;
        cornerOffsetPoint = offsetPoint;
        cornerRadius = r;
    }
    if (hasChild) {
        cVector2 hit;
        if ((toCorner < r || passed) && !GetAiMap()->SegmentHitPoint(depth, position, next2->position, hit)) ++consumed;
    } else {
        reach = std::min(reach, toCorner);
    }
    if (!query.lastLeg) {
        query.sideCode = next->side > 0 ? 2 : next->side < 0 ? 1 : 0;
        query.cornerAnchor = next->anchor;
    }
    const cVector2 toAim = Sub2(aim, position);
    const float length = std::sqrt(LengthSq2(toAim));
    steeringPoint = Add2(position, Scale2(toAim, std::max(toCorner, reach) / std::max(0.1f, length)));
    query.steeringPoint = steeringPoint;
}
