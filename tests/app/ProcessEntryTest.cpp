#include "app/ProcessEntry.h"
#include "support/TestPaths.h"
#include "app/CommandLine.h"
#include "app/StartupLanguage.h"
#include "core/DebugLog.h"
#include "core/SingletonRegistry.h"
#include "platform/folders/UserFolders.h"
#include "platform/process/AccessCheck.h"
#include "platform/process/InstanceLock.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "support/Tools.h"
#include <cstdlib>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace platform;
using namespace program_run;

namespace {

const std::string kEntryDataFolder = VARDECK_SOURCE_PATH("/data");

} // namespace

TEST(VardeckSmokeTest, HeadlessProgramRunsFramesAndEndsCleanlyOnSigterm) {
    EXPECT_EQ(RunProgram({{"VARDECK_HEADLESS", "1"}}, "", true).status, 0);
}

TEST(VardeckSmokeTest, WithoutADisplayItDrawsThroughTheOffscreenDriver) {
    cTempFolder runtime;
    // SDL and the OpenGL driver keep some allocations to process end; only the exit matters here.
    EXPECT_EQ(RunProgram({{"VARDECK_HEADLESS", nullptr},
                          {"DISPLAY", nullptr},
                          {"WAYLAND_DISPLAY", nullptr},
                          {"SDL_VIDEODRIVER", nullptr},
                          {"XDG_RUNTIME_DIR", runtime.Path().c_str()},
                          {"ASAN_OPTIONS", "detect_leaks=0"}},
                         "", true)
                  .status,
              0);
}

TEST(VardeckProcessTest, OneFixedFrameOnTheDemoDataExitsZero) {
    const sRunResult run =
        RunProgram({{"VARDECK_HEADLESS", "1"}, {"VARDECK_CMDLINE", "fixfps 1frame"}}, kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The effective command-line text is printed once.
    EXPECT_NE(run.errors.find("cachedload fixfps 1frame"), std::string::npos) << run.errors;
}

TEST(VardeckProcessTest, AnInputScriptThatCannotBeReadIsReportedAndTheRunGoesOnWithoutInput) {
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_INPUT_SCRIPT", "no-such-folder/repair_east.txt"},
                                       {"VARDECK_CMDLINE", "fixfps 1frame"}},
                                      kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("input script no-such-folder/repair_east.txt cannot be read"), std::string::npos)
        << run.errors;
    // A script that is there is read without a word.
    const sRunResult found = RunProgram(
        {{"VARDECK_HEADLESS", "1"}, {"VARDECK_INPUT_SCRIPT", StartKeyScript()}, {"VARDECK_CMDLINE", "fixfps 1frame"}},
        kEntryDataFolder);
    EXPECT_EQ(found.status, 0) << found.errors;
    EXPECT_EQ(found.errors.find("cannot be read"), std::string::npos) << found.errors;
}

