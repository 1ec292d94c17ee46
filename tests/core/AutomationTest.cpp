#include "core/Automation.h"
#include "core/AutomationHost.h"
#include "core/AutomationScreen.h"
#include "core/SingletonRegistry.h"
#include "support/DebugLogCapture.h"
#include "support/TestPaths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using eValue = cAutomationHost::eValue;

// The game's side: script values by dotted path, and a record of every call.
class cFakeHost : public cAutomationHost {
public:
    void RunScriptFile(const char* name) override { calls.push_back(std::string("file ") + name); }
    void RunScript(const char* text) override { calls.push_back(std::string("script ") + text); }
    eValue FindValue(const char* path) override {
        const auto found = values.find(path);
        return found == values.end() ? eValue::kNone : found->second;
    }
    bool IsBlockingMessageShown() override { return blockingMessage; }
    void CloseBlockingMessage() override { calls.push_back("close message"); }
    void TogglePause() override { calls.push_back("pause"); }
    void SceneInit() override { calls.push_back("scene init"); }
    void SelectMissionScene(int32_t index) override { calls.push_back("select scene " + std::to_string(index)); }
    void ReadCheckpointHeader() override { calls.push_back("checkpoint header"); }
    bool HasUsedCheckpoint() override { return usedCheckpoint; }
    void RequestFrontEndReload() override { calls.push_back("front end reload"); }

    std::map<std::string, eValue> values;
    std::vector<std::string> calls;
    bool blockingMessage = false;
    bool usedCheckpoint = false;
};

// A screen with a list of entries, recording what the automation does to it.
class cFakeScreen : public cAutomationScreen {
public:
    bool IsListReady() const override { return listReady; }
    int32_t CurrentEntry() const override { return current; }
    void SelectEntry(int32_t entry) override {
        current = entry;
        calls.push_back("select " + std::to_string(entry));
    }
    void ActivateEntry() override { calls.push_back("activate " + std::to_string(current)); }
    void AutomationStep(int32_t event) override { calls.push_back("step " + std::to_string(event)); }
    void LeaveStep() override { calls.push_back("leave"); }
    void StartStep(bool multiplayer) override { calls.push_back(multiplayer ? "start multi" : "start"); }
    bool AnswerFlag() const override { return answerFlag; }
    void Answer(int32_t answer) override { calls.push_back("answer " + std::to_string(answer)); }
    bool IsEntryDone() const override { return entryDone; }
    void SetOption(int32_t value) override { calls.push_back("option " + std::to_string(value)); }
    void StartSteps() override { calls.push_back("lobby start"); }

    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    int32_t current = -1;
    bool listReady = true;
    bool answerFlag = false;
    bool entryDone = false;
};

class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        automation = GetAutomation();
        automation->SetHost(&host);
    }
    void TearDown() override { DestroySingletons(); }

    // Reports the event until the automation acts (the countdown runs out); the reports it took.
    int32_t ReportUntilAction(int32_t event) {
        for (int32_t reports = 1; reports <= 1000; ++reports) {
            const int32_t before = automation->countdown;
            automation->OnScreenEvent(event, &screen);
            if (automation->countdown != before - 1) return reports;
        }
        return -1;
    }
    // Runs the action of the event at once.
    void Act(int32_t event) {
        automation->countdown = 1;
        automation->OnScreenEvent(event, &screen);
    }

    cFakeHost host;
    cFakeScreen screen;
    cAutomation* automation = nullptr;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(AutomationTest, WithTheModeOffNoScreenIsTouched) {
    for (int32_t event = 0; event <= 17; ++event)
        for (int32_t report = 0; report < 300; ++report)
            EXPECT_FALSE(automation->OnScreenEvent(event, &screen)) << event;
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(automation->countdown, cAutomation::kCountdown);
}

