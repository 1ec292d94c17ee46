// Route searches round square islands of the AI map: a clear line, a detour round one island, the
// way between two, a target inside land, the checks that invalidate a route, the branch costs, the
// driver's two planners and the zone-depth walks at the ends of the depth table.
#include "ai/map/AiMap.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/NavRouteNode.h"
#include "ai/ship/NavigatorRoutes.h"
#include "core/DebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDepth = 5;

class NavRouteTreeTest : public ::testing::Test {
protected:
    void SetUp() override { GetAiMap()->Reset(); }
    void TearDown() override { GetAiMap()->Reset(); }

    // A rectangle of land at the depth.
    static void Island(float x0, float z0, float x1, float z1, int32_t depth = kDepth) {
        auto outline = std::make_unique<ZoneOutline>(depth);
        ASSERT_TRUE(outline->Build({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, {-5000, -5000, 5000, 5000}));
        GetAiMap()->GetOrCreateGroup(depth)->AddOutline(std::move(outline));
    }

    // Steps the search until it is ready (or gives up after many steps).
    static void Settle(NavRouteSearch& search, const cVector2& from, const cVector2& to) {
        ASSERT_TRUE(search.Update(from, to, kDepth));
        for (int i = 0; i < 2000 && search.state != NavRouteSearch::kReady && search.state != NavRouteSearch::kFinished;
             ++i)
            search.Step(0.1f);
    }

    // The settled chain's points.
    static std::vector<cVector2> Route(const NavRouteSearch& search) {
        std::vector<cVector2> points;
        for (const NavRouteNode* node = search.start; node; node = node->childA)
            points.push_back(node->position);
        return points;
    }

    static void ExpectClear(const std::vector<cVector2>& route) {
        const ZoneGroup* group = GetAiMap()->FindGroup(kDepth);
        for (size_t i = 0; i + 1 < route.size(); ++i)
            EXPECT_TRUE(group->IsSegmentClear(route[i], route[i + 1]))
                << "(" << route[i].x << "," << route[i].y << ") to (" << route[i + 1].x << "," << route[i + 1].y << ")";
    }
};

TEST_F(NavRouteTreeTest, OpenWaterGivesOneLegStraightAhead) {
    Island(1000, 1000, 1100, 1100);
    NavRouteSearch search;
    Settle(search, {0, 0}, {0, 500});
    ASSERT_EQ(search.state, NavRouteSearch::kReady);
    EXPECT_EQ(search.RouteLegs(), 1);
    EXPECT_FLOAT_EQ(search.RouteLength(), 500.0f);
    // The nearest land is the corner (1000, 1000), sqrt(1000^2 + 500^2) from the target (measured
    // to a point 1 inside).
    EXPECT_NEAR(search.goalClearance, 1118.5f, 1.5f);
    NavRouteQuery query;
    query.position = {0, 100};
    search.NextSteeringPoint(query);
    EXPECT_TRUE(query.routeInUse);
    EXPECT_TRUE(query.lastLeg);
    EXPECT_NEAR(query.steeringPoint.x, 0.0f, 1e-3f);
    EXPECT_GT(query.steeringPoint.y, 100.0f);
}

TEST_F(NavRouteTreeTest, RoutesRoundOneIslandAndBetweenTwo) {
    // One island of 200 x 200 on the line: the detour passes two corners on one side, 30 off the
    // corners along their bisectors, so the route runs at |z| about 121 and is about 1038 long.
    Island(-100, -100, 100, 100);
    {
        NavRouteSearch search;
        Settle(search, {-500, 0}, {500, 0});
        ASSERT_EQ(search.state, NavRouteSearch::kReady);
        const std::vector<cVector2> route = Route(search);
        ASSERT_GE(route.size(), 3u);
        ExpectClear(route);
        EXPECT_GT(search.RouteLength(), 1000.0f);
        EXPECT_LT(search.RouteLength(), 1080.0f);
        EXPECT_FLOAT_EQ(route.back().x, 500.0f);
    }
    GetAiMap()->Reset();
    // A long island on the line and a second one below it: the way through the 100 wide gap
    // between them is far shorter than the way round the top.
    Island(-100, -50, 100, 800);
    Island(-100, -800, 100, -150);
    NavRouteSearch search;
    Settle(search, {-500, 0}, {500, 0});
    ASSERT_EQ(search.state, NavRouteSearch::kReady);
    const std::vector<cVector2> route = Route(search);
    ExpectClear(route);
    for (const cVector2& p : route) {
        EXPECT_LT(p.y, 10.0f);
        EXPECT_GT(p.y, -150.0f);
    }
    EXPECT_LT(search.RouteLength(), 1100.0f);
}

TEST_F(NavRouteTreeTest, TargetInsideLandEndsOutsideIt) {
    Island(-100, -100, 100, 100);
    NavRouteSearch search;
    Settle(search, {-500, 0}, {60, 0});
    ASSERT_EQ(search.state, NavRouteSearch::kReady);
    EXPECT_EQ(search.goalClearance, 0.0f);
    // The nearest border point (100, 0) moved out by the margin along the blended corner normals.
    const std::vector<cVector2> route = Route(search);
    EXPECT_GT(route.back().x, 105.0f);
    EXPECT_LT(route.back().x, 111.0f);
    EXPECT_NEAR(route.back().y, 0.0f, 0.5f);
    ExpectClear(route);
}

TEST_F(NavRouteTreeTest, MovedTargetAndStrayedShipInvalidateTheRoute) {
    Island(-100, -100, 100, 100);
    NavRouteSearch search;
    Settle(search, {-500, 0}, {500, 0});
    ASSERT_EQ(search.state, NavRouteSearch::kReady);
    search.driftTimer = 0.0f;
    // Within 40 of the goal point the route stands; beyond it not.
    EXPECT_TRUE(search.Update({-500, 0}, {539, 0}, kDepth));
    EXPECT_FALSE(search.Update({-500, 0}, {541, 0}, kDepth));
    // Another depth.
    EXPECT_FALSE(search.Update({-500, 0}, {500, 0}, kDepth + 1));
    // Near the start (within 50) the drift is not checked.
    EXPECT_TRUE(search.Update({-460, 20}, {500, 0}, kDepth));
    // Along the first leg and a little beside it: valid; 60 beside it: invalid.
    const cVector2 first = Route(search)[1];
    const cVector2 along = Normalized2(Sub2(first, {-500, 0}));
    const cVector2 beside{-along.y, along.x};
    const cVector2 onLeg = Add2({-500, 0}, Scale2(along, 150.0f));
    search.driftTimer = 0.0f;
    EXPECT_TRUE(search.Update(Add2(onLeg, Scale2(beside, 40.0f)), {500, 0}, kDepth));
    EXPECT_GT(search.driftTimer, 0.0f);
    search.driftTimer = 0.0f;
    EXPECT_FALSE(search.Update(Add2(onLeg, Scale2(beside, 60.0f)), {500, 0}, kDepth));
    // Behind the start.
    search.driftTimer = 0.0f;
    EXPECT_FALSE(search.Update({-560, 0}, {500, 0}, kDepth));
}

TEST_F(NavRouteTreeTest, BranchCostsTurnPenaltiesAndTies) {
    // Arrival heading 0 (+z). Legs of 10,000: the 0.2 limit (2000) leaves the penalty itself.
    struct Case {
        float headingDegrees, cost;
    } cases[] = {
        {0.0f, 10000.0f},   {15.0f, 10000.0f}, // at DirDiffMin: none
        {52.5f, 10750.0f},                     // half way: half of 1500
        {90.0f, 11500.0f},                     // at DirDiffMax: all
        {135.0f, 11500.0f},
    };
    for (const Case& c : cases) {
        const float h = c.headingDegrees * 3.1415927f / 180.0f;
        NavRouteNode root({0, 0}, kDepth);
        root.reached = true;
        root.arrivalHeading = 0.0f;
        root.SetChildA(new NavRouteNode({10000.0f * std::sin(h), 10000.0f * std::cos(h)}, kDepth));
        EXPECT_NEAR(root.Cost(0.0f), c.cost, 0.5f) << c.headingDegrees;
        EXPECT_EQ(root.choice, -1);
    }
    // A short leg: the penalty is limited to 0.2 of the branch sum (100 -> 20); a changed side
    // adds the side-change cost.
    NavRouteNode root({0, 0}, kDepth);
    root.reached = true;
    root.SetChildA(new NavRouteNode({100, 0}, kDepth));
    root.childA->side = 1;
    EXPECT_NEAR(root.Cost(7.0f), 127.0f, 1e-3f);
    // Two equal branches take leg A; B only when strictly cheaper.
    NavRouteNode fork({0, 0}, kDepth);
    fork.SetChildA(new NavRouteNode({0, 100}, kDepth));
    fork.SetChildB(new NavRouteNode({0, -100}, kDepth));
    fork.Cost(0.0f);
    EXPECT_EQ(fork.choice, -1);
    fork.childB->position = {0, -99};
    fork.SetChildB(fork.childB);
    fork.Cost(0.0f);
    EXPECT_EQ(fork.choice, 1);
    EXPECT_NEAR(fork.cost, 99.0f, 1e-3f);
    // A dead end costs the largest float.
    fork.childB->deadEnd = true;
    fork.childB->SetChildA(new NavRouteNode({0, -300}, kDepth));
    fork.Cost(0.0f);
    EXPECT_EQ(fork.choice, -1);
}

std::vector<std::string> g_lines;
void Capture(const char* line) {
    g_lines.emplace_back(line);
}

TEST_F(NavRouteTreeTest, DriverSwapsInTheSettledRouteAndReplansForAMovedTarget) {
    Island(-100, -100, 100, 100);
    g_lines.clear();
    SetDebugLogSink(Capture);
    NavigatorRoutes routes;
    routes.name = "tester";
    NavigatorRoutes::Input input;
    input.position = {-500, 0};
    input.destination = {500, 0};
    input.depth = kDepth;
    for (int i = 0; i < 400 && routes.Current().state != NavRouteSearch::kReady; ++i)
        routes.Drive(0.1f, input);
    ASSERT_EQ(routes.Current().state, NavRouteSearch::kReady);
    EXPECT_FALSE(routes.replanning);
    auto announcements = [] {
        int32_t count = 0;
        for (const std::string& line : g_lines)
            if (line.rfind("NavRouteSearch tester: route ready, ", 0) == 0) ++count;
        return count;
    };
    EXPECT_EQ(announcements(), 1);
    // The route round the island: two corners, three legs.
    EXPECT_NE(std::find(g_lines.begin(), g_lines.end(),
                        "NavRouteSearch tester: route ready, 3 legs, " +
                            std::to_string(static_cast<int>(std::lround(routes.Current().RouteLength()))) + " m"),
              g_lines.end());
    for (int i = 0; i < 50; ++i)
        routes.Drive(0.1f, input);
    // Announced once for the route, however often it is re-checked.
    EXPECT_EQ(announcements(), 1);
    // The target moves 100: the route in use fails and a new one grows for the new target.
    input.destination = {500, 100};
    routes.Drive(0.1f, input);
    EXPECT_TRUE(routes.replanning);
    for (int i = 0; i < 400 && routes.replanning; ++i)
        routes.Drive(0.1f, input);
    EXPECT_FLOAT_EQ(routes.Current().goalPoint.y, 100.0f);
    SetDebugLogSink(nullptr);
}

TEST_F(NavRouteTreeTest, DepthWalksStopAtTheTableEnds) {
    // Groups 2 and 6; the ship stands in a zone of the shallowest group, and its class depth lies
    // beyond the deepest: both walks must end.
    Island(-100, -100, 100, 100, 2);
    Island(-300, -300, 300, 300, 6);
    NavigatorClearance clearance;
    NavigatorClearance::Input in;
    in.classDepth = 9;
    in.lowestDepth = 0;
    in.position = {0, 0};
    in.testPoint = {0, 0};
    in.destination = {1000, 0};
    in.goalMode = 2;
    clearance.Update(1.0f, in);
    EXPECT_EQ(clearance.shipDepth, 2);
    // Out in open water the ship climbs to the deepest group and stops there.
    in.position = {1000, 1000};
    in.testPoint = {1000, 1000};
    clearance.countdowns = {};
    clearance.Update(1.0f, in);
    EXPECT_EQ(clearance.shipDepth, 6);
    EXPECT_EQ(clearance.travelDepth, 6);
    EXPECT_FALSE(clearance.escape);
    // Between the two zones at depth 2: the deeper group holds the ship inside, so it escapes
    // towards that group's nearest free water (x 300, 100 away).
    NavigatorClearance between;
    in.classDepth = 6;
    in.position = {200, 0};
    in.testPoint = {200, 0};
    between.shipDepth = 2;
    between.started = true;
    between.Update(1.0f, in);
    EXPECT_EQ(between.shipDepth, 2);
    EXPECT_TRUE(between.escape);
    EXPECT_NEAR(between.escapeDirection.x, 1.0f, 1e-3f);
    EXPECT_NEAR(between.escapeDistance, 101.0f, 1.5f);
}

// The point the ship-position check tests: ahead, the ship's position moved towards its bow by
// 0 at a speed ratio of 0.1 up to 1.5 bow distances at 0.5; astern, towards its stern by 0 at 0.1
// up to 1 stern distance at 0.4. The bow lies 50 ahead, the stern 50 behind.
TEST_F(NavRouteTreeTest, TheTestedPointLeadsTheShipByItsSpeed) {
    const struct {
        float ratio;
        bool astern;
        float z;
    } cases[] = {
        {0.05f, false, 0.0f}, {0.3f, false, 37.5f}, {0.8f, false, 75.0f},
        {0.05f, true, 0.0f},  {0.25f, true, -25.0f}, {1.0f, true, -50.0f},
    };
    for (const auto& c : cases) {
        const cVector2 p = NavigatorClearance::TestPoint({10, 0}, {10, 50}, {10, -50}, c.ratio, c.astern);
        EXPECT_NEAR(p.x, 10.0f, 1e-4f) << c.ratio << (c.astern ? " astern" : " ahead");
        EXPECT_NEAR(p.y, c.z, 1e-3f) << c.ratio << (c.astern ? " astern" : " ahead");
    }
}

} // namespace
