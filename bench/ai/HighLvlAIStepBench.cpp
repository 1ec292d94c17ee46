// The demo mission's frame (one 50 ms world step each, "fixfps", null window) with the strategic AI
// playing party 1's slot 4, against the same frame once the AI object has been removed: 2,000
// frames each, after 1,200 frames that take both past the slot's first strategic steps. Target: the
// AI adds at most 10 % (its group upkeep runs every step, its strategic steps every 3 to 5 s).
// Run from the checkout's root (the demo data are read from data/).
#include "ai/HighLvlAI.h"
#include "app/Game.h"
#include "app/SkeletonAppTessmark.h"
#include "camera/EngineMovie.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/window/null/NullWindowSystem.h"
#include "support/InputDriver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unistd.h>

namespace {

constexpr int64_t kTicks = 50000;
constexpr int32_t kSpace = 57;
constexpr int32_t kWarmUpFrames = 1200;
constexpr int32_t kMeasuredFrames = 2000;

// The application on the demo data in this process, in the mission.
class cDemoMission {
public:
    cDemoMission() {
        ok = chdir("data") == 0;
        platform::InstallWindowSystem(std::make_unique<platform::cNullWindowSystem>());
        platform::UseFakePerformanceCounter(1000000, 0);
        g_QuitRequested = false;
        ok = ok && app->Init(0, cString("cachedload fixfps demo01.scn")) != nullptr;
        if (!ok) return;
        Frame();
        input.HoldKey(kSpace, true);
        Frame();
        input.HoldKey(kSpace, false);
        Frame();
        ok = g_Game && g_Game->State() == GGame::kStateInGame;
        if (ok && g_Game->engineMovie) {
            g_Game->engineMovie->Finish();
            g_Game->engineMovie.reset();
        }
    }
    ~cDemoMission() {
        app->Deinit();
        app.reset();
        DestroySingletons();
        platform::ShutdownWindowSystem();
        platform::UseRealPerformanceCounter();
        g_QuitRequested = false;
        if (chdir("..") != 0) ok = false;
    }
    void Frame() {
        platform::AdvanceFakePerformanceCounter(kTicks);
        cWin32Window::Get()->Frame();
    }

    bool ok = false;
    // Declared before the application, so that its devices go first.
    cInputDriver input;
    std::unique_ptr<cSkeletonAppTessmark> app = std::make_unique<cSkeletonAppTessmark>();
};

void RunDemoFrames(benchmark::State& state, bool withAi) {
    cDemoMission mission;
    if (!mission.ok || !HighLvlAI::instance) {
        state.SkipWithError("the demo mission did not start with its strategic AI (run from the checkout's root)");
        return;
    }
    for (int32_t i = 0; i < kWarmUpFrames; ++i)
        mission.Frame();
    if (!withAi) {
        HighLvlAI::instance->Remove(0);
        mission.Frame();
    }
    for (auto _ : state)
        mission.Frame();
}

void BM_DemoFrameWithHighLvlAI(benchmark::State& state) {
    RunDemoFrames(state, true);
}
void BM_DemoFrameWithoutHighLvlAI(benchmark::State& state) {
    RunDemoFrames(state, false);
}

} // namespace

BENCHMARK(BM_DemoFrameWithoutHighLvlAI)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoFrameWithHighLvlAI)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
