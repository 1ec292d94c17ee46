// A ship's debris burst: how many pieces an explosion throws, how each is thrown on top of the
// ship's own velocity, where it first shows, its end in the sea or on the ground, and the burst's
// own end with its log lines.
#include "units/debris/ShipDebrisBurst.h"

#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectDef.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/debris/PlanePart.h"
#include "units/debris/ShipExplosion.h"
#include "units/debris/ShipPartClass.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

// Level throws along the ground at 10 m/s with nothing slowing or turning it; Up straight up at
// 10 m/s; Rock falls as thrown (a splash effect, a real light).
const char* const kShipPartScript =
    "Effects = {[5] = {Name = 'Splash', Type = 'Light', L = {Type = 'Light', Duration = 1, Radius = 2}}}\n"
    "ShipPartClass = {\n"
    "  Level = {StartVelocity = {10, 10}, StartVelocityAngle = {0, 0}, GravityMul = 0},\n"
    "  Up = {StartVelocity = {10, 10}, StartVelocityAngle = {1.5707964, 1.5707964}, GravityMul = 0},\n"
    "  Rock = {WaterSplashEfx = 5},\n"
    "}\n"
    "ShipExplosion = {\n"
    "  ['0'] = {PartsNum = {3, 6}, Part0 = {Class = 'Level', Weight = 1}},\n"
    "  ['1'] = {PartsNum = {3, 3}, Part0 = {Class = 'Up', Weight = 1}},\n"
    "  ['2'] = {PartsNum = {-4, -1}, Part0 = {Class = 'Level', Weight = 1}},\n"
    "  ['3'] = {PartsNum = {2, 2}},\n"
    "  ['4'] = {PartsNum = {1, 1}, Part0 = {Class = 'Rock', Weight = 1}},\n"
    "}\n";

class cBurstSurface : public cDebrisSurface {
public:
    float WaterHeight(float, float) const override { return water; }
    float GroundHeight(const cVector3&) const override { return ground; }
    bool IsShipAtPoint(float, float, float) const override { return false; }
    float water = 0.0f;
    float ground = -1000.0f;
};

class ShipDebrisBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearShipExplosions();
        ASSERT_TRUE(script.Run(kShipPartScript));
        script.Game().world.worldObjects = std::make_unique<WorldOperator>();
    }
    void TearDown() override {
        traffic.reset();
        script.Game().world.worldObjects.reset();
        ClearShipExplosions();
        if (auto* registry = MScriptClassRegistry<MShipPartClass>::Instance()) registry->ClearAll();
    }
    ShipDebrisBurst* Burst(int32_t index, const cVector3& at, const cVector3& velocity = {}) {
        return new ShipDebrisBurst(traffic->GetRootItem(), at, velocity, index, surface);
    }

    cScriptErrorCapture errors;
    cGameScript script;
    cRandomThreadScope thread;
    std::unique_ptr<TrafficManager> traffic = std::make_unique<TrafficManager>();
    cBurstSurface surface;
};

} // namespace

TEST_F(ShipDebrisBurstTest, ThePieceCountIsTheTruncatedDrawOfTheExplosionsPair) {
    SeedRandom(0, 11);
    std::set<size_t> counts;
    for (int i = 0; i < 80; ++i) {
        ShipDebrisBurst* burst = Burst(0, {0, 50, 0});
        counts.insert(burst->Pieces().size());
        delete burst;
    }
    // {3, 6}: 6 only for a draw of exactly 6.0.
    EXPECT_EQ(counts, (std::set<size_t>{3, 4, 5}));
    const struct {
        int32_t index;
        size_t pieces;
    } cases[] = {{1, 3}, {2, 0}, {3, 0}, {99, 0}};
    for (const auto& c : cases) {
        ShipDebrisBurst* burst = Burst(c.index, {0, 50, 0});
        EXPECT_EQ(burst->Pieces().size(), c.pieces) << c.index;
        EXPECT_EQ(burst->Kind(), TrafficItem::kShipDebris);
        delete burst;
    }
}

