// A ship's sections explode, the hull breaks in two, and a half floods and sinks below the kill
// depth.
#include "ShipFixture.h"

#include "app/Game.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectRegistry.h"
#include "physics/dynamics/Body.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "support/QuietEffectDef.h"
#include "units/naval/ShipPiece.h"
#include "world/scene/Flag.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/DebrisManager.h"

#include <algorithm>
#include <cmath>

namespace {

class ShipBreakUpTest : public ShipFixture {
protected:
    void TearDown() override {
        ship.reset();
        world.reset();
        model.Reset();
        ShipFixture::TearDown();
    }
    // A model with a bow and a stern node, the hull interior and one section of a single loose
    // node 5 m up, and a ship on it in the world.
    // With the intact part, a second section has one intact node 4 m across, 30 m toward the bow.
    void LaunchWithModel(bool withIntactPart = false) {
        model.Attach(new c3dNode(cString("ship")));
        for (const char* name : {"front", "back", "hajobelso", "fizika_00"})
            model->AddChild(new c3dNode(cString(name)));
        if (withIntactPart) {
            c3dNode* intact = new c3dNode(cString("ep_fizika_01"));
            cMatrix4 at;
            at.SetTranslation({0.0f, 3.0f, 30.0f});
            intact->SetLocalMatrix(at);
            intact->SetBoundingBox(cBoundingBox{{-2.0f, -1.0f, -2.0f}, {2.0f, 1.0f, 2.0f}});
            model->AddChild(intact);
        }
        c3dNode* loose = model->FindChild(cString("fizika_00"), false);
        cMatrix4 up;
        up.SetTranslation({0.0f, 5.0f, 0.0f});
        loose->SetLocalMatrix(up);
        loose->SetBoundingBox(cBoundingBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        ship = std::make_unique<MDestroyerShip>();
        ship->SetVehicleClass(shipClass.Get());
        ship->AddToScene(nullptr, world.get(), cMatrix4{});
        ship->modelRoot = model.Get();
        ship->maxSpeed = shipClass->maxSpeed;
        ship->maxHP = ship->hp = 1000.0f;
        ship->active = true;
        ship->CreateHull(scene.get());
        ship->CreateCommandPart();
    }

    std::unique_ptr<WorldOperator> world = std::make_unique<WorldOperator>();
    cRefPtr<c3dNode> model;
};

} // namespace

TEST_F(ShipBreakUpTest, ASectionTakesDamageUntilItExplodesOnce) {
    LaunchWithModel();
    MHullSections& sections = ship->hull->sections;
    EXPECT_EQ(sections.PieceIndex(0), 0);
    EXPECT_EQ(sections.PieceIndex(1), -1);
    EXPECT_FLOAT_EQ(sections.SectionHP(0), 1000.0f);
    ship->hull->DamageSection(0, {}, 990.0f);
    EXPECT_FALSE(ship->partsExploded);
    // 10 to exactly 0 explodes it (the message is handled at once here).
    ship->hull->DamageSection(0, {}, 10.0f);
    EXPECT_FLOAT_EQ(sections.SectionHP(0), MHullSections::kExploded);
    EXPECT_TRUE(ship->partsExploded);
    ASSERT_EQ(sections.LastThrows().size(), 1u);
    // A single node is thrown straight up from 2 m below its centre at 25 to 26 m/s.
    const cVector3 v = sections.LastThrows()[0].velocity;
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_GE(v.y, 25.0f);
    EXPECT_LE(v.y, 26.0f);
    // Later damage and a late second explosion change nothing; a section beyond the tables is
    // ignored.
    ship->hull->DamageSection(0, {}, 100.0f);
    ship->hull->ExplodePart(0, {});
    EXPECT_TRUE(sections.LastThrows().size() == 1u);
    ship->hull->DamageSection(25, {}, 100.0f);
    ship->hull->ExplodePart(25, {});
}

TEST_F(ShipBreakUpTest, TheDeckCrewInsideAnExplodedSectionsIntactPartIsReleased) {
    GGame game{cString("")};
    game.state = cGameFlow::kStateSceneLoaded; // a loaded scene: what the ship posts takes effect
    game.world.traffic = std::make_unique<TrafficManager>();
    LaunchWithModel(true);
    MHullSections& sections = ship->hull->sections;
    ASSERT_GE(sections.PieceIndex(1), 0);
    ship->hull->DamageSection(1, {}, 1e6f);
    const TrafficManager& traffic = *GetTrafficManager(game.world);
    ASSERT_EQ(traffic.CrewReleaseCount(), 1);
    const TrafficManager::CrewRelease& release = traffic.LastCrewRelease();
    EXPECT_EQ(release.ship, ship.get());
    EXPECT_NEAR(release.boxMin.z, 28.0f, 1e-3f);
    EXPECT_NEAR(release.boxMax.z, 32.0f, 1e-3f);
    EXPECT_NEAR(release.boxMin.y, 2.0f, 1e-3f);
    ship.reset();
}

TEST_F(ShipBreakUpTest, AThrownNodeFliesOnAsACopyInTheDebrisManager) {
    GGame game{cString("")};
    game.state = cGameFlow::kStateSceneLoaded; // a loaded scene: what the ship posts takes effect
    game.world.timedEntities = std::make_unique<MDebrisManager>(scene.get());
    LaunchWithModel();
    ship->hull->DamageSection(0, {}, 1e6f);
    const std::vector<MDebrisPiece>& pieces = game.world.timedEntities->Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    const MDebrisPiece& piece = pieces[0];
    EXPECT_TRUE(piece.ownsNode);
    EXPECT_NE(piece.node, model->FindChild(cString("fizika_00"), false));
    EXPECT_STREQ(piece.node->GetName().CStr(), "fizika_00");
    EXPECT_FLOAT_EQ(piece.lifetime, 15.0f);
    EXPECT_FLOAT_EQ(piece.buoyancyDivisor, 3.0f);
    EXPECT_EQ(piece.body->GetUserData(), ship.get());
    // The copy stands where the node stood, 5 m up, and is shown.
    EXPECT_NEAR(piece.node->GetWorldMatrix().Translation().y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(piece.node->GetDissolve(), 1.0f);
    EXPECT_GT(piece.body->GetLinearVelocity().y, 0.0f);
    // Retired with its time: the copy goes with it.
    game.world.timedEntities->Update(16.0f);
    EXPECT_TRUE(game.world.timedEntities->Pieces().empty());
    ship.reset();
}

TEST_F(ShipBreakUpTest, BreakingInTwoNamesTheHalvesRemovesTheShipAndHappensOnce) {
    LaunchWithModel();
    c3dNode* back = ship->hull->GetBackNode();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(ship->hull->BreakInTwo());
    EXPECT_STREQ(back->GetName().CStr(), "HATULLYA");
    EXPECT_STREQ(ship->hull->sections.interiorNodes[0]->GetName().CStr(), "hajobelso");
    EXPECT_FLOAT_EQ(ship->hull->sections.interiorNodes[0]->GetDissolve(), 1.0f);
    EXPECT_TRUE(ship->removalPending);
    // The model gives the halves no collision shape: both go at once, and nothing breaks again.
    EXPECT_EQ(ship->hull->GetFrontNode(), nullptr);
    EXPECT_FALSE(ship->hull->BreakInTwo());
}

// A flag forward of the ship's centre hangs on the bow, one aft of it on the stern; a flag that a
// hull section's damage state lists goes when that section explodes.
TEST_F(ShipBreakUpTest, FlagsHangOnTheirHalfAndGoWithTheirSection) {
    LaunchWithModel();
    shipClass->shipCenter = {0.0f, 0.0f, 2.0f};
    shipClass->damageStates[0].flag = {2};
    ship->flagPointsSet = true;
    ship->flagPoints = {{{0, 10, 2.5f}, {0, 11, 2.5f}, {1, 10, 2.5f}}, {{0, 10, 1.5f}, {0, 11, 1.5f}, {1, 10, 1.5f}}};
    GetShipGlobals()->needFlag = true;
    ship->BuildFlags();
    ASSERT_EQ(ship->flags.size(), 2u);
    c3dNode* bowFlag = ship->flags[0].node;
    c3dNode* sternFlag = ship->flags[1].node;
    EXPECT_EQ(bowFlag->GetParent(), ship->hull->GetFrontNode());
    EXPECT_EQ(sternFlag->GetParent(), ship->hull->GetBackNode());
    const std::vector<c3dNode*>& attached = ship->hull->sections.attachments[0].nodes;
    EXPECT_EQ(std::count(attached.begin(), attached.end(), sternFlag), 1);
    EXPECT_EQ(std::count(attached.begin(), attached.end(), bowFlag), 0);
    ship->hull->ExplodePart(0, {});
    EXPECT_EQ(sternFlag->GetParent(), nullptr);
    EXPECT_EQ(bowFlag->GetParent(), ship->hull->GetFrontNode());
    ship->ClearFlags();
}

TEST_F(ShipBreakUpTest, AHalfFloodsAndSinksBelowTheKillDepth) {
    Launch();
    auto* piece = new MShipPiece();
    piece->AddToScene(nullptr, world.get(), cMatrix4{});
    cMatrix4 at;
    at.SetTranslation({0.0f, 0.0f, 0.0f});
    piece->SetWorldMatrix(at);
    MShipPiece::SetupRecord record;
    record.ship = ship.get();
    record.explosionPoint = {0.0f, 0.0f, 30.0f};
    record.speedFactor = 1.0f;
    record.hasShape = true;
    record.shapeMin = {-5.0f, -4.0f, -25.0f};
    record.shapeMax = {5.0f, 5.0f, 25.0f};
    ASSERT_TRUE(piece->Setup(record, scene.get()));
    EXPECT_NEAR(piece->size.z, 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(piece->GetBody()->GetMass(), shipClass->mass * 0.5f);
    bool gone = false;
    float lowest = 0.0f;
    for (int32_t i = 0; i < 20 * 600 && !gone; ++i) {
        piece->ApplyWaterForces(kStep);
        scene->Simulate(kStep);
        piece->UpdateFrame(kStep);
        gone = piece->IsDetached();
        if (!gone) lowest = std::min(lowest, piece->GetBody()->GetTransform().translation.y);
    }
    EXPECT_TRUE(gone);
    EXPECT_LT(lowest, GetShipGlobals()->water.killDepth + 10.0f);
}

// A half at rest: its four sample points (at its mid-height) each carry f x 4 x M x 10 / 4, with f
// the share of its height that the point lies under the water past half of it. Placed so that
// f = 0.25 it carries 10 M, its weight; f = 0.75 three times that. The water taken in weighs
// M x LeakSize more each second and pulls down at the flood point.
TEST_F(ShipBreakUpTest, AHalfFloatsOnItsSamplePointsAndTakesInWater) {
    Launch();
    MShipGlobals* globals = GetShipGlobals();
    ASSERT_EQ(globals->sinking.sectionNum, 4);
    struct Case { float f; float leakSize; float up; };
    for (const Case c : {Case{0.25f, 0.0f, 10.0f}, Case{0.75f, 0.0f, 30.0f}, Case{0.25f, 0.5f, 10.0f - 0.025f}}) {
        globals->sinking.leakSize = c.leakSize;
        auto* piece = new MShipPiece();
        piece->AddToScene(nullptr, world.get(), cMatrix4{});
        piece->SetWorldMatrix(cMatrix4{});
        MShipPiece::SetupRecord record;
        record.ship = ship.get();
        record.speedFactor = 0.0f;
        record.hasShape = true;
        record.shapeMin = {-5.0f, -4.0f, -25.0f};
        record.shapeMax = {5.0f, 5.0f, 25.0f};
        ASSERT_TRUE(piece->Setup(record, scene.get()));
        Dyn::Body* body = piece->GetBody();
        // Each point lies (0.5 - f) x its height above the sea: f of the height past the middle.
        Dyn::Matrix34 pose = body->GetTransform();
        pose.translation.y = (0.5f - c.f) * piece->size.y;
        body->SetTransform(pose);
        body->SetForce({});
        const float m = body->GetMass();
        piece->ApplyWaterForces(kStep);
        EXPECT_NEAR(body->GetMotion()->force.y / m, c.up, 1e-3f) << c.f << " " << c.leakSize;
        EXPECT_NEAR(piece->floodWeight, m * kStep * c.leakSize, 1e-3f * m);
        piece->Detach();
    }
}

TEST_F(ShipBreakUpTest, SamplePointsLieAtAQuarterOfTheLength) {
    std::vector<cVector3> points;
    MShipPiece::SamplePoints(4, {8.0f, 6.0f, 40.0f}, points);
    ASSERT_EQ(points.size(), 4u);
    const cVector3 expected[] = {
        {-2.0f, 0.0f, -10.0f}, {2.0f, 0.0f, -10.0f}, {-2.0f, 0.0f, 10.0f}, {2.0f, 0.0f, 10.0f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].z, expected[i].z) << i;
    }
    // One section would divide by zero: it is read as two.
    MShipPiece::SamplePoints(1, {8.0f, 6.0f, 40.0f}, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(std::isfinite(points[0].z));
}

namespace {

// A half of the fixture's ship in the world, floating at the height, with the given class length.
class ShipPieceAftermathTest : public ShipFixture {
protected:
    void SetUp() override {
        game.state = cGameFlow::kStateSceneLoaded; // a loaded scene: what the ship posts takes effect
        ShipFixture::SetUp();
        for (auto* def : {&death, &sink, &oil, &blast})
            def->Attach(NewQuietEffectDef());
        MShipGlobals& g = *GetShipGlobals();
        sink->AddRef();
        g.sinkEffect = sink.Get();
        oil->AddRef();
        g.burningOilEffect = oil.Get();
        blast->AddRef();
        g.effect154 = blast.Get();
        game.world.camera.Attach(new cCamera(cString("Operator")));
    }
    void TearDown() override {
        world.reset();
        ship.reset();
        ShipFixture::TearDown();
        GetEffectRegistry()->Clear();
    }
    MShipPiece* MakePiece(float height) {
        Launch();
        auto* piece = new MShipPiece();
        piece->AddToScene(nullptr, world.get(), cMatrix4{});
        cMatrix4 at;
        at.SetTranslation({0.0f, height, 0.0f});
        piece->SetWorldMatrix(at);
        MShipPiece::SetupRecord record;
        record.ship = ship.get();
        record.explosionPoint = {0.0f, height, 30.0f};
        record.hasShape = true;
        record.shapeMin = {-5.0f, -4.0f, -25.0f};
        record.shapeMax = {5.0f, 5.0f, 25.0f};
        EXPECT_TRUE(piece->Setup(record, scene.get()));
        return piece;
    }
    int32_t CountOf(cEffectDef* def) const {
        int32_t count = 0;
        cEffectRegistry* registry = GetEffectRegistry();
        for (int32_t i = 0; i < registry->EffectCount(); ++i)
            if (registry->EffectAt(i)->Definition() == def) ++count;
        return count;
    }

    GGame game{cString("")};
    cRefPtr<cEffectDef> death, sink, oil, blast;
    std::unique_ptr<WorldOperator> world = std::make_unique<WorldOperator>();
    cRefPtr<c3dNode> half{new c3dNode(cString("ELELLYE"))};
};

} // namespace

TEST_F(ShipPieceAftermathTest, AHalfBurnsOnceBelowAHundredMetresOfHullAndTwiceFromThere) {
    shipClass->deathEffect = death;
    const struct {
        float length;
        size_t effects;
    } cases[] = {{30.0f, 1}, {99.0f, 1}, {100.0f, 2}, {120.0f, 2}};
    for (const auto& c : cases) {
        shipClass->length = c.length;
        MShipPiece piece;
        piece.shipClass = shipClass.Get();
        piece.AttachDeathEffects(half.Get());
        ASSERT_EQ(piece.effects.size(), c.effects) << c.length;
        for (size_t i = 0; i < c.effects; ++i) {
            EXPECT_EQ(piece.effects[i]->AttachedNode(), half.Get());
            EXPECT_FLOAT_EQ(piece.effectPoints[i].y, shipClass->height * 0.6f);
            EXPECT_LE(std::fabs(piece.effectPoints[i].z), c.length * 0.2f);
        }
    }
    // Without a death effect, or without a camera, nothing burns.
    shipClass->deathEffect.Reset();
    MShipPiece plain;
    plain.shipClass = shipClass.Get();
    plain.AttachDeathEffects(half.Get());
    EXPECT_TRUE(plain.effects.empty());
    EXPECT_EQ(plain.node, half.Get());
}

TEST_F(ShipPieceAftermathTest, ADeathEffectGoesOutWhenItsOwnPointIsUnderWater) {
    shipClass->deathEffect = death;
    MShipPiece* piece = MakePiece(0.0f);
    // 0.6 of the 9 m height puts the effect 5.4 m above the node.
    const struct {
        float nodeHeight;
        bool burning;
    } cases[] = {{-4.0f, true}, {-5.8f, true}, {-6.0f, false}};
    for (const auto& c : cases) {
        piece->effects.clear();
        piece->effectPoints.clear();
        cMatrix4 at;
        at.SetTranslation({0.0f, c.nodeHeight, 0.0f});
        half->SetLocalMatrix(at);
        piece->AttachDeathEffects(half.Get());
        ASSERT_FALSE(piece->effects.empty());
        cRefPtr<cEffect> first = piece->effects[0];
        piece->UpdateFrame(0.05f);
        EXPECT_EQ(static_cast<bool>(piece->effects[0]), c.burning) << c.nodeHeight;
        if (!c.burning) {
            EXPECT_TRUE(first->autoRelease);
        }
    }
}

TEST_F(ShipPieceAftermathTest, AHalfSpillsDebrisOnceAndLeavesSinkEffectsAndOilForItsFirstFortySeconds) {
    GetShipGlobals()->debrisEnabled = true;
    MShipPiece* piece = MakePiece(-3.0f);
    piece->UpdateFrame(0.05f);
    EXPECT_FALSE(piece->debrisSpilled);
    SeedRandom(1, 11);
    int32_t sinks = 0, oils = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        sinks += piece->SpawnSinkEffect();
        oils += piece->SpawnBurningOil();
    }
    // One in ten and one in a hundred; the half lies under water.
    EXPECT_NEAR(sinks, 200, 50);
    EXPECT_NEAR(oils, 20, 14);
    cEffectRegistry* registry = GetEffectRegistry();
    for (int32_t i = 0; i < registry->EffectCount(); ++i)
        EXPECT_EQ(registry->EffectAt(i)->WorldMatrix().Translation().y, 0.0f);

    // Deep down: spilled in the first frame there, once.
    Dyn::Body* body = piece->GetBody();
    Dyn::Matrix34 deep = body->GetTransform();
    deep.translation.y = -20.0f;
    body->SetTransform(deep);
    piece->UpdateFrame(0.05f);
    EXPECT_TRUE(piece->debrisSpilled);
    // After its first 40 s the half throws no more.
    piece->age = MShipPiece::kSinkEffectTime;
    const int32_t before = CountOf(sink.Get()) + CountOf(oil.Get());
    for (int32_t i = 0; i < 500; ++i)
        piece->UpdateFrame(0.05f);
    EXPECT_EQ(CountOf(sink.Get()) + CountOf(oil.Get()), before);
}

TEST_F(ShipPieceAftermathTest, ASectionBlowsUpWithTheClassesDeathEffectElseTheCommonBlast) {
    for (const bool own : {true, false}) {
        GetEffectRegistry()->Clear();
        shipClass->deathEffect = own ? death : cRefPtr<cEffectDef>();
        cRefPtr<c3dNode> model{new c3dNode(cString("ship"))};
        c3dNode* loose = new c3dNode(cString("fizika_00"));
        cMatrix4 up;
        up.SetTranslation({0.0f, 5.0f, 0.0f});
        loose->SetLocalMatrix(up);
        loose->SetBoundingBox(cBoundingBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        model->AddChild(loose);
        ship = std::make_unique<MDestroyerShip>();
        ship->SetVehicleClass(shipClass.Get());
        ship->modelRoot = model.Get();
        ship->maxHP = ship->hp = 1000.0f;
        ship->active = true;
        ship->CreateHull(scene.get());
        ship->hull->DamageSection(0, {}, 1e6f);
        cEffectDef* expected = own ? death.Get() : blast.Get();
        ASSERT_EQ(CountOf(expected), 1) << own;
        cEffectRegistry* registry = GetEffectRegistry();
        for (int32_t i = 0; i < registry->EffectCount(); ++i)
            if (registry->EffectAt(i)->Definition() == expected) {
                EXPECT_NEAR(registry->EffectAt(i)->WorldMatrix().Translation().y, 5.0f, 1e-3f);
            }
        ship.reset();
    }
}


TEST_F(ShipBreakUpTest, TheTrafficManagerForgetsAShipWithDeckTrafficWhenItBreaksOrDies) {
    GGame game{cString("")};
    game.state = cGameFlow::kStateSceneLoaded; // a loaded scene: what the ship posts takes effect
    game.world.traffic = std::make_unique<TrafficManager>();
    TrafficManager& traffic = *GetTrafficManager(game.world);
    // An idle crew place: the ship gets an idle group.
    shipClass->idleCrew.emplace_back();
    traffic.Load(game.Context());

    LaunchWithModel();
    traffic.RegisterShip(ship.get());
    ASSERT_TRUE(traffic.IsRegistered(ship.get()));
    ship->BreakShip();
    EXPECT_FALSE(traffic.IsRegistered(ship.get()));
    EXPECT_TRUE(traffic.GetRootItem()->Children().empty()) << "no group is left behind";
    ship.reset();

    LaunchWithModel();
    traffic.RegisterShip(ship.get());
    ASSERT_TRUE(traffic.IsRegistered(ship.get()));
    ship->OnDeath();
    EXPECT_FALSE(traffic.IsRegistered(ship.get()));
}