TEST_F(AutomationTest, ActionsComeEvery50thReportOr200thAfterTheLongerWaits) {
    automation->SetClassesMode();
    EXPECT_EQ(ReportUntilAction(cAutomation::kEventSceneStart), 200);
    EXPECT_EQ(host.calls, Calls{"scene init"});
    // The scene start waits 200 reports again, the main menu's start too; the others 50.
    EXPECT_EQ(ReportUntilAction(cAutomation::kEventDialogBox), 200);
    EXPECT_EQ(ReportUntilAction(cAutomation::kEventMainMenuStart), 50);
    EXPECT_EQ(ReportUntilAction(cAutomation::kEventDialogBox), 200);
    EXPECT_EQ(ReportUntilAction(cAutomation::kEventDialogBox), 50);
    // Events above 16 count down but do nothing.
    screen.TakeCalls();
    EXPECT_EQ(ReportUntilAction(17), 50);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(AutomationTest, TheHintScreenIsDismissedAndABlockingMessageClosedOnTheThirdReport) {
    automation->SetScenesMode();
    EXPECT_TRUE(automation->OnScreenEvent(cAutomation::kEventHint));
    EXPECT_EQ(automation->countdown, cAutomation::kCountdown);

    host.blockingMessage = true;
    automation->OnScreenEvent(cAutomation::kEventInGame);
    automation->OnScreenEvent(cAutomation::kEventInGame);
    EXPECT_TRUE(host.calls.empty());
    automation->OnScreenEvent(cAutomation::kEventInGame);
    automation->OnScreenEvent(cAutomation::kEventInGame);
    EXPECT_EQ(host.calls, (Calls{"close message", "close message"}));
    EXPECT_EQ(automation->countdown, cAutomation::kCountdown); // stuck reports do not count down

    // Any other report starts the count again.
    automation->OnScreenEvent(cAutomation::kEventDialogBox, &screen);
    automation->OnScreenEvent(cAutomation::kEventInGame);
    automation->OnScreenEvent(cAutomation::kEventInGame);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(automation->stuckCount, 2);
}

TEST_F(AutomationTest, InGameActionsByMode) {
    struct sCase {
        int32_t mode;
        Calls calls;
        int32_t phase;
    };
    const std::vector<sCase> cases = {
        {cAutomation::kModeClasses, {"script class_enumeration()", "pause"}, 0},
        {cAutomation::kModeScenes, {"pause"}, 0},
        {cAutomation::kModeLoadTest, {"pause"}, cAutomation::kFinishedPhase},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.mode);
        host.calls.clear();
        automation->mode = c.mode;
        automation->phase = automation->sceneIndex = 0;
        automation->inGameCount = -1;
        cDebugLogCapture log;
        EXPECT_EQ(ReportUntilAction(cAutomation::kEventInGame), 50);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(automation->phase, c.phase);
        EXPECT_EQ(automation->sceneIndex, c.phase);
        EXPECT_EQ(automation->inGameCount, c.mode == cAutomation::kModeLoadTest ? 49 : -1);
        // The memory group of the automation log, in the load test only.
        EXPECT_EQ(log.Has("GROUP Memory") && log.Has("ENDGROUP"), c.mode == cAutomation::kModeLoadTest);
    }
}

TEST_F(AutomationTest, ScreenActions) {
    automation->mode = cAutomation::kModeScenes;
    Act(cAutomation::kEventDialogBox);
    screen.answerFlag = true;
    Act(cAutomation::kEventDialogBox);
    Act(cAutomation::kEventMultiPause);
    for (int32_t event : {4, 6, 7, cAutomation::kEventMultiMenus})
        Act(event);
    Act(cAutomation::kEventMainMenuStart);
    EXPECT_EQ(automation->countdown, cAutomation::kLongCountdown);
    automation->phase = cAutomation::kMultiplayerPhase;
    Act(cAutomation::kEventMainMenuStart);
    EXPECT_EQ(screen.TakeCalls(), (Calls{"answer 1", "answer 0", "select 4", "activate 4", "step 4", "step 6", "step 7",
                                         "step 13", "start", "start multi"}));

    Act(cAutomation::kEventCheckpoint);
    EXPECT_EQ(host.calls, (Calls{"checkpoint header", "front end reload"}));
    // Screen actions without a screen do nothing.
    automation->countdown = 1;
    automation->OnScreenEvent(cAutomation::kEventDialogBox);
}

TEST_F(AutomationTest, ThePauseMenuRestartsTwiceThenLeaves) {
    struct sCase {
        int32_t mode;
        bool usedCheckpoint;
        Calls calls;
    };
    const std::vector<sCase> cases = {
        {cAutomation::kModeScenes,
         false,
         {"select 4", "activate 4", "select 4", "activate 4", "select 5", "activate 5"}},
        {cAutomation::kModeClasses,
         false,
         {"select 5", "activate 5", "select 5", "activate 5", "select 5", "activate 5"}},
        {cAutomation::kModeLoadTest,
         true,
         {"select 5", "activate 5", "select 5", "activate 5", "select 5", "activate 5"}},
    };
    for (const sCase& c : cases) {
        automation->mode = c.mode;
        automation->pauseMenuVisits = 0;
        host.usedCheckpoint = c.usedCheckpoint;
        for (int i = 0; i < 3; ++i)
            Act(cAutomation::kEventPauseMenu);
        EXPECT_EQ(screen.TakeCalls(), c.calls) << c.mode;
    }
}

