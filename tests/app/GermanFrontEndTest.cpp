// The front end in German, from the first frame: the options file names the language, the game
// starts in it, and a player's keys walk the screens whose texts German makes longest (the main
// menu, the multiplayer menus with the session browser and the new match's popup, the mission list,
// the order of battle, the difficulty page, the options' game and display pages, the quit question). A frame of
// each is kept in the build folder ("frontend-german/NN-<screen>.bmp") for a person to look at. The
// run fails when a text is missing or two texts of a screen are drawn over each other, and the game
// page's commit must write the language back as the language file names it.
#include "support/DemoCapture.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

using namespace program_run;

// A namespace of its own, the test in it too: the unity build puts the other walks' constants of
// the same names beside these.
namespace german_front_end {

// DirectInput codes.
constexpr int kEnter = 28;
constexpr int kEscape = 1;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kLeft = 203;
constexpr int kCapture = 87; // F11: a capture series on, then off again
// Frames between two keys: the menus' fades and the list's slide are over well within them.
constexpr int kGap = 25;

struct sStep {
    std::vector<int> keys;
    const char* screen; // captured after the keys when set
    int wait = 0;       // frames more before the capture
};

// The input script of the steps: each key tapped for one frame, kGap frames apart; a screen is
// captured by a capture series of two frames.
struct sScript {
    std::string text;
    std::vector<std::string> screens;
    int frame = 40;

    explicit sScript(const std::vector<sStep>& steps) {
        for (const sStep& step : steps) {
            for (const int key : step.keys)
                Tap(key, 0), frame += kGap;
            if (!step.screen) continue;
            frame += step.wait;
            Tap(kCapture, 0);
            Tap(kCapture, 2);
            frame += 6;
            screens.emplace_back(step.screen);
        }
    }
    void Tap(int key, int after) {
        text += std::to_string(frame + after) + " keyboard " + std::to_string(key) + " 1\n" +
                std::to_string(frame + after + 1) + " keyboard " + std::to_string(key) + " 0\n";
    }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GermanFrontEndTest, TheScreensReadInGermanWithoutMissingOrOverlappingTexts) {
    const std::vector<sStep> steps = {
        {{}, "main-menu"},
        {{kDown, kEnter}, "multiplayer"},
        {{kEnter}, "mode-selector"},
        {{kEnter}, "session-browser", 40},
        {{kEscape, kEscape, kDown, kEnter}, nullptr},
        {{kEnter}, "create-match"},
        {{kEscape, kEscape, kEscape}, nullptr},
        {{kUp, kEnter}, "campaigns"},
        {{kDown, kEnter}, "missions"},
        {{kEnter}, "order-of-battle"},
        {{kEnter}, "difficulty"},
        {{kEscape, kEscape, kEscape, kEscape}, nullptr},
        {{kDown, kDown, kEnter}, "options"},
        {{kEnter}, "options-game"},
        // Accepted unchanged: the options file is written with the active language.
        {{kEnter}, nullptr},
        {{kDown, kDown, kEnter}, "options-display"},
        {{kEscape, kEscape}, nullptr},
        {{kEscape}, "quit-question"},
        {{kLeft, kEnter}, nullptr},
    };
    const sScript script(steps);
    cTempFolder play;
    cTempFolder home;
    demo_capture::LinkDemoData(play.Path());
    const std::string options = "Documents/Vardeck-Orelan/options.txt";
    home.Write(options, "Language german\n");
    home.Write("keys.txt", script.text);
    const std::string input = home.Path() + "keys.txt";
    const std::string commandLine = "fixfps skipLogos skipTitle localport:" + std::to_string(28000 + static_cast<int>(getpid() % 1000) * 8) +
                                    " frames " + std::to_string(script.frame + 400) + " quit";
    const sRunResult run =
        RunProgram(demo_capture::OffscreenEnvironment(home.Path(), input, commandLine, true), play.Path());
    const std::string& log = run.errors;
    ASSERT_EQ(run.status, 0) << log;

    const std::filesystem::path kept = std::filesystem::path(VARDECK_BINARY).parent_path() / "frontend-german";
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    for (size_t n = 0; n < script.screens.size(); ++n) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "%04zu", n);
        std::vector<std::string> frames;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(play.Path() + folder, missing))
            frames.push_back(entry.path().string());
        ASSERT_FALSE(frames.empty()) << "no capture of " << script.screens[n] << "\n" << log;
        std::sort(frames.begin(), frames.end());
        char name[160];
        std::snprintf(name, sizeof name, "%02zu-%s.bmp", n, script.screens[n].c_str());
        std::filesystem::copy_file(frames.back(), kept / name, std::filesystem::copy_options::overwrite_existing);
    }

    // The walk reached its screens and ended by the quit question's "yes".
    const size_t oob = log.find("GIAchievements: order of battle rows");
    ASSERT_NE(oob, std::string::npos) << log;
    const size_t committed = log.find("GIOptions: committed page 1", oob);
    ASSERT_NE(committed, std::string::npos) << log;
    EXPECT_NE(log.find("GVMainMenu: quit answered 1", committed), std::string::npos) << log;
    // The game ran in German: the language file's entry was active, and so written back.
    EXPECT_EQ(ReadFile(home.Path() + options).rfind("Language german\n", 0), 0u) << ReadFile(home.Path() + options);

    const size_t menu = log.find("GVMainMenu::interface 1");
    ASSERT_NE(menu, std::string::npos) << log;
    for (const char* fault : {"GUI: no text for", "GUI: texts overlap"}) {
        const size_t at = log.find(fault, menu);
        EXPECT_EQ(at, std::string::npos) << log.substr(std::min(at, log.size()), 2000);
    }
    size_t checks = 0;
    for (size_t at = log.find("texts checked for overlaps", menu); at != std::string::npos;
         at = log.find("texts checked for overlaps", at + 1))
        ++checks;
    EXPECT_EQ(checks, script.screens.size()) << log;
}

} // namespace german_front_end
