#pragma once
// The application on the bundled demo data in this process: the working folder is data/, windows
// come from the null window system and time from the fake performance counter, which each test's
// frames advance. The application is closed and every singleton destroyed after each test.
#include "app/Game.h"
#include "app/SkeletonAppTessmark.h"
#include "camera/EngineMovie.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/folders/UserFolders.h"
#include "platform/window/null/NullWindowSystem.h"
#include "screens/views/InGameView.h"
#include "support/InputDriver.h"
#include "support/TempFolder.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

class cDemoGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char* cwd = getcwd(nullptr, 0);
        savedFolder = cwd;
        free(cwd);
        ASSERT_EQ(chdir(VARDECK_SOURCE_PATH("/data")), 0);
        platform::InstallWindowSystem(std::make_unique<platform::cNullWindowSystem>());
        platform::UseFakePerformanceCounter(1000000, 0);
        g_QuitRequested = false;
        // Each test's game starts with an empty save folder of its own: the game loads the profile
        // used last, and an earlier test's debriefing may have stored one.
        platform::SetDocumentsFolderOverride(documents.Path() + "Documents");
    }
    void TearDown() override {
        app->Deinit();
        app.reset();
        DestroySingletons();
        platform::ShutdownWindowSystem();
        platform::UseRealPerformanceCounter();
        g_QuitRequested = false;
        platform::SetDocumentsFolderOverride("");
        EXPECT_EQ(chdir(savedFolder.c_str()), 0);
    }
    // One frame of the application after `ticks` of the fake counter (a million a second).
    void Frame(int64_t ticks) {
        platform::AdvanceFakePerformanceCounter(ticks);
        cWin32Window::Get()->Frame();
    }
    // Starts demo01 with a fixed frame time and presses Space on the scene-start screen, so that
    // the mission runs; frames advance by `ticks`. Further command-line switches (each followed by a
    // space) go before the scene. The tests of the engine's parts use the scene without the
    // mission's objectives and end (a sunk escort would end the play); with missionEnds the
    // mission runs as a player plays it. Another scene than demo01 runs its own mission as it is.
    // Call through ASSERT_NO_FATAL_FAILURE.
    void StartDemoMission(int64_t ticks, const std::string& switches = std::string(), bool missionEnds = false,
                          const std::string& scene = "demo01.scn") {
        ASSERT_NE(app->Init(0, cString(("cachedload fixfps " + switches + scene).c_str())), nullptr);
        Frame(ticks);
        ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
        input.HoldKey(kSpace, true);
        Frame(ticks);
        input.HoldKey(kSpace, false);
        Frame(ticks);
        ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
        SkipCutScene();
        if (!missionEnds && scene == "demo01.scn") {
            ASSERT_EQ(g_Game->Context().DoString("demo01Ended = true\n"), 0);
        }
    }
    // The demo mission opens with its cut-scene, which holds the mission's stage hooks back: the
    // tests of the mission itself end it at once, as the skip action does.
    static void SkipCutScene() {
        if (!g_Game->engineMovie) return;
        g_Game->engineMovie->Finish();
        g_Game->engineMovie.reset();
    }
    // The player hands the unit the selector gave it (the escort) back to its crew and controls
    // nothing, and the crew sails the escort round the island as the mission orders it: while the
    // player held the ship it kept the player's course and the mission's order went. For the tests
    // of what the escort's own orders make it do.
    static void SailEscortOnItsLoop() {
        if (g_InGameView && g_InGameView->selector) g_InGameView->selector->SetControlledUnit(nullptr);
        ASSERT_EQ(g_Game->Context().DoString(
                      "NavigatorMoveOnPath(FindEntity(\"escort\"), FindEntity(\"harbour_path\"), 3, 5)\n"),
                  0);
    }
    // The world's first entity of the name, or null.
    static SEntity* FindEntity(const char* name) {
        for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld)
            if (std::strcmp(entity->GetName(), name) == 0) return entity;
        return nullptr;
    }

    // The switch for the tests that follow the world for minutes of game time: the scene and the GUI
    // are drawn once a game second, the world, the ocean and the sound listener step every frame
    // (drawing on the null device was most of such a run's time).
    static constexpr const char* kDrawOncePerSecond = "drawevery:20 ";
    static constexpr int32_t kSpace = 57;
    std::string savedFolder;
    cTempFolder documents;
    // Declared before the application, so that its devices go first.
    cInputDriver input;
    std::unique_ptr<cSkeletonAppTessmark> app = std::make_unique<cSkeletonAppTessmark>();
};
