// A plane's debris: the burst's count and classes under the break-up rules, where the parts start
// and how they are thrown, their flight, fade and end, the splash, and the emitter's own end.
#include "units/debris/PlaneDebrisEmitter.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectDef.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/debris/PlanePart.h"
#include "units/debris/PlanePartClass.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

// Wing and Tail hang still in the air (no gravity, no drag, no throw) for three seconds; Stone
// falls; the two effects are real light effects.
const char* const kPlanePartScript =
    "Effects = {[5] = {Name = 'Splash', Type = 'Light', L = {Type = 'Light', Duration = 1, Radius = 2}}}\n"
    "PlanePartClass = {\n"
    "  Wing = {TimeToLive = {3, 3}, GravityMul = 0},\n"
    "  Tail = {TimeToLive = {3, 3}, GravityMul = 0, StartVelocityAdd = {10, 10}},\n"
    "  Stone = {TimeToLive = {30, 30}, WaterSplashEfx = 5},\n"
    "  Spark = {TimeToLive = {0.2, 0.2}, GravityMul = 0},\n"
    "}\n";

class cTestPlane : public SEntity {
public:
    explicit cTestPlane(int32_t type) { SetTypeCode(type); }
    void GetVelocity(cVector3& out) override { out = velocity; }
    cVector3 velocity;
};

// Flat sea at 0; the ground and a ship where the test puts them.
class cTestSurface : public cDebrisSurface {
public:
    float WaterHeight(float, float) const override { return 0.0f; }
    float GroundHeight(const cVector3&) const override { return ground; }
    bool IsShipAtPoint(float, float, float) const override { return ship; }
    float ground = -1000.0f;
    bool ship = false;
};

class PlaneDebrisEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        MPlanePartClass::ClearAll();
        GetPlaneBreakUpRules() = PlaneBreakUpRules{};
        activePlaneDebrisCount = 0;
        ASSERT_TRUE(script.Run(kPlanePartScript));
        script.Game().world.worldObjects = std::make_unique<WorldOperator>();
    }
    void TearDown() override {
        traffic.reset();
        script.Game().world.worldObjects.reset();
        MPlanePartClass::ClearAll();
        GetPlaneBreakUpRules() = PlaneBreakUpRules{};
    }
    void Rules(const std::string& text) {
        ASSERT_TRUE(script.Run(text));
        LoadPlaneBreakUpRules(script.Context().Globals());
    }
    // A plane flying along +x at 500 m: its rows are right (0, 0, -1), up (0, 1, 0), nose (1, 0, 0).
    // Nose along +x at (100, 500, 0), level; banked, on its side with its up axis along -x and its
    // nose along +z.
    cTestPlane* AddPlane(int32_t type, bool banked = false) {
        auto* plane = new cTestPlane(type);
        cMatrix4 frame;
        const float level[4][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {100, 500, 0}};
        const float side[4][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {100, 500, 0}};
        const float(&rows)[4][3] = banked ? side : level;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                frame.m[r][c] = rows[r][c];
        plane->Insert(nullptr, script.Game().world.worldObjects.get(), frame);
        plane->velocity = {50, 0, 0};
        return plane;
    }
    PlaneDebrisEmitter* Emitter(SEntity* plane) {
        return new PlaneDebrisEmitter(traffic->GetRootItem(), plane, surface);
    }

    cScriptErrorCapture errors;
    cGameScript script;
    cRandomThreadScope thread;
    std::unique_ptr<TrafficManager> traffic = std::make_unique<TrafficManager>();
    cTestSurface surface;
};

} // namespace

