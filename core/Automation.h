#pragma once
// The automation of unattended runs: the program drives its own front end. Every front-end and
// in-game screen reports an event once per update (OnScreenEvent); every 50th report performs the
// next scripted action on the reporting screen (select a menu entry, confirm a dialog, start a
// scene, pause, leave). Mode 1 loads every class table for the model-pack build, mode 2 walks the
// scene list of the script table "MPakScenes" so the cached-load recorder notes every file of
// every scene, mode 3 is the automated load test of one mission.
//
// The load test runs under a watchdog thread: when the game has not quit 900 s after the start,
// it writes "Timed out.\n" to "crash.log" in the current folder and ends the process with exit
// code 3, so a build machine can tell a hang from a normal end. The watchdog measures real time
// (the performance counter), also when the application clock runs in fixed steps: a hung game
// advances no steps.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/TimeValue.h"
#include "platform/sync/SysEvent.h"
#include "platform/thread/SysThread.h"

#include <atomic>
#include <cstdint>

class cAutomationHost;
class cAutomationScreen;

class cAutomation : public cSingleton<cAutomation> {
public:
    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeClasses = 1;
    static constexpr int32_t kModeScenes = 2;
    static constexpr int32_t kModeLoadTest = 3;

    // The events the screens report, by the screen that reports them.
    static constexpr int32_t kEventCheckpoint = 0;
    static constexpr int32_t kEventMainMenu = 1;
    static constexpr int32_t kEventDialogBox = 2;
    static constexpr int32_t kEventMissionTree = 3;
    static constexpr int32_t kEventMainMenuStart = 5;
    static constexpr int32_t kEventModeSelector = 8;
    static constexpr int32_t kEventLobbyWait = 9;
    static constexpr int32_t kEventLobbyStart = 10;
    static constexpr int32_t kEventSceneStart = 11;
    static constexpr int32_t kEventInGame = 12;
    static constexpr int32_t kEventMultiMenus = 13;
    static constexpr int32_t kEventHint = 14;
    static constexpr int32_t kEventPauseMenu = 15;
    static constexpr int32_t kEventMultiPause = 16;

    // Reports between two actions, and after the actions that wait longer.
    static constexpr int32_t kCountdown = 50;
    static constexpr int32_t kLongCountdown = 200;
    // The campaigns of the scene walk, by phase, and the phase of a finished load test.
    static constexpr int32_t kCampaigns = 6;
    static constexpr int32_t kMultiplayerPhase = 2;
    static constexpr int32_t kFinishedPhase = 666;
    // The last multiplayer mode walked.
    static constexpr int32_t kLastMode = 6;
    static constexpr int32_t kWatchdogSeconds = 900;
    static constexpr const char* kScenesScript = "SCRIPTS/datatables/MPakScenes.lua";
    static constexpr const char* kCrashLog = "crash.log";
    static constexpr int32_t kTimedOutExitCode = 3;

    cAutomation() = default;
    // Stops the watchdog of a load test that is still running and waits for its thread.
    ~cAutomation() override;
    cAutomation(const cAutomation&) = delete;
    cAutomation& operator=(const cAutomation&) = delete;

    // Mode 1; the first action waits 200 reports.
    void SetClassesMode();
    // Mode 2 from the first scene of the first campaign.
    void SetScenesMode();
    // Whether an automated run is in progress.
    bool IsActive() const { return mode != kModeOff; }

    // The report of a screen's update: event is the kind of screen, screen the reporting screen
    // (null for the events that need none). True only for the hint screen's event while a mode is
    // on: the hint screen then acts as if it had been dismissed.
    bool OnScreenEvent(int32_t event, cAutomationScreen* screen = nullptr);

    // Records the start and starts the watchdog, then reads the description:
    // "LoadWaitQuit:<campaign>,<number>" (the first word and the campaign without regard to case;
    // campaigns "usa", "japan", "multi", "training") selects mode 3 with that mission. Any other
    // description leaves the mode off, but the watchdog runs all the same.
    void StartLoadTest(const cString& description);

    // The game's side; null leaves out every action that needs it.
    void SetHost(cAutomationHost* gameHost) { host = gameHost; }
    // The game's quit flag, which ends the watchdog quietly; set before StartLoadTest.
    void SetQuitFlag(const std::atomic<bool>* flag) { quitFlag = flag; }
    // The watchdog's time-out and how often it looks (900 s and 1 s in the program).
    void SetWatchdogTiming(int32_t timeoutMs, int32_t pollMs);
    bool IsWatchdogStarted() const { return watchdog.IsCreated(); }
    // Waits until the watchdog thread has ended.
    void JoinWatchdog();

    // The campaign names of the scene walk ("us", "japan", "multi", "training", "dlcjap",
    // "dlcusa"), by phase; null outside 0 to 5.
    static const char* CampaignName(int32_t phase);

    int32_t mode = kModeOff;
    // Reports left before the next action.
    int32_t countdown = kCountdown;
    // Successive in-game reports that found the game's blocking message showing.
    int32_t stuckCount = 0;
    // The campaign walked (in the load test, the mission's campaign; 666 once it is done).
    int32_t phase = 0;
    // The scene within the campaign (in the load test, the mission number minus 1).
    int32_t sceneIndex = 0;
    // How often the pause menu chose to restart.
    int32_t pauseMenuVisits = 0;
    // The multiplayer mode walked, 0 to 6.
    int32_t modeIndex = 0;
    // In-game reports counted in the load test.
    int32_t inGameCount = -1;
    // A lobby entry was chosen and waits to be confirmed.
    bool entryPending = false;
    // The scene list script has been run (once per process).
    bool scenesScriptRun = false;
    // The scene walk has visited the other languages' warning banks of side 0, of side 1.
    bool warningSideVisited[2] = {false, false};

    // The load test's start (a performance-counter stamp) and the thread that started it.
    cTimeValue loadTestStart;
    uint32_t loadTestThread = 0;

private:
    void RunAction(int32_t event, cAutomationScreen* screen);
    void MainMenuAction(cAutomationScreen* screen);
    // Skips to the next scene that the scene list holds (modes 2 and 3).
    void AdvanceSceneWalk();
    // The current multiplayer mode of the current scene can be loaded.
    bool IsModeUsable();
    // Selects the entry, or activates it when it is selected already; true when it activated.
    static bool MoveToward(cAutomationScreen* screen, int32_t entry);
    // The watchdog thread's body: until the deadline it looks every pollMs for the quit flag.
    void LoadTestWatchdog(cTimeValue deadline, int32_t pollMs, const std::atomic<bool>* quit);

    cAutomationHost* host = nullptr;
    const std::atomic<bool>* quitFlag = nullptr;
    int32_t watchdogTimeoutMs = kWatchdogSeconds * 1000;
    int32_t watchdogPollMs = 1000;
    platform::cSysEvent watchdogStop{true, false};
    platform::cSysThread watchdog;
};

cAutomation* GetAutomation();

// The switch parser's entry to the load test: GetAutomation()->StartLoadTest(description).
void StartLoadTest(const cString& description);
