// The power-up display on the demo mission in the real program: a stage script added to a copy of
// demo01's mission script gives the player a power-up of two uses once the mission runs, opens the
// display with its key and fires the selected power-up. Headless, the log shows the display and
// the use it sent to the power-up manager.
#include "support/TestPaths.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Once the cut-scene has given the player his ship the display opens with action 277 and the
// confirm's quick release fires (the hints the demo keeps on screen are closed first: a critical
// one holds the display's input back).
const char* const kStageScript = R"(
function demo01PowerUpsGive(self)
	AddPowerup({classID = "pup_full_steam", useLimit = 2})
	SetThink(self, "demo01PowerUpsOpen")
	SetWait(self, 0.5)
end

function demo01PowerUpsOpen(self)
	HideHint()
	HackPressInput(277, 1, "", 0)
	SetThink(self, "demo01PowerUpsFire")
	SetWait(self, 0.5)
end

function demo01PowerUpsFire(self)
	HideHint()
	HackPressInput(255, 1, "fastRelease", 0)
	ClearThink(self)
end

local demo01StageInitFirst = luaStageInit
function luaStageInit()
	demo01StageInitFirst()
	local watch = CreateScript("demo01PowerUpsGive")
	SetWait(watch, 4)
end
)";

// A folder of links to the demo's data, with the mission script replaced by a copy that runs the
// stage above after its own.
void LinkDemoData(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path data = VARDECK_SOURCE_PATH("/data");
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "scripts")
            fs::create_directory_symlink(entry.path(), folder + entry.path().filename().string());
    fs::create_directories(folder + "scripts/missions");
    for (const auto& entry : fs::directory_iterator(data / "scripts"))
        if (entry.path().filename() != "missions")
            fs::create_directory_symlink(entry.path(), folder + "scripts/" + entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(data / "scripts/missions"))
        if (entry.path().filename() != "demo01.lua")
            fs::create_symlink(entry.path(), folder + "scripts/missions/" + entry.path().filename().string());
    std::ifstream original(data / "scripts/missions/demo01.lua", std::ios::binary);
    std::ofstream copy(folder + "scripts/missions/demo01.lua", std::ios::binary);
    copy << original.rdbuf() << kStageScript;
}

} // namespace

TEST(VardeckProcessTest, ThePowerUpDisplayOpensOnTheDemoMissionAndFiresTheSelectedPowerUp) {
    const cTempFolder play;
    LinkDemoData(play.Path());
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 300 term frames 10 quit"}},
        play.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line : {"GInterface::Show 79\n", "GIPowerUps use pup_full_steam 1\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line
                                         << run.errors.substr(run.errors.size() > 6000 ? run.errors.size() - 6000 : 0);
        if (at == std::string::npos) break;
    }
    for (const char* absent : {"AddressSanitizer", "runtime error"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent;
}
