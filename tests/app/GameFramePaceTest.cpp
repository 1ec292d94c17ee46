// The game's frame while the renderer's refresh thread draws the screen (the please-wait box over
// running menus): it presents nothing of its own, so it ends with the thread's next present
// instead of spinning through thousands of empty frames a second.
#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "render/RenderBatchManager.h"
#include "render/RenderRefreshThread.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

std::atomic<int> g_frames{0};
std::atomic<bool> g_release{false};

// Holds each refresh frame inside its callback until the test lets it go.
void HoldingCallback(uint32_t) {
    ++g_frames;
    while (!g_release)
        std::this_thread::yield();
}

template <class F> bool WaitFor(F condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class GameFramePaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_frames = 0;
        g_release = false;
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(); // owned by the registry; headless: frames draw nothing
    }
    void TearDown() override {
        g_release = true;
        GetRenderBatchManager()->SetMode(0);
        game.reset();
        DestroySingletons();
        cRenderer::resetPauseMs = 100;
    }
    cRenderer* renderer = nullptr;
    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(GameFramePaceTest, WhileTheRefreshThreadDrawsTheFrameEndsWithTheThreadsNextPresent) {
    cRenderBatchManager* batches = GetRenderBatchManager();
    // The first frame also sets up the profiler, which measures its clock for a while.
    game->EndFrame();
    // A rate of one a second: the thread's first frame comes at once, its next only a second on.
    batches->SetMode(2);
    renderer->StartRefreshThread(&HoldingCallback, 0, 1);
    ASSERT_TRUE(WaitFor([] { return g_frames > 0; }));
    const uint32_t before = renderer->FramesPresented();
    std::atomic<bool> ended{false};
    std::thread frame([&] {
        game->EndFrame();
        ended = true;
    });
    // The thread's frame is held before its present: the game's frame cannot have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(ended);
    g_release = true;
    frame.join();
    EXPECT_TRUE(ended);
    EXPECT_GT(renderer->FramesPresented(), before);

    // Once the thread has stopped the frame ends at once, the thread's interval or not.
    batches->SetMode(0);
    const auto start = std::chrono::steady_clock::now();
    game->EndFrame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}
