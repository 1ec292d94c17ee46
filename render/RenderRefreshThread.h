#pragma once
// The thread that keeps the screen alive while the main thread loads: once started it begins and
// ends a frame of the renderer at a fixed rate, calling a loading callback before each, and it
// never begins one while the renderer is busy resetting or re-creating its device. It is made with
// the renderer and waits (disabled) until Start; Stop returns once the frame in progress is done.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class cRenderer;

class cRenderRefreshThread {
public:
    using tCallback = void (*)(uint32_t userValue);

    explicit cRenderRefreshThread(cRenderer& renderer);
    // Ends a running loop first (through Stop), then the thread.
    ~cRenderRefreshThread();
    cRenderRefreshThread(const cRenderRefreshThread&) = delete;
    cRenderRefreshThread& operator=(const cRenderRefreshThread&) = delete;

    // Draws rate frames a second from now on; the first at once.
    void Start(tCallback callback, uint32_t userValue, uint32_t rate);
    // Waits until the thread has left its drawing loop.
    void Stop();
    bool IsEnabled() const;
    // Waits until the thread has presented its next frame, for at most two of its intervals (a
    // device being reset holds its frames back); false at once while it is not drawing. A loop
    // whose own frames present nothing takes its pace from these.
    bool WaitForNextFrame();

private:
    void ThreadMain();

    cRenderer& renderer;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool enabled = false;
    bool drawing = false;
    bool quit = false;
    tCallback callback = nullptr;
    uint32_t userValue = 0;
    uint32_t rate = 1;
    double lastRefreshMs = 0.0;
    // The frames presented since the thread was made.
    uint64_t framesPresented = 0;
    std::condition_variable presented;
    std::thread thread;
};