TEST_F(AutomationTest, TheScenesModeWalksEveryCampaignsSceneList) {
    host.values = {
        {"MPakScenes.us.0", eValue::kText},     {"MPakScenes.us.2", eValue::kText},
        {"MPakScenes.us.3", eValue::kTable}, // a table names no scene outside the multiplayer campaign
        {"MPakScenes.japan.99", eValue::kText}, {"MPakScenes.training.1", eValue::kText},
    };
    automation->SetScenesMode();

    // The main menu runs the scene list once, then moves to the campaign's entry (us: 1).
    Act(cAutomation::kEventMainMenu);
    Act(cAutomation::kEventMainMenu);
    EXPECT_EQ(host.calls, Calls{"file SCRIPTS/datatables/MPakScenes.lua"});
    EXPECT_EQ(screen.TakeCalls(), (Calls{"select 1", "activate 1"}));

    // The mission tree selects and starts each listed scene in turn.
    std::vector<std::pair<int32_t, int32_t>> started;
    for (int i = 0; i < 12 && automation->phase < cAutomation::kCampaigns; ++i) {
        Act(cAutomation::kEventMissionTree);
        const Calls calls = screen.TakeCalls();
        if (!calls.empty() && calls.back().rfind("activate", 0) == 0)
            started.emplace_back(automation->phase, automation->sceneIndex - 1);
    }
    EXPECT_EQ(started, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 2}, {1, 99}, {3, 1}}));

    // With every campaign done the main menu leaves: the leave step and entry 6.
    screen.current = -1;
    Act(cAutomation::kEventMainMenu);
    EXPECT_EQ(automation->phase, cAutomation::kCampaigns);
    EXPECT_EQ(screen.TakeCalls(), (Calls{"leave", "select 6"}));
    EXPECT_EQ(host.calls.size(), 1u);
}

TEST_F(AutomationTest, TheMainMenuWaitsOnEntry0UntilItsListIsReady) {
    automation->SetScenesMode();
    host.values = {{"MPakScenes.japan.0", eValue::kText}};
    screen.listReady = false;
    Act(cAutomation::kEventMainMenu);
    screen.listReady = true;
    Act(cAutomation::kEventMainMenu);
    EXPECT_EQ(automation->phase, 1);
    EXPECT_EQ(screen.TakeCalls(), (Calls{"select 0", "activate 0"}));

    // The classes mode leaves the main menu at once.
    automation->SetClassesMode();
    Act(cAutomation::kEventMainMenu);
    EXPECT_EQ(screen.TakeCalls(), (Calls{"leave", "select 6"}));
}

TEST_F(AutomationTest, TheMultiplayerCampaignWalksTheModesOfEachScene) {
    host.values = {
        // Scene 0 lists its own modes: the first and the third.
        {"MPakScenes.multi.0", eValue::kTable},
        {"MPakScenes.multi.0.1", eValue::kText},
        {"MPakScenes.multi.0.3", eValue::kText},
        // Scene 2 is a name: the general list of modes applies (modes 5 and 6).
        {"MPakScenes.multi.2", eValue::kText},
        {"MPakScenes.Modes.5", eValue::kText},
        {"MPakScenes.Modes.6", eValue::kText},
    };
    automation->SetScenesMode();
    automation->phase = cAutomation::kMultiplayerPhase;

    // Each mode: the selector moves to its entry, the lobby starts the scene, the lobby waits until
    // the entry is done.
    std::vector<std::pair<int32_t, int32_t>> walked;
    for (int i = 0; i < 6; ++i) {
        screen.current = -1;
        Act(cAutomation::kEventModeSelector);
        if (automation->phase != cAutomation::kMultiplayerPhase) break;
        walked.emplace_back(automation->sceneIndex, automation->modeIndex);
        Act(cAutomation::kEventLobbyStart);
        EXPECT_TRUE(automation->entryPending);
        // While the entry waits the lobby runs no step of its own.
        screen.entryDone = false;
        Act(cAutomation::kEventLobbyWait);
        screen.entryDone = true;
        Act(cAutomation::kEventLobbyWait);
        EXPECT_EQ(automation->countdown, cAutomation::kLongCountdown);
    }
    // Scene numbers the list does not hold (1, 3 ...) are skipped, not walked with the general modes.
    EXPECT_EQ(walked, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 2}, {2, 5}, {2, 6}}));
    // The other campaigns list nothing: the walk is done.
    EXPECT_EQ(automation->phase, cAutomation::kCampaigns);
    const Calls expected = {"select 3",    "lobby start", "select 1", "lobby start", "select 4", "option 1",
                            "lobby start", "select 4",    "option 2", "lobby start", "step 8"};
    EXPECT_EQ(screen.TakeCalls(), expected);
    EXPECT_EQ(host.calls, (Calls{"select scene 0", "select scene 0", "select scene 2", "select scene 2"}));

    // Past the last mode the lobby does nothing.
    automation->modeIndex = 7;
    Act(cAutomation::kEventLobbyStart);
    Act(cAutomation::kEventLobbyWait);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(AutomationTest, TheLoadTestDescriptionSelectsTheMission) {
    struct sCase {
        const char* description;
        int32_t mode;
        int32_t phase;
        int32_t sceneIndex;
    };
    const std::vector<sCase> cases = {
        {"LoadWaitQuit:japan,3", cAutomation::kModeLoadTest, 1, 2},
        {"loadwaitquit:JAPAN,3", cAutomation::kModeLoadTest, 1, 2},
        {"LoadWaitQuit:training,12", cAutomation::kModeLoadTest, 3, 11},
        {"LoadWaitQuit:multi,1", cAutomation::kModeLoadTest, 2, 0},
        // Another campaign leaves the campaign as it was.
        {"LoadWaitQuit:moon,4", cAutomation::kModeLoadTest, 7, 3},
        {"LoadWaitQuit:usa", cAutomation::kModeLoadTest, 0, -1},
        {"LoadWait:usa,2", cAutomation::kModeOff, 7, 0},
        {"nocolon", cAutomation::kModeOff, 7, 0},
        {"", cAutomation::kModeOff, 7, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.description);
        automation = GetAutomation();
        automation->phase = 7;
        automation->StartLoadTest(c.description);
        EXPECT_EQ(automation->mode, c.mode);
        EXPECT_EQ(automation->phase, c.phase);
        EXPECT_EQ(automation->sceneIndex, c.sceneIndex);
        // The watchdog runs in every case.
        EXPECT_TRUE(automation->IsWatchdogStarted());
        EXPECT_NE(automation->loadTestThread, 0u);
        delete automation;
    }
}