TEST(VardeckProcessTest, AnAutomatedRunReachesTheFrontEndAndQuits) {
    // "frames" counts only in the front end and the other counting states, so the quit behind it
    // runs (and the program ends by itself) only once the front end was reached.
    const sRunResult run =
        RunProgram({{"VARDECK_HEADLESS", "1"}, {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle frames 100 quit"}},
                   kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(VardeckProcessTest, TheLogoMoviePlaysToItsEndBeforeTheFrontEnd) {
    // The demo's movie is made by its tool when a fresh checkout has none.
    if (!std::filesystem::exists(kEntryDataFolder + "/movies/demo_logo.bik")) {
        ASSERT_TRUE(RunIn(kEntryDataFolder, std::string("'") + VARDECK_SOURCE_PATH("/tools/movie/make-demo-movie.sh") + "'"));
    }
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"}, {"VARDECK_LOG", "1"}, {"VARDECK_CMDLINE", "fixfps skipTitle frames 100 quit"}},
        kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line : {"Opening movie movies/demo_logo.bik\n", "Playing movie movies/demo_logo.bik\n",
                             "Closing movie movies/demo_logo.bik\n", "GGame::state 5\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
}

TEST(VardeckProcessTest, TheDemoMissionPlaysAMinuteAndReturnsToTheFrontEnd) {
    // A held key starts the loaded scene; "frames" then counts in the game (1,200 fixed steps:
    // 60 s), "term" ends it and the front end quits.
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                                       {"VARDECK_CMDLINE", "fixfps drawevery:20 demo01.scn frames 1200 term frames 10 quit"}},
                                      kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line : {"GGame::state 12\n", "GGame::state 13\n", "GGame::state 16\n", "GGame::state 5\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    // The loader's line with the entities the scene file made.
    const std::string loaded = "MSceneLoader::Load universe/scenes/demo01.scn: ";
    const size_t counts = run.errors.find(loaded);
    ASSERT_NE(counts, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(" entities ", counts), std::string::npos) << run.errors;
    // Among them the wreck on the island's shore, which burns for its three seconds and then smokes.
    EXPECT_NE(run.errors.find(" Wreck 1 ", counts), std::string::npos) << run.errors;
    // And the harbour's buoy and flag.
    EXPECT_NE(run.errors.find(" Buoy 1 ", counts), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(" AnimObject 1 ", counts), std::string::npos) << run.errors;
    const size_t burning = run.errors.find("MWreck ShoreWreck: burning\n");
    EXPECT_NE(burning, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("MWreck ShoreWreck: smoking\n", burning == std::string::npos ? 0 : burning),
              std::string::npos)
        << run.errors;
    // The scene's terrain grid and the AI map built from its two avoid zones, once per load: the zones
    // go round the island's headland and airfield, so their outlines fall into six convex bodies.
    auto once = [&run](const std::string& text) {
        const size_t first = run.errors.find(text);
        return first != std::string::npos && run.errors.find(text, first + 1) == std::string::npos;
    };
    EXPECT_TRUE(once("demo01.nav: 3 layers\n")) << run.errors;
    EXPECT_TRUE(once("AiMap::Build: 2 groups (depths 0 1), 2 outlines, 6 bodies\n")) << run.errors;
    // The mission's scripted shot: the escort's shell strikes the raider, whose hit points drop.
    at = 0;
    for (const char* line : {"Projectile Shell 127mm from escort\n", "Projectile Shell 127mm hits raider\n",
                             "hpEvent raider damage 1.000 -> 0."}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    // The submarine's torpedo, fired 200 m off the raider's beam, runs in and strikes it below the
    // waterline (in the 60 s the scene runs), and the raider's hit points drop again.
    at = run.errors.find("Projectile Torpedo 533mm from shadow\n");
    EXPECT_NE(at, std::string::npos) << run.errors;
    at = run.errors.find("Projectile Torpedo 533mm hits raider\n", at == std::string::npos ? 0 : at);
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("hpEvent raider damage", at == std::string::npos ? 0 : at), std::string::npos)
        << run.errors;
    // The strike raises the mission's hit event about the raider.
    EXPECT_NE(run.errors.find("event hit raider ", at == std::string::npos ? 0 : at), std::string::npos) << run.errors;
    // The fighters' path order starts and reaches the mission's "command" listener. (The escort is
    // the player's unit from the start: it keeps the player's course, not the mission's.)
    at = run.errors.find("event command fighters air_path moveonpath start\n");
    EXPECT_NE(at, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("listener demo01Command\n", at == std::string::npos ? 0 : at), std::string::npos)
        << run.errors;
    EXPECT_FALSE(std::filesystem::exists(kEntryDataFolder + "/crash.log"));
}

TEST(VardeckProcessTest, TheAutomationsPauseShowsTheCheatPauseAndItsLoadTestRestartsFromThePauseMenu) {
    // "pause" queues state 18: the game pauses under the cheat pause (screen 61); "term" then ends
    // the scene.
    const sRunResult cheat = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE",
          "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 100 pause frames 10 term frames 10 quit"}},
        kEntryDataFolder);
    EXPECT_EQ(cheat.status, 0) << cheat.errors;
    size_t at = 0;
    for (const char* line : {"GGame::state 13\n", "GGame::state 18\n", "GGame::state 13\n", "GInterface::Show 61\n",
                             "GGame::state 16\n", "GGame::state 5\n"}) {
        at = cheat.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << cheat.errors;
        if (at == std::string::npos) break;
    }
    EXPECT_EQ(cheat.errors.find("GInterface::Show 60\n"), std::string::npos) << cheat.errors;
    // At its 200th frame in the game the load test pauses: the pause menu (screen 60) opens, the
    // automation chooses "restart" and answers the dialog box's question, and the scene reloads.
    const sRunResult walk = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 400 term frames 10 quit"}},
        kEntryDataFolder);
    EXPECT_EQ(walk.status, 0) << walk.errors;
    at = walk.errors.find("GGame::state 13\n");
    for (const char* line : {"GInterface::Show 60\n", "GInterface::Show 85\n", "GInterface::Hide 85\n",
                             "GInterface::Hide 60\n", "GGame::state 11\n", "GGame::state 12\n"}) {
        at = walk.errors.find(line, at == std::string::npos ? 0 : at);
        EXPECT_NE(at, std::string::npos) << line << walk.errors;
        if (at == std::string::npos) break;
    }
}

TEST(VardeckProcessTest, TheTorpedoBombersFlyTheirRunAndDropOnTheRaider) {
    // The scene orders the squadron "strike" onto the raider: the leader runs in, the planes line
    // up and drop their torpedoes (made on their racks when the squadron was) and turn away. The
    // raider manoeuvres under its own target choice and its flak, and the workers' order changes
    // from run to run, so whether a torpedo strikes is not the same in every run: the hit itself is
    // checked in process on a held course (DemoTorpedoStrikeTest). The run ends once the squadron
    // has turned away after its drop; 2,600 steps bound it.
    const std::vector<const char*> strikeLines = {
        "MPilotBot strike|", ": torpedo/attackrun\n", "MPilotBot strike|", ": torpedo/aim\n",
        "MBombPlatform::Fire: fire msg sent, (Torpedo 533mm)\n", "MPilotBot strike|", ": torpedo/goaway\n"};
    const auto flown = [&strikeLines](const std::string& log) {
        size_t at = 0;
        for (const char* line : strikeLines)
            if ((at = log.find(line, at)) == std::string::npos) return false;
        return log.find("Projectile Torpedo 533mm from strike|") != std::string::npos;
    };
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                                       {"VARDECK_CMDLINE", "fixfps drawevery:20 demo01.scn frames 2600 term frames 10 quit"}},
                                      kEntryDataFolder, false, VARDECK_BINARY, flown);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("Projectile Torpedo 533mm from strike|"), std::string::npos) << run.errors;
    size_t at = 0;
    for (const char* line : strikeLines) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    EXPECT_FALSE(std::filesystem::exists(kEntryDataFolder + "/crash.log"));
}

