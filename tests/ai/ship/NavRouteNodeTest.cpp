#include "ai/ship/NavRouteNode.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

NavRouteNode* Node(float x, float z) {
    return new NavRouteNode({x, z}, 1);
}

TEST(NavRouteNodeTest, LegsChoicesAndCompleteness) {
    auto root = std::unique_ptr<NavRouteNode>(Node(0, 0));
    EXPECT_FALSE(root->SetChildA(nullptr));
    EXPECT_EQ(root->childA, nullptr);
    // A child at the node's own position is a finished leg of length 0.
    NavRouteNode* here = Node(0, 0);
    EXPECT_TRUE(root->SetChildA(here));
    EXPECT_EQ(root->legA, 0.0f);
    EXPECT_EQ(here->parentA, root.get());
    EXPECT_TRUE(root->IsComplete());

    auto fork = std::unique_ptr<NavRouteNode>(Node(0, 0));
    NavRouteNode* a = Node(3, 4);
    NavRouteNode* b = Node(0, 5);
    EXPECT_FALSE(fork->SetChildA(a));
    EXPECT_FLOAT_EQ(fork->legA, 5.0f);
    EXPECT_FALSE(fork->IsComplete());
    fork->SetChildB(b);
    EXPECT_EQ(b->parentB, fork.get());
    fork->bFinished = true;
    EXPECT_TRUE(fork->IsComplete());

    // Leg A: 0 + 5 + 10; leg B: 1 + 5 + 8.
    a->cost = 10.0f;
    b->cost = 8.0f;
    fork->extraB = 1.0f;
    fork->Choose();
    EXPECT_EQ(fork->choice, 1);
    // Decided once: later costs do not change it.
    b->cost = 100.0f;
    fork->Choose();
    EXPECT_EQ(fork->choice, 1);
    // A tie keeps leg A.
    fork->choice = 0;
    b->cost = 9.0f;
    fork->Choose();
    EXPECT_EQ(fork->choice, -1);

    NavRouteNode onlyB({0, 0}, 1);
    onlyB.Choose();
    EXPECT_EQ(onlyB.choice, 0);
    NavRouteNode* lone = Node(1, 1);
    onlyB.SetChildB(lone);
    onlyB.Choose();
    EXPECT_EQ(onlyB.choice, 1);
}

TEST(NavRouteNodeTest, ASharedChildOutlivesOneParent) {
    NavRouteNode* first = Node(0, 0);
    NavRouteNode* second = Node(10, 0);
    NavRouteNode* shared = Node(5, 5);
    first->SetChildA(shared);
    second->SetChildB(shared);
    delete first;
    EXPECT_EQ(shared->parentA, nullptr);
    EXPECT_EQ(shared->parentB, second);
    // The last parent takes it along (the sanitizer reports a leak or a second deletion).
    delete second;
}

TEST(NavRouteNodeTest, PruneKeepsOneChainAlongLegA) {
    // Two finished, complete legs of equal total: leg B stays, moved to leg A.
    auto root = std::unique_ptr<NavRouteNode>(Node(0, 0));
    NavRouteNode* a = Node(0.5f, 0);
    NavRouteNode* b = Node(0, 0.5f);
    root->SetChildA(a);
    root->SetChildB(b);
    root->Prune();
    EXPECT_EQ(root->childA, b);
    EXPECT_EQ(root->childB, nullptr);
    EXPECT_EQ(b->parentA, root.get());
    EXPECT_EQ(b->parentB, nullptr);
    EXPECT_FLOAT_EQ(root->legA, 0.5f);
    EXPECT_EQ(root->legB, 999999.0f);
    EXPECT_EQ(root->choice, -1);
    EXPECT_TRUE(root->aFinished);
    EXPECT_FALSE(root->bFinished);

    // An unfinished leg goes whatever its cost; a leg shorter than 1 is cut out of the chain.
    auto start = std::unique_ptr<NavRouteNode>(Node(0, 0));
    NavRouteNode* cheap = Node(0, 100);
    NavRouteNode* step = Node(0.5f, 0);
    NavRouteNode* far = Node(10, 0);
    start->SetChildB(cheap);
    start->SetChildA(step);
    step->SetChildA(far);
    step->aFinished = true;
    start->Prune();
    EXPECT_EQ(start->childA, far);
    EXPECT_EQ(far->parentA, start.get());
    EXPECT_FLOAT_EQ(start->legA, 9.5f);
    EXPECT_EQ(far->childA, nullptr);

    // Both legs finished, but leg A leads on to an unfinished leg: leg A goes although its total
    // (0.5) is far below leg B's (0.5 + 100).
    auto fork = std::unique_ptr<NavRouteNode>(Node(0, 0));
    NavRouteNode* open = Node(0.5f, 0);
    NavRouteNode* done = Node(0, 0.5f);
    open->SetChildA(Node(50, 0));
    done->cost = 100.0f;
    fork->SetChildA(open);
    fork->SetChildB(done);
    fork->Prune();
    EXPECT_EQ(fork->childA, done);
}

