// The lobby's script table as demo01 loads: single play leaves "LobbySettings" nil and the
// single-play mission switches; a mode forced on the command line writes the table while the scene
// loads, so the mission script finds it, with the budget of the support manager beside it.
#include "ai/SupportManager.h"
#include "script/ScriptValue.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DemoLobbySettingsTest : public cDemoGameFixture {};

TEST_F(DemoLobbySettingsTest, SinglePlayLeavesLobbySettingsNil) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(33333));
    EXPECT_TRUE(g_Game->Context().Globals().Field("LobbySettings").IsNil());
    EXPECT_TRUE(g_World->powerupsEnabled);
    EXPECT_TRUE(g_World->tacticalMapEnabled);
    EXPECT_FALSE(g_World->payloadReloadEnabled);
    EXPECT_FLOAT_EQ(MSupportManager::GetSupportPointTotal(), 2400.0f);
}

TEST_F(DemoLobbySettingsTest, AForcedIslandCaptureWritesTheTableBeforeTheMissionRuns) {
    ASSERT_NE(app->Init(0, cString("cachedload fixfps ic1 demo01.scn")), nullptr);
    Frame(33333);
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    const cScriptValue table = g_Game->Context().Globals().Field("LobbySettings");
    ASSERT_TRUE(table.IsTable());
    EXPECT_EQ(std::string(table.Field("MapSize").ToString()), "FE.multi_mapsize_1v1");
    EXPECT_EQ(std::string(table.Field("GameMode").ToString()), "globals.gamemode_islandcapture");
    EXPECT_TRUE(table.Field("UnitType").IsNil());
    ASSERT_TRUE(table.Field("ResourceLimit").IsNumber());
    EXPECT_FLOAT_EQ(MSupportManager::GetSupportPointTotal(), 2.0f * table.Field("ResourceLimit").ToFloat());
}

} // namespace
