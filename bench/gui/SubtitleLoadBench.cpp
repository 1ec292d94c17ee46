// A movie's subtitle file of n rows, half of them lines and half extra titles, loaded into the
// movie element (its lines, and a copy of the subtitle text element per title beside the movie)
// and cleared again, for n = 1,000 and 100,000 (targets: the 100,000 load and clear under 0.5 s
// and at most 150 times the 1,000 one), against the same file's text read by plain Lua: run and
// its two tables walked.
#include "bench/support/MountedFolder.h"
#include "bench/support/PlainLua.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiMovie.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

int Lines(int n) {
    return n / 2;
}
int Titles(int n) {
    return n - n / 2;
}

// The rows are made by loops, as a tool that writes long files compactly would: written out one by
// one, 100,000 rows are past the memory limit of the data scripts, which stops the file before the
// reader sees them.
std::string SubtitleText(int n) {
    return "subtitles = {}\nfor i = 1, " + std::to_string(Lines(n)) +
           " do subtitles[i] = { 'sub.line' .. i, i, i + 0.5, i % 3 == 0 } end\n"
           "extratitles = {}\nfor i = 1, " +
           std::to_string(Titles(n)) +
           " do extratitles[i] = { (i % 10) / 10, 0.5, 'title.' .. i, i, i + 3, i % 2 == 1, 0.5 } end\n";
}

// A temporary folder with the layout of a movie and its subtitle text element, and the movie's
// subtitle file, mounted as the file system's root; the GUI manager goes with it.
struct cSubtitleScreen {
    explicit cSubtitleScreen(int n) {
        folder.Write("interface/BenchMovie.lua",
                     "GuiScreen = { Intro_Movie = { Pos = { 0.1, 0.2, 0 }, Size = { 0.5, 0.4 } },\n"
                     "  SubtitlesNormal_Text = { Size = { 0.8, 0.1 } }, SubtitlesWideScreen_Text = { Size = { 0.9, 0.1 } } }\n");
        folder.Write("movies/intro.qks", SubtitleText(n));
        folder.Mount();
        layer = GetGuiManager()->GetScreen("BenchMovie");
        movie = layer ? ClassCast<cGuiMovie>(layer->FindChild("Intro_Movie")) : nullptr;
    }
    ~cSubtitleScreen() { DestroyGuiManager(); }
    cMountedFolder folder;
    cGuiLayer* layer = nullptr;
    cGuiMovie* movie = nullptr;
};

void BM_SubtitleLoadAndClear(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    cSubtitleScreen screen(n);
    if (!screen.movie) {
        state.SkipWithError("the movie layout did not load");
        return;
    }
    const cString name("movies/intro.bik");
    for (auto _ : state) {
        screen.movie->LoadSubtitles(name);
        if (static_cast<int>(screen.movie->GetSubtitleLines().size()) != Lines(n) ||
            static_cast<int>(screen.movie->GetExtraTitles().size()) != Titles(n)) {
            const std::string read = std::to_string(screen.movie->GetSubtitleLines().size()) + " lines, " +
                                     std::to_string(screen.movie->GetExtraTitles().size()) + " titles";
            state.SkipWithError(("the subtitles did not read whole: " + read).c_str());
            return;
        }
        screen.movie->ClearSubtitles();
        benchmark::DoNotOptimize(screen.layer->Children().data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SubtitleLoadAndClear)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The clear alone: the load is made again outside the timing.
void BM_SubtitleClear(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    cSubtitleScreen screen(n);
    if (!screen.movie) {
        state.SkipWithError("the movie layout did not load");
        return;
    }
    const cString name("movies/intro.bik");
    for (auto _ : state) {
        state.PauseTiming();
        screen.movie->LoadSubtitles(name);
        state.ResumeTiming();
        screen.movie->ClearSubtitles();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SubtitleClear)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SubtitleTextPlainLua(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = SubtitleText(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLuaReadGlobals(text, {"subtitles", "extratitles"}, 2));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SubtitleTextPlainLua)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