TEST_F(PlaneDebrisEmitterTest, ABurstTakesItsCountFromTheRulesAndMovesOnFromAFullClass) {
    // Wing is always picked first, but may have no part: every part is a Tail.
    Rules("PlanePartClassWeights = {Wing = {1, 1, 1}, Tail = {0, 0, 0}}\n"
          "PlanePartClassMaxNum = {Wing = {0, 0}, Tail = {9, 9}}\n"
          "SmallPlanePartCount = {2, 4}\nLargePlanePartCount = {6, 6}\n");
    cTestPlane* small = AddPlane(15);
    cTestPlane* large = AddPlane(16);
    SeedRandom(0, 7);
    std::set<size_t> counts;
    for (int i = 0; i < 60; ++i) {
        PlaneDebrisEmitter* emitter = Emitter(small);
        emitter->Burst();
        emitter->Burst();
        EXPECT_EQ(activePlaneDebrisCount.load(), 1);
        counts.insert(emitter->Pieces().size());
        for (const DebrisPiece& piece : emitter->Pieces())
            EXPECT_EQ(piece.partClass, MPlanePartClass::Get("Tail"));
        delete emitter;
        EXPECT_EQ(activePlaneDebrisCount.load(), 0);
    }
    EXPECT_EQ(counts, (std::set<size_t>{2, 3, 4}));
    PlaneDebrisEmitter* big = Emitter(large);
    big->Burst();
    EXPECT_EQ(big->Pieces().size(), 6u);

    // With every class full the burst ends short of its count.
    Rules("PlanePartClassWeights = {Wing = {1, 1, 1}, Tail = {0, 0, 0}}\n"
          "PlanePartClassMaxNum = {Wing = {1, 1}, Tail = {1, 1}}\n"
          "SmallPlanePartCount = {5, 5}\n");
    PlaneDebrisEmitter* crowded = Emitter(small);
    crowded->Burst();
    EXPECT_EQ(crowded->Pieces().size(), 2u);
}

TEST_F(PlaneDebrisEmitterTest, PartsStartInAFlatCloudAroundThePlaneAndAreThrownAlongItsNose) {
    Rules("PlanePartClassWeights = {Tail = {1, 1, 1}}\nSmallPlanePartCount = {40, 40}\n"
          "PlanePartBornRange = {10, 30}\n");
    PlaneDebrisEmitter* emitter = Emitter(AddPlane(15));
    SeedRandom(0, 3);
    SeedRandom(1, 3);
    emitter->Burst();
    ASSERT_EQ(emitter->Pieces().size(), 40u);
    float widest = 0.0f;
    for (const DebrisPiece& piece : emitter->Pieces()) {
        // A tenth of the small plane's 10 m along its up axis, the whole of it across.
        EXPECT_LE(std::fabs(piece.position.y - 500.0f), 1.0f);
        const float across = std::hypot(piece.position.x - 100.0f, piece.position.z);
        EXPECT_LE(across, 10.0f);
        widest = std::max(widest, across);
        // 10 m/s straight along the nose (+x) on top of the plane's 50.
        EXPECT_NEAR(piece.velocity.x, 60.0f, 1e-4f);
        EXPECT_NEAR(piece.velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(piece.velocity.z, 0.0f, 1e-4f);
    }
    EXPECT_GT(widest, 5.0f);

    // On its side the flat cloud stands upright: thin along the up axis, now the world's x.
    PlaneDebrisEmitter* banked = Emitter(AddPlane(15, true));
    banked->Burst();
    ASSERT_EQ(banked->Pieces().size(), 40u);
    float tallest = 0.0f;
    for (const DebrisPiece& piece : banked->Pieces()) {
        EXPECT_LE(std::fabs(piece.position.x - 100.0f), 1.0f);
        const float across = std::hypot(piece.position.y - 500.0f, piece.position.z);
        EXPECT_LE(across, 10.0f);
        tallest = std::max(tallest, std::fabs(piece.position.y - 500.0f));
        EXPECT_NEAR(piece.velocity.x, 50.0f, 1e-4f);
        EXPECT_NEAR(piece.velocity.z, 10.0f, 1e-4f);
    }
    EXPECT_GT(tallest, 3.0f);
}

TEST(DebrisPiece, FallsSlowsAndTumblesByHand) {
    struct Case {
        cVector3 velocity;
        float drag, gravityMul;
        cVector3 velocityAfter, positionAfter;
    };
    // dt 0.5. (3, 4, 0) under twice gravity: vy = 4 - 9.81 = -5.81, |v| = 6.53881, less 0.5 of
    // speed: x 0.923533. A piece slower than dt x drag turns back; one at rest stays.
    const Case cases[] = {
        {{3, 4, 0}, 1.0f, 2.0f, {2.770599f, -5.365727f, 0}, {1.385300f, -2.682864f, 0}},
        {{0.2f, 0, 0}, 1.0f, 0.0f, {-0.3f, 0, 0}, {-0.15f, 0, 0}},
        {{0, 0, 0}, 1.0f, 0.0f, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 2}, 0.0f, 1.0f, {0, -4.905f, 2}, {0, -2.4525f, 1}},
    };
    for (const Case& c : cases) {
        DebrisPiece piece;
        piece.velocity = c.velocity;
        piece.drag = c.drag;
        piece.Fly(0.5f, c.gravityMul);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR((&piece.velocity.x)[axis], (&c.velocityAfter.x)[axis], 1e-4f) << axis;
            EXPECT_NEAR((&piece.position.x)[axis], (&c.positionAfter.x)[axis], 1e-4f) << axis;
        }
    }
    // The rates move by dt x decline towards zero and past it; the angles follow the new rates.
    DebrisPiece piece;
    piece.spin = {1.0f, -0.01f, -2.0f};
    piece.spinDecline = {0.5f, 0.5f, 1.0f};
    piece.Tumble(0.5f);
    EXPECT_NEAR(piece.spin.x, 0.75f, 1e-6f);
    EXPECT_NEAR(piece.spin.y, 0.24f, 1e-6f);
    EXPECT_NEAR(piece.spin.z, -1.5f, 1e-6f);
    EXPECT_NEAR(piece.angles.x, 0.375f, 1e-6f);
    EXPECT_NEAR(piece.angles.y, 0.12f, 1e-6f);
    EXPECT_NEAR(piece.angles.z, -0.75f, 1e-6f);
    // Yaw about y, then the translation: the nose of a piece turned a quarter left points to +x.
    piece.angles = {1.5707964f, 0, 0};
    piece.position = {1, 2, 3};
    const cMatrix4 m = piece.Matrix();
    EXPECT_NEAR(m.m[2][0], 1.0f, 1e-6f);
    EXPECT_NEAR(m.m[2][2], 0.0f, 1e-6f);
    EXPECT_EQ(m.m[3][1], 2.0f);
    // Roll first, then pitch, then yaw: a quarter roll turns the side axis x up to y, the quarter
    // pitch then lays it along z; the up axis y rolls over to -x, which the pitch leaves.
    piece.angles = {0, 1.5707964f, 1.5707964f};
    const cMatrix4 rolled = piece.Matrix();
    EXPECT_NEAR(rolled.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(rolled.m[0][2], 1.0f, 1e-6f);
    EXPECT_NEAR(rolled.m[1][0], -1.0f, 1e-6f);
    EXPECT_NEAR(rolled.m[1][2], 0.0f, 1e-6f);
}

