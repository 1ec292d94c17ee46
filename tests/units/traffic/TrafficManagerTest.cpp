// The traffic manager: the party pairs of its globals' file, the scene's groups made once, a
// ship's groups in order and their removal, the idle crew killed in a box, and its deletion with
// the groups of two ships interleaved.
#include "units/traffic/TrafficManager.h"

#include "core/text/TextLexer.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/paths/PathEntities.h"
#include "units/traffic/SceneTrafficGroup.h"
#include "units/traffic/ShipIdleGroup.h"
#include "units/traffic/ShipTrafficGroup.h"
#include "units/traffic/TrafficItemList.h"
#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

namespace {

// The type code of a path entity that a ship carries.
constexpr int32_t kEntityPathType = 72;

class TrafficManagerTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        GetTrafficItemList()->Clear();
        shipClass.Attach(new MDestroyer());
        MDestroyer& c = *shipClass.Get();
        c.width = 10.0f;
        c.length = 100.0f;
        c.height = 9.0f;
        // A deck path of 6 points along the ship and three idle places: bow, amidships, stern.
        c.deckPaths = {{{0, 5, -40}, {0, 5, -20}, {0, 5, 0}, {0, 5, 10}, {0, 5, 20}, {0, 5, 40}}};
        for (float z : {40.0f, 0.0f, -40.0f}) {
            cMatrix4 at;
            at.SetTranslation({2.0f, 5.0f, z});
            c.deckIdleFrames.push_back(at);
        }
        MShipClass::DeckTraffic entry;
        entry.params = TrafficParams::SceneDefaults();
        entry.params.startPt = 3;
        entry.params.endPt = 1;
        entry.params.rowGap = 10.0f;
        entry.params.templates[1] = 1.0f;
        c.deckTraffic = {entry, entry};
        TrafficParams idle;
        idle.templates[1] = 1.0f;
        idle.anims[cString("idle")] = 1.0f;
        c.idleCrew = {idle, idle, idle};
        manager->Load(script.Context());
    }
    void TearDown() override {
        world().traffic.reset();
        ships.clear();
        GetTrafficItemList()->Clear();
        cTrafficTestWorld::TearDown();
    }

    MShip& Ship(const cVector3& at = {}) {
        auto* ship = new MDestroyerShip();
        ship->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation(at);
        ship->AddToScene(nullptr, world().worldObjects.get(), pose);
        ship->active = true;
        ships.push_back(ship);
        return *ship;
    }

    cRefPtr<MDestroyer> shipClass;
    std::vector<MShip*> ships;
};

} // namespace

TEST_F(TrafficManagerTest, ThePartyPairsComeFromTheGlobalsFileAndMissingTablesAreEmpty) {
    cScriptFolder folder;
    folder.Write("Scripts/datatables/TrafficGlobals.lua",
                 "PartyPairs = { Soldiers = { Rifleman = 'Sentry', [3] = 'Three', bad = {} }, Vehicles = 5 }");
    TrafficManager loaded;
    loaded.Load(script.Context());
    ASSERT_NE(loaded.GetRootItem(), nullptr);
    EXPECT_EQ(loaded.SoldierPairs().size(), 2u);
    EXPECT_STREQ(loaded.SoldierPairs().at(cString("RIFLEMAN")).CStr(), "Sentry");
    EXPECT_STREQ(loaded.SoldierPairs().at(cString("3")).CStr(), "Three");
    EXPECT_TRUE(loaded.VehiclePairs().empty());

    folder.Write("Scripts/datatables/TrafficGlobals.lua", "Other = {}");
    ASSERT_TRUE(script.Run("PartyPairs = nil"));
    TrafficManager none;
    none.Load(script.Context());
    EXPECT_TRUE(none.SoldierPairs().empty());
    EXPECT_NE(none.GetRootItem(), nullptr);
}

