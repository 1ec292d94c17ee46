// Small services of the game object: the campaign of the selected scene and the busy mode screen.
#include "app/Game.h"
#include "core/MemoryManager.h"
#include "core/ScriptMemoryPool.h"
#include "core/SingletonRegistry.h"
#include "screens/views/InGameView.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class GameServicesTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_InGameView.reset();
        game.reset();
        DestroySingletons();
    }
    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(GameServicesTest, CampaignOfTheSelectedScenePath) {
    EXPECT_EQ(game->GetCampaign(), 0);
    struct sCase {
        const char* path;
        int32_t campaign;
    };
    const sCase cases[] = {
        {"Scenes/IJN/m01.scn", 1},
        {"scenes/ijn/m01.scn", 1},
        {"Scenes/Multi/island.scn", 4},
        {"scenes/multi/island.scn", 4},
        {"Scenes/USN/m02.scn", 2},
        {"data/usn/m02.scn", 2},
        {"Scenes/TrainingGrounds/t1.scn", 3},
        {"scenes/traininggrounds/t1.scn", 3},
        // The folders are searched in order, not by their place in the path.
        {"Scenes/USN/IJN/both.scn", 1},
        {"Scenes/USN/Multi/both.scn", 4},
        // Mixed case and a name without its slashes are no campaign folder.
        {"Scenes/Usn/m.scn", 0},
        {"Scenes/USN.scn", 0},
        {"m.scn", 0},
    };
    for (const sCase& c : cases) {
        game->SetMission(cString(c.path), cString());
        EXPECT_EQ(game->GetCampaign(), c.campaign) << c.path;
    }
}

TEST_F(GameServicesTest, ModeScreenIsBusyOnlyInTheTeamModesWithItsRequestUp) {
    struct sCase {
        int32_t mode;
        bool screen;
        bool visible;
        int32_t state;
        bool busy;
    };
    const sCase cases[] = {
        {4, true, true, 1, true},  {5, true, true, 1, true},  {7, true, true, 1, true},
        {3, true, true, 1, false}, {8, true, true, 1, false}, {6, true, false, 1, false},
        {6, true, true, 0, false}, {6, true, true, 2, false}, {6, false, true, 1, false},
    };
    for (const sCase& c : cases) {
        game->SetGameMode(c.mode, true);
        g_InGameView = std::make_unique<GVInGame>();
        if (c.screen) {
            g_InGameView->supportManager = std::make_unique<GISupportManager>();
            g_InGameView->supportManager->shouldBeVisible = c.visible;
            g_InGameView->supportManager->state = c.state;
        }
        EXPECT_EQ(game->IsModeScreenBusy(), c.busy) << c.mode << " " << c.visible << " " << c.state;
    }
    // The effective mode counts: an unforced team mode outside a session reads as single play.
    game->SetGameMode(5, false);
    EXPECT_FALSE(game->IsModeScreenBusy());
    g_InGameView.reset();
    game->SetGameMode(5, true);
    EXPECT_FALSE(game->IsModeScreenBusy());
}

TEST_F(GameServicesTest, TheGamesTeardownDropsSmallReleases) {
    cMemoryManager* memory = GetMemoryManager();
    void* small = memory->Alloc(40);
    game->Profile().SetStorageName(cString("a name long enough for a block of its own"));
    const int32_t kept = memory->Pool().FreeBlocksTotal();
    // The game's destructor begins the teardown before the singleton registry runs: from its first
    // step on, small blocks released by the game's members or by anyone else are dropped.
    game.reset();
    EXPECT_TRUE(IsMemoryShuttingDown());
    memory->Free(small, 40);
    EXPECT_EQ(memory->Pool().FreeBlocksTotal(), kept);
}

// Tests and fuzz targets make one game object after another in a process. Each game's teardown
// drops small releases as the process's teardown does, but the next game recycles them again: the
// script states it runs and closes give back every block, and the pool stops growing.
TEST(GameTeardown, GamesOneAfterAnotherGiveBackTheirScriptBlocks) {
    auto oneGame = [] {
        GGame game{cString()};
        ASSERT_TRUE(game.Context().Open(cScriptContext::kMaskBaseTable));
        cSavedTextRunner runner;
        const std::string text = "Effects = { { name = 'spray', 1, 2, { 3 } } } X = 'a text of its own'";
        EXPECT_TRUE(runner.Run(game.Context().State(), text.data(), text.size(), "saved"));
        game.Context().Close();
    };
    oneGame();
    EXPECT_TRUE(IsMemoryShuttingDown());
    oneGame();
    cSizeClassPool& pool = GetScriptMemoryPool()->Pool();
    const int32_t arena = pool.ArenaUsed();
    const int64_t overflow = pool.OverflowUsed();
    for (int i = 0; i < 10; ++i)
        oneGame();
    EXPECT_EQ(pool.ArenaUsed(), arena);
    EXPECT_EQ(pool.OverflowUsed(), overflow);
    DestroySingletons();
}
