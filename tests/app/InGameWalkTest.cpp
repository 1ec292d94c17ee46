// The demo mission's in-game screens walked by the keyboard alone, drawn on llvmpipe: Escape skips
// the opening cut-scene (and opens no pause menu, and leaves no letterbox) and the first view is
// captured with the objectives overlay open beside the mission's first hint, caption and
// countdown; then the map, the binoculars, the power-up display (a power-up fired), the support
// manager (a unit launched from it), the orders cross, the pause menu and its tips (their first
// category open) are each opened, captured and closed again. A frame of each is kept in the build
// folder ("ingame-walk/NN-<screen>.bmp") for a person to look through. The walk fails when the log
// names a missing text or texts drawn over each other (of any layers on screen together), when a
// screen does not open or its key does not close it again, and when the frame after the skip still
// shows the letterbox bars.
#include "support/DemoCapture.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace program_run;

namespace {

// DirectInput codes.
constexpr int kStart = 44; // Z, the start key, held from the first frame
constexpr int kEscape = 1;
constexpr int kReturn = 28;
constexpr int kMap = 50;        // M
constexpr int kBinoculars = 16; // Q
constexpr int kOrders = 24;     // O, held while the cross is up
constexpr int kSupport = 60;    // F2
constexpr int kPowerUps = 61;   // F3
constexpr int kObjectives = 62; // F4
constexpr int kDown = 208;
constexpr int kCapture = 87; // F11: a capture series on, then off again

// The keys of the walk at their frames, and the captures in order.
class cWalkScript {
public:
    // A key held from the frame for the frames given.
    void Key(int frame, int key, int held = 1) {
        text += std::to_string(frame) + " keyboard " + std::to_string(key) + " 1\n" + std::to_string(frame + held) +
                " keyboard " + std::to_string(key) + " 0\n";
    }
    // Two frames of capture from the frame on.
    void Capture(int frame, const char* screen) {
        Key(frame, kCapture);
        Key(frame + 2, kCapture);
        screens.emplace_back(screen);
    }
    std::string text;
    std::vector<std::string> screens;
};

// The log's lines of the screens, the walk's story for a failure.
std::string Screens(const std::string& log) {
    std::string story;
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(from, end - from);
        for (const char* mark :
             {"GInterface::", "GISupportManager", "GIPowerUps", "GIPause", "event gui", "GUI: ", "Hint"})
            if (line.find(mark) != std::string::npos) {
                story += line + "\n";
                break;
            }
        from = end + 1;
    }
    return story.substr(story.size() > 12000 ? story.size() - 12000 : 0);
}

// The share of the picture's top tenth that is black: the letterbox's upper bar covers it.
double BlackTop(const demo_capture::sPicture& picture) {
    size_t black = 0;
    size_t all = 0;
    for (int32_t y = 0; y < picture.height / 10; ++y)
        for (int32_t x = 0; x < picture.width; x += 4) {
            const uint32_t p = picture.At(x, y);
            black += demo_capture::R(p) < 8 && demo_capture::G(p) < 8 && demo_capture::B(p) < 8;
            ++all;
        }
    return all ? static_cast<double>(black) / static_cast<double>(all) : 1.0;
}

} // namespace

