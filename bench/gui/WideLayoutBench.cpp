// A GUI layout whose one group lists n children, built as a screen and taken down again, for n =
// 1,000 and 100,000 (targets: the 100,000 build under 0.5 s and at most 150 times the 1,000 one),
// against the same script read by plain Lua: run and its tables walked. A level keeps at most 250
// keys, so the reader builds 250 of the children and passes over the rest. The tree itself is
// measured apart: n elements added to one group and the group deleted, the children of a screen
// that a program (not a layout) makes.
#include "bench/support/MountedFolder.h"
#include "bench/support/PlainLua.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiGroup.h"
#include "scene/3dObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The children are made by a loop: written out one by one, 100,000 of them are past the memory
// limit of the data scripts, which stops the script before "GuiScreen" is set.
std::string WideLayout(int n) {
    return "GuiScreen = { Wide_Group = { Size = { 1, 1 } } }\nfor i = 1, " + std::to_string(n) +
           " do GuiScreen.Wide_Group['C' .. i .. '_Group'] = { Visible = i % 2 == 0 } end\n";
}

struct cWideScreen {
    explicit cWideScreen(int n) {
        folder.Write("interface/Wide.lua", WideLayout(n));
        folder.Mount();
    }
    ~cWideScreen() { DestroyGuiManager(); }
    cMountedFolder folder;
};

void BM_WideLayoutBuild(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    cWideScreen screen(n);
    for (auto _ : state) {
        cGuiLayer* layer = GetGuiManager()->GetScreen("Wide");
        cGuiElement* group = layer ? layer->FindChild("Wide_Group") : nullptr;
        if (!group || group->Children().size() != static_cast<size_t>(cGuiElement::kMaxLayoutKeys - 1)) {
            state.SkipWithError("the group did not keep the level's limit");
            return;
        }
        GetGuiManager()->DeleteElement(layer);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WideLayoutBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WideLayoutPlainLua(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = WideLayout(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainLuaReadGlobals(text, {"GuiScreen"}, 3));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WideLayoutPlainLua)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WideGroupTree(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto* group = new cGuiGroup();
        group->SetNode(new c3dObject(cString("Wide_Group")));
        for (int i = 0; i < n; ++i) {
            auto* child = new cGuiGroup();
            child->SetNode(new c3dObject(cString("C_Group")));
            group->AddChild(child);
        }
        benchmark::DoNotOptimize(group->Children().data());
        delete group;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WideGroupTree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
