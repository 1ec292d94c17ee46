#include "app/SkeletonAppTessmark.h"

#include "app/Game.h"
#include "core/AppClock.h"
#include "core/window/Win32Window.h"
#include "render/Renderer.h"

namespace {

// The options' defaults, windowed: full screen would need the renderer's display modes.
constexpr const char* kTitle = "Vardeck Orelan";
constexpr int32_t kDefaultWidth = 640;
constexpr int32_t kDefaultHeight = 480;
constexpr bool kDefaultVsync = true;
constexpr uint32_t kDefaultAntialias = 0;
constexpr int32_t kFixedStepMs = 50;

} // namespace

void cSkeletonAppTessmark::Init(int32_t window, const std::string& commandLine) {
    // The registry owns what is made here and destroys it at process end.
    if (!cClock::Instance()) new cAppClock();
    if (!cWin32Window::Get()) new cWin32Window();
    if (!cRenderer::Instance()) new cRenderer();
    if (!GGame::Instance()) new GGame();
    if (commandLine.find("fixfps") != std::string::npos) cClock::Instance()->SetFixedStep(kFixedStepMs);
    cWin32Window::Get()->Create(kTitle, false, kDefaultVsync, 0, 0, kDefaultWidth, kDefaultHeight, kDefaultAntialias,
                                this);
}

void cSkeletonAppTessmark::Frame() {
    cClock* clock = cClock::Instance();
    clock->Tick();
    lastFrameTime = clock->GetElapsed().ToSeconds();
    OnMove(lastFrameTime);
    if (quit) cWin32Window::Get()->quitRequested = true;
}

void cSkeletonAppTessmark::OnMove(float frameTime) {
    cWin32Window* window = cWin32Window::Get();
    if (window->closeRequested) {
        window->closeRequested = false;
        quit = true;
    }
    DrawFrame();
}
