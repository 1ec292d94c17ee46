#include "app/SkeletonAppTessmark.h"
#include "core/AppClock.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "files/SaveFolderPC.h"
#include "media/SoundSystem.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/folders/UserFolders.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/Renderer.h"
#include "screens/DialogBox.h"
#include "script/WaitForSaveData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace platform;

namespace {

class SkeletonAppTessmarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<cNullWindowSystem>();
        system = made.get();
        InstallWindowSystem(std::move(made));
    }
    void TearDown() override {
        app.reset();
        DestroySingletons();
        ShutdownWindowSystem();
        UseRealPerformanceCounter();
    }

    cNullWindowSystem* system = nullptr;
    std::unique_ptr<cSkeletonAppTessmark> app = std::make_unique<cSkeletonAppTessmark>();
};

} // namespace

TEST_F(SkeletonAppTessmarkTest, InitOpensTheWindowFromTheDefaultSettings) {
    app->Init(0, "cachedload");
    cWin32Window* window = cWin32Window::Get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(system->IsWindow(window->GetHwnd()));
    EXPECT_STREQ(window->Title().CStr(), "Vardeck Orelan");
    EXPECT_EQ(window->Width(), 640);
    EXPECT_EQ(window->Height(), 480);
    EXPECT_FALSE(window->IsFullScreen());
    ASSERT_NE(cClock::Instance(), nullptr);
    EXPECT_FALSE(static_cast<cAppClock*>(cClock::Instance())->IsFixedStep());
    ASSERT_NE(cRenderer::Instance(), nullptr);
    EXPECT_FALSE(cRenderer::Instance()->HasDevice()); // headless: no drawing context
}

TEST_F(SkeletonAppTessmarkTest, FrameTicksTheClockAndFixfpsFixesTheFrameTime) {
    UseFakePerformanceCounter(1000000, 0);
    app->Init(0, "cachedload fixfps");
    for (int i = 0; i < 3; ++i) {
        AdvanceFakePerformanceCounter(123456);
        cWin32Window::Get()->Frame();
        EXPECT_EQ(app->LastFrameTime(), 0.05f);
    }
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), 3u);
    app->Deinit();
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), 4u); // one empty frame at shut-down
}

TEST_F(SkeletonAppTessmarkTest, TheCloseButtonEndsTheLoopAfterItsFrame) {
    app->Init(0, "cachedload");
    cWin32Window* window = cWin32Window::Get();
    system->PostMessage(window->GetHwnd(), WM_CLOSE, 0, 0);
    app->Run();
    EXPECT_TRUE(window->HasLoopEnded());
    EXPECT_TRUE(app->quit);
    EXPECT_FALSE(window->closeRequested);
}

TEST_F(SkeletonAppTessmarkTest, FocusLossPausesTheSoundSystem) {
    app->Init(0, "cachedload");
    auto* sound = new cSoundSystem(); // owned by the registry
    cWin32Window* window = cWin32Window::Get();
    system->SendMessage(window->GetHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(sound->IsPaused());
    system->SendMessage(window->GetHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(sound->UpdatesFlagged(), 1); // a second pause does nothing
    system->SendMessage(window->GetHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(sound->IsPaused());
    EXPECT_EQ(sound->UpdatesFlagged(), 2);
}

namespace {

int32_t g_stepStatus = -1;

void KeepStatus(cSaveData* saveData) {
    g_stepStatus = saveData->GetStatus();
}

} // namespace

TEST_F(SkeletonAppTessmarkTest, TheSaveWaitShowsItsMessagesInTheDialogBoxAndDrawsNotices) {
    app->Init(0, "cachedload");
    cTempFolder documents;
    platform::SetDocumentsFolderOverride(documents.Path());
    cSaveFolderPC* saves = new cSaveFolderPC(); // owned by the registry
    platform::SetDocumentsFolderOverride("");
    ASSERT_EQ(GetSaveDataWaitHost(), app.get());

    const uint32_t frames = cRenderer::Instance()->FramesPresented();
    saves->RequestSaveNewSlot("slot");
    WaitForSaveData(KeepStatus);
    EXPECT_EQ(g_stepStatus, cSaveData::kStatusReadyForText);
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), frames + 1);
    GIDialogBox* box = GetDialogBoxScreen();
    ASSERT_NE(box->Current(), nullptr);
    EXPECT_STREQ(box->Current()->key.CStr(), "globals.saving_pc");
    EXPECT_EQ(box->Current()->optionSet, sDialogRequest::kNotice);
    for (const char* text : {"Save = 1", "PlayerProfile = {}"}) {
        saves->AppendText(text);
        WaitForSaveData(KeepStatus);
    }
    EXPECT_EQ(g_stepStatus, cSaveData::kStatusIdle);
    ASSERT_TRUE(saves->IsValidSlot("slot"));

    g_stepStatus = -1;
    saves->RequestDelete("slot");
    WaitForSaveData(KeepStatus);
    EXPECT_EQ(g_stepStatus, -1);
    ASSERT_EQ(box->ShownCount(), 1);
    EXPECT_STREQ(box->Current()->key.CStr(), "globals.deleteslot");
    EXPECT_EQ(box->Current()->optionSet, sDialogRequest::kYesNo);
    box->Answer(1);
    EXPECT_EQ(g_stepStatus, cSaveData::kStatusIdle);
    EXPECT_FALSE(saves->IsValidSlot("slot"));
    EXPECT_EQ(box->Current(), nullptr);

    app.reset();
    EXPECT_EQ(GetSaveDataWaitHost(), nullptr);
}

namespace {

// Starts the program with extra environment values (a value of null removes the name), lets it
// run for a second and stops it with SIGTERM; returns its exit status, or -1 when it did not end
// within five seconds.
int RunAndTerminate(const std::vector<std::pair<std::string, const char*>>& changes) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : changes)
            if (entry.rfind(name + "=", 0) == 0) replaced = true;
        if (!replaced) entries.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    char path[] = VARDECK_BINARY;
    char* argv[] = {path, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, envp.data()) != 0) return -2;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) return -3; // ended before it was asked to
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(VardeckSmokeTest, HeadlessProgramRunsFramesAndEndsCleanlyOnSigterm) {
    EXPECT_EQ(RunAndTerminate({{"VARDECK_HEADLESS", "1"}}), 0);
}

TEST(VardeckSmokeTest, WithoutADisplayItDrawsThroughTheOffscreenDriver) {
    // SDL and the OpenGL driver keep some allocations to process end; only the exit matters here.
    EXPECT_EQ(RunAndTerminate({{"VARDECK_HEADLESS", nullptr},
                               {"DISPLAY", nullptr},
                               {"WAYLAND_DISPLAY", nullptr},
                               {"SDL_VIDEODRIVER", nullptr},
                               {"ASAN_OPTIONS", "detect_leaks=0"}}),
              0);
}
