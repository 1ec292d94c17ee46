#include "ai/ship/ShipTargetSelector.h"

#include "../../units/naval/ShipFixture.h"
#include "units/Formation.h"
#include "units/PartyRecon.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/update/StepTicker.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// A type test that answers the listed codes.
std::function<bool(int32_t)> Answers(std::initializer_list<int32_t> codes) {
    std::vector<int32_t> list(codes);
    return [list](int32_t code) {
        for (int32_t c : list)
            if (c == code) return true;
        return false;
    };
}

TEST(ShipTargetSelectorTest, PreferenceListsByOwnKind) {
    struct Case {
        const char* what;
        std::initializer_list<int32_t> own;
        float range;
        int32_t first;
        int32_t last;
        bool lastGivesOrder;
    };
    using namespace UnitType;
    const Case cases[] = {
        {"torpedo boat", {6, kTorpedoBoat}, 2500.0f, kSubmarine, kBattleship, true},
        {"destroyer", {6, kDestroyer}, 3500.0f, kMothership, kTorpedoBoat, true},
        {"cruiser", {6, kCruiser}, 3000.0f, kDestroyer, kTorpedoBoat, true},
        {"battleship", {6, kBattleship}, 3500.0f, kBattleship, kTorpedoBoat, false},
        {"submarine", {6, kSubmarine}, 3000.0f, kMothership, kTorpedoBoat, false},
        // The torpedo boat's test comes first.
        {"both kinds", {6, kDestroyer, kTorpedoBoat}, 2500.0f, kSubmarine, kBattleship, true},
    };
    for (const Case& c : cases) {
        float range = -1.0f;
        const auto list = ShipTargetSelector::PreferencesFor(Answers(c.own), range);
        ASSERT_EQ(list.size(), 7u) << c.what;
        EXPECT_FLOAT_EQ(range, c.range) << c.what;
        EXPECT_EQ(list.front().typeCode, c.first) << c.what;
        EXPECT_EQ(list.back().typeCode, c.last) << c.what;
        EXPECT_EQ(list.back().giveOrder, c.lastGivesOrder) << c.what;
    }
    // A battleship fires at submarines but orders no attack move at them.
    float range = 0.0f;
    const auto battleship = ShipTargetSelector::PreferencesFor(Answers({6, kBattleship}), range);
    EXPECT_EQ(battleship[4].typeCode, kSubmarine);
    EXPECT_FALSE(battleship[4].giveOrder);
    EXPECT_TRUE(battleship[3].giveOrder);
    for (auto own : {kCargo, kMothership, kLandingShip}) {
        EXPECT_TRUE(ShipTargetSelector::PreferencesFor(Answers({6, own}), range).empty());
        EXPECT_FLOAT_EQ(range, 0.0f);
    }
}

TEST(ShipTargetSelectorTest, AnEarlierKindBeatsANearerLaterOne) {
    // A destroyer's carrier (first of 7) at 3400 against a cruiser (fifth) at 3000.
    EXPECT_FLOAT_EQ(ShipTargetSelector::Score(7, 1, 3400.0f), 56600.0f);
    EXPECT_FLOAT_EQ(ShipTargetSelector::Score(7, 5, 3000.0f), 17000.0f);
    // Two of a kind: the nearer.
    EXPECT_GT(ShipTargetSelector::Score(7, 2, 900.0f), ShipTargetSelector::Score(7, 2, 1000.0f));
    // The last entry scores below the scan's starting 0: never chosen.
    EXPECT_LT(ShipTargetSelector::Score(7, 7, 1.0f), 0.0f);
}

