// The demo's ships under their navigators: run headless with the log on, each navigator names the
// command it takes for its ship's order (the enemy destroyer's scene order "attackmove" on the escort
// with the inner state it picks); in this process, the escort handed back to its crew sails
// its loop under "moveonpath", and a script's move order turns the raider's navigator to
// "movetopos".
#include "ai/NavigatorBot.h"
#include "core/DebugLog.h"
#include "support/DemoGameFixture.h"
#include "support/ProgramRun.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>

using namespace program_run;

TEST(DemoNavigatorCommandsTest, EachShipsNavigatorNamesTheCommandOfItsSceneOrderOnce) {
    const std::string data = VARDECK_SOURCE_PATH("/data");
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                                       {"VARDECK_CMDLINE", "fixfps drawevery:20 demo01.scn frames 1200 term frames 10 quit"}},
                                      data);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The mission opens with its cut-scene, whose world is made afresh for play when it ends: the
    // orders that count are those of the mission's own ships, after the cut-scene's end.
    const size_t finish = run.errors.find("EngineMovie::Finish\n");
    ASSERT_NE(finish, std::string::npos) << run.errors;
    const std::string log = run.errors.substr(finish);
    const auto count = [&log](const std::string& line) {
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    // The submarine's scene order "moveto" to the cape; the raider's "attackmove" on the escort; the
    // carrier without orders is given "stop" by its unit.
    for (const char* line : {"MNavigatorBot shadow: command movetopos\n", "MNavigatorBot raider: command attackmove\n",
                             "MNavigatorBot carrier: command stop\n"})
        EXPECT_EQ(count(line), 1) << line << log;
    EXPECT_LT(log.find("event command shadow nav_cape moveto start"),
              log.find("MNavigatorBot shadow: command movetopos\n"));
    // The attack-move command picks an inner state for the escort it fights: the escort is a
    // destroyer on the surface, so the first choice manoeuvres against it.
    const size_t command = log.find("MNavigatorBot raider: command attackmove\n");
    ASSERT_NE(command, std::string::npos) << log;
    const size_t state = log.find("AttackMoveCommand raider: ", command);
    ASSERT_NE(state, std::string::npos) << log;
    const std::string name = log.substr(state + 26, log.find('\n', state) - state - 26);
    EXPECT_EQ(name, " move");
    EXPECT_FALSE(std::filesystem::exists(data + "/crash.log"));
}

namespace {

std::mutex logMutex;
std::string logText;

void Capture(const char* line) {
    std::lock_guard<std::mutex> guard(logMutex);
    logText += line;
}

class DemoNavigatorTest : public cDemoGameFixture {
protected:
    void TearDown() override {
        SetDebugLogSink(nullptr);
        cDemoGameFixture::TearDown();
    }
    void Seconds(int32_t seconds) {
        for (int32_t i = 0; i < seconds * 20; ++i)
            Frame(50000);
    }
};

} // namespace

TEST_F(DemoNavigatorTest, TheEscortSailsItsLoopAndAScriptMoveTurnsTheRaider) {
    logText.clear();
    SetDebugLogSink(&Capture);
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    SailEscortOnItsLoop();
    Seconds(3);
    EXPECT_NE(logText.find("MNavigatorBot escort: command moveonpath\n"), std::string::npos) << logText;

    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    ASSERT_NE(raider, nullptr);
    // Its scene order "attackmove" goes first: the script's order would queue behind it.
    ASSERT_NE(raider->gameUnit, nullptr);
    raider->gameUnit->ClearCommands();
    ASSERT_EQ(g_Game->Context().DoString("NavigatorMoveToPos(FindEntity(\"raider\"), FindEntity(\"nav_cape\"))\n"), 0);
    Seconds(1);
    ASSERT_NE(raider->gameUnit, nullptr);
    EXPECT_EQ(raider->gameUnit->GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_EQ(raider->gameUnit->GetCurrentTarget().GetEntity(), FindEntity("nav_cape"));
    EXPECT_STREQ(raider->navigator->GetStateName(), "movetopos");
    EXPECT_NE(logText.find("MNavigatorBot raider: command movetopos\n"), std::string::npos) << logText;
}
