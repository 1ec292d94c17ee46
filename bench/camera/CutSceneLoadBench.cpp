// A cut-scene file of one animation with n key points and n actions in time order, as a tool
// writes a long camera curve, loaded through EngineMovie::Load from a mounted folder, for n =
// 1,000 and 100,000 (targets: the 100,000 load under 0.5 s and at most 150 times the 1,000 one),
// against the same file's text read by plain Lua: its tokens walked with the file's separators.
// The shuffled case holds the same elements with the times out of order (the reader sorts once).
#include "bench/support/MountedFolder.h"
#include "bench/support/PlainLua.h"
#include "camera/EngineMovie.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string CutScene(int n, bool shuffled) {
    std::string text = "Animations {\n  Movielen: 100.0\n  AspectR: \"16:9\"\n  Animation {\n"
                       "    Entitypath: \"Bench Ship\"\n    PointList {\n";
    char line[512];
    // A prime stride walks every slot of 1,000 or 100,000 once, far from time order.
    constexpr int stride = 7919;
    for (int i = 0; i < n; ++i) {
        const int slot = shuffled ? static_cast<int>((static_cast<long long>(i) * stride) % n) : i;
        const float t = 100.0f * static_cast<float>(slot) / static_cast<float>(n);
        std::snprintf(line, sizeof line,
                      "      Point {\n        PointType: 1\n        ActivateTime: %.4f\n        Comment: \"\"\n"
                      "        PointPos: %.4f 10.0000 %.4f\n        Alpha: 0.0000\n"
                      "        InTangent: %.4f 10.0000 %.4f\n        OutTangent: %.4f 10.0000 %.4f\n      }\n",
                      t, t * 3.0f, t * 2.0f, t * 3.0f - 1.0f, t * 2.0f, t * 3.0f + 1.0f, t * 2.0f);
        text += line;
    }
    text += "    }\n    ActionList {\n";
    for (int i = 0; i < n; ++i) {
        const int slot = shuffled ? static_cast<int>((static_cast<long long>(i) * stride) % n) : i;
        std::snprintf(line, sizeof line,
                      "      Action {\n        Type: cFOV\n        ActivateTime: %.4f\n        Comment: \"\"\n"
                      "        Num1 : 50.0000\n      }\n",
                      100.0f * static_cast<float>(slot) / static_cast<float>(n));
        text += line;
    }
    return text + "    }\n  }\n}\n";
}

// The file in a temporary folder mounted as the file system's root.
struct cCutSceneFolder {
    cCutSceneFolder(int n, bool shuffled) {
        folder.Write("bench.ema", CutScene(n, shuffled));
        folder.Mount();
    }
    cMountedFolder folder;
};

void CutSceneLoad(benchmark::State& state, bool shuffled) {
    const int n = static_cast<int>(state.range(0));
    cCutSceneFolder folder(n, shuffled);
    for (auto _ : state) {
        EngineMovie movie;
        movie.Load(cString("bench.ema"));
        if (movie.ActionCount() != n || movie.Animations().size() != 1 ||
            static_cast<int>(movie.Animations()[0]->GetPoints().size()) != n) {
            state.SkipWithError("the cut-scene did not read whole");
            return;
        }
        benchmark::DoNotOptimize(movie.Animations().data());
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}

void BM_CutSceneLoad(benchmark::State& state) {
    CutSceneLoad(state, false);
}
BENCHMARK(BM_CutSceneLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CutSceneLoadShuffled(benchmark::State& state) {
    CutSceneLoad(state, true);
}
BENCHMARK(BM_CutSceneLoadShuffled)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The baseline: the same text in a Lua string, its tokens walked by string.gmatch.
void BM_CutSceneTextPlainLua(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = CutScene(n, false);
    for (auto _ : state) {
        lua_State* lua = PlainLuaRun("function Walk(text) local n = 0 for token in "
                                     "string.gmatch(text, '[^%s;{}=:(,)]+') do n = n + 1 end return n end");
        lua_getglobal(lua, "Walk");
        lua_pushlstring(lua, text.data(), text.size());
        lua_call(lua, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(lua, -1));
        lua_close(lua);
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_CutSceneTextPlainLua)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