TEST(InGameWalkTest, EveryInGameScreenOpensByItsKeyActsAndClosesAgain) {
    cWalkScript script;
    script.text = "1 keyboard " + std::to_string(kStart) + " 1\n";
    // Escape while the cut-scene plays; the frame after shows the mission's own view. Everything
    // happens before the mission's own camera shot of the escort (twelve seconds in, from about
    // frame 225), which takes the view from the unit's screens for ten seconds.
    script.Key(40, kEscape, 2);
    script.Key(50, kObjectives);
    script.Capture(56, "after-intro");
    script.Key(60, kObjectives);
    script.Key(62, kMap);
    script.Capture(70, "map");
    script.Key(76, kMap);
    // Up, and down once the zoom has come to rest.
    script.Key(84, kBinoculars, 3);
    script.Capture(100, "binoculars");
    script.Key(106, kBinoculars, 3);
    // The first press of the orders key only shows its hint, for two seconds. Meanwhile the
    // power-up display opens, a quick Return fires the selected power-up and its key closes it;
    // then the support manager: Return chooses the source, then the unit, which is launched, and
    // its key closes it.
    script.Key(114, kOrders);
    script.Key(118, kPowerUps, 3);
    script.Capture(128, "power-ups");
    script.Key(134, kReturn);
    script.Key(142, kPowerUps, 3);
    script.Key(150, kSupport);
    script.Capture(160, "support-manager");
    script.Key(166, kReturn);
    script.Key(172, kReturn);
    script.Key(180, kSupport);
    // Held again after the hint the orders key opens the cross; letting go closes it.
    script.Key(190, kOrders, 16);
    script.Capture(198, "orders");
    // The pause menu beside the open objectives, its tips (the Enter that opens them leaves their
    // first category open), back to the menu and back to the game. Escape comes three frames
    // after the orders key is let go, while the cross still fades: the pause key is heard then.
    script.Key(209, kEscape);
    script.Capture(224, "pause");
    script.Key(230, kDown);
    script.Key(234, kReturn);
    script.Capture(238, "tips");
    script.Key(244, kEscape);
    script.Key(248, kEscape);
    const int frames = 254;

    cTempFolder play;
    cTempFolder home;
    demo_capture::LinkDemoData(play.Path());
    home.Write("keys.txt", script.text);
    const std::string input = home.Path() + "keys.txt";
    const std::string commandLine = "fixfps demo01.scn frames " + std::to_string(frames) + " term frames 2 quit";
    const sRunResult run =
        RunProgram(demo_capture::OffscreenEnvironment(home.Path(), input, commandLine, true), play.Path());
    const std::string& log = run.errors;
    ASSERT_EQ(run.status, 0) << Screens(log);

    // The captures, one series a screen in the walk's order, kept beside the test program.
    const std::filesystem::path kept = std::filesystem::path(VARDECK_BINARY).parent_path() / "ingame-walk";
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    std::vector<demo_capture::sPicture> pictures;
    for (size_t n = 0; n < script.screens.size(); ++n) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "%04zu", n);
        std::vector<std::string> shots;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(play.Path() + folder, missing))
            shots.push_back(entry.path().string());
        ASSERT_FALSE(shots.empty()) << "no capture of " << script.screens[n] << "\n" << Screens(log);
        std::sort(shots.begin(), shots.end());
        char name[160];
        std::snprintf(name, sizeof name, "%02zu-%s.bmp", n, script.screens[n].c_str());
        std::filesystem::copy_file(shots.back(), kept / name, std::filesystem::copy_options::overwrite_existing);
        pictures.push_back(demo_capture::Read(shots.back()));
        ASSERT_GT(pictures.back().width, 0) << name;
    }

    // The skip: the cut-scene's layout goes, no pause menu (screen 60) comes, and no bar is left.
    const size_t movie = LogLineAfter(log, "event gui GUI_movie true", 0);
    ASSERT_NE(LogLineAfter(log, "event gui GUI_movie false", movie), std::string::npos) << Screens(log);
    const size_t mapOpen = LogLineAfter(log, "GInterface::Show 76", movie);
    EXPECT_GT(log.find("GInterface::Show 60\n"), mapOpen) << "the pause menu opened at the skip";
    EXPECT_LT(BlackTop(pictures[0]), 0.5) << "the letterbox's bar after the skip";

    // Each screen opens by its key and its key (or its own end) closes it again, in the walk's order.
    const size_t mapShut = LogLineAfter(log, "GInterface::Hide 76", mapOpen);
    const size_t binocularsUp = LogLineAfter(log, "event gui GUI_binoculars true", mapShut);
    const size_t binocularsDown = LogLineAfter(log, "event gui GUI_binoculars false", binocularsUp);
    const size_t powerUpsOpen = LogLineAfter(log, "GInterface::Show 79", binocularsDown);
    const size_t fired = log.find("GIPowerUps use ", powerUpsOpen);
    const size_t powerUpsShut = LogLineAfter(log, "GInterface::Hide 79", fired);
    const size_t supportOpen = LogLineAfter(log, "GInterface::Show 78", powerUpsShut);
    const size_t purchase =
        supportOpen == std::string::npos ? supportOpen : log.find("GISupportManager purchase ", supportOpen);
    const size_t supportShut = LogLineAfter(log, "GInterface::Hide 78", purchase);
    const size_t crossOpen = LogLineAfter(log, "GInterface::Show 59", supportShut);
    const size_t crossShut = LogLineAfter(log, "GInterface::Hide 59", crossOpen);
    EXPECT_NE(mapShut, std::string::npos) << "the map\n" << Screens(log);
    EXPECT_NE(binocularsDown, std::string::npos) << "the binoculars\n" << Screens(log);
    EXPECT_NE(powerUpsShut, std::string::npos) << "the power-up display's use and close\n" << Screens(log);
    EXPECT_NE(supportShut, std::string::npos) << "the support manager's launch and close\n" << Screens(log);
    EXPECT_NE(crossShut, std::string::npos) << "the orders cross\n" << Screens(log);
    const size_t pauseOpen = LogLineAfter(log, "GInterface::Show 60", crossShut);
    const size_t tipsToggled = pauseOpen == std::string::npos ? pauseOpen : log.find("GIPause tips: ", pauseOpen);
    const size_t pauseShut = LogLineAfter(log, "GInterface::Hide 60", tipsToggled);
    EXPECT_NE(pauseShut, std::string::npos) << "the pause menu and its tips\n" << Screens(log);
    if (tipsToggled != std::string::npos) {
        const std::string toggle = log.substr(tipsToggled, log.find('\n', tipsToggled) - tipsToggled);
        EXPECT_EQ(toggle.substr(toggle.size() - 5), " open") << toggle;
        EXPECT_EQ(log.find("GIPause tips: ", tipsToggled + 1), std::string::npos) << "the category toggled again";
    }
    ASSERT_NE(fired, std::string::npos) << Screens(log);
    EXPECT_EQ(log.compare(fired, 31, "GIPowerUps use pup_full_steam 1"), 0) << log.substr(fired, 60);
    // The walk ends in the unit's view: no screen of the walk is left open.
    for (const char* id : {"76", "79", "59", "78", "60"}) {
        const size_t lastShow = log.rfind(std::string("GInterface::Show ") + id + "\n");
        const size_t lastHide = log.rfind(std::string("GInterface::Hide ") + id + "\n");
        EXPECT_TRUE(lastShow == std::string::npos || (lastHide != std::string::npos && lastHide > lastShow))
            << "screen " << id << " left open";
    }

    // Each captured screen differs from the one captured before it.
    for (size_t n = 1; n < pictures.size(); ++n) {
        size_t changed = 0;
        for (size_t i = 0; i < std::min(pictures[n].pixels.size(), pictures[n - 1].pixels.size()); ++i)
            changed += pictures[n].pixels[i] != pictures[n - 1].pixels[i];
        EXPECT_GT(changed, pictures[n].pixels.size() / 200)
            << script.screens[n] << " looks as " << script.screens[n - 1];
    }
    // Nothing the screens show may lack its text or lie over another's, on any captured screen.
    for (const char* fault : {"GUI: no text for", "GUI: texts overlap", "AddressSanitizer", "runtime error"})
        EXPECT_EQ(log.find(fault, movie), std::string::npos)
            << fault << "\n"
            << log.substr(std::min(log.find(fault, movie), log.size()), 2000);
    size_t checks = 0;
    for (size_t at = log.find("texts checked for overlaps", movie); at != std::string::npos;
         at = log.find("texts checked for overlaps", at + 1))
        ++checks;
    EXPECT_EQ(checks, script.screens.size()) << Screens(log);
}
