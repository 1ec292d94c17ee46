// The front end walked as a player walks it, by scripted keys alone: the mission list, the order
// of battle and the difficulty page and back out of them, the options with a changed and accepted
// setting and a discarded one, and the quit question answered no and then yes, which ends the
// program. The log must name no missing text, no failed script command and no movie box.
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace program_run;

namespace {

// DirectInput codes.
constexpr int kEnter = 28;
constexpr int kEscape = 1;
constexpr int kDown = 208;
constexpr int kLeft = 203;
constexpr int kRight = 205;

// The keys one after another, each pressed for a frame, 25 frames apart.
std::string Keys(const std::vector<int>& keys) {
    std::string script;
    int frame = 20;
    for (const int key : keys) {
        frame += 25;
        script += std::to_string(frame) + " keyboard " + std::to_string(key) + " 1\n" + std::to_string(frame + 1) +
                  " keyboard " + std::to_string(key) + " 0\n";
    }
    return script;
}

size_t After(const std::string& log, const std::string& line, size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(line + "\n", from);
}

} // namespace

TEST(FrontEndWalkTest, EveryKeyOfTheWalkIsAnsweredAndTheQuitQuestionEndsTheGame) {
    cTempFolder home;
    home.Write("keys.txt",
               Keys({kEnter, kDown, kEnter, kEnter, kEnter,   // campaign, training, the island, its order of battle,
                                                              // the difficulty page
                     kEscape, kEscape, kEscape, kEscape,      // back to the order of battle, the list, the main menu
                     kDown, kDown, kEnter,                    // the options
                     kEnter, kRight, kEnter,                  // the game page: a step, accepted
                     kDown, kEnter, kLeft, kEscape, kLeft, kEnter, // the sound page: a step, discarded
                     kEscape,                                 // out of the options
                     kEscape, kEscape,                        // the quit question, answered no
                     kEscape, kLeft, kEnter}));               // and again, answered yes
    const std::string input = home.Path() + "keys.txt";
    // The frame limit lies well past the last key: the game must end by the answer.
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 2000 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    const std::string& log = run.errors;
    ASSERT_EQ(run.status, 0) << log;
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
    for (const char* fault : {"GUI: no text for", "Nem sikerult", "cGuiMovie:", "Movie file not found"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}
