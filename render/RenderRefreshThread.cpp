#include "render/RenderRefreshThread.h"

#include "render/Renderer.h"

#include <chrono>
#include <cmath>

namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

cRenderRefreshThread::cRenderRefreshThread(cRenderer& renderer) : renderer(renderer) {
    thread = std::thread([this] { ThreadMain(); });
}

cRenderRefreshThread::~cRenderRefreshThread() {
    Stop();
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    thread.join();
}

void cRenderRefreshThread::Start(tCallback newCallback, uint32_t newUserValue, uint32_t newRate) {
    {
        std::lock_guard lock(mutex);
        callback = newCallback;
        userValue = newUserValue;
        rate = newRate ? newRate : 1;
        enabled = true;
    }
    wake.notify_all();
}

void cRenderRefreshThread::Stop() {
    std::unique_lock lock(mutex);
    enabled = false;
    presented.notify_all();
    idle.wait(lock, [this] { return !drawing; });
}

bool cRenderRefreshThread::IsEnabled() const {
    std::lock_guard lock(mutex);
    return enabled;
}

bool cRenderRefreshThread::WaitForNextFrame() {
    std::unique_lock lock(mutex);
    const uint64_t before = framesPresented;
    const auto limit = std::chrono::duration<double, std::milli>(2000.0 / rate);
    return presented.wait_for(lock, limit, [&] { return framesPresented != before || !enabled; }) &&
           framesPresented != before;
}

// The loop runs while enabled; between frames it yields. "drawing" covers a whole pass of the
// loop, so Stop, which waits for it to clear, returns only after the frame in progress.
void cRenderRefreshThread::ThreadMain() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return enabled || quit; });
        if (quit) return;
        drawing = true;
        while (enabled && !quit) {
            const double now = NowMs();
            const double interval = 1000.0 / rate;
            if (std::fabs(now - lastRefreshMs) <= interval) {
                lock.unlock();
                std::this_thread::yield();
                lock.lock();
                continue;
            }
            lastRefreshMs = now;
            const tCallback call = callback;
            const uint32_t value = userValue;
            lock.unlock();
            if (call) call(value);
            bool busy = renderer.IsDeviceBusy();
            if (busy) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                busy = renderer.IsDeviceBusy();
            }
            if (!busy) {
                renderer.BeginFrame();
                renderer.EndFrame();
            }
            lock.lock();
            if (!busy) ++framesPresented;
            presented.notify_all();
        }
        drawing = false;
        idle.notify_all();
        presented.notify_all();
    }
}
