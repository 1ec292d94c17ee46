#include "screens/MultiGlobals.h"

#include "net/LatencySimulation.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kPath = "Scripts/datatables/MultiGlobals.lua";

std::string Label(const MMultiGlobals& globals, int32_t setting, int32_t option) {
    const MMultiGlobals::sLobbyOption* found = globals.GetLobbyOption(setting, option);
    if (!found) return "<none>";
    return std::string(found->shown ? "+" : "-") + (found->hasLabelKey ? found->labelKey.CStr() : "") + "=" +
           found->label.CStr() + "/" + std::to_string(found->value);
}

class MultiGlobalsTest : public ::testing::Test {
protected:
    cScriptFolder folder;
    cScriptErrorCapture errors;
    MMultiGlobals globals;
};

} // namespace

TEST_F(MultiGlobalsTest, ReadsEveryTableOfTheFile) {
    folder.Write(kPath, "LatencyLevel = {\n"
                        "  {Latency_Min = 50, Latency_Max = 150, Packet_Drop = 0.02, Sync_Send_Weight = 0.5},\n"
                        "  {Latency_Min = 10},\n"
                        "}\n"
                        "BandwithLevels = {8000, 16000}\n"
                        "PingLevelsForLobby = {80, 150.5}\n"
                        "MultiLobbySettings = {\n"
                        "  [1] = {\n"
                        "    [1] = {MODE_DM = 'Deathmatch'},\n"
                        "    [2] = {[10] = 'Ten minutes', Default = true},\n"
                        "    [3] = {Hidden = 'Hidden', MenuDIS = false},\n"
                        "  },\n"
                        "  [2] = {[1] = {[5] = 'Five'}, [2] = {[6] = 'Six'}},\n"
                        "}\n"
                        "DropRateSettings = {DropRatePlayedMinimum = 5, HighDropRatePercent = 0.25}\n"
                        "CaptureSettings = {FallbackCapturePower = 35}\n");
    globals.Load();
    EXPECT_TRUE(MMultiGlobals::IsLoaded());
    EXPECT_EQ(errors.Count(), 0);

    const sLatencyLevel* first = GetLatencySimulationLevel(0);
    EXPECT_FLOAT_EQ(first->minLatency, 50.0f);
    EXPECT_FLOAT_EQ(first->maxLatency, 150.0f);
    EXPECT_FLOAT_EQ(first->meanLatency, 100.0f);
    EXPECT_FLOAT_EQ(first->packetDrop, 0.02f);
    EXPECT_FLOAT_EQ(first->syncSendWeight, 0.5f);
    const sLatencyLevel* second = GetLatencySimulationLevel(1);
    EXPECT_FLOAT_EQ(second->maxLatency, 1000.0f); // the defaults of the missing keys
    EXPECT_FLOAT_EQ(second->meanLatency, 505.0f);
    EXPECT_FLOAT_EQ(second->packetDrop, 0.0f);
    EXPECT_FLOAT_EQ(second->syncSendWeight, 1.0f);

    EXPECT_EQ(globals.GetBandwidthLevel(1), 8000);
    EXPECT_EQ(globals.GetBandwidthLevel(2), 16000);
    EXPECT_EQ(globals.GetBandwidthLevel(3), 0);
    EXPECT_FLOAT_EQ(globals.GetLobbyPingLevel(2), 150.5f);

    EXPECT_EQ(Label(globals, 1, 1), "+MODE_DM=Deathmatch/0");
    EXPECT_EQ(Label(globals, 1, 2), "+=Ten minutes/10");
    EXPECT_EQ(Label(globals, 1, 3), "-Hidden=Hidden/0"); // MenuDIS hides whatever its value
    EXPECT_EQ(globals.GetDefaultOption(1), 2);
    EXPECT_EQ(globals.GetDefaultOption(2), 0);
    EXPECT_EQ(Label(globals, 2, 2), "+=Six/6");

    EXPECT_EQ(globals.DropRatePlayedMinimum(), 5);
    EXPECT_FLOAT_EQ(globals.HighDropRatePercent(), 0.25f);
    EXPECT_FLOAT_EQ(globals.FallbackCapturePower(), 35.0f);
}