TEST_F(PlaneDebrisEmitterTest, APartFadesOverItsLastTwoSecondsAndTheEmitterGoesWithTheLast) {
    Rules("PlanePartClassWeights = {Wing = {1, 1, 1}}\nSmallPlanePartCount = {1, 1}\n");
    PlaneDebrisEmitter* emitter = Emitter(AddPlane(15));
    emitter->Burst();
    traffic->Update(0.5f);
    ASSERT_EQ(emitter->Pieces().size(), 1u);
    MPlanePart* part = emitter->Pieces()[0].entity;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->Owner(), emitter);
    EXPECT_EQ(part->opacity, 1.0f);
    // Still where it started: no gravity, no throw, only the plane's own 50 m/s along x.
    EXPECT_NEAR(part->localMatrix.m[3][0], 125.0f, 1e-3f);
    EXPECT_NEAR(part->localMatrix.m[3][1], 500.0f, 1e-3f);
    traffic->Update(1.5f);
    EXPECT_NEAR(part->opacity, 0.5f, 1e-6f);
    traffic->Update(1.0f);
    EXPECT_NEAR(part->opacity, 0.0f, 1e-6f);
    EXPECT_FALSE(part->removalPending);
    EXPECT_EQ(activePlaneDebrisCount.load(), 1);
    // Past its life the part is removed, and with no part left the emitter deletes itself.
    traffic->Update(0.1f);
    EXPECT_TRUE(part->removalPending);
    EXPECT_EQ(part->Owner(), nullptr);
    EXPECT_TRUE(traffic->GetRootItem()->Children().empty());
    EXPECT_EQ(activePlaneDebrisCount.load(), 0);
}

