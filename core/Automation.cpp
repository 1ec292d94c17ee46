#include "core/Automation.h"

#include "core/AutomationHost.h"
#include "core/AutomationScreen.h"
#include "core/DebugLog.h"
#include "core/text/TextHelpers.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/process/TerminateProcess.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr const char* kCampaignNames[cAutomation::kCampaigns] = {"us",       "japan",  "multi",
                                                                 "training", "dlcjap", "dlcusa"};
// The main menu's entry of each campaign, by phase, and its leave entry.
constexpr int32_t kCampaignEntries[cAutomation::kCampaigns] = {1, 0, 5, 4, 2, 3};
constexpr int32_t kLeaveEntry = 6;
// The mode selector's entry of each multiplayer mode.
constexpr int32_t kModeEntries[cAutomation::kLastMode + 1] = {3, 0, 1, 2, 4, 4, 4};
// Modes from here on have a lobby option: the mode minus this.
constexpr int32_t kFirstOptionMode = 4;
// The pause menu's restart and leave entries; the multiplayer pause menu's leave entry.
constexpr int32_t kRestartEntry = 4;
constexpr int32_t kPauseLeaveEntry = 5;
constexpr int32_t kMultiPauseEntry = 4;
constexpr int32_t kRestartVisits = 2;
// From this many successive in-game reports that find the blocking message on, it is closed.
constexpr int32_t kStuckLimit = 3;
// Scene numbers walked per campaign.
constexpr int32_t kScenesPerCampaign = 100;

constexpr const char* kLoadTestName = "LoadWaitQuit";
// The load test's campaign names, by phase.
constexpr const char* kLoadTestCampaigns[] = {"usa", "japan", "multi", "training"};

// The lines of the automation log are built for a log that is never written: they go to the
// debug log, which writes nothing unless a sink is installed.
void WriteMemoryGroup() {
    DebugPrintf("GROUP %s", "Memory");
    DebugPrintf("ENDGROUP");
}

cTimeValue CounterNow() {
    return {platform::QueryPerformanceCounter(), platform::QueryPerformanceFrequency()};
}

std::string ScenePath(int32_t phase, int32_t sceneIndex) {
    return std::string("MPakScenes.") + kCampaignNames[phase] + "." + std::to_string(sceneIndex);
}

} // namespace

cAutomation::~cAutomation() {
    watchdogStop.Set();
    JoinWatchdog();
}

void cAutomation::SetClassesMode() {
    mode = kModeClasses;
    countdown = kLongCountdown;
}

void cAutomation::SetScenesMode() {
    mode = kModeScenes;
    phase = 0;
    sceneIndex = 0;
    modeIndex = 0;
    entryPending = false;
}

const char* cAutomation::CampaignName(int32_t phase) {
    return phase >= 0 && phase < kCampaigns ? kCampaignNames[phase] : nullptr;
}

bool cAutomation::OnScreenEvent(int32_t event, cAutomationScreen* screen) {
    if (mode == kModeOff) return false;
    if (event == kEventInGame) {
        if (host && host->IsBlockingMessageShown()) {
            if (++stuckCount >= kStuckLimit) host->CloseBlockingMessage();
            return false;
        }
        stuckCount = 0;
        if (mode == kModeLoadTest) ++inGameCount;
    } else if (event == kEventHint) {
        stuckCount = 0;
        return true;
    } else {
        stuckCount = 0;
    }
    if (--countdown > 0) return false;
    countdown = kCountdown;
    RunAction(event, screen);
    return false;
}

bool cAutomation::MoveToward(cAutomationScreen* screen, int32_t entry) {
    if (screen->CurrentEntry() != entry) {
        screen->SelectEntry(entry);
        return false;
    }
    screen->ActivateEntry();
    return true;
}

void cAutomation::RunAction(int32_t event, cAutomationScreen* screen) {
    switch (event) {
    case kEventCheckpoint:
        if (host) {
            host->ReadCheckpointHeader();
            host->RequestFrontEndReload();
        }
        return;
    case kEventSceneStart:
        if (host) host->SceneInit();
        countdown = kLongCountdown;
        return;
    case kEventInGame:
        if (mode == kModeClasses) {
            // A function of the loaded scripts that walks every class table.
            if (host) host->RunScript("class_enumeration()");
        } else if (mode == kModeLoadTest) {
            phase = sceneIndex = kFinishedPhase;
            WriteMemoryGroup();
        }
        if (host) host->TogglePause();
        return;
    default:
        break;
    }
    // Every other action works the reporting screen.
    if (!screen) return;
    switch (event) {
    case kEventMainMenu:
        MainMenuAction(screen);
        break;
    case kEventDialogBox:
        screen->Answer(screen->AnswerFlag() ? 0 : 1);
        break;
    case kEventMissionTree:
        AdvanceSceneWalk();
        if (MoveToward(screen, sceneIndex)) ++sceneIndex;
        break;
    case 4:
    case 6:
    case 7:
    case kEventMultiMenus:
        screen->AutomationStep(event);
        break;
    case kEventMainMenuStart:
        screen->StartStep(phase == kMultiplayerPhase);
        countdown = kLongCountdown;
        break;
    case kEventModeSelector:
        AdvanceSceneWalk();
        entryPending = false;
        if (phase == kMultiplayerPhase && sceneIndex < kScenesPerCampaign && modeIndex >= 0 && modeIndex <= kLastMode)
            MoveToward(screen, kModeEntries[modeIndex]);
        else
            screen->AutomationStep(event);
        break;
    case kEventLobbyWait:
        if (modeIndex > kLastMode) break;
        if (!entryPending) {
            screen->AutomationStep(event);
        } else if (screen->IsEntryDone()) {
            ++modeIndex;
            countdown = kLongCountdown;
        }
        break;
    case kEventLobbyStart:
        if (modeIndex > kLastMode) break;
        entryPending = true;
        if (modeIndex >= kFirstOptionMode) screen->SetOption(modeIndex - kFirstOptionMode);
        if (host) host->SelectMissionScene(sceneIndex);
        screen->StartSteps();
        break;
    case kEventPauseMenu:
        if (pauseMenuVisits < kRestartVisits && mode != kModeClasses && !(host && host->HasUsedCheckpoint())) {
            screen->ChooseEntry(kRestartEntry);
            ++pauseMenuVisits;
        } else {
            screen->ChooseEntry(kPauseLeaveEntry);
        }
        break;
    case kEventMultiPause:
        screen->ChooseEntry(kMultiPauseEntry);
        break;
    default:
        break;
    }
}

