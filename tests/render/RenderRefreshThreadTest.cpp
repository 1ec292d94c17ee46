#include "render/RenderRefreshThread.h"

#include "core/SingletonRegistry.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> g_calls{0};
std::atomic<bool> g_release{false};

// Holds the refresh frame inside the callback until the test lets it go.
void HoldingCallback(uint32_t) {
    ++g_calls;
    while (!g_release)
        std::this_thread::yield();
}

void CountingCallback(uint32_t userValue) {
    g_calls += static_cast<int>(userValue);
}

// Waits up to ten seconds for the condition.
template <class F> bool WaitForRefresh(F condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class RenderRefreshThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = 0;
        g_release = false;
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(); // owned by the registry; headless, no window: frames draw nothing
    }
    void TearDown() override { DestroySingletons(); }
    cRenderer* renderer = nullptr;
};

} // namespace

TEST_F(RenderRefreshThreadTest, StopReturnsOnlyAfterTheFrameInProgress) {
    renderer->StartRefreshThread(&HoldingCallback, 0, 1000);
    EXPECT_TRUE(cRenderer::IsThreadedMode());
    ASSERT_TRUE(WaitForRefresh([] { return g_calls > 0; }));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        renderer->StopRefreshThread();
        stopped = true;
    });
    // Release the frame only once Stop has switched the loop off; otherwise, on a loaded machine,
    // the loop can begin another frame before the stopper thread gets to run.
    ASSERT_TRUE(WaitForRefresh([this] { return !renderer->GetRefreshThread()->IsEnabled(); }));
    // The frame is held inside its callback: Stop cannot have returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stopped);
    const uint32_t before = renderer->FramesPresented();
    g_release = true;
    stopper.join();
    EXPECT_EQ(renderer->FramesPresented(), before + 1);
    EXPECT_FALSE(cRenderer::IsThreadedMode());
}

TEST_F(RenderRefreshThreadTest, TheFirstFrameComesAtOnceWhateverTheRate) {
    renderer->StartRefreshThread(&CountingCallback, 3, 1);
    EXPECT_TRUE(WaitForRefresh([this] { return renderer->FramesPresented() >= 1; }));
    renderer->StopRefreshThread();
    EXPECT_GE(g_calls.load(), 3);
    EXPECT_EQ(g_calls.load() % 3, 0);
}

TEST_F(RenderRefreshThreadTest, WaitingForTheNextFrameEndsWithItsPresentAndNotAtAllWhileStopped) {
    EXPECT_FALSE(renderer->GetRefreshThread()->WaitForNextFrame()) << "not started";
    // One frame a second: the first comes at once and is held inside its callback.
    renderer->StartRefreshThread(&HoldingCallback, 0, 1);
    ASSERT_TRUE(WaitForRefresh([] { return g_calls > 0; }));
    const uint32_t before = renderer->FramesPresented();
    std::atomic<int> waited{-1};
    std::thread waiter([&] { waited = renderer->GetRefreshThread()->WaitForNextFrame() ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(waited, -1) << "the frame in progress has not been presented";
    const auto released = std::chrono::steady_clock::now();
    g_release = true;
    waiter.join();
    EXPECT_EQ(waited, 1);
    // With the present, not at the end of its two-second limit.
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::milliseconds(1000));
    EXPECT_GT(renderer->FramesPresented(), before);
    renderer->StopRefreshThread();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(renderer->GetRefreshThread()->WaitForNextFrame());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// The thread is destroyed with the renderer while it is still drawing.
TEST_F(RenderRefreshThreadTest, DestroyingARunningThreadEndsIt) {
    renderer->StartRefreshThread(&CountingCallback, 1, 1000);
    ASSERT_TRUE(WaitForRefresh([] { return g_calls > 0; }));
    DestroySingletons();
    EXPECT_EQ(cRenderer::Instance(), nullptr);
}
