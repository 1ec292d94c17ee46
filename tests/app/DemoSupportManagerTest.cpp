// The support manager on the demo mission in the real program: a stage script added to a copy of
// demo01's mission script opens it once the mission runs, confirms the first base and buys its
// class. Headless, the log shows the screen with its warnings line and the purchase; drawn through
// SDL's offscreen driver, the captured frames show the wheels and the info panel over the world.
#include "support/TestPaths.h"
#include "support/DemoCapture.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The stage: 2 s after the mission's own stage hook the screen opens; half a second later the
// first source is confirmed, half a second after that its item (hints the demo keeps on screen are
// closed first: a critical one holds the confirm back). captureAction 29 switches continuous frame
// capture on after the purchase.
std::string StageScript(bool capture) {
    return std::string(R"(
function demo01SupportOpen(self)
	ShowHideSupportManager()
	SetThink(self, "demo01SupportBase")
	SetWait(self, 0.5)
end

function demo01SupportBase(self)
	HideHint()
	HackPressInput(255, 1, "fastRelease", 0)
	SetThink(self, "demo01SupportBuy")
	SetWait(self, 0.5)
end

function demo01SupportBuy(self)
	HideHint()
	HackPressInput(255, 1, "fastRelease", 0)
)") + (capture ? "\tHackPressInput(29, 1, \"\", 0)\n" : "") + R"(	ClearThink(self)
end

local demo01StageInitFirst = luaStageInit
function luaStageInit()
	demo01StageInitFirst()
	local watch = CreateScript("demo01SupportOpen")
	SetWait(watch, 2)
end
)";
}

// A folder of links to the demo's data, with the mission script replaced by a copy that runs the
// stage above after its own.
void LinkDemoData(const std::string& folder, bool capture) {
    namespace fs = std::filesystem;
    const fs::path data = VARDECK_SOURCE_PATH("/data");
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename() != "scripts") fs::create_directory_symlink(entry.path(), folder + entry.path().filename().string());
    fs::create_directories(folder + "scripts/missions");
    for (const auto& entry : fs::directory_iterator(data / "scripts"))
        if (entry.path().filename() != "missions")
            fs::create_directory_symlink(entry.path(), folder + "scripts/" + entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(data / "scripts/missions"))
        if (entry.path().filename() != "demo01.lua")
            fs::create_symlink(entry.path(), folder + "scripts/missions/" + entry.path().filename().string());
    std::ifstream original(data / "scripts/missions/demo01.lua", std::ios::binary);
    std::ofstream copy(folder + "scripts/missions/demo01.lua", std::ios::binary);
    copy << original.rdbuf() << StageScript(capture);
}

} // namespace

// The screen opens while the demo still plays its opening cut-scene and stays open through the
// switch to the player's ship; the automation confirms the screen's standing hint every frame
// without swallowing the stage's confirms.
TEST(VardeckProcessTest, TheSupportManagerOpensOnTheDemoMissionAndBuysAtTheFirstBase) {
    const cTempFolder play;
    LinkDemoData(play.Path(), false);
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 180 term frames 10 quit"}},
        play.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    // Single play: the player's airfield and carrier are the sources; the confirm at the first
    // (the airfield) shows its stock of fighters, the second launches them.
    for (const char* line : {"GInterface::Show 78\n", "GISupportManager open level 1 sources 2\n",
                             "GInterface::Show 80\n", "GISupportManager confirm level 1\n",
                             "GISupportManager confirm level 2\n",
                             "GISupportManager purchase units.fighter airfield_island\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    for (const char* absent : {"AddressSanitizer", "runtime error"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent;
}

TEST(VardeckProcessTest, ScreenCaptureShowsTheSupportWheelsAndInfoPanelOverTheDemo) {
    const cTempFolder play;
    const cTempFolder home;
    LinkDemoData(play.Path(), true);
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_HEADLESS", nullptr},
         {"DISPLAY", nullptr},
         {"WAYLAND_DISPLAY", nullptr},
         {"SDL_VIDEODRIVER", nullptr},
         {"HOME", home.Path().c_str()},
         {"XDG_RUNTIME_DIR", home.Path().c_str()},
         {"XDG_CONFIG_HOME", home.Path().c_str()},
         {"ASAN_OPTIONS", "detect_leaks=0"},
         {"VARDECK_SOUND", "null"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "freecam fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 200 term frames 2 quit"}},
        play.Path());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> frames;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(play.Path() + "0000", missing))
        frames.push_back(entry.path().string());
    std::sort(frames.begin(), frames.end());
    ASSERT_GE(frames.size(), 5u) << run.errors;
    // Capture starts with the purchase, a second after the screen opened; the last frames are the
    // front end's after the scene's end.
    const demo_capture::sPicture picture = demo_capture::Read(frames[10]);
    ASSERT_GE(picture.width, 640);
    // Counts the pixels of a test in a rectangle of GUI coordinates.
    const auto count = [&picture](float left, float top, float right, float bottom, auto&& test) {
        int n = 0;
        for (float y = top; y < bottom; y += 0.003f)
            for (float x = left; x < right; x += 0.003f)
                n += test(picture.AtGui(x, y)) ? 1 : 0;
        return n;
    };
    using demo_capture::B;
    using demo_capture::G;
    using demo_capture::R;
    // The highlight ring (yellow) round the source wheel's position 0, right of the top.
    EXPECT_GT(count(0.55f, 0.12f, 0.66f, 0.3f, [](uint32_t p) { return R(p) > 180 && G(p) > 150 && B(p) < 120; }), 10);
    // The name of the airfield's class in the info panel's frame at the top: white text.
    EXPECT_GT(count(0.35f, 0.02f, 0.65f, 0.07f, [](uint32_t p) { return R(p) > 200 && G(p) > 200 && B(p) > 200; }), 10);
    // The big picture in the centre is the class's own, not the magenta of a missing texture.
    const auto magenta = [](uint32_t p) { return R(p) > 180 && G(p) < 60 && B(p) > 180; };
    EXPECT_EQ(count(0.45f, 0.32f, 0.55f, 0.45f, magenta), 0);
    EXPECT_GT(count(0.45f, 0.32f, 0.55f, 0.45f, [](uint32_t p) { return R(p) + G(p) + B(p) > 120; }), 100);
}