void cAutomation::MainMenuAction(cAutomationScreen* screen) {
    if (!scenesScriptRun) {
        scenesScriptRun = true;
        if (host) host->RunScriptFile(kScenesScript);
    }
    if (mode == kModeScenes || mode == kModeLoadTest) AdvanceSceneWalk();
    if (mode != kModeClasses && phase >= 0 && phase < kCampaigns) {
        MoveToward(screen, screen->IsListReady() ? kCampaignEntries[phase] : 0);
        return;
    }
    if (screen->IsListReady() && phase != kMultiplayerPhase) screen->LeaveStep();
    MoveToward(screen, kLeaveEntry);
}

bool cAutomation::IsModeUsable() {
    if (!host) return false;
    const std::string scene = ScenePath(phase, sceneIndex);
    const cAutomationHost::eValue kind = host->FindValue(scene.c_str());
    // A scene number the list does not hold has no modes: without this test the walk would stop at
    // every missing number of the campaign with the modes of the general list.
    if (kind == cAutomationHost::eValue::kNone) return false;
    const std::string modePath = kind == cAutomationHost::eValue::kTable
                                     ? scene + "." + std::to_string(modeIndex + 1)
                                     : "MPakScenes.Modes." + std::to_string(modeIndex);
    return host->FindValue(modePath.c_str()) == cAutomationHost::eValue::kText;
}

void cAutomation::AdvanceSceneWalk() {
    for (;;) {
        if (phase == kMultiplayerPhase) {
            for (; modeIndex <= kLastMode; ++modeIndex)
                if (IsModeUsable()) return;
            ++sceneIndex;
            modeIndex = 0;
        }
        if (sceneIndex >= kScenesPerCampaign) {
            ++phase;
            sceneIndex = 0;
        }
        if (phase >= kCampaigns || phase < 0 || mode != kModeScenes) return;
        const cAutomationHost::eValue kind =
            host ? host->FindValue(ScenePath(phase, sceneIndex).c_str()) : cAutomationHost::eValue::kNone;
        if (kind == cAutomationHost::eValue::kText ||
            (phase == kMultiplayerPhase && kind == cAutomationHost::eValue::kTable))
            return;
        ++sceneIndex;
        modeIndex = 0;
    }
}

void cAutomation::StartLoadTest(const cString& description) {
    loadTestStart = CounterNow();
    loadTestThread = platform::GetCurrentThreadId();
    if (!watchdog.IsCreated()) {
        watchdogStop.Reset();
        const cTimeValue deadline = loadTestStart.Sum(cTimeValue(watchdogTimeoutMs, 1000));
        watchdog.Create(
            [this, deadline, poll = watchdogPollMs, quit = quitFlag] { LoadTestWatchdog(deadline, poll, quit); },
            false);
    }

    const std::string text(description.CStr(), static_cast<size_t>(description.Length()));
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    if (StrCmpNoCaseNull(text.substr(0, colon).c_str(), kLoadTestName) != 0) return;
    const std::string rest = text.substr(colon + 1);
    const size_t comma = rest.find(',');
    const std::string campaign = rest.substr(0, comma);
    const std::string number = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    sceneIndex = static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10)) - 1;
    for (int32_t p = 0; p < static_cast<int32_t>(std::size(kLoadTestCampaigns)); ++p)
        if (StrCmpNoCaseNull(campaign.c_str(), kLoadTestCampaigns[p]) == 0) phase = p;
    mode = kModeLoadTest;
}

void cAutomation::SetWatchdogTiming(int32_t timeoutMs, int32_t pollMs) {
    watchdogTimeoutMs = timeoutMs;
    watchdogPollMs = pollMs > 0 ? pollMs : 1;
}

void cAutomation::JoinWatchdog() {
    if (watchdog.IsCreated()) watchdog.Join();
}

void cAutomation::LoadTestWatchdog(cTimeValue deadline, int32_t pollMs, const std::atomic<bool>* quit) {
    while (CounterNow().IsBefore(deadline)) {
        // The stop event is the automation's own end (the process shuts down without a quit).
        if (watchdogStop.Wait(static_cast<uint32_t>(pollMs)) == platform::WAIT_OBJECT_0) return;
        if (quit && quit->load(std::memory_order_acquire)) return;
    }
    // A folder where the file cannot be made still ends the run with the same code.
    if (std::FILE* log = std::fopen(kCrashLog, "wb")) {
        std::fputs("Timed out.\n", log);
        std::fclose(log);
    }
    platform::TerminateProcess(kTimedOutExitCode);
}

cAutomation* GetAutomation() {
    return cAutomation::GetOrCreate();
}

void StartLoadTest(const cString& description) {
    if (cAutomation* automation = GetAutomation()) automation->StartLoadTest(description);
}