TEST(VardeckProcessTest, TheDemoMissionPlaysToItsOwnEnd) {
    // demo02 adds its two objectives, completes the secondary after 10 s and, when its 30 s
    // countdown runs out with the escort afloat, the primary; it then wins the mission and ends the
    // scene itself (no "term"), and the front end quits. Its hint holds the game until the pad's
    // A button confirms it; the player then puts the engines astern, and the torpedoes miss.
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/demo02_hold_out.txt");
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps demo02.scn frames 1100 quit"}},
                                      kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line :
         {"GGame::state 13\n", "objective new demo02_escort\n", "objective new demo02_fighters\n",
          "narrative demo02.title\n", "objective completed demo02_fighters\n", "objective completed demo02_escort\n",
          "MScoring: end of game, player 0 total ", "GGame::state 16\n", "GGame::state 5\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    const size_t confirmed = run.errors.find("GIHintSystem confirmed DEMO02_HOLD\n");
    EXPECT_LT(confirmed, run.errors.find("MScoring: end of game")) << run.errors;
    // The mission's final scoring entry counts in the total.
    const size_t total = run.errors.find("MScoring: end of game, player 0 total ");
    ASSERT_NE(total, std::string::npos);
    EXPECT_GT(std::atoi(run.errors.c_str() + total + 38), 0) << run.errors;
    // The scene ended by itself: the command line holds no "term".
    EXPECT_NE(run.errors.find("fixfps demo02.scn frames 1100 quit\n"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("objective failed demo02_escort"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("scene end command_line_mission won\n"), std::string::npos) << run.errors;
    for (const char* absent : {"script error", "stack traceback"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent << run.errors;
}

TEST(VardeckProcessTest, ThePlayerWhoOnlyConfirmsTheHintLosesTheShortMission) {
    // The same play without the throttle: the torpedoes hit, the escort sinks before relief comes
    // and the mission is lost: it asks whether to restart.
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/confirm_hints.txt");
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps demo02.scn frames 900 quit"}},
                                      kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line : {"objective new demo02_escort\n", "narrative demo02.torpedoes\n",
                             "objective failed demo02_escort\n", "event gui _DialogueBox true\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    EXPECT_EQ(run.errors.find("objective completed demo02_escort"), std::string::npos) << run.errors;
    for (const char* absent : {"script error", "stack traceback"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent << run.errors;
}

TEST(VardeckProcessTest, ASecondCopyReportsTheFirstAndExitsZero) {
    cTempFolder runtime;
    cInstanceLock first;
    ASSERT_EQ(first.Acquire(runtime.Path(), kInstanceLockName), eInstanceLock::kAcquired);
    // Not headless (a headless run takes no lock), but with no display for the message box.
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", nullptr},
                                       {"SDL_VIDEODRIVER", "dummy"},
                                       {"XDG_RUNTIME_DIR", runtime.Path().c_str()},
                                       {"VARDECK_CMDLINE", "fixfps 1frame"}},
                                      kEntryDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("already running."), std::string::npos) << run.errors;
    // The copy that ran no game printed no command line.
    EXPECT_EQ(run.errors.find("Command line"), std::string::npos) << run.errors;
}

TEST(InstanceLockTest, ASecondHolderIsToldAnotherCopyRuns) {
    cTempFolder folder;
    const std::string lockFolder = folder.Path() + "made/on/demand";
    cInstanceLock first;
    cInstanceLock second;
    EXPECT_EQ(first.Acquire(lockFolder, "Lock"), eInstanceLock::kAcquired);
    EXPECT_EQ(second.Acquire(lockFolder, "Lock"), eInstanceLock::kAlreadyRunning);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.Acquire(lockFolder, "Other"), eInstanceLock::kAcquired);
    first.Release();
    EXPECT_EQ(second.Acquire(lockFolder, "Lock"), eInstanceLock::kAcquired);
}

TEST(InstanceLockTest, ALockFileThatCannotBeMadeIsAFailureNotAnotherCopy) {
    cTempFolder folder;
    folder.Write("plainfile", "x");
    cInstanceLock lock;
    EXPECT_EQ(lock.Acquire(folder.Path() + "plainfile", "Lock"), eInstanceLock::kFailed);
    EXPECT_EQ(lock.Acquire("", "Lock"), eInstanceLock::kFailed);
}

TEST(InstanceLockTest, LockFolderIsTheRuntimeFolderElseTheFallback) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string keep = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(GetLockFolder("/fallback"), "/run/user/1234");
    setenv("XDG_RUNTIME_DIR", "relative", 1);
    EXPECT_EQ(GetLockFolder("/fallback"), "/fallback");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(GetLockFolder("/fallback"), "/fallback");
    if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
}

TEST(CommandLineTest, CachedLoadThenTheEnvironmentsWords) {
    unsetenv("VARDECK_CMDLINE");
    EXPECT_EQ(BuildCommandLineText(), "cachedload");
    setenv("VARDECK_CMDLINE", "", 1);
    EXPECT_EQ(BuildCommandLineText(), "cachedload");
    setenv("VARDECK_CMDLINE", "fixfps 1frame", 1);
    EXPECT_EQ(BuildCommandLineText(), "cachedload fixfps 1frame");
    unsetenv("VARDECK_CMDLINE");
}

TEST(StartupLanguageTest, OptionsFileLanguage) {
    cTempFolder folder;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Language french\r\nFullscreen 1\r\n", "french"},
        {"LANGUAGE SpAnIsH\n", "SpAnIsH"},
        {"Fullscreen 0 language polski", "polski"},
        {"Fullscreen 1\nResolution 800 600\n", "english"},
        {"", "english"},
        {"Language", ""},
        {"// Language german\nLanguage italian", "italian"},
    };
    for (const auto& [text, language] : cases) {
        folder.Write("options.txt", text);
        bool opened = false;
        EXPECT_STREQ(ReadOptionsLanguage(folder.Path() + "options.txt", opened).CStr(), language.c_str()) << text;
        EXPECT_TRUE(opened);
    }
}

TEST(StartupLanguageTest, TheUsersOptionsFileComesFirstThenTheSettingsStore) {
    cTempFolder documents;
    platform::SetDocumentsFolderOverride(documents.Path());
    auto store = std::make_unique<platform::cSettingsStore>();
    store->WriteNumber(platform::kGameSettingsKey, platform::kLanguageValue, 1036);
    platform::InstallSettingsStore(std::move(store));

    EXPECT_STREQ(GetStartupLanguage().CStr(), "french"); // no options file: the store's language id
    documents.Write("Vardeck-Orelan/options.txt", "Fullscreen 1\n");
    EXPECT_STREQ(GetStartupLanguage().CStr(), "english"); // a file without "Language" decides
    documents.Write("Vardeck-Orelan/options.txt", "Language italian\n");
    EXPECT_STREQ(GetStartupLanguage().CStr(), "italian");

    platform::InstallSettingsStore(nullptr);
    platform::SetDocumentsFolderOverride("");
}

TEST(StartupLanguageTest, UnreadableAndOversizedFiles) {
    cTempFolder folder;
    bool opened = true;
    EXPECT_STREQ(ReadOptionsLanguage(folder.Path() + "missing.txt", opened).CStr(), "english");
    EXPECT_FALSE(opened);
    // A folder opens but cannot be read: english, and the settings store is not asked.
    folder.Write("options.txt/inside", "x");
    EXPECT_STREQ(ReadOptionsLanguage(folder.Path() + "options.txt", opened).CStr(), "english");
    EXPECT_TRUE(opened);
    // Only the first bytes of a huge file are read.
    folder.Write("big.txt", "Language german\n" + std::string(4 * kStartupOptionsReadCap, 'x'));
    EXPECT_STREQ(ReadOptionsLanguage(folder.Path() + "big.txt", opened).CStr(), "german");
    folder.Write("late.txt", std::string(2 * kStartupOptionsReadCap, ' ') + "Language german\n");
    EXPECT_STREQ(ReadOptionsLanguage(folder.Path() + "late.txt", opened).CStr(), "english");
}

TEST(StartupLanguageTest, LanguageIdentifiersAndMessages) {
    EXPECT_STREQ(LanguageOfLanguageId(1031), "german");
    EXPECT_STREQ(LanguageOfLanguageId(1034), "spanish");
    EXPECT_STREQ(LanguageOfLanguageId(1036), "french");
    EXPECT_STREQ(LanguageOfLanguageId(1040), "italian");
    EXPECT_STREQ(LanguageOfLanguageId(2057), "english");

    EXPECT_STREQ(GetAlreadyRunningText("FRENCH").caption, "Erreur");
    EXPECT_STREQ(GetAlreadyRunningText("french").text, "Vardeck: Orelan est d\xC3\xA9j\xC3\xA0 en cours d\xE2\x80\x99"
                                                       "ex\xC3\xA9"
                                                       "cution.");
    EXPECT_STREQ(GetAlreadyRunningText("italian").text, " Vardeck: Orelan \xC3\xA8 gi\xC3\xA0 in esecuzione.");
    EXPECT_STREQ(GetAlreadyRunningText("german").caption, "Fehler");
    EXPECT_STREQ(GetAlreadyRunningText("spanish").caption, "Error");
    EXPECT_STREQ(GetAlreadyRunningText("polski").text, "Vardeck: Orelan already running.");
    EXPECT_STREQ(GetAlreadyRunningText("polski").caption, "Error");
}

TEST(ProcessEntryTest, ARefusedAccessCheckEndsWithZeroBeforeAnythingIsMade) {
    EXPECT_EQ(VerifyAccess("/any"), eAccessCheck::kUnavailable);
    const size_t entries = GetSingletonRegistry()->Entries().size();
    SetAccessCheckAnswer(eAccessCheck::kRefused);
    EXPECT_EQ(RunProcess(), 0);
    SetAccessCheckAnswer(std::nullopt);
    EXPECT_EQ(GetSingletonRegistry()->Entries().size(), entries);
}

// The log goes to standard error from the main thread and the world step's workers at once: each
// line comes out whole, its text and line end together, however the threads interleave.
TEST(ProcessLogTest, LinesFromManyThreadsComeOutWhole) {
    cTempFolder folder;
    const std::string path = folder.Path() + "log.txt";
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    ASSERT_GE(saved, 0);
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    dup2(fileno(file), fileno(stderr));
    setenv("VARDECK_LOG", "1", 1);
    InstallStderrLogSink();
    constexpr int kThreads = 8;
    constexpr int kLines = 2000;
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i)
                    DebugPrintf("worker %d line %d", t, i);
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    SetDebugLogSink(nullptr);
    unsetenv("VARDECK_LOG");
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    std::fclose(file);

    std::ifstream in(path);
    std::string line;
    int whole = 0;
    std::vector<int> next(kThreads, 0);
    while (std::getline(in, line)) {
        int t = -1;
        int i = -1;
        char rest = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "worker %d line %d%c", &t, &i, &rest), 2) << line;
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ(i, next[t]++) << line;
        ++whole;
    }
    EXPECT_EQ(whole, kThreads * kLines);
}