TEST(NavRouteNodeTest, SmoothDropsCloseOrWrongWayCorners) {
    auto p = std::unique_ptr<NavRouteNode>(Node(0, 0));
    NavRouteNode* close = Node(1, 1);
    NavRouteNode* end = Node(100, 0);
    p->SetChildA(close);
    close->SetChildA(end);
    close->side = -1;
    // Within 3 of its predecessor: dropped whatever the turn; the leg counts as finished.
    EXPECT_TRUE(p->Smooth());
    EXPECT_EQ(p->childA, end);
    EXPECT_EQ(end->parentA, p.get());
    EXPECT_TRUE(p->aFinished);

    // A corner 0.197 rad left of the straight leg, passed with the obstacle on the left: dropped;
    // on the right: kept.
    for (const int8_t side : {1, -1}) {
        auto q = std::unique_ptr<NavRouteNode>(Node(0, 0));
        NavRouteNode* corner = Node(50, 10);
        NavRouteNode* goal = Node(100, 0);
        q->SetChildA(corner);
        corner->SetChildA(goal);
        corner->side = side;
        q->extraA = 7.0f;
        EXPECT_EQ(q->Smooth(), side > 0) << int(side);
        EXPECT_EQ(q->childA, side > 0 ? goal : corner) << int(side);
        EXPECT_EQ(q->extraA, 0.0f);
    }

    struct Case {
        const char* what;
        cVector2 corner, goal;
        int8_t side;
        bool dropped;
    };
    const Case cases[] = {
        // 2.5 from its predecessor or its successor (6.25 squared, below 9), in line: dropped as
        // close.
        {"close in line", {2.5f, 0}, {100, 0}, -1, true},
        {"its successor close in line", {50, 0}, {52.5f, 0}, -1, true},
        // atan(5 / 50) = 0.0997 rad: past the 0.05 cap (10 / 50.2 = 0.199 would keep it).
        {"past the cap", {50, 5}, {100, 0}, 1, true},
        // On a 500 m leg the limit is 10 / 500.4 = 0.02: atan(20 / 500) = 0.04 goes, although it
        // lies within the 0.05 cap.
        {"past a long leg's limit", {500, 20}, {1000, 0}, 1, true},
        {"within a long leg's limit", {500, 5}, {1000, 0}, 1, false},
    };
    for (const Case& c : cases) {
        auto q = std::unique_ptr<NavRouteNode>(Node(0, 0));
        NavRouteNode* corner = Node(c.corner.x, c.corner.y);
        NavRouteNode* goal = Node(c.goal.x, c.goal.y);
        q->SetChildA(corner);
        corner->SetChildA(goal);
        corner->side = c.side;
        EXPECT_EQ(q->Smooth(), c.dropped) << c.what;
        EXPECT_EQ(q->childA, c.dropped ? goal : corner) << c.what;
    }
}

TEST(NavRouteNodeTest, AnchorIsTheCornerOnThePassingSide) {
    AiMap* map = GetAiMap();
    map->Reset();
    auto outline = std::make_unique<ZoneOutline>(1);
    ASSERT_TRUE(outline->Build({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {-1000, -1000, 1000, 1000}));
    map->GetOrCreateGroup(1)->AddOutline(std::move(outline));
    ZoneOutline* square = map->GetGroup(0)->GetOutline(0);
    for (const int8_t side : {-1, 1}) {
        NavRouteNode node({0, 0}, 1);
        node.outline = square;
        node.vertexIndex = 3;
        node.side = side;
        node.EnsureAnchor();
        EXPECT_EQ(node.anchor, square->GetVertex(side < 0 ? 0 : 3)) << int(side);
        EXPECT_FLOAT_EQ(node.anchor->freeDistance.load(), 800.0f);
    }
    map->Reset();
}

TEST(NavRouteSearchTest, LimitsRemainingLengthAndSides) {
    NavRouteSearch search;
    EXPECT_EQ(search.RemainingLength({0, 0}), 0.0f);
    EXPECT_FALSE(search.LimitsChanged(100.0f, 100.0f));
    EXPECT_EQ(search.lastLimit1, 100.0f);
    search.state = 1;
    EXPECT_FALSE(search.LimitsChanged(125.0f, 100.0f));
    EXPECT_TRUE(search.LimitsChanged(125.0f, 151.0f));
    EXPECT_FALSE(search.LimitsChanged(125.0f, 151.0f));

    NavRouteNode* start = Node(0, 0);
    NavRouteNode* middle = Node(100, 0);
    NavRouteNode* goal = Node(200, 0);
    start->SetChildA(middle);
    middle->SetChildA(goal);
    middle->cost = 50.0f;
    middle->side = 1;
    search.start = start;
    search.goal = goal;
    // One step on: the middle node's cost and the distance to it.
    EXPECT_NEAR(search.RemainingLength({30, 40}), 50.0f + std::sqrt(6500.0f), 1e-3f);
    search.consumed = 1;
    EXPECT_NEAR(search.RemainingLength({30, 40}), std::sqrt(30500.0f), 1e-3f);
    // Walked past the end: the goal.
    search.consumed = 5;
    EXPECT_NEAR(search.RemainingLength({30, 40}), std::sqrt(30500.0f), 1e-3f);
    EXPECT_TRUE(search.PassesRight());
    EXPECT_FALSE(search.PassesLeft());

    search.Reset();
    EXPECT_EQ(search.start, nullptr);
    EXPECT_EQ(search.state, 0);
    EXPECT_EQ(search.consumed, 0);
    EXPECT_EQ(search.goalClearance, 10000000.0f);
}

} // namespace