TEST(ShipTargetSelectorTest, AcceptanceInsideTheUnitsOwnOrder) {
    struct Case {
        float candidate;
        float stored;
        bool accepted;
    };
    const Case cases[] = {
        {-5.0f, ShipTargetSelector::kNoScore, true},
        {1.0f, ShipTargetSelector::kNoScore, true},
        {20000.0f, 16000.0f, false}, // needs more than 20000
        {20001.0f, 16000.0f, true},
        {16000.0f, 16000.0f, false},
        {10000.0f, 16000.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShipTargetSelector::Accepts(c.candidate, c.stored), c.accepted) << c.candidate << " vs " << c.stored;
}

// A follower given an order of its own leaves its formation, but only in the step's serial part:
// the selector itself runs on the worker pool beside the other members' jobs.
class SelectorFormationTest : public ShipFixture {
protected:
    void TearDown() override {
        if (ship && ship->formation) ship->formation->RemoveUnit(wing.get());
        if (ship && ship->formation) ship->formation->RemoveUnit(ship.get());
        wing.reset();
        ShipFixture::TearDown();
    }
    MDestroyerShip& Wing() {
        wing = std::make_unique<MDestroyerShip>();
        wing->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({-60.0f, -0.5f, -150.0f});
        wing->SetLocalMatrix(pose);
        wing->maxSpeed = shipClass->maxSpeed;
        wing->maxHP = wing->hp = 1000.0f;
        wing->active = true;
        wing->CreateHull(scene.get());
        wing->CreateCommandPart();
        wing->StoreTransform();
        return *wing;
    }
    // The selector the ship's unit part made.
    static ShipTargetSelector* SelectorOf(MDestroyerShip& s) {
        return dynamic_cast<ShipTargetSelector*>(s.gameUnit->aiHelper.get());
    }
    // One period of the wing's selector.
    static void Select(MDestroyerShip& s) {
        ShipTargetSelector* selector = SelectorOf(s);
        ASSERT_NE(selector, nullptr);
        selector->Update(ShipTargetSelector::kPeriod + 1.0f);
    }
    std::unique_ptr<MDestroyerShip> wing;
};

TEST_F(SelectorFormationTest, AFollowerWithAnOrderOfItsOwnLeavesInTheSerialPart) {
    MDestroyerShip& lead = Launch();
    MDestroyerShip& follower = Wing();
    MFormation* formation = MFormation::Create(&lead);
    ASSERT_TRUE(formation->AddUnit(&follower));

    follower.gameUnit->SetCommand(&g_orderKinds.follow, OrderTarget(&lead));
    // The head order is current from the unit's first update on.
    follower.gameUnit->commandMode = 1;
    ASSERT_NO_FATAL_FAILURE(Select(follower));
    RunStepTickers(0.05f);
    EXPECT_EQ(follower.formation, formation) << "following is its station";

    follower.gameUnit->ClearCommands();
    follower.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{1500.0f, 0.0f, 1500.0f}));
    ASSERT_EQ(follower.gameUnit->GetCurrentOrder(), &g_orderKinds.moveto);
    ASSERT_EQ(follower.formation, formation);
    ASSERT_NO_FATAL_FAILURE(Select(follower));
    // Ordered back to its station before the serial part: it stays.
    follower.gameUnit->ClearCommands();
    follower.gameUnit->SetCommand(&g_orderKinds.follow, OrderTarget(&lead));
    RunStepTickers(0.05f);
    EXPECT_EQ(follower.formation, formation) << "following again";

    follower.gameUnit->ClearCommands();
    follower.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{1500.0f, 0.0f, 1500.0f}));
    ASSERT_NO_FATAL_FAILURE(Select(follower));
    EXPECT_EQ(follower.formation, formation) << "not inside the selector's own step";
    RunStepTickers(0.05f);
    EXPECT_EQ(follower.formation, nullptr);
    EXPECT_EQ(lead.formation == nullptr || lead.formation->Count() == 1, true);
}

// A ship of one kind as recon lists it: it answers the ship code and its kind.
class KindOfShip : public SGameEntity {
public:
    KindOfShip(int32_t kind, cVector3 at) : SGameEntity(true, 0), kind(kind) {
        cMatrix4 pose;
        pose.SetTranslation(at);
        SetLocalMatrix(pose);
        active = true;
    }
    bool IsType(int32_t code) const override {
        return code == UnitType::kShip || code == kind || SGameEntity::IsType(code);
    }

private:
    int32_t kind;
};

// The destroyer's scoring of the candidates it is shown (its list: carrier, submarine, battleship,
// destroyer, cruiser, cargo, torpedo boat; 3500 of range, in three dimensions).
// The same ship fixture, for the scoring.
class SelectorScoringTest : public SelectorFormationTest {};