TEST_F(MultiGlobalsTest, MissingTablesKeepTheDefaults) {
    folder.Write(kPath, "BandwithLevels = {1}\n");
    globals.Load();
    EXPECT_EQ(globals.DropRatePlayedMinimum(), 0);
    EXPECT_FLOAT_EQ(globals.HighDropRatePercent(), 0.1f);
    EXPECT_FLOAT_EQ(globals.FallbackCapturePower(), 20.0f);
    EXPECT_EQ(globals.GetLobbyOptions(1), nullptr);
}

TEST_F(MultiGlobalsTest, AMissingOrBrokenFileStillMarksTheTuningLoaded) {
    globals.Load();
    EXPECT_TRUE(MMultiGlobals::IsLoaded());
    folder.Write(kPath, "LatencyLevel = {");
    globals.Load();
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_FLOAT_EQ(globals.FallbackCapturePower(), 20.0f);
}

TEST_F(MultiGlobalsTest, EntriesOfTheWrongKindAreSkippedWithALogLine) {
    cDebugLogCapture log;
    folder.Write(kPath, "LatencyLevel = {[0.5] = {}, [40] = {}, [1] = 'text'}\n"
                        "BandwithLevels = {1.5, 'x', [2.5] = 3, [4] = 2^40}\n"
                        "PingLevelsForLobby = {'fast', 20}\n"
                        "MultiLobbySettings = {\n"
                        "  [1] = {[1] = {[2.5] = 'Half', [true] = 'Yes', Label = 5, [7] = 'Seven'}, [2] = 'x'},\n"
                        "  [1.5] = {[1] = {[1] = 'Lost'}}, Name = {},\n"
                        "}\n"
                        "DropRateSettings = {DropRatePlayedMinimum = 2.5, HighDropRatePercent = 'high'}\n");
    globals.Load();
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_TRUE(log.Has("MultiGlobals: LatencyLevel: skipped the entry with key 0.500000: not a whole number"));
    EXPECT_TRUE(log.Has("MultiGlobals: LatencyLevel: skipped level 40: the network has levels 1 to 16"));
    EXPECT_TRUE(log.Has("MultiGlobals: BandwithLevels: skipped level 1: not a whole number"));
    EXPECT_TRUE(log.Has("MultiGlobals: BandwithLevels: skipped level 4: not a whole number"));
    EXPECT_TRUE(log.Has("MultiGlobals: PingLevelsForLobby: skipped level 1: not a number"));
    EXPECT_EQ(globals.GetBandwidthLevel(1), 0);
    EXPECT_FLOAT_EQ(globals.GetLobbyPingLevel(2), 20.0f);
    EXPECT_EQ(Label(globals, 1, 1), "+=Seven/7");
    EXPECT_EQ(Label(globals, 1, 2), "<none>");
    EXPECT_EQ(globals.DropRatePlayedMinimum(), 0);
    EXPECT_FLOAT_EQ(globals.HighDropRatePercent(), 0.1f);
}

TEST_F(MultiGlobalsTest, FrontEndEntriesJoinTheirOwnSettingWithARunningValue) {
    g_MainMenuView = std::make_unique<GVMainMenu>();
    g_MainMenuView->lobbyEntries = {{"3", "Harbour"}, {"0", "Skipped"}, {"abc", "Not a number"}, {"7", "Strait"}};
    globals.Load();
    g_MainMenuView.reset();
    EXPECT_EQ(Label(globals, MMultiGlobals::kFrontEndLobbySetting, 3), "+=Harbour/1");
    EXPECT_EQ(Label(globals, MMultiGlobals::kFrontEndLobbySetting, 7), "+=Strait/2");
    EXPECT_EQ(globals.GetLobbyOptions(MMultiGlobals::kFrontEndLobbySetting)->size(), 2u);
}

TEST_F(MultiGlobalsTest, TheMultiplayerMenuLoadsTheTuningWhenItBuildsItsScreens) {
    folder.Write(kPath, "CaptureSettings = {FallbackCapturePower = 12}\n");
    GVMultiMenu view;
    view.Init();
    EXPECT_TRUE(MMultiGlobals::IsLoaded());
    EXPECT_FLOAT_EQ(GetMultiGlobals()->FallbackCapturePower(), 12.0f);
}
