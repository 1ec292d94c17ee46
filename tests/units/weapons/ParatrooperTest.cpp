// A paratrooper: its class keys, the steering and glide limits, the chute that opens at its drawn
// height, the landing point pulled onto land, and what it does on the ground: the figure and the
// capture it adds near another party's building, the damage to a hostile one, and its end in the
// sea, on a steep slope or without a building. Its two messages refuse points that are no place.
#include "units/weapons/Paratrooper.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "environment/terrain/Terrain.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/WeaponMsgs.h"
#include "support/GameScript.h"
#include "units/SoldierGlobals.h"
#include "units/buildings/CommandBuilding.h"
#include "units/cameras/CockpitCamera.h"
#include "units/debris/SoldierClass.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/ParatrooperClass.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"
#include "world/update/StepTicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.05f;
const cBox2 kBorder{-5000, -5000, 5000, 5000};

// Ground from x = -150 to 150 and z = -150 to 150: flat at 10 m west of x = 0, rising 2 m per metre
// (63 degrees) east of it; the sea everywhere else.
class ParatrooperTest : public ::testing::Test {
protected:
    void SetUp() override {
        GGame& game = script.Game();
        if (!game.world.worldObjects) game.world.worldObjects = std::make_unique<WorldOperator>();
        world = game.world.worldObjects.get();
        terrain.Attach(new cTerrain(nullptr, cString("cliff")));
        terrain->SetGridSize(1, 1);
        terrain->SetOrigin(-150.0f, -150.0f);
        cTerrainNode* node = terrain->CreateNodeAt(0, 0);
        for (int32_t column = 0; column < cTerrain::kNodeSamples; ++column)
            for (int32_t row = 0; row < cTerrain::kNodeSamples; ++row) {
                const float x = -150.0f + cTerrain::kSampleSpacing * static_cast<float>(column);
                node->GetGrid()->Set(x <= 0.0f ? 10.0f : 10.0f + 2.0f * x, column, row);
            }
        node->UpdateRange();
        terrain->UpdateHeightRange();
        auto* ground = new MLandscape;
        ground->AddToScene(nullptr, world, cMatrix4::Identity());
        ground->SetTerrain(terrain.Get());

        MSoldierGlobals* globals = GetSoldierGlobals();
        globals->parachuteOpenAltitudeMin = globals->parachuteOpenAltitudeMax = 100.0f;
        globals->maxParatrooperGradient = 40.0f * 3.1415927f / 180.0f;
        cls = std::make_unique<MParatrooper>(0, cString("Para"));
        cls->captureDuration = 5.0f;
        cls->capturePower = 30.0f;
        cls->damage = 50.0f;
        cls->flyTime = 1.0f;
    }
    void TearDown() override {
        script.Game().world.worldObjects.reset();
        cls.reset();
        DestroySoldierGlobals();
    }

    // A paratrooper of party 1 in the air at the point, falling at 0 m/s, released.
    Paratrooper& Trooper(const cVector3& at, int32_t party = 1) {
        auto* trooper = new Paratrooper();
        trooper->Place(*cls, party, at, cVector3{0.0f, -1.0f, 0.0f}, world);
        trooper->flying = true;
        trooper->SetLandingPoint(at);
        return *trooper;
    }
    MCommandBuilding& Building(int32_t party, const cVector3& at) {
        auto* building = new MCommandBuilding();
        building->party = party;
        building->active = true;
        building->maxHP = building->hp = 1000.0f;
        cMatrix4 pose;
        pose.SetTranslation(at);
        building->AddToScene(nullptr, world, pose);
        return *building;
    }
    // One world step as the passes run it, then a frame of the same length.
    static void WorldStep(Paratrooper& trooper) {
        trooper.Step(kStep);
        trooper.StorePrevious();
        if (!trooper.removalPending) trooper.FlightUpdate(kStep);
        RunStepTickers(kStep);
        trooper.UpdateAnimation(kStep);
    }
    // Steps until the paratrooper lies on the ground or in the sea with its chute closed (at most
    // a minute).
    static void Settle(Paratrooper& trooper) {
        for (int32_t i = 0; i < 1200 && !((trooper.landed || trooper.inWater) && trooper.openFraction == 0.0f); ++i)
            WorldStep(trooper);
    }