TEST_F(TrafficManagerTest, SceneGroupsAreMadeOnceAndRecordsWithoutTrafficMakeNone) {
    GamePath& path = StraightPath(6, 40.0f);
    path.SetName("road");
    const std::string text = "{ item column { path = road properties { startPt = I 0; endPt = I 5; "
                             "templates { Rifleman = I 1; } } } item boat { path = road } }";
    cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), ";{}=:(,)");
    ASSERT_TRUE(manager->ReadSceneSection(lexer));
    ASSERT_EQ(GetTrafficItemList()->Count(), 2);
    cDebugLogCapture log;
    manager->BuildSceneTraffic();
    manager->BuildSceneTraffic();
    EXPECT_EQ(manager->GetRootItem()->Children().size(), 1u);
    TrafficItem* group = manager->SceneGroup(&GetTrafficItemList()->Item(0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, manager->GetRootItem()->Children().front());
    EXPECT_EQ(manager->SceneGroup(&GetTrafficItemList()->Item(1)), nullptr);
    EXPECT_TRUE(log.Has("TrafficManager::BuildSceneTraffic: 1 groups"));
    EXPECT_TRUE(log.Has("TrafficGroup boat: no template: no traffic"));
}

TEST_F(TrafficManagerTest, AShipGetsItsDeckGroupsThenItsIdleCrewInOrder) {
    MShip& ship = Ship();
    cDebugLogCapture log;
    manager->RegisterShip(&ship);
    manager->RegisterShip(&ship);
    const std::vector<TrafficItem*>* groups = manager->ShipGroups(&ship);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->size(), 3u);
    EXPECT_TRUE(log.Has(std::string("TrafficManager::RegisterShip ") + ship.GetName() + ": 2 traffic, 1 idle"));
    auto* deck = dynamic_cast<ShipTrafficGroup*>((*groups)[0]);
    ASSERT_NE(deck, nullptr);
    EXPECT_NE(dynamic_cast<ShipTrafficGroup*>((*groups)[1]), nullptr);
    EXPECT_EQ((*groups)[2]->Kind(), TrafficItem::kShipIdle);
    // startPt 3 above endPt 1: the whole path, backwards.
    EXPECT_EQ(deck->Params().startPt, 5);
    EXPECT_EQ(deck->Params().endPt, 0);
    EXPECT_TRUE(deck->Reversed());
    // Each ship starts at its own phase of up to a minute.
    EXPECT_FLOAT_EQ(deck->Progress(), SeedToUnit(ship.Id()) * 60.0f);

    TrafficItem* first = (*groups)[0];
    TrafficItem* third = (*groups)[2];
    delete (*groups)[1];
    EXPECT_EQ(*groups, (std::vector<TrafficItem*>{first, third}));
    manager->UnregisterUnit(&ship);
    EXPECT_FALSE(manager->IsRegistered(&ship));
    EXPECT_TRUE(manager->GetRootItem()->Children().empty());
}

TEST_F(TrafficManagerTest, DeletingTheManagerDeletesTheGroupsOfTwoShipsOnce) {
    MShip& one = Ship();
    MShip& two = Ship({100.0f, 0.0f, 0.0f});
    manager->RegisterShip(&one);
    manager->RegisterShip(&two);
    ASSERT_EQ(manager->GetRootItem()->Children().size(), 6u);
    view->eye = one.GetWorldPosition();
    manager->GetRootItem()->Update(0.1f);
    // Each group leaves its ship's list on the intact manager while the root goes (under the
    // address sanitizer a use of a freed list or group fails here).
    world().traffic.reset();
    manager = nullptr;
    for (MShip* ship : {&one, &two})
        for (SEntity* child = ship->firstChild; child; child = child->nextSibling)
            if (!child->IsType(kEntityPathType)) {
                EXPECT_TRUE(child->killed) << "the crew went with its group";
            }
}

