// A properties block of n values each given again with another type word (a tool that writes a
// table twice, the second time with other types), parsed into a tree, for n = 1,000 and 100,000
// (target: the 100,000 case at most 150 times the 1,000 one and under 0.5 s), against the same
// block with each value written once: a value of a new type is put back under the name it is
// listed by, which a walk of its tree's values found each time.
#include "core/text/TextLexer.h"
#include "script/proptree/PropTree.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Block(int n, bool retyped) {
    std::string text = "{ ";
    for (int i = 0; i < n; ++i)
        text += "Value" + std::to_string(i) + " = I " + std::to_string(i) + "; ";
    if (retyped)
        for (int i = 0; i < n; ++i)
            text += "Value" + std::to_string(i) + " = F " + std::to_string(i) + ".5; ";
    return text + "}";
}

void Parse(benchmark::State& state, bool retyped) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = Block(n, retyped);
    for (auto _ : state) {
        CPropTree tree;
        cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
        if (!tree.Parse(lexer, true, nullptr) || tree.Count() != n) {
            state.SkipWithError("the block did not read whole");
            return;
        }
        benchmark::DoNotOptimize(tree.Find("Value0"));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PropTreeRetyped(benchmark::State& state) {
    Parse(state, true);
}
BENCHMARK(BM_PropTreeRetyped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PropTreeWrittenOnce(benchmark::State& state) {
    Parse(state, false);
}
BENCHMARK(BM_PropTreeWrittenOnce)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