    cGameScript script;
    WorldOperator* world = nullptr;
    cRefPtr<cTerrain> terrain;
    std::unique_ptr<MParatrooper> cls;
};

} // namespace

TEST_F(ParatrooperTest, TheClassReadsItsKeysAndANameWithoutASoldierClassGivesNoFigure) {
    ASSERT_TRUE(script.Run("SoldierClass = { Rifleman = { Mesh = '' } }\n"
                           "Bullets = { [0] = { Type = 'Paratrooper', V0 = 4, SlowFactorClosed = 0.1,\n"
                           "  SlowFactorOpened = 0.9, OpenDuration = 1.5, CloseDuration = 2.5, CaptureDuration = 60,\n"
                           "  SoldierClass = 'Rifleman', SoldierAnim = 'stand', Damage = 12, CapturePower = 25 },\n"
                           "  [1] = { Type = 'Paratrooper', SoldierClass = 'Nobody' } }"));
    const auto* known = dynamic_cast<MParatrooper*>(GetBulletClass(0));
    const auto* unknown = dynamic_cast<MParatrooper*>(GetBulletClass(1));
    ASSERT_TRUE(known && unknown);
    EXPECT_FLOAT_EQ(known->slowFactorClosed, 0.1f);
    EXPECT_FLOAT_EQ(known->slowFactorOpened, 0.9f);
    EXPECT_FLOAT_EQ(known->openDuration, 1.5f);
    EXPECT_FLOAT_EQ(known->closeDuration, 2.5f);
    EXPECT_FLOAT_EQ(known->captureDuration, 60.0f);
    EXPECT_STREQ(known->soldierAnim.CStr(), "stand");
    EXPECT_FLOAT_EQ(known->damage, 12.0f);
    EXPECT_FLOAT_EQ(known->capturePower, 25.0f);
    EXPECT_NE(known->soldierClass, nullptr);
    EXPECT_EQ(unknown->soldierClass, nullptr);
    EXPECT_FLOAT_EQ(unknown->capturePower, 0.0f);
    EXPECT_TRUE(known->IsKindOf(49) && known->IsKindOf(42));
    ClearBulletClasses();
}