TEST_F(AutomationTest, TheWatchdogEndsQuietlyWhenTheGameQuitsOrTheAutomationGoes) {
    std::atomic<bool> quit{false};
    automation->SetQuitFlag(&quit);
    automation->SetWatchdogTiming(60000, 10);
    automation->StartLoadTest("LoadWaitQuit:usa,1");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    quit = true;
    const auto start = std::chrono::steady_clock::now();
    automation->JoinWatchdog();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    // Without a quit, deleting the automation stops its watchdog at once, even with the program's
    // one-second look.
    delete automation;
    automation = GetAutomation();
    automation->StartLoadTest("LoadWaitQuit:usa,1");
    const auto deleted = std::chrono::steady_clock::now();
    delete automation;
    EXPECT_LT(std::chrono::steady_clock::now() - deleted, std::chrono::milliseconds(900));
}

namespace {

struct sHelperRun {
    int exitCode = -1;
    bool crashLogExists = false;
    std::string crashLog;
};

// Runs the load-test helper in folder: it starts a load test whose watchdog times out after
// timeoutMs and then hangs, or quits first.
sHelperRun RunHelper(const std::string& folder, int timeoutMs, const char* how) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string path = VARDECK_LOAD_TEST_HELPER;
    std::string timeout = std::to_string(timeoutMs);
    std::string mode = how;
    char* argv[] = {path.data(), timeout.data(), mode.data(), nullptr};
    pid_t pid = 0;
    sHelperRun run;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string logPath = folder + "crash.log";
    struct stat info {};
    run.crashLogExists = stat(logPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (run.crashLogExists) {
        std::ifstream in(logPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        run.crashLog = text.str();
    }
    return run;
}

} // namespace

TEST(LoadTestWatchdog, AHangEndsTheProcessWithCode3AndACrashLog) {
    cTempFolder folder;
    {
        std::ofstream old(folder.Path() + "crash.log");
        old << "an older report that is longer than the new one\n";
    }
    const sHelperRun hung = RunHelper(folder.Path(), 200, "hang");
    EXPECT_EQ(hung.exitCode, 3);
    EXPECT_TRUE(hung.crashLogExists);
    EXPECT_EQ(hung.crashLog, "Timed out.\n");

    // A game that quits in time ends normally and writes nothing.
    cTempFolder quitFolder;
    const sHelperRun quit = RunHelper(quitFolder.Path(), 2000, "quit");
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_FALSE(quit.crashLogExists);

    // Where the log cannot be made, the code is the same.
    cTempFolder blocked;
    ASSERT_EQ(mkdir((blocked.Path() + "crash.log").c_str(), 0700), 0);
    const sHelperRun unwritable = RunHelper(blocked.Path(), 100, "hang");
    EXPECT_EQ(unwritable.exitCode, 3);
    EXPECT_FALSE(unwritable.crashLogExists);
}
