// Scene files of 1,000 and 10,000 nav points: the scene loader's full pass (tokens, frames,
// property blocks, entities made and initialised) against reading the same property blocks into
// trees with CPropTree::Parse alone (target: within 3 times) and against cutting the file into
// tokens alone; the full pass of 10,000 should take at most 11 times that of 1,000. The same
// files with every nav point held back ("Hidden"), as a scene keeps its reinforcements: each
// record is kept by name, and 10,000 of them should again take at most 11 times 1,000.
#include "core/text/TextLexer.h"
#include "files/FileSystemX86.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropTreeLibrary.h"
#include "units/SceneUnits.h"
#include "world/WorldParams.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Each entity's property block; the baseline parses exactly these.
std::string Block(int32_t i) {
    char text[200];
    std::snprintf(text, sizeof text, "{ Speed = F %d.5; Order = I %d; Label = S \"nav %d\"; Hold { Time = F 2; } }",
                  i % 30, i, i);
    return text;
}

std::string SceneText(int32_t count, bool hidden = false) {
    std::string text = "header { uniqueID 1; properties { Title = S \"bench\"; } }\n";
    char frame[200];
    for (int32_t i = 0; i < count; ++i) {
        std::snprintf(frame, sizeof frame, "entity nav%d (NavPoint) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 %d 0 %d 1;\n",
                      i, i % 100, i / 100);
        text += frame;
        std::string block = Block(i);
        if (hidden) block.insert(2, "Hidden = B true; ");
        text += "  properties " + block + "\n}\n";
    }
    return text;
}

// A folder with the two scene files, mounted for the loader.
struct sSceneFiles {
    sSceneFiles() {
        folder = std::filesystem::temp_directory_path() / ("vardeck-scenebench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        for (int32_t count : {1000, 10000}) {
            std::ofstream(folder / ("nav" + std::to_string(count) + ".scn"), std::ios::binary) << SceneText(count);
            std::ofstream(folder / ("hidden" + std::to_string(count) + ".scn"), std::ios::binary)
                << SceneText(count, true);
        }
        fileSystem.Mount((folder.string() + "/").c_str(), ".", 0, true, -1);
    }
    ~sSceneFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    cFileSystemX86 fileSystem;
};

sSceneFiles& Files() {
    static sSceneFiles files;
    return files;
}

void SceneFullPass(benchmark::State& state, const char* stem, bool hidden) {
    Files();
    CPropTreeLibrary library;
    MSceneLoader* loader = GetSceneLoader();
    cSceneUnits units;
    loader->SetUnitSource(&units);
    WorldParams::RegisterEntityTypes();
    const cString path((stem + std::to_string(state.range(0)) + ".scn").c_str());
    for (auto _ : state) {
        auto world = std::make_unique<WorldOperator>();
        loader->SetWorld(world.get());
        WorldParams scene;
        loader->Load(path, 0, true, scene, cString(), false);
        benchmark::DoNotOptimize(world->EntityCount());
        if (hidden && loader->HiddenEntityCount() != state.range(0)) {
            state.SkipWithError("the held-back entities were not all kept");
            break;
        }
        state.PauseTiming();
        loader->Reset();
        loader->SetWorld(nullptr);
        world.reset();
        state.ResumeTiming();
    }
    loader->Reset();
    loader->SetWorld(nullptr);
    loader->SetUnitSource(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SceneFullPass(benchmark::State& state) {
    SceneFullPass(state, "nav", false);
}
BENCHMARK(BM_SceneFullPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SceneHiddenPass(benchmark::State& state) {
    SceneFullPass(state, "hidden", true);
}
BENCHMARK(BM_SceneHiddenPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PropTreeParseBaseline(benchmark::State& state) {
    std::string blocks;
    for (int32_t i = 0; i < state.range(0); ++i)
        blocks += Block(i) + "\n";
    for (auto _ : state) {
        cTextLexer lexer(blocks.data(), static_cast<int32_t>(blocks.size()), ";{}=:(,)");
        for (int32_t i = 0; i < state.range(0); ++i) {
            CPropTree tree;
            tree.Parse(lexer, false, nullptr);
            benchmark::DoNotOptimize(tree.Count());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PropTreeParseBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TokeniseOnly(benchmark::State& state) {
    const std::string text = SceneText(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), ";{}=:(,)");
        int64_t tokens = 0;
        while (lexer.NextToken()[0] != '\0' || lexer.IsQuoted()) {
            lexer.Accept();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TokeniseOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