TEST_F(ParatrooperTest, SteeringWaitsTwoSecondsAndNeverRaisesASpeedAboveTheGlideLimit) {
    struct Case {
        const char* what;
        float v, offset, verticalSpeed, open, timeActive, expected;
    };
    // Closed: limit 5 x ramp, glide 0.3 x fall speed; open: 2.5 x ramp, 1.8 x fall speed.
    const Case cases[] = {
        {"before 2 s only the speed it has", 3.0f, 300.0f, -10.0f, 0.0f, 1.0f, 3.0f},
        {"at 2 s still nothing", 0.0f, 300.0f, -10.0f, 0.0f, 2.0f, 0.0f},
        {"half way up the ramp, closed", 0.0f, 300.0f, -10.0f, 0.0f, 2.5f, 0.125f},
        {"open, full strength, away", 0.0f, -300.0f, -10.0f, 1.0f, 5.0f, -0.125f},
        {"a third of a near offset", 0.0f, 3.0f, -10.0f, 1.0f, 5.0f, 0.05f},
        {"closed glide caps at 3", 2.9f, 300.0f, -10.0f, 0.0f, 5.0f, 3.0f},
        {"open glide lets it pass", 2.9f, 300.0f, -10.0f, 1.0f, 5.0f, 3.025f},
        {"open glide caps at 18", 17.9f, 300.0f, -10.0f, 1.0f, 5.0f, 18.0f},
        {"a faster one is not raised", 8.0f, 300.0f, -10.0f, 0.0f, 5.0f, 8.0f},
        {"nor braked beyond the steering", 8.0f, -300.0f, -10.0f, 0.0f, 5.0f, 7.75f},
        {"the glide follows the fall speed", 0.0f, 300.0f, -0.1f, 0.0f, 5.0f, 0.03f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Paratrooper::SteerComponent(c.v, c.offset, c.verticalSpeed, c.open, c.timeActive, kStep),
                    c.expected, 1e-5f)
            << c.what;
    EXPECT_FLOAT_EQ(Paratrooper::MapRange(0.6f, 0.2f, 5.0f, 1.0f, 2.5f), 3.75f);
    EXPECT_FLOAT_EQ(Paratrooper::MapRange(0.7f, 0.5f, 0.3f, 1.0f, 1.8f), 0.9f);
    EXPECT_FLOAT_EQ(Paratrooper::MapRange(0.7f, 0.5f, 0.3f, 0.5f, 1.8f), 0.3f);
    // One drop spreads over 23 depths: ids 23 apart share one.
    for (auto [id, margin] : {std::pair{0, 80.0f}, {1, 83.0f}, {22, 146.0f}, {23, 80.0f}, {47, 83.0f}})
        EXPECT_FLOAT_EQ(Paratrooper::PullMargin(id), margin) << id;
}

TEST_F(ParatrooperTest, TheDragFollowsTheChuteAndGravityPullsEveryStep) {
    cls->slowFactorClosed = 0.5f;
    cls->slowFactorOpened = 2.0f;
    Paratrooper& trooper = Trooper({-100.0f, 500.0f, 0.0f});
    trooper.part.velocity = {0.0f, -10.0f, 0.0f};
    trooper.Glide(kStep);
    // -10 + 10 x 0.05 x 0.5, then 9.81 x 0.05 down.
    EXPECT_NEAR(trooper.part.velocity.y, -10.2405f, 1e-4f);
    trooper.openFraction = 1.0f;
    trooper.part.velocity = {0.0f, -10.0f, 0.0f};
    trooper.Glide(kStep);
    EXPECT_NEAR(trooper.part.velocity.y, -9.4905f, 1e-4f);
}

TEST_F(ParatrooperTest, TheChuteOpensAtTheDrawnHeightAboveTheGroundOrTheSea) {
    struct Case {
        const char* what;
        cVector3 at;
        float ground;
    };
    // 100 m above ground at 10 m over land, above the sea level over the sea.
    const Case cases[] = {{"over land", {-100.0f, 300.0f, 0.0f}, 10.0f},
                          {"over the sea", {400.0f, 300.0f, 0.0f}, 0.0f}};
    for (const Case& c : cases) {
        Paratrooper& trooper = Trooper(c.at);
        EXPECT_FLOAT_EQ(trooper.openAltitude, 100.0f);
        float before = c.at.y;
        for (int32_t i = 0; i < 400 && trooper.openFraction == 0.0f; ++i) {
            before = trooper.GetWorldPosition().y;
            WorldStep(trooper);
        }
        EXPECT_EQ(trooper.anim, Paratrooper::kOpen) << c.what;
        EXPECT_GT(before - c.ground, 100.0f) << c.what;
        EXPECT_LE(trooper.GetWorldPosition().y - c.ground, 100.0f) << c.what;
        // Open from here on: the opened drag (0) and the fall's speed so far.
        EXPECT_FLOAT_EQ(trooper.openFraction, 1.0f) << c.what;
    }
    // Half a metre above the ground at rest it is still in the air.
    Paratrooper& hovering = Trooper({-100.0f, 10.5f, 0.0f});
    hovering.Step(kStep);
    EXPECT_FALSE(hovering.landed);
    // Dropped below its opening height, it opens at the first flight update.
    Paratrooper& low = Trooper({-100.0f, 60.0f, 0.0f});
    low.FlightUpdate(kStep);
    EXPECT_FLOAT_EQ(low.openFraction, 1.0f);
}

TEST_F(ParatrooperTest, ALandedTrooperStandsForAForeignBuildingCountsForItsCaptureAndLeavesInTime) {
    MCommandBuilding& building = Building(2, {-60.0f, 10.0f, 0.0f});
    Paratrooper& trooper = Trooper({-100.0f, 30.0f, 0.0f});
    Settle(trooper);
    ASSERT_TRUE(trooper.landed);
    EXPECT_FLOAT_EQ(trooper.GetWorldPosition().y, 10.0f);
    EXPECT_FALSE(trooper.tooSteep);
    WorldStep(trooper);
    EXPECT_EQ(trooper.TargetBuilding(), &building);
    EXPECT_FALSE(trooper.soldierPending);
    ASSERT_EQ(building.Paratroopers().size(), 1u);
    // More steps register it once only.
    for (int32_t i = 0; i < 5; ++i)
        WorldStep(trooper);
    EXPECT_EQ(building.Paratroopers().size(), 1u);
    // A neutral building takes no damage; the trooper's power of party 1 moves the progress to -30.
    EXPECT_FLOAT_EQ(building.hp, 1000.0f);
    building.EvaluateCapture();
    EXPECT_FLOAT_EQ(building.captureProgress, -30.0f);
    // Five seconds after its chute closed it goes, and the building forgets it.
    for (int32_t i = 0; i < 120 && !trooper.removalPending; ++i)
        WorldStep(trooper);
    EXPECT_TRUE(trooper.removalPending);
    EXPECT_GE(trooper.timeClosed, 5.0f);
    EXPECT_LT(trooper.timeClosed, 5.0f + 2.0f * kStep);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(building.Paratroopers().empty());
}

// The figure that stands for the landed trooper is shown only where the camera sees it: without a
// camera entity it stays as it is, a camera entity without a camera sees nothing and hides it.
TEST_F(ParatrooperTest, TheFigureIsHiddenWhereTheCameraDoesNotSeeIt) {
    ASSERT_TRUE(script.Run("SoldierClass = { Rifleman = { Mesh = '' } }"));
    cls->soldierClass = MSoldierClass::Get(cString("Rifleman"));
    ASSERT_NE(cls->soldierClass, nullptr);
    Building(2, {-60.0f, 10.0f, 0.0f});
    Paratrooper& trooper = Trooper({-100.0f, 30.0f, 0.0f});
    Settle(trooper);
    ASSERT_TRUE(trooper.landed);
    WorldStep(trooper);
    WorldStep(trooper);
    SEntity* figure = trooper.SoldierFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->active);
    MCockpitCamera camera;
    script.Game().SetCameraMover(&camera);
    WorldStep(trooper);
    EXPECT_FALSE(figure->active);
    script.Game().SetCameraMover(nullptr);
    MSoldierClass::ClearAll();
}