TEST_F(PlaneDebrisEmitterTest, AFallingPartSplashesOnlyIntoOpenSeaAndEndsAtTheNextStep) {
    Rules("PlanePartClassWeights = {Stone = {1, 1, 1}}\nSmallPlanePartCount = {1, 1}\n");
    cEffectDef* splash = MPlanePartClass::Get("Stone")->waterSplashEffect.Get();
    ASSERT_NE(splash, nullptr);
    struct Case {
        float ground;
        bool ship;
        bool splashes;
    };
    for (const Case& c : {Case{-1000.0f, false, true}, Case{-1000.0f, true, false}, Case{0.5f, false, false}}) {
        surface.ground = c.ground;
        surface.ship = c.ship;
        PlaneDebrisEmitter* emitter = Emitter(AddPlane(15));
        emitter->Burst();
        const int32_t before = splash->RefCount();
        // 500 m of fall take about 10 s; the part meets the sea (or the ground at 0.5) at once.
        int32_t steps = 0;
        while (emitter->Pieces()[0].position.y >= std::max(0.0f, c.ground) && steps++ < 400)
            traffic->Update(0.05f);
        EXPECT_EQ(emitter->Pieces()[0].timeToLive, 0.0f);
        EXPECT_EQ(splash->RefCount() > before, c.splashes) << c.ground << c.ship;
        traffic->Update(0.05f);
        EXPECT_TRUE(traffic->GetRootItem()->Children().empty());
    }
}

TEST_F(PlaneDebrisEmitterTest, AnUnharmedPlaneShedsSinglePartsUntilItGoesWithoutABurst) {
    Rules("PlanePartClassWeights = {Wing = {0, 0, 1}}\nSinglePartBornTime = {1, 1}\n"
          "SmallPlanePartCount = {4, 4}\n");
    cTestPlane* plane = AddPlane(15);
    PlaneDebrisEmitter* emitter = CreatePlaneDebris(*traffic, plane);
    EXPECT_EQ(CreatePlaneDebris(*traffic, plane), emitter);
    EXPECT_EQ(FindPlaneDebris(*traffic, plane), emitter);
    // The first part comes before the spread of "SinglePartBornTime" (0 here) has passed, then one
    // a second.
    traffic->Update(0.01f);
    EXPECT_EQ(emitter->Pieces().size(), 1u);
    traffic->Update(0.5f);
    EXPECT_EQ(emitter->Pieces().size(), 1u);
    traffic->Update(0.6f);
    EXPECT_EQ(emitter->Pieces().size(), 2u);
    EXPECT_EQ(activePlaneDebrisCount.load(), 0);
    // The plane leaves the world: the emitter sheds no more and counts as a break-up under way.
    plane->Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(emitter->Plane(), nullptr);
    traffic->Update(1.5f);
    EXPECT_EQ(emitter->Pieces().size(), 2u);
    EXPECT_TRUE(emitter->Started());
    EXPECT_EQ(activePlaneDebrisCount.load(), 1);
    // Its parts live 3 s: the emitter goes with them.
    traffic->Update(2.0f);
    EXPECT_TRUE(traffic->GetRootItem()->Children().empty());
    EXPECT_EQ(activePlaneDebrisCount.load(), 0);
}

TEST_F(PlaneDebrisEmitterTest, WhileThePlaneFliesTheEmitterOutlivesItsShedParts) {
    Rules("PlanePartClassWeights = {Spark = {0, 0, 1}}\nSinglePartBornTime = {1, 1}\n");
    PlaneDebrisEmitter* emitter = CreatePlaneDebris(*traffic, AddPlane(15));
    traffic->Update(0.01f);
    traffic->Update(0.5f);
    // Its one part is gone, but the plane may shed more.
    ASSERT_EQ(traffic->GetRootItem()->Children(), (std::list<TrafficItem*>{emitter}));
    ASSERT_EQ(emitter->Pieces().size(), 1u);
    EXPECT_FALSE(emitter->Pieces()[0].alive);
    traffic->Update(0.6f);
    EXPECT_EQ(emitter->Pieces().size(), 2u);
}

TEST(TrafficItem, ClearingDebrisLeavesTheOtherItemsAndADeletedItemTakesItsSubtree) {
    TrafficManager traffic;
    auto* other = new TrafficItem(traffic.GetRootItem());
    auto* grandchild = new TrafficItem(new TrafficItem(other));
    (void)grandchild;
    auto* debris = new PlaneDebrisEmitter(traffic.GetRootItem(), nullptr);
    (void)debris;
    auto* last = new TrafficItem(traffic.GetRootItem());
    EXPECT_EQ(traffic.GetRootItem()->Children().size(), 3u);
    traffic.ClearDebrisItems();
    EXPECT_EQ(traffic.GetRootItem()->Children(), (std::list<TrafficItem*>{other, last}));
    delete other;
    EXPECT_EQ(traffic.GetRootItem()->Children(), (std::list<TrafficItem*>{last}));
}
