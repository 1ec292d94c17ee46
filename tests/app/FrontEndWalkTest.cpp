// The front end walked as a player walks it, by scripted keys alone, drawn on llvmpipe: every
// screen reachable from the main menu (the campaigns, the mission list, the naval academy, the order
// of battle and the difficulty page; every options page, with a changed and accepted setting and a
// discarded one; every library page and a movie; the multiplayer menus, the session browser and the
// new match's popup; the rewards page) and the quit question answered no and then yes, which ends
// the program. A frame of each screen is kept in the build folder ("frontend-walk/NN-<screen>.bmp")
// for a person to look through. The walk fails when the log names a missing text, file or script
// command, a movie box or texts drawn over each other, and when a step that leads to another screen
// leaves the picture as it was.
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
constexpr int kEnter = 28;
constexpr int kEscape = 1;
constexpr int kTab = 15;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kLeft = 203;
constexpr int kRight = 205;
constexpr int kCapture = 87; // F11: a capture series on, then off again
// Frames between two keys: the menus' fades and the list's slide are over well within them.
constexpr int kGap = 25;

// Keys pressed one after another; then, when the step names a screen, a frame of it captured
// (after some frames more where the screen has something to wait for).
struct sStep {
    std::vector<int> keys;
    const char* screen;
    int wait = 0;
};

class cWalkScript {
public:
    explicit cWalkScript(const std::vector<sStep>& steps) {
        for (const sStep& step : steps) {
            for (const int key : step.keys)
                Tap(key), frame += kGap;
            if (!step.screen) continue;
            frame += step.wait;
            // On for two frames, off again: one short series a screen.
            Tap(kCapture);
            Tap(kCapture, 2);
            frame += 6;
            screens.emplace_back(step.screen);
        }
    }
    std::string text;
    std::vector<std::string> screens;
    int frame = 40;

private:
    void Tap(int key, int after = 0) {
        text += std::to_string(frame + after) + " keyboard " + std::to_string(key) + " 1\n" +
                std::to_string(frame + after + 1) + " keyboard " + std::to_string(key) + " 0\n";
    }
};

size_t After(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line + "\n", from);
}

// The share of pixels that differ between two captures of one size (1 when the sizes differ).
double Changed(const demo_capture::sPicture& a, const demo_capture::sPicture& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.0;
    size_t changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        changed += a.pixels[i] != b.pixels[i];
    return static_cast<double>(changed) / static_cast<double>(a.pixels.size());
}

} // namespace