TEST_F(ParatrooperTest, AHostileBuildingIsWornDownBeyondItsArmourUntilItIsTheTroopersParty) {
    MCommandBuilding& building = Building(0, {-60.0f, 10.0f, 0.0f});
    building.armour = 20.0f;
    Paratrooper& trooper = Trooper({-100.0f, 30.0f, 0.0f});
    Settle(trooper);
    WorldStep(trooper);
    ASSERT_EQ(trooper.TargetBuilding(), &building);
    const float before = building.hp;
    trooper.FlightUpdate(kStep);
    // (50 - 20) x 0.05.
    EXPECT_NEAR(before - building.hp, 1.5f, 1e-4f);
    building.armour = 60.0f;
    trooper.FlightUpdate(kStep);
    EXPECT_NEAR(before - building.hp, 1.5f, 1e-4f);
    building.party = 1;
    trooper.FlightUpdate(kStep);
    EXPECT_TRUE(trooper.removalPending);
}

TEST_F(ParatrooperTest, TheSeaASteepSlopeAndNoForeignBuildingEndTheTrooperOnceItsChuteIsShut) {
    struct Case {
        const char* what;
        cVector3 at;
        int32_t buildingParty;
        cVector3 buildingAt;
        bool water, steep;
    };
    const Case cases[] = {
        {"the sea", {400.0f, 30.0f, 0.0f}, 2, {380.0f, 0.0f, 0.0f}, true, false},
        {"a 63 degree slope against 40", {100.0f, 240.0f, 0.0f}, 2, {80.0f, 170.0f, 0.0f}, false, true},
        {"its own party's building", {-100.0f, 30.0f, 0.0f}, 1, {-60.0f, 10.0f, 0.0f}, false, false},
        {"a building out of range", {-100.0f, 30.0f, 0.0f}, 2, {-100.0f, 10.0f, 201.0f}, false, false},
    };
    for (const Case& c : cases) {
        MCommandBuilding& building = Building(c.buildingParty, c.buildingAt);
        Paratrooper& trooper = Trooper(c.at);
        Settle(trooper);
        EXPECT_EQ(trooper.inWater, c.water) << c.what;
        // In the sea from the moment it is under the surface (a step or two of its fall since).
        if (c.water) {
            EXPECT_GT(trooper.GetWorldPosition().y, -10.0f) << c.what;
        }
        EXPECT_EQ(trooper.tooSteep, c.steep) << c.what;
        EXPECT_FALSE(trooper.removalPending) << c.what;
        trooper.Step(kStep);
        EXPECT_TRUE(trooper.removalPending) << c.what;
        RunStepTickers(kStep);
        EXPECT_TRUE(building.Paratroopers().empty()) << c.what;
        building.Remove(KillReason::kSoft);
        SEntity::ProcessKillsAndRemovals();
    }
}

