// The automation's "aidump" in the running demo (demo01 headless in this process): the strategic
// AI's value table of the scene's destroyer class is written to its file in the current folder, the
// type dump names its selectors in its file name, and the composition trial's report goes to the
// log a line at a time.
#include "app/AutomationCommands.h"
#include "app/Game.h"

#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class DemoAiDumpTest : public cDemoGameFixture {
protected:
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(DemoAiDumpTest, TheDumpsWriteTheScenesClassesAndTheTrialReportsToTheLog) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    Frame(50000);
    cTempFolder temp;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path());
    cDebugLogCapture log;
    using C = cAutomationCommands;
    GGame::RunAiDump(C::kAiDumpTable, cString("3"));
    GGame::RunAiDump(C::kAiDumpTo, cString("Destroyer,Destroyer"));
    GGame::RunAiDump(C::kAiDumpCompose, cString("3;3;500"));
    std::filesystem::current_path(previous);

    // The selector, a blank line, no messages, then the legend of class 3 with equipment 0.
    const std::string table = Read(std::filesystem::path(temp.Path()) / "aiVStable.txt");
    EXPECT_EQ(table.rfind("3\n\n\n     3-0 : ", 0), 0u) << table;
    const std::string to = Read(std::filesystem::path(temp.Path()) / "aiVStable_Destroyer_to_Destroyer.txt");
    EXPECT_EQ(to.rfind("    Destroyer  VS  Destroyer \n", 0), 0u) << to;
    EXPECT_TRUE(log.Has("aidump compose: - resourceLimit: 500"));
    EXPECT_TRUE(log.Has("aidump compose: + RESULT: attackerClasses:"));
    EXPECT_TRUE(log.Has("GGame: aidump 1 3 written"));
}

} // namespace
