#include "render/capture/FrameCaptureQueue.h"

#include "platform/graphics/null/NullGraphicsDevice.h"
#include "support/GlRendererFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

D3DPRESENT_PARAMETERS BackBuffer(uint32_t width, uint32_t height) {
    D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    return p;
}

// A writer that records the names it saves and can be held at its first save.
struct cHeldWriter {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    std::vector<std::string> saved;

    bool Save(cGraphicsSurface&, const cString& name) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        saved.emplace_back(name.CStr());
        changed.notify_all();
        return true;
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    template <class F> bool WaitFor(F condition) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), condition);
    }
};

} // namespace

TEST(FrameCaptureQueue, AFifthFrameWaitsForTheWriterAndFilesFollowCommitOrder) {
    cNullGraphicsDevice device(BackBuffer(8, 4), nullptr);
    cHeldWriter writer;
    cFrameCaptureQueue queue;
    queue.SetSave([&](cGraphicsSurface& surface, const cString& name) { return writer.Save(surface, name); });
    for (int i = 0; i < 4; ++i) {
        cGraphicsSurface* surface = queue.Push(device);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->GetDesc().Width, 8u);
        EXPECT_EQ(surface->GetDesc().Format, D3DFMT_A8R8G8B8);
        queue.Commit(("frame" + std::to_string(i)).c_str());
    }
    ASSERT_TRUE(writer.WaitFor([&] { return writer.entered; }));
    // The writer is held inside its first save, so the ring stays full.
    EXPECT_EQ(queue.Waiting(), 4u);
    std::atomic<bool> pushed{false};
    std::thread fifth([&] {
        queue.Push(device);
        pushed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(pushed);
    writer.Open();
    fifth.join();
    queue.Commit("frame4");
    ASSERT_TRUE(writer.WaitFor([&] { return writer.saved.size() == 5; }));
    queue.Stop();
    EXPECT_EQ(writer.saved, (std::vector<std::string>{"frame0", "frame1", "frame2", "frame3", "frame4"}));
}

TEST(FrameCaptureQueue, APngNameStillGetsABitmapAndStopWithoutFramesReturns) {
    cFrameCaptureQueue idle;
    idle.Stop();

    cNullGraphicsDevice device(BackBuffer(3, 2), nullptr);
    const std::string name = testing::TempDir() + "capture.png";
    cFrameCaptureQueue queue;
    cGraphicsSurface* surface = queue.Push(device);
    ASSERT_NE(surface, nullptr);
    reinterpret_cast<uint32_t*>(surface->Bits())[0] = 0xFF112233; // top left
    queue.Commit(name.c_str());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (queue.Waiting() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    queue.Stop();
    std::ifstream in(name, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(name.c_str());
    ASSERT_EQ(file.size(), 54u + 3 * 2 * 4);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(file[28], 32); // bits per pixel
    // Rows are stored bottom up: the top row comes second.
    EXPECT_EQ(static_cast<uint8_t>(file[54 + 12]), 0x33);
    EXPECT_EQ(static_cast<uint8_t>(file[54 + 14]), 0x11);
}

namespace {
class FrameCaptureGlTest : public GlRendererFixture {};
} // namespace

// A captured frame is the back buffer as drawn, every pixel made opaque: a clear colour of alpha 0
// reaches the writer with alpha 0xFF.
TEST_F(FrameCaptureGlTest, ACapturedFrameIsTheBackBufferMadeOpaque) {
    Start(64, 48);
    if (IsSkipped()) return;
    std::mutex mutex;
    std::condition_variable written;
    bool saved = false;
    uint32_t corner = 0;
    std::string savedName;
    renderer->GetFrameCaptureQueue().SetSave([&](platform::cGraphicsSurface& surface, const cString& name) {
        std::lock_guard<std::mutex> guard(mutex);
        corner = reinterpret_cast<const uint32_t*>(surface.Bits())[0];
        savedName = name.CStr();
        saved = true;
        written.notify_all();
        return true;
    });
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET, 0x00336699u, 1.0f, 0);
    renderer->EndFrame(cString("shot.bmp"));
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(written.wait_for(lock, std::chrono::seconds(10), [&] { return saved; }));
    EXPECT_EQ(corner, 0xFF336699u);
    EXPECT_EQ(savedName, "shot.bmp");
}