TEST_F(ParatrooperTest, TheLandingPointIsPulledOntoLandOnceByItsIdsDepth) {
    AiMap& map = *GetAiMap();
    map.Reset();
    auto outline = std::make_unique<ZoneOutline>(0);
    ASSERT_TRUE(outline->Build({{-150.0f, -150.0f}, {0.0f, -150.0f}, {0.0f, 150.0f}, {-150.0f, 150.0f}}, kBorder));
    map.GetOrCreateGroup(0)->AddOutline(std::move(outline));
    Paratrooper& trooper = Trooper({-200.0f, 500.0f, 20.0f});
    EXPECT_FLOAT_EQ(trooper.LandingPoint().y, -1000.0f);
    trooper.Glide(kStep);
    EXPECT_NEAR(trooper.LandingPoint().x, -150.0f + Paratrooper::PullMargin(trooper.Id()), 1e-3f);
    EXPECT_NEAR(trooper.LandingPoint().z, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(trooper.LandingPoint().y, 10.0f);
    // Once only: a new point stays where it is given.
    trooper.SetLandingPoint({-300.0f, 0.0f, 0.0f});
    trooper.Glide(kStep);
    EXPECT_FLOAT_EQ(trooper.LandingPoint().x, -300.0f);
    map.Reset();
}

TEST_F(ParatrooperTest, ItsMessagesCarryTheLandingPointAndPointsThatAreNoPlaceAreRefused) {
    Paratrooper& trooper = Trooper({-100.0f, 300.0f, 0.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MParatrooperLandingPosMsg position;
    position.entityId = trooper.Id();
    position.landing = {-90.0f, 55.0f, 7.0f};
    EXPECT_TRUE(trooper.HandleMessage(position));
    // The height is the ground's under the point.
    EXPECT_FLOAT_EQ(trooper.LandingPoint().x, -90.0f);
    EXPECT_FLOAT_EQ(trooper.LandingPoint().y, 10.0f);
    EXPECT_FLOAT_EQ(trooper.LandingPoint().z, 7.0f);
    position.landing = {nan, 0.0f, 0.0f};
    EXPECT_TRUE(trooper.HandleMessage(position));
    EXPECT_FLOAT_EQ(trooper.LandingPoint().x, -90.0f);

    std::unique_ptr<MBombCreateMsg> create = trooper.MakeCreateMessage();
    auto* paraCreate = dynamic_cast<MParatrooperCreateMsg*>(create.get());
    ASSERT_NE(paraCreate, nullptr);
    EXPECT_EQ(paraCreate->type, MT_PARATROOPER_CREATE);
    EXPECT_FLOAT_EQ(paraCreate->landing.z, 7.0f);
    Paratrooper& copy = Trooper({-100.0f, 300.0f, 0.0f});
    copy.ApplyCreateMessage(*paraCreate);
    EXPECT_FLOAT_EQ(copy.LandingPoint().x, -90.0f);
    paraCreate->landing.y = std::numeric_limits<float>::infinity();
    copy.SetLandingPoint({-50.0f, 0.0f, 0.0f});
    copy.ApplyCreateMessage(*paraCreate);
    EXPECT_FLOAT_EQ(copy.LandingPoint().x, -50.0f);
}

TEST_F(ParatrooperTest, EachDrawsItsOpeningHeightInTheTuningsBandAndTheBuildingListKeepsTheOthers) {
    MSoldierGlobals* globals = GetSoldierGlobals();
    globals->parachuteOpenAltitudeMin = 50.0f;
    globals->parachuteOpenAltitudeMax = 150.0f;
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int32_t i = 0; i < 20; ++i) {
        const float drawn = Trooper({-100.0f, 300.0f, 0.0f}).openAltitude;
        lowest = std::min(lowest, drawn);
        highest = std::max(highest, drawn);
    }
    EXPECT_GE(lowest, 50.0f);
    EXPECT_LE(highest, 150.0f);
    EXPECT_GT(highest - lowest, 10.0f);

    // Removing the first of three moves the last into its place; an absent one changes nothing.
    MCommandBuilding& building = Building(2, {-60.0f, 10.0f, 0.0f});
    Paratrooper& a = Trooper({-100.0f, 300.0f, 0.0f});
    Paratrooper& b = Trooper({-100.0f, 300.0f, 0.0f});
    Paratrooper& c = Trooper({-100.0f, 300.0f, 0.0f});
    for (Paratrooper* trooper : {&a, &b, &c})
        building.AddParatrooper(trooper);
    building.RemoveParatrooper(&a);
    EXPECT_EQ(building.Paratroopers(), (std::vector<Paratrooper*>{&c, &b}));
    building.RemoveParatrooper(&a);
    EXPECT_EQ(building.Paratroopers().size(), 2u);
    building.RemoveParatrooper(&c);
    building.RemoveParatrooper(&b);
    EXPECT_TRUE(building.Paratroopers().empty());
}

TEST_F(ParatrooperTest, TheCaptureCreditsTheDroppingPlanesPlayerWithThePlanesPowerups) {
    MCommandBuilding& building = Building(2, {-60.0f, 10.0f, 0.0f});
    building.captureValue = 60;
    building.captureDecay = 0.0f;
    for (int32_t slot : {5, 6}) {
        g_World->SlotRecord(slot)->party = 1;
        g_World->OwnPositionRecord(slot)->party = 1;
    }
    // The unit that dropped one trooper belongs to player 6; the other trooper is player 5's own.
    MCommandBuilding& carrier = Building(1, {4000.0f, 0.0f, 0.0f});
    carrier.SetOwner(6);
    ASSERT_NE(carrier.Id(), 0);
    Paratrooper& dropped = Trooper({-100.0f, 300.0f, 0.0f});
    dropped.part.SetOwner(&carrier);
    Paratrooper& own = Trooper({-90.0f, 300.0f, 0.0f});
    own.ownerPlayer = 5;
    building.AddParatrooper(&dropped);
    building.AddParatrooper(&own);
    // 30 each: the tie goes to the first slot.
    building.EvaluateCapture();
    EXPECT_EQ(building.party, 1);
    EXPECT_EQ(building.owner, 5);

    // A capture power-up of 2 on the plane doubles player 6's share, not the party's total.
    building.SetOwnerPlayer(MCommandBuilding::kNeutralPlayer, true);
    building.invincibleTime = 0.0f;
    building.captureValue = 100;
    MPowerupManager& powerups = *GetPowerupManager();
    MPowerupEffect effect;
    effect.kind = MCommandBuilding::kCapturePowerup;
    effect.unit = carrier.Id();
    effect.value = 2.0f;
    powerups.InsertEffect(effect);
    building.EvaluateCapture();
    EXPECT_FLOAT_EQ(building.captureProgress, -60.0f);
    building.EvaluateCapture();
    EXPECT_EQ(building.owner, 6);
    powerups.Clear();
}

TEST_F(ParatrooperTest, OnlyAnActiveHostTellsTheLandingPointAndTakesTheCarriersPlayer) {
    MCommandBuilding& carrier = Building(1, {4000.0f, 0.0f, 0.0f});
    carrier.SetOwner(6);
    Paratrooper& trooper = Trooper({-100.0f, 300.0f, 0.0f});
    trooper.part.SetOwner(&carrier);
    trooper.SetLandingPoint({-90.0f, 0.0f, 0.0f});
    EXPECT_EQ(trooper.ownerPlayer, Paratrooper::kNoPlayer);
    MMultiPlayer& session = g_World->session;
    session.SetMode(MMultiPlayer::kModeHost);
    // On its way back to the front end the host tells nobody anything more.
    session.deferredLeave = true;
    trooper.SetLandingPoint({-80.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(trooper.LandingPoint().x, -80.0f);
    EXPECT_EQ(trooper.ownerPlayer, Paratrooper::kNoPlayer);
    session.deferredLeave = false;
    trooper.SetLandingPoint({-70.0f, 0.0f, 0.0f});
    EXPECT_EQ(trooper.ownerPlayer, 6);
    session.SetMode(MMultiPlayer::kModeNone);
}
