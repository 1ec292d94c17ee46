// The command-building screen: it keeps only a command building of the units the in-game view
// hands it, and a refresh that building asks for, from any thread, is carried out once in the
// screen's next update while it is up.
#include "screens/hud/CommandBuilding.h"

#include "units/buildings/CommandBuildingScreenHook.h"

#include "core/SingletonRegistry.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

class cUnit : public SGameEntity {
public:
    explicit cUnit(int32_t code) : SGameEntity(true, 0) { type = code; }
};

class CommandBuildingScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        screen.reset();
        world.reset();
        DestroySingletons();
    }

    cUnit* Add(int32_t code) {
        auto* unit = new cUnit(code);
        unit->Insert(nullptr, world.get(), cMatrix4::Identity());
        return unit;
    }

    std::unique_ptr<WorldOperator> world = std::make_unique<WorldOperator>();
    std::unique_ptr<GICommandBuilding> screen = std::make_unique<GICommandBuilding>();
};

} // namespace

TEST_F(CommandBuildingScreenTest, ARefreshOfTheShownBuildingIsCarriedOutOnceInTheNextUpdate) {
    cUnit* building = Add(EntityType::kCommandBuilding);
    cUnit* other = Add(EntityType::kCommandBuilding);
    cUnit* ship = Add(EntityType::kShip);
    EXPECT_EQ(screen->GetId(), 47);
    screen->SetBuilding(ship);
    EXPECT_EQ(screen->Building(), nullptr);
    screen->SetBuilding(building);
    EXPECT_EQ(screen->Building(), building);
    // Registered, it takes the buildings' requests.
    screen->Create();
    screen->Show();

    // Another building's request changes nothing.
    RequestCommandBuildingScreenRefresh(*other);
    screen->Update(0.0f);
    EXPECT_EQ(screen->Refreshes(), 0);
    // The building asks from a world step's worker thread; the screen refreshes on its own update.
    std::thread worker([&] { RequestCommandBuildingScreenRefresh(*building); });
    worker.join();
    EXPECT_EQ(screen->Refreshes(), 0);
    screen->Update(0.0f);
    EXPECT_EQ(screen->Refreshes(), 1);
    screen->Update(0.0f);
    EXPECT_EQ(screen->Refreshes(), 1);
    // Hidden, it has nothing to bring up to date.
    screen->Hide();
    screen->RequestRefresh(*building);
    screen->Update(0.0f);
    EXPECT_EQ(screen->Refreshes(), 1);
    screen->Show();
    screen->Update(0.0f);
    EXPECT_EQ(screen->Refreshes(), 1);
    // A request waiting when the view hands over another unit is dropped with the building.
    screen->RequestRefresh(*building);
    screen->SetBuilding(other);
    screen->Update(0.0f);
    EXPECT_EQ(screen->Refreshes(), 1);
    // Gone, the screen hears no more (and is not looked for).
    screen.reset();
    RequestCommandBuildingScreenRefresh(*building);
}
