// The island-capture soak scene's frame (demo01, one 50 ms world step each, "fixfps", null window,
// the computer leading both sides: slots 0 and 4, game mode 0) with the strategic AI, against the
// same frame once the AI object has been removed: 2,000 frames each, after 1,200 frames that take
// both past the slots' first strategic steps. Target: the AI adds at most 10 % (its group upkeep
// runs every step, its strategic steps every 3 to 5 s). Besides the mean, each run reports the
// median frame ("frame_median_us"), which a busy machine's stalls move far less; run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving so both cases see the same
// load. Run from the checkout's root (the demo data are read from data/).
#include "ai/HighLvlAI.h"
#include "app/Game.h"
#include "app/SkeletonAppTessmark.h"
#include "camera/EngineMovie.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "net/PlayerRecord.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/window/null/NullWindowSystem.h"
#include "support/InputDriver.h"
#include "world/GameWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <unistd.h>
#include <vector>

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

// The computer plays the slot and leads its side.
void LeadWithTheComputer(int32_t slot, int32_t party) {
    PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
    record->used = true;
    record->computer = true;
    record->computerOn = true;
    record->aiLeader = true;
    record->party = party;
}

// The soak scene on the running mission: a fresh AI object, made after both leaders are set, in
// place of the mission's, played through the warm-up. Null (the benchmark skipped) when the
// mission did not start or the AI could not be made.
HighLvlAI* StartSoakScene(cDemoMission& mission, benchmark::State& state) {
    if (!mission.ok || !HighLvlAI::instance || !g_World || !g_Game) {
        state.SkipWithError("the demo mission did not start with its strategic AI (run from the checkout's root)");
        return nullptr;
    }
    g_World->SetGameMode(0, true);
    LeadWithTheComputer(0, 0);
    LeadWithTheComputer(4, 1);
    HighLvlAI::instance->Remove(0);
    mission.Frame();
    HighLvlAI* ai = CreateHighLvlAI();
    if (!ai) {
        state.SkipWithError("the strategic AI could not be made for the soak scene");
        return nullptr;
    }
    for (int32_t i = 0; i < kWarmUpFrames; ++i)
        mission.Frame();
    return ai;
}

void RunDemoFrames(benchmark::State& state, bool withAi) {
    cDemoMission mission;
    if (!StartSoakScene(mission, state)) return;
    if (!withAi) {
        HighLvlAI::instance->Remove(0);
        mission.Frame();
    }
    std::vector<double> frames;
    frames.reserve(kMeasuredFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mission.Frame();
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (frames.empty()) return;
    std::nth_element(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2), frames.end());
    state.counters["frame_median_us"] = frames[frames.size() / 2];
}

// The share itself, free of the two runs' different battles: in one run, each iteration times the
// game's in-game world update (one 50 ms step, the AI object kept out of its passes) and then the
// AI's own step on the same world, as the late pass would run it. "ai_share" is the AI's time over
// the world update's, both summed over the 2,000 steps (its strategic bursts included); the frame's
// drawing and interface are left out, so the share is of the world step alone.
void BM_DemoWorldStepShareOfHighLvlAI(benchmark::State& state) {
    cDemoMission mission;
    HighLvlAI* ai = StartSoakScene(mission, state);
    if (!ai) return;
    ai->detached = true;
    double worldTotal = 0.0;
    double aiTotal = 0.0;
    std::vector<double> aiSteps;
    aiSteps.reserve(kMeasuredFrames);
    for (auto _ : state) {
        // The frame's clock step: game time is what the AI's intervals count.
        g_World->gameTime += 0.05f;
        const auto start = std::chrono::steady_clock::now();
        g_Game->UpdateInGame();
        const auto world = std::chrono::steady_clock::now();
        ai->Step(0.05f);
        const auto end = std::chrono::steady_clock::now();
        worldTotal += std::chrono::duration<double, std::micro>(world - start).count();
        aiSteps.push_back(std::chrono::duration<double, std::micro>(end - world).count());
        aiTotal += aiSteps.back();
    }
    ai->detached = false;
    if (aiSteps.empty() || worldTotal <= 0.0) return;
    state.counters["world_step_us"] = worldTotal / static_cast<double>(aiSteps.size());
    state.counters["ai_step_us"] = aiTotal / static_cast<double>(aiSteps.size());
    state.counters["ai_share"] = aiTotal / worldTotal;
    std::sort(aiSteps.begin(), aiSteps.end());
    state.counters["ai_step_max_us"] = aiSteps.back();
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
BENCHMARK(BM_DemoWorldStepShareOfHighLvlAI)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
