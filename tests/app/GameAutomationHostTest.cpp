#include "app/GameAutomationHost.h"

#include "app/Game.h"
#include "app/SkeletonAppTessmark.h"
#include "core/Automation.h"
#include "core/SingletonRegistry.h"
#include "screens/DialogBox.h"
#include "script/ScriptContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

int32_t g_lastAnswer = -1;

void RecordAnswer(int32_t answer) {
    g_lastAnswer = answer;
}

} // namespace

TEST(GameAutomationHost, FindsTheSceneListsValuesByDottedPath) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("MPakScenes = { us = { [0] = 'first', 'second', '', 5 },"
                               " multi = { [0] = { 'DM', false } }, Modes = { [0] = 'Deathmatch' } }"),
              0);
    using eValue = cAutomationHost::eValue;
    const std::pair<const char*, eValue> cases[] = {
        {"MPakScenes.us.0", eValue::kText},
        {"MPakScenes.us.1", eValue::kText},
        // An empty name, a number, a missing scene and a path through a name are no scenes.
        {"MPakScenes.us.2", eValue::kNone},
        {"MPakScenes.us.3", eValue::kNone},
        {"MPakScenes.us.4", eValue::kNone},
        {"MPakScenes.us.0.1", eValue::kNone},
        {"MPakScenes.multi.0", eValue::kTable},
        {"MPakScenes.multi.0.1", eValue::kText},
        {"MPakScenes.multi.0.2", eValue::kNone},
        {"MPakScenes.Modes.0", eValue::kText},
        {"MPakScenes.dlcusa.0", eValue::kNone},
        {"Nothing.here", eValue::kNone},
        {"MPakScenes..0", eValue::kNone},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(FindAutomationValue(context, path), expected) << path;
        EXPECT_EQ(context.GetTop(), 0) << path;
    }
    // A number stays a number: the lookup did not turn it into a string.
    EXPECT_EQ(context.DoString("assert(type(MPakScenes.us[3]) == 'number')"), 0);
    context.Close();
}

TEST(GameAutomationHost, AnAutomatedRunsWatchdogEndsWithTheGamesQuit) {
    g_QuitRequested = false;
    GetAutomation()->SetWatchdogTiming(60000, 10);
    // The application registers itself with the singletons: it must be gone before they go.
    auto parser = std::make_unique<cSkeletonAppTessmark>();
    parser->ParseSwitches("auto test LoadWaitQuit:usa,2");
    parser.reset();
    cAutomation* automation = GetAutomation();
    EXPECT_EQ(automation->mode, cAutomation::kModeLoadTest);
    EXPECT_EQ(automation->sceneIndex, 1);
    ASSERT_TRUE(automation->IsWatchdogStarted());
    g_QuitRequested = true;
    const auto start = std::chrono::steady_clock::now();
    automation->JoinWatchdog();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    g_QuitRequested = false;
    DestroySingletons();
}

TEST(GameAutomationHost, AStuckInGameViewClosesTheDialogAndTheProfilesCheckpointsCount) {
    auto game = std::make_unique<GGame>(cString());
    InstallGameAutomationHost();
    cAutomation* automation = GetAutomation();
    automation->mode = cAutomation::kModeLoadTest;
    cGameAutomationHost host;
    // Asking makes no dialog screen.
    EXPECT_FALSE(host.IsBlockingMessageShown());
    EXPECT_EQ(GIDialogBox::Instance(), nullptr);

    g_lastAnswer = -1;
    GetDialogBoxScreen()->ShowRequest(2, cString("question"), sDialogRequest::kYesNo, RecordAnswer, cString());
    EXPECT_TRUE(host.IsBlockingMessageShown());
    // The third in-game call in a row that finds the question open closes it, answering neither yes
    // nor no; the in-game count stands still meanwhile.
    automation->OnScreenEvent(cAutomation::kEventInGame);
    automation->OnScreenEvent(cAutomation::kEventInGame);
    EXPECT_EQ(g_lastAnswer, -1);
    automation->OnScreenEvent(cAutomation::kEventInGame);
    EXPECT_EQ(g_lastAnswer, GIDialogBox::kAnswerAccept);
    EXPECT_FALSE(host.IsBlockingMessageShown());
    EXPECT_EQ(automation->inGameCount, -1);

    // The pause menu's restart choice asks whether any checkpoint is stored.
    EXPECT_FALSE(host.HasUsedCheckpoint());
    game->Profile().SetCheckpointHeader(cString("us_03"), CheckpointHeader{});
    EXPECT_TRUE(host.HasUsedCheckpoint());
    automation->mode = cAutomation::kModeOff;
    game.reset();
    EXPECT_FALSE(host.HasUsedCheckpoint());
    DestroySingletons();
}