TEST_F(SelectorScoringTest, TheDestroyerScoresEachKindByItsPlaceAndDistance) {
    using namespace UnitType;
    MDestroyerShip& own = Launch();
    ShipTargetSelector* selector = SelectorOf(own);
    ASSERT_NE(selector, nullptr);
    struct Candidate {
        int32_t kind;
        cVector3 at;
        bool dead = false;
    };
    struct Case {
        const char* what;
        std::vector<Candidate> shown;
        int32_t chosen; // index into shown, -1 for none
        float score;
        bool order;
    };
    const Case cases[] = {
        {"a carrier at 3400 before a cruiser at 3000", {{kCruiser, {0, 0, 3000}}, {kMothership, {0, 0, 3400}}}, 1,
         56600.0f, true},
        {"the nearer of two cruisers", {{kCruiser, {0, 0, 1000}}, {kCruiser, {0, 0, -900}}}, 1, 19100.0f, true},
        {"the first kind when alone", {{kMothership, {1200, 0, 1600}}}, 0, 58000.0f, true},
        {"a torpedo boat, the last entry, even close by", {{kTorpedoBoat, {0, 0, 100}}}, -1, 0.0f, false},
        {"a carrier beyond the range", {{kMothership, {0, 0, 3600}}}, -1, 0.0f, false},
        {"a carrier 3605 away in three dimensions", {{kMothership, {0, 3000, 2000}}}, -1, 0.0f, false},
        {"a sunk carrier", {{kMothership, {0, 0, 500}, true}, {kCargo, {0, 0, 800}}}, 1, 9200.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<KindOfShip>> shown;
        selector->best = nullptr;
        selector->bestScore = 0.0f;
        selector->bestGivesOrder = false;
        for (const Candidate& candidate : c.shown) {
            shown.push_back(std::make_unique<KindOfShip>(candidate.kind, candidate.at));
            shown.back()->deadMeat = candidate.dead;
            selector->Consider(shown.back().get());
        }
        EXPECT_EQ(selector->best, c.chosen < 0 ? nullptr : shown[static_cast<size_t>(c.chosen)].get());
        EXPECT_NEAR(selector->bestScore, c.score, 0.01f);
        EXPECT_EQ(selector->bestGivesOrder, c.order);
    }
    // Something that is no ship is no candidate, whatever kind it claims.
    class NoShip : public SGameEntity {
    public:
        NoShip() : SGameEntity(true, 0) { active = true; }
        bool IsType(int32_t code) const override { return code == kMothership || SGameEntity::IsType(code); }
    } notAShip;
    selector->best = nullptr;
    selector->bestScore = 0.0f;
    selector->Consider(&notAShip);
    EXPECT_EQ(selector->best, nullptr);
}

// Out in the border zone a ship is a target only while its order brings it back: one that cruises
// or retreats is leaving the map.
TEST_F(SelectorScoringTest, ABorderZoneShipCountsUnlessItsOrderKeepsItOut) {
    GameWorld game;
    game.playfield.Setup(kGameModeSingle, {}, 2000.0f, 2000.0f);
    MDestroyerShip& own = Launch();
    ShipTargetSelector* selector = SelectorOf(own);
    ASSERT_NE(selector, nullptr);
    MDestroyerShip& outside = Wing();
    cMatrix4 pose;
    pose.SetTranslation({0.0f, -0.5f, 2500.0f});
    outside.SetLocalMatrix(pose);
    outside.StoreTransform();
    ASSERT_TRUE(game.IsInBorderZone(outside.GetWorldPosition()));
    struct Case {
        const char* what;
        UnitOrderType* order;
        bool target;
    };
    const Case cases[] = {
        {"no order", nullptr, true},
        {"stopped", &g_orderKinds.stop, true},
        {"cruising out", &g_orderKinds.cruise, false},
        {"retreating", &g_orderKinds.retreat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The queue's head as an applied order leaves it.
        outside.gameUnit->orders[0].type = c.order;
        outside.gameUnit->commandMode = c.order ? 1 : 0;
        ASSERT_EQ(outside.GetActiveOrder(), c.order);
        selector->best = nullptr;
        selector->bestScore = 0.0f;
        selector->Consider(&outside);
        EXPECT_EQ(selector->best == &outside, c.target);
    }
}

// A submarine is engaged on the surface, or below it only by a ship with depth charges (the gun
// functions 8 and 9); any other ship always.
TEST_F(SelectorScoringTest, ASubmergedSubmarineIsEngagedOnlyWithDepthCharges) {
    MDestroyerShip& own = Launch();
    MSubmarine submarine;
    submarine.depthHeights = {-2.0f, -40.0f, -80.0f, -120.0f};
    // The surface band ends a third of the way to the second depth: (-2 - 40) / 3 = -14.
    struct Case {
        const char* what;
        float y;
        int32_t function;
        bool engaged;
    };
    const Case cases[] = {
        {"surfaced, no charges", -13.0f, -1, true},
        {"submerged, no charges", -15.0f, -1, false},
        {"submerged, depth charges", -15.0f, 8, true},
        {"submerged, charge launchers", -15.0f, 9, true},
        {"submerged, other guns", -15.0f, 2, false},
    };
    MDestroyerShip& surface = Wing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cMatrix4 pose;
        pose.SetTranslation({0.0f, c.y, 500.0f});
        submarine.SetLocalMatrix(pose);
        for (auto& list : own.gunLists) list.clear();
        if (c.function >= 0) own.gunLists[static_cast<size_t>(c.function)].push_back(nullptr);
        EXPECT_EQ(ShipTargetSelector::CanEngage(&own, &submarine), c.engaged);
        EXPECT_TRUE(ShipTargetSelector::CanEngage(&own, &surface));
    }
    for (auto& list : own.gunLists) list.clear();
}

// The scan walks the enemies the party has made out, leaving dummy targets and ids that name
// nothing aside, and starts from nothing each time.
TEST_F(SelectorScoringTest, TheScanTakesThePartysEnemiesButNoDummies) {
    using namespace UnitType;
    MDestroyerShip& own = Launch();
    own.party = 0;
    ShipTargetSelector* selector = SelectorOf(own);
    ASSERT_NE(selector, nullptr);
    class Dummy : public KindOfShip {
    public:
        using KindOfShip::KindOfShip;
        bool IsType(int32_t code) const override { return code == kDummyTarget || KindOfShip::IsType(code); }
    };
    KindOfShip cruiser(kCruiser, {0, 0, 2000});
    Dummy decoy(kMothership, {0, 0, 500});
    PartyRecon* recon = GetPartyRecon(0);
    ASSERT_NE(recon, nullptr);
    const std::vector<int32_t> saved = recon->enemyList;
    recon->enemyList = {decoy.Id(), 4000, cruiser.Id()};
    selector->best = &own;
    selector->bestScore = 1e9f;
    selector->Scan();
    EXPECT_EQ(selector->best, &cruiser);
    EXPECT_FLOAT_EQ(selector->bestScore, 18000.0f);
    recon->enemyList.clear();
    selector->Scan();
    EXPECT_EQ(selector->best, nullptr);
    EXPECT_FLOAT_EQ(selector->bestScore, 0.0f);
    recon->enemyList = saved;
}


// One period of the selector: nothing before its 1 s countdown falls due; then the best enemy
// goes to the weapons as fire target and, for a kind the list hunts, to the navigator as the
// internal "attackmove" order; with automatic targeting off the unit's own order is dropped.
TEST_F(SelectorScoringTest, TheUpdateHandsTheBestEnemyToTheWeaponsAndTheNavigator) {
    using namespace UnitType;
    MDestroyerShip& own = Launch();
    own.party = 0;
    ShipTargetSelector* selector = SelectorOf(own);
    ASSERT_NE(selector, nullptr);
    MShipGameUnit& unit = *own.gameUnit;
    // A unit, so that the weapons' message names it by its id.
    class Unit : public KindOfShip {
    public:
        using KindOfShip::KindOfShip;
        bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || KindOfShip::IsType(code); }
    };
    Unit cruiser(kCruiser, {0, 0, 2000});
    PartyRecon* recon = GetPartyRecon(0);
    ASSERT_NE(recon, nullptr);
    const std::vector<int32_t> saved = recon->enemyList;
    recon->enemyList = {cruiser.Id()};

    // Not yet due: the countdown runs down, nothing is chosen.
    selector->countdown = 0.5f;
    selector->Update(0.25f);
    EXPECT_FLOAT_EQ(selector->countdown, 0.25f);
    EXPECT_EQ(unit.GetFireTarget(), nullptr);
    EXPECT_EQ(unit.internalCommand.type, nullptr);

    // Due (0.25 + 1 - 0.5 after it): the cruiser, fifth of seven at 2000, scores 18000.
    selector->Update(0.5f);
    EXPECT_FLOAT_EQ(selector->countdown, 0.75f);
    EXPECT_EQ(unit.GetFireTarget(), &cruiser);
    EXPECT_FLOAT_EQ(selector->storedScore, 18000.0f);
    EXPECT_EQ(unit.internalCommand.type, &g_orderKinds.attackmove);
    EXPECT_EQ(unit.internalCommand.target.GetEntity(), &cruiser);

    // Automatic targeting off while the unit runs its internal order: the order is dropped.
    unit.commandMode = 2;
    unit.internalState = MGameUnit::kStateRunning;
    selector->autoTargeting = false;
    selector->countdown = 0.0f;
    selector->Update(0.1f);
    EXPECT_EQ(unit.internalCommand.type, nullptr);
    selector->autoTargeting = true;
    recon->enemyList = saved;
}

} // namespace
