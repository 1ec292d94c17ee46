// The game object's party lists, built from the local party's record: which units go to which list,
// what is left out, that a second call in the same frame builds nothing, and that a removed unit
// makes the next call build them again.
#include "app/Game.h"

#include "core/SingletonRegistry.h"
#include "units/PartyRecon.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A game entity, so that the party's result lists can name it by its id.
class cUnit : public SGameEntity {
public:
    explicit cUnit(int32_t code) : SGameEntity(true, 0) {
        type = code;
        active = true;
    }
};

class PartyListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game->world.ownPlayers[0].party = 1;
        game->world.players[0] = &game->world.ownPlayers[0];
        game->SetLocalPlayerSlot(0);
    }
    void TearDown() override {
        DeleteAllPartyRecon();
        game.reset();
        DestroySingletons();
    }
    SEntity* Add(int32_t list, int32_t code, int32_t party = 1) {
        auto* unit = new cUnit(code);
        unit->Insert(nullptr, &world, cMatrix4::Identity());
        PartyRecon& record = *GetPartyRecon(party);
        std::vector<int32_t>* lists[] = {&record.ownList, &record.enemyList, &record.neutralList};
        lists[list]->push_back(unit->Id());
        return unit;
    }
    const std::vector<SEntity*>& List(int32_t n) const { return game->partyLists[n]; }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
    WorldOperator world;
};

using Units = std::vector<SEntity*>;

} // namespace

TEST_F(PartyListsTest, UnitsGoToTheirListsByListAndKind) {
    SEntity* ownShip = Add(0, EntityType::kShip);
    SEntity* ownPlane = Add(0, EntityType::kPlane);
    Add(0, EntityType::kBomb);
    SEntity* deadShip = Add(0, EntityType::kShip);
    deadShip->deadMeat = true;
    Add(0, EntityType::kShip)->active = false;
    Add(0, EntityType::kShip, 0); // another party's

    SEntity* ship = Add(1, EntityType::kShip);
    SEntity* squadron = Add(1, EntityType::kPlaneSquadron);
    Add(1, EntityType::kPlane);
    SEntity* airfield = Add(1, EntityType::kAirfield);
    SEntity* dummy = Add(1, EntityType::kDummyTargetVehicle);
    Add(1, EntityType::kCommandBuilding);
    SEntity* shipyard = Add(2, EntityType::kShipyard);
    SEntity* fort = Add(2, EntityType::kLandFort);
    SEntity* laterShip = Add(2, EntityType::kShip);
    Add(2, EntityType::kDummyTargetVehicle);

    game->BuildPartyLists();
    EXPECT_EQ(List(GGame::kPartyFirstShips), (Units{ownShip}));
    EXPECT_EQ(List(GGame::kPartyFirstUnits), (Units{ownShip, ownPlane}));
    EXPECT_EQ(List(GGame::kPartyShips), (Units{ship, laterShip}));
    EXPECT_EQ(List(GGame::kPartySquadrons), (Units{squadron}));
    EXPECT_EQ(List(GGame::kPartyAirfields), (Units{airfield}));
    EXPECT_EQ(List(GGame::kPartyShipyards), (Units{shipyard}));
    EXPECT_EQ(List(GGame::kPartyLandForts), (Units{fort}));
    EXPECT_EQ(List(GGame::kPartyCombined), (Units{dummy, ship, laterShip, squadron, airfield, shipyard, fort}));
}

TEST_F(PartyListsTest, ListsAreBuiltOnceUntilAUnitIsRemoved) {
    SEntity* first = Add(0, EntityType::kShip);
    game->BuildPartyLists();
    ASSERT_EQ(List(GGame::kPartyFirstUnits), (Units{first}));

    SEntity* second = Add(0, EntityType::kShip);
    game->BuildPartyLists();
    EXPECT_EQ(List(GGame::kPartyFirstUnits), (Units{first}));

    // The removal marks the lists stale, so the removed unit is never read through them again.
    first->Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_FALSE(game->world.partyListsValid);
    game->BuildPartyLists();
    EXPECT_EQ(List(GGame::kPartyFirstUnits), (Units{second}));

    // Without a local player slot nothing is built.
    game->world.partyListsValid = false;
    game->SetLocalPlayerSlot(-1);
    game->BuildPartyLists();
    EXPECT_FALSE(game->world.partyListsValid);
}
