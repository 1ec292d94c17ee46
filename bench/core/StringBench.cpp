// 10,000 appends of a short piece to one string: the engine string, which reallocates to the
// exact new size on every append, against std::string with its growing spare capacity.
#include "core/MemoryManager.h"
#include "core/String.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kAppends = 10000;
const char kPiece[] = "word";

void AppendEngineString(benchmark::State& state) {
    GetMemoryManager();
    const cString piece(kPiece);
    for (auto _ : state) {
        cString s;
        for (int i = 0; i < kAppends; ++i)
            s.Append(piece);
        benchmark::DoNotOptimize(s.CStr());
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}

void AppendStdString(benchmark::State& state) {
    const std::string piece(kPiece);
    for (auto _ : state) {
        std::string s;
        for (int i = 0; i < kAppends; ++i)
            s.append(piece);
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}

} // namespace

BENCHMARK(AppendEngineString)->Name("StringAppend10000/cString");
BENCHMARK(AppendStdString)->Name("StringAppend10000/StdString");