TEST_F(ShipDebrisBurstTest, APieceIsThrownAtItsClassesSpeedAndAngleOnTopOfTheShipsVelocity) {
    ShipDebrisBurst* level = Burst(0, {0, 50, 0}, {2, 3, -1});
    ShipDebrisBurst* up = Burst(1, {0, 50, 0}, {2, 3, -1});
    for (const auto& piece : level->Pieces()) {
        const cVector3 own = piece.velocity - cVector3{2, 3, -1};
        EXPECT_NEAR(std::hypot(own.x, own.z), 10.0f, 1e-4f);
        EXPECT_NEAR(own.y, 0.0f, 1e-5f);
        EXPECT_EQ(piece.position, cVector3(0, 50, 0));
        for (float angle : {piece.angles.x, piece.angles.y, piece.angles.z})
            EXPECT_LE(std::fabs(angle), 3.1416f);
    }
    for (const auto& piece : up->Pieces()) {
        EXPECT_NEAR(piece.velocity.y, 13.0f, 1e-4f);
        EXPECT_NEAR(piece.velocity.x, 2.0f, 1e-4f);
        EXPECT_NEAR(piece.velocity.z, -1.0f, 1e-4f);
    }
    // Each piece is first shown where 0.4 s more of its flight would bring it: at 0.1 s in, 0.5 s
    // of flight from the start.
    traffic->Update(0.1f);
    ASSERT_FALSE(up->Pieces().empty());
    const auto& piece = up->Pieces().front();
    ASSERT_NE(piece.entity, nullptr);
    EXPECT_EQ(piece.entity->Owner(), up);
    EXPECT_NEAR(piece.position.y, 50.0f + 13.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(piece.entity->localMatrix.m[3][1], 56.5f, 1e-3f);
    // From then on it flies on without a jump.
    traffic->Update(0.1f);
    EXPECT_NEAR(up->Pieces().front().position.y, 57.8f, 1e-3f);
}

TEST_F(ShipDebrisBurstTest, APieceInTheSeaSplashesShowsOnceAndGoesWithTheBurstAtTheNextStep) {
    cEffectDef* splash = MShipPartClass::Get("Rock")->waterSplashEffect.Get();
    ASSERT_NE(splash, nullptr);
    const struct {
        float ground;
        bool splashes;
        const char* end;
    } cases[] = {{-1000.0f, true, "ShipDebrisBurst 4: 1 in the sea, 0 on the ground"},
                 {0.5f, false, "ShipDebrisBurst 4: 0 in the sea, 1 on the ground"}};
    for (const auto& c : cases) {
        cDebugLogCapture log;
        surface.ground = c.ground;
        // Thrown from below the surface: it meets the sea (or the ground above it) in its first step.
        ShipDebrisBurst* burst = Burst(4, {0, -1, 0});
        const int32_t before = splash->RefCount();
        traffic->Update(0.05f);
        ASSERT_EQ(burst->Pieces().size(), 1u);
        EXPECT_FALSE(burst->Pieces()[0].alive);
        MPlanePart* part = burst->Pieces()[0].entity;
        ASSERT_NE(part, nullptr) << "shown in its last frame";
        EXPECT_EQ(splash->RefCount() > before, c.splashes) << c.ground;
        // The next step removes it and, with no piece alive at its start, the burst itself.
        traffic->Update(0.05f);
        EXPECT_TRUE(part->removalPending);
        EXPECT_EQ(part->Owner(), nullptr);
        EXPECT_TRUE(traffic->GetRootItem()->Children().empty());
        EXPECT_TRUE(log.Has("ShipDebrisBurst 4: 1 pieces")) << c.ground;
        EXPECT_TRUE(log.Has(c.end)) << c.ground;
    }
}

TEST_F(ShipDebrisBurstTest, TheManagerFliesABurstForAnIndexAndLogsIt) {
    cDebugLogCapture log;
    EXPECT_EQ(traffic->SpawnItem({1, 2, 3}, {}, -1), nullptr);
    ShipDebrisBurst* burst = traffic->SpawnItem({10, 20, 30}, {0, 1, 0}, 1);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->Parent(), traffic->GetRootItem());
    EXPECT_EQ(burst->Pieces().size(), 3u);
    EXPECT_TRUE(log.Has("debris burst 1 at (10.0, 20.0, 30.0)"));
    traffic->ClearDebrisItems();
    EXPECT_TRUE(traffic->GetRootItem()->Children().empty());
}

// Two games in one process, each ended as the program ends one: its script and world go, then
// the singletons. The explosions the first game read name part classes that went with them; the
// second game's bursts must throw classes of its own.
TEST(ShipDebrisBurstGamesTest, EachGameThrowsThePartClassesItReadItself) {
    for (int game = 0; game < 2; ++game) {
        {
            cScriptErrorCapture errors;
            cGameScript script;
            cRandomThreadScope thread;
            ASSERT_TRUE(script.Run(kShipPartScript));
            script.Game().world.worldObjects = std::make_unique<WorldOperator>();
            TrafficManager traffic;
            cBurstSurface surface;
            LoadShipExplosions();
            EXPECT_EQ(ShipExplosionCount(), 5) << game;
            ShipDebrisBurst* up = new ShipDebrisBurst(traffic.GetRootItem(), {0, 50, 0}, {}, 1, surface);
            ASSERT_EQ(up->Pieces().size(), 3u) << game;
            for (const auto& piece : up->Pieces()) {
                EXPECT_EQ(piece.shipPartClass, MShipPartClass::Get("Up")) << game;
                EXPECT_NEAR(piece.velocity.y, 10.0f, 1e-4f) << game;
            }
            delete up;
            script.Game().world.worldObjects.reset();
        }
        DestroySingletons();
        EXPECT_EQ(ShipExplosionCount(), 0) << game;
    }
}