TEST_F(TrafficManagerTest, TheIdleCrewInsideABoxIsGoneForGoodAndOthersStay) {
    MShip& ship = Ship({0.0f, 0.0f, 500.0f});
    manager->RegisterShip(&ship);
    auto* idle = static_cast<ShipIdleGroup*>(manager->ShipGroups(&ship)->back());
    ASSERT_EQ(idle->Count(), 3);
    view->eye = ship.GetWorldPosition();
    idle->Update(0.1f);
    ASSERT_NE(idle->Figure(0), nullptr);
    ASSERT_NE(idle->Figure(2), nullptr);
    MSceneObject* bow = idle->Figure(0);
    // A box that holds no place kills nobody, twice.
    for (int i = 0; i < 2; ++i) {
        manager->KillShipCrewInBox(&ship, {-10.0f, 0.0f, 510.0f}, {10.0f, 10.0f, 530.0f});
        for (int32_t p = 0; p < 3; ++p)
            EXPECT_FALSE(idle->Dead(p)) << p;
    }
    // The bow place stands at (2, 5, 540) in the world: the bounds count as inside.
    manager->KillShipCrewInBox(&ship, {2.0f, 5.0f, 530.0f}, {10.0f, 10.0f, 540.0f});
    EXPECT_TRUE(idle->Dead(0));
    EXPECT_FALSE(idle->Dead(1));
    EXPECT_EQ(idle->Figure(0), nullptr);
    EXPECT_TRUE(bow->killed);
    EXPECT_NE(idle->Figure(1), nullptr);
    // The crew leaves and comes back: the bow place stays empty.
    view->camera = false;
    idle->Update(0.1f);
    EXPECT_EQ(idle->Figure(1), nullptr);
    view->camera = true;
    idle->Update(0.1f);
    EXPECT_EQ(idle->Figure(0), nullptr);
    EXPECT_NE(idle->Figure(1), nullptr);
    EXPECT_NE(idle->Figure(2), nullptr);
}

TEST_F(TrafficManagerTest, TheDeckFiguresStandUnderTheShipAndSailWithIt) {
    MShip& ship = Ship({0.0f, 0.0f, 500.0f});
    manager->RegisterShip(&ship);
    auto* deck = dynamic_cast<ShipTrafficGroup*>(manager->ShipGroups(&ship)->front());
    ASSERT_NE(deck, nullptr);
    // The deck path is an entity of its own under the ship, at the ship's frame.
    SEntity* pathEntity = deck->Params().path->GetOwner();
    ASSERT_NE(pathEntity, nullptr);
    EXPECT_TRUE(pathEntity->IsType(kEntityPathType));
    EXPECT_STREQ(pathEntity->GetClassName(), "EntityPath");
    EXPECT_EQ(pathEntity->parent, &ship);
    EXPECT_EQ(GetEntityPath(pathEntity), deck->Params().path);
    EXPECT_EQ(deck->Params().path->GetPointCount(), 6);

    view->eye = ship.GetWorldPosition();
    deck->Update(1.0f);
    ASSERT_FALSE(deck->Entities().empty());
    MSceneObject* figure = deck->Entities().front();
    EXPECT_EQ(figure->parent, &ship);
    // The figure stands on the deck line x = 0, y = 5 of the ship's space.
    EXPECT_NEAR(At(figure).x, 0.0f, 1e-4f);
    EXPECT_NEAR(At(figure).y, 5.0f, 1e-4f);
    const cVector3 before = figure->GetWorldPosition();
    EXPECT_NEAR(before.z, 500.0f + At(figure).z, 1e-3f);

    // The ship sails 100 m east and turns about: the figure goes with it without a step of its own.
    cMatrix4 moved;
    moved.m[0][0] = -1.0f;
    moved.m[2][2] = -1.0f;
    moved.SetTranslation({100.0f, 0.0f, 500.0f});
    ship.SetLocalMatrix(moved);
    const cVector3 after = figure->GetWorldPosition();
    EXPECT_NEAR(after.x, 100.0f, 1e-3f);
    EXPECT_NEAR(after.y, 5.0f, 1e-3f);
    EXPECT_NEAR(after.z, 500.0f - At(figure).z, 1e-3f);

    // The ship's traffic goes with the paths it walked.
    manager->UnregisterUnit(&ship);
    EXPECT_TRUE(pathEntity->removalPending);
    EXPECT_TRUE(figure->killed);
}

TEST_F(TrafficManagerTest, AShipTakenOutOfTheWorldLeavesNoTrafficBehind) {
    MShip& ship = Ship({0.0f, 0.0f, 500.0f});
    MShip& other = Ship({0.0f, 0.0f, -500.0f});
    manager->RegisterShip(&ship);
    manager->RegisterShip(&other);
    view->eye = ship.GetWorldPosition();
    manager->Update(0.5f);
    ship.Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_FALSE(manager->IsRegistered(&ship));
    EXPECT_TRUE(manager->IsRegistered(&other));
    EXPECT_EQ(manager->GetRootItem()->Children().size(), 3u) << "the other ship's groups stay";
    // A step after the removal walks no deck of the ship gone.
    manager->Update(0.5f);
}
