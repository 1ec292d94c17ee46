// The steering point of a landing point: the shore, clear water and land depth found in the AI
// map's layer along the point's flat forward axis, and the point on the approach line they give.
#include "world/scene/LandingApproach.h"
#include "ai/map/AiMap.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

const cBox2 kLandingBorder{-5000, -5000, 5000, 5000};

void AddSquare(AiMap& map, int32_t depth, float x0, float z0, float x1, float z1) {
    auto outline = std::make_unique<ZoneOutline>(0);
    ASSERT_TRUE(outline->Build({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}, kLandingBorder));
    map.GetOrCreateGroup(depth)->AddOutline(std::move(outline));
}

// Depth 10: an island from z 0 to 500 and a rock 600 m off its south shore.
class LandingApproachTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddSquare(map, 10, -500.0f, 0.0f, 500.0f, 500.0f);
        AddSquare(map, 10, -100.0f, -700.0f, 100.0f, -600.0f);
    }
    // A landing point at the place facing +z (towards the island), or along the axis given.
    LandingPoint& Point(const cVector3& at, const cVector3& forward = {0.0f, 0.0f, 1.0f}) {
        point = std::make_unique<LandingPoint>();
        cMatrix4 pose;
        pose.m[2][0] = forward.x;
        pose.m[2][1] = forward.y;
        pose.m[2][2] = forward.z;
        if (forward.y == 1.0f) pose.m[1][1] = 0.0f, pose.m[1][2] = -1.0f;
        pose.SetTranslation(at);
        point->SetLocalMatrix(pose);
        point->UpdateWorldMatrix();
        return *point;
    }

    AiMap map;
    std::unique_ptr<LandingPoint> point;
};

} // namespace

TEST_F(LandingApproachTest, TheShoreClearWaterAndLandDepthComeFromTheLayerAtOrBelowTheKey) {
    struct Case {
        const char* what;
        cVector3 at;
        int32_t key;
        float shoreZ;
        float clearWater;
        float landDepth;
    };
    const Case cases[] = {
        // Out at sea: forward to the shore, one metre back from it; the rock limits the water and
        // the island's north shore the land (0.9 x 501).
        {"afloat", {0.0f, 3.0f, -50.0f}, 10, -1.0f, 599.0f, 450.9f},
        {"a deeper key takes depth 10", {0.0f, 3.0f, -50.0f}, 25, -1.0f, 599.0f, 450.9f},
        // On land: back along the axis to the shore.
        {"ashore", {0.0f, 3.0f, 100.0f}, 10, -1.0f, 599.0f, 450.9f},
        // No layer at or below the key: the point itself and the start values.
        {"no layer", {0.0f, 3.0f, -50.0f}, 5, -50.0f, 1000.0f, 800.0f},
    };
    for (const Case& c : cases) {
        LandingApproachData data;
        data.Compute(c.at, {0.0f, 0.0f, 1.0f}, c.key, &map);
        EXPECT_NEAR(data.shore.z, c.shoreZ, 1e-3f) << c.what;
        EXPECT_EQ(data.shore.y, c.key == 5 ? 3.0f : 0.0f) << c.what;
        EXPECT_NEAR(data.clearWater, c.clearWater, 1e-2f) << c.what;
        EXPECT_NEAR(data.landDepth, c.landDepth, 1e-2f) << c.what;
    }
}

TEST_F(LandingApproachTest, AShipOnTheApproachLineIsLedInAndOneFartherOutIsSentOutToSea) {
    LandingPoint& p = Point({0.0f, 0.0f, -50.0f});
    struct Case {
        const char* what;
        cVector3 from;
        float distance;
        cVector3 expected;
    };
    const Case cases[] = {
        // Within the distance on the line: the distance ahead of the ship, inland of the shore.
        {"200 m out", {0.0f, 0.0f, -200.0f}, 300.0f, {0.0f, 0.0f, 100.0f}},
        {"100 m out", {0.0f, 0.0f, -100.0f}, 300.0f, {0.0f, 0.0f, 200.0f}},
        // Two thirds of the distance off the line: the weight falls to 2/3.
        {"off the line", {200.0f, 0.0f, -200.0f}, 300.0f, {0.0f, 0.0f, 0.0f}},
        // Farther than the distance: the distance out at sea, at most the clear water.
        {"far out", {0.0f, 0.0f, -500.0f}, 300.0f, {0.0f, 0.0f, -301.0f}},
        {"beyond the rock", {0.0f, 0.0f, -800.0f}, 700.0f, {0.0f, 0.0f, -600.0f}},
        // No distance: the out-at-sea case, the shore point itself.
        {"no distance", {0.0f, 0.0f, -10.0f}, 0.0f, {0.0f, 0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        cVector3 out;
        p.GetApproachPoint(out, c.from, 10, c.distance);
        EXPECT_NEAR(out.x, c.expected.x, 1e-2f) << c.what;
        EXPECT_NEAR(out.z, c.expected.z, 1e-2f) << c.what;
    }
    // A point whose forward axis is straight up has no direction: every answer is its shore point,
    // the point itself.
    LandingPoint& up = Point({40.0f, 0.0f, -50.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(FlatForward(up.GetWorldMatrix()).Length(), 0.0f);
    for (const Case& c : cases) {
        cVector3 out;
        up.GetApproachPoint(out, c.from, 10, c.distance);
        EXPECT_EQ(out.x, 40.0f) << c.what;
        EXPECT_EQ(out.z, -50.0f) << c.what;
    }
}

TEST_F(LandingApproachTest, NavigatorsAskingWithTwoKeysAtOnceEachGetTheirLayersAnswer) {
    LandingPoint& p = Point({0.0f, 0.0f, -50.0f});
    // Key 10 leads the ship from 500 m out to 301 m off the shore; key 5 (no layer) to 300 m off
    // the point itself.
    std::vector<int32_t> wrong(8, 0);
    std::vector<std::thread> jobs;
    for (int32_t j = 0; j < 8; ++j)
        jobs.emplace_back([&, j] {
            for (int32_t i = 0; i < 400; ++i) {
                const int32_t key = (i + j) % 2 == 0 ? 10 : 5;
                cVector3 out;
                p.GetApproachPoint(out, {0.0f, 0.0f, -500.0f}, key, 300.0f);
                const float expected = key == 10 ? -301.0f : -350.0f;
                if (std::fabs(out.z - expected) > 1e-2f) ++wrong[static_cast<size_t>(j)];
            }
        });
    for (std::thread& job : jobs)
        job.join();
    for (int32_t j = 0; j < 8; ++j)
        EXPECT_EQ(wrong[static_cast<size_t>(j)], 0) << j;
}