TEST(FrontEndWalkTest, EveryScreenOfTheFrontEndAnswersItsKeysAndReadsCleanly) {
    const std::vector<sStep> steps = {
        {{}, "main-menu"},
        // The multiplayer menus.
        {{kDown, kEnter}, "multiplayer"},
        // A custom match and a new one each start with the choice of a game mode; a custom match's
        // mode leads to the session browser (which looks for sessions first), a new one's to the
        // popup of the match's settings.
        {{kEnter}, "mode-selector-custom"},
        {{kEnter}, "session-browser", 40},
        {{kEscape}, "mode-selector-again"},
        {{kEscape}, "multiplayer-again"},
        {{kDown, kEnter}, "mode-selector-create"},
        {{kEnter}, "create-match"},
        {{kEscape, kEscape}, nullptr},
        {{kEscape}, "main-menu-from-multiplayer"},
        {{kUp, kEnter}, "campaigns"},
        {{kDown, kEnter}, "missions"},
        {{kTab}, "academy"},
        {{kEscape}, nullptr},
        {{kEnter}, "order-of-battle"},
        {{kEnter}, "difficulty"},
        // Back to the order of battle, the list, the campaigns and the main menu.
        {{kEscape}, nullptr},
        {{kEscape}, "missions-again"},
        {{kEscape, kEscape}, nullptr},
        // The options: the game page stepped and accepted, the sound page stepped and discarded,
        // the display and keyboard pages opened and left, the keyboard's ship controls shown
        // (without a pad the controller layout is greyed, as is the downloaded content without
        // any; the clan tag's entry box takes every key, the capture's too).
        {{kDown, kDown, kEnter}, "options"},
        {{kEnter}, "options-game"},
        {{kRight, kEnter}, nullptr},
        {{kDown, kEnter}, "options-sound"},
        {{kLeft, kEscape, kLeft, kEnter}, nullptr},
        {{kDown, kEnter}, "options-display"},
        {{kEscape, kDown, kEnter}, "options-keyboard"},
        // The ship's controls hold the pad's inputs beside the keys: without a pad the category
        // first says so, Escape goes on to its rows, which are left unchanged.
        {{kDown, kDown, kEnter}, "options-keyboard-controller-notice"},
        {{kEscape}, "options-keyboard-ship"},
        {{kEscape}, "options-keyboard-again"},
        {{kEscape, kEscape}, "main-menu-from-options"},
        // The libraries, every page and a movie of the movies page.
        {{kDown, kEnter}, "libraries"},
        {{kEnter}, "library-academy"},
        {{kEscape, kDown, kEnter}, "library-units"},
        {{kEscape, kDown, kEnter}, "library-powerups"},
        {{kEscape, kDown, kEnter}, "library-movies"},
        {{kEnter}, "library-movie-playing"},
        {{kEscape}, nullptr},
        {{kEscape, kDown, kEnter}, "library-achievements"},
        {{kEscape, kDown, kEnter}, "main-menu-from-libraries"},
        // The rewards page of no mission yet.
        {{kDown, kEnter}, "rewards"},
        {{kEnter}, nullptr},
        // The quit question, answered no and then yes.
        {{kEscape}, "quit-question"},
        {{kEscape}, nullptr},
        {{kEscape, kLeft, kEnter}, nullptr},
    };
    const cWalkScript script(steps);
    cTempFolder play;
    cTempFolder home;
    demo_capture::LinkDemoData(play.Path());
    home.Write("keys.txt", script.text);
    const std::string input = home.Path() + "keys.txt";
    // The frame limit lies well past the last key: the game must end by the answer.
    const std::string commandLine =
        "fixfps skipLogos skipTitle frames " + std::to_string(script.frame + 400) + " quit";
    const sRunResult run =
        RunProgram(demo_capture::OffscreenEnvironment(home.Path(), input, commandLine, true), play.Path());
    const std::string& log = run.errors;
    ASSERT_EQ(run.status, 0) << log;

    // The captures, one series a screen in the walk's order, kept beside the test program.
    const std::filesystem::path kept = std::filesystem::path(VARDECK_BINARY).parent_path() / "frontend-walk";
    std::filesystem::remove_all(kept);
    std::filesystem::create_directories(kept);
    std::vector<demo_capture::sPicture> pictures;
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
        pictures.push_back(demo_capture::Read(frames.back()));
        ASSERT_GT(pictures.back().width, 0) << name;
    }
    // Each captured step led to another screen than the one captured before it.
    for (size_t n = 1; n < pictures.size(); ++n)
        EXPECT_GT(Changed(pictures[n - 1], pictures[n]), 0.005)
            << script.screens[n] << " looks as " << script.screens[n - 1] << " did";

    const size_t tree = After(log, "GVMainMenu::interface 2", 0);
    const size_t battle = After(log, "GIAchievements: order of battle rows 12 16 9 3 14", tree);
    const size_t difficulty = After(log, "GIAchievements: difficulty page, 1 highlighted", battle);
    // Escape on the difficulty page: the order of battle again, then the mission list as it was.
    const size_t backToBattle = After(log, "GIAchievements: order of battle rows 12 16 9 3 14", difficulty);
    const size_t backToList = After(log, "GVMainMenu::interface 2", backToBattle);
    ASSERT_NE(backToList, std::string::npos) << log;
    EXPECT_EQ(log.find("GGame: mission demo01", backToList), std::string::npos) << "no mission starts by itself";
    const size_t options = After(log, "GIOptions: page 1, 9 rows", backToList);
    const size_t committed = After(log, "GIOptions: committed page 1", options);
    const size_t sound = After(log, "GIOptions: page 2, 4 rows", committed);
    const size_t discarded = After(log, "GIOptions: main page, 7 items", sound);
    const size_t left = After(log, "GIOptions: leave", discarded);
    ASSERT_NE(left, std::string::npos) << log;
    EXPECT_EQ(log.find("GIOptions: committed page 2"), std::string::npos) << "the sound step was discarded";
    const size_t no = After(log, "GVMainMenu: quit answered 0", left);
    const size_t yes = After(log, "GVMainMenu: quit answered 1", no);
    ASSERT_NE(yes, std::string::npos) << log;
    EXPECT_NE(After(log, "GGame::state 19", yes), std::string::npos) << log;
    // From the main menu on (the game's start loads the scene's own textures, of other folks'
    // concern), nothing the screens ask for may be missing.
    const size_t menu = After(log, "GVMainMenu::interface 1", 0);
    ASSERT_NE(menu, std::string::npos) << log;
    for (const char* fault : {"GUI: no text for", "GUI: texts overlap", "Nem sikerult", "cGuiMovie:",
                              "Movie file not found", "TEXTURE NOT FOUND", "Atlas file not found", "file not found"})
        EXPECT_EQ(log.find(fault, menu), std::string::npos) << fault << "\n" << log.substr(std::min(log.find(fault, menu), log.size()), 2000);
    // Every capture looked at the screens' texts.
    size_t checks = 0;
    for (size_t at = log.find("texts checked for overlaps", menu); at != std::string::npos;
         at = log.find("texts checked for overlaps", at + 1))
        ++checks;
    EXPECT_EQ(checks, script.screens.size()) << log;
}
