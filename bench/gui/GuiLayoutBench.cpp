// A screen of 1,000 elements (600 icons, 400 texts of 20 characters, in four groups):
// - building its tree from the layout script against running the script alone (target: within 3x);
// - one frame's update, hit test and vertex writes against a plain loop writing 4,000 vertices
//   (target: within 4x and under 1 ms): the whole tree flattened into one vertex list, and, on a
//   renderer over the null device, every icon rewriting its quad into its mesh (2,400 vertices),
//   alone and with the frame's batches queued and flushed.
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "script/ScriptContext.h"
#include "tools/gui/FontWriter.h"

#include "files/FileSystemX86.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Four groups of 150 icons and 100 texts: a level holds at most 250 keys.
std::string Layout() {
    std::string text = "GuiScreen = {\n";
    for (int g = 0; g < 4; ++g) {
        text += "  G" + std::to_string(g) + "_Group = {\n";
        for (int i = g * 150; i < (g + 1) * 150; ++i)
            text += "    I" + std::to_string(i) + "_Icon = { Pos = { " + std::to_string(i % 30 * 0.03) + ", " +
                    std::to_string(i / 30 * 0.04) +
                    ", 0 }, Size = { 0.03, 0.04 }, MouseHit = true, HasTexture = false },\n";
        for (int i = g * 100; i < (g + 1) * 100; ++i)
            text += "    T" + std::to_string(i) + "_Text = { Pos = { " + std::to_string(i % 4 * 0.25) + ", " +
                    std::to_string(i / 4 * 0.01) +
                    ", 0 }, Size = { 0.25, 0.03 }, Font = 'Bench', Multiline = false,"
                    " DefaultText = '.Twenty characters!!' },\n";
        text += "  },\n";
    }
    return text + "}\n";
}

// A temporary folder with the layout, mounted as the file system's root, and a font of the pixel
// glyphs; the GUI manager goes with it.
struct cBenchScreen {
    cBenchScreen() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern + "/";
        std::filesystem::create_directories(root + "interface");
        std::ofstream(root + "interface/Bench.lua") << Layout();
        files = std::make_unique<cFileSystemX86>();
        files->Mount(root.c_str(), ".", 0, true, -1);
        const sFontPicture pixel = MakePixelFont(2);
        auto font = std::make_unique<cFont>("Bench", 1.0f, 1.0f, false);
        font->ParseGlyphData(pixel.glyphData.data(), pixel.glyphData.size());
        GetFontManager()->AddFont(std::move(font));
    }
    ~cBenchScreen() {
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
        files.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    std::unique_ptr<cFileSystemX86> files;
};

void BM_GuiLayoutBuild(benchmark::State& state) {
    cBenchScreen screen;
    for (auto _ : state) {
        cGuiLayer* layer = GetGuiManager()->GetScreen("Bench");
        benchmark::DoNotOptimize(layer);
        // Only the building counts: taking the tree down again is not part of it.
        state.PauseTiming();
        GetGuiManager()->DeleteElement(layer);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GuiLayoutBuild)->Unit(benchmark::kMillisecond);

void BM_GuiLayoutScriptOnly(benchmark::State& state) {
    cBenchScreen screen;
    for (auto _ : state) {
        cScriptContext context;
        context.Open(cScriptContext::kMaskInterface);
        context.RunFileAll("interface/_Common.lua", false);
        context.RunFileAll("interface/Bench.lua", false);
        benchmark::DoNotOptimize(context.State());
        context.Close();
    }
}
BENCHMARK(BM_GuiLayoutScriptOnly)->Unit(benchmark::kMillisecond);

void BM_GuiFrame(benchmark::State& state) {
    cBenchScreen screen;
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* layer = gui->GetScreen("Bench");
    layer->SetVisible(true);
    gui->SetMousePointerEnabled(true);
    sGuiMouseInput mouse;
    mouse.present = true;
    std::vector<sGuiVertex> vertices;
    vertices.reserve(64 * 1024);
    for (auto _ : state) {
        mouse.x += 1.0f;
        gui->SetMouseInput(mouse);
        gui->Update(1.0f / 60.0f);
        vertices.clear();
        layer->WriteTreeVertices(vertices);
        gui->RenderCameraStores();
        // The frame's end: the queued batches go.
        GetRenderBatchManager()->RenderAll();
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_GuiFrame)->Unit(benchmark::kMicrosecond);

// A frame on a renderer over the null device: update, hit test and every icon rewriting its quad
// into its mesh's vertex buffer; with draw, the frame's batches are also queued and flushed.
void GuiFrameOnNullDevice(benchmark::State& state, bool draw) {
    auto windows = std::make_unique<platform::cNullWindowSystem>();
    platform::cNullWindowSystem* system = windows.get();
    platform::HWND hwnd = system->CreateWindow("bench", 0, 0, 0, 0, 960, 720, nullptr, nullptr);
    platform::InstallWindowSystem(std::move(windows));
    system->SetFocus(hwnd);
    cRenderer::resetPauseMs = 0;
    auto* renderer = new cRenderer(std::make_unique<platform::cNullGraphicsAdapter>()); // the registry's
    renderer->Init(hwnd, false, 960, 720, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
    {
        cBenchScreen screen;
        cGuiManager* gui = GetGuiManager();
        cGuiLayer* layer = gui->GetScreen("Bench");
        layer->SetVisible(true);
        gui->SetMousePointerEnabled(true);
        std::vector<cGuiIcon*> icons;
        for (cGuiElement* group : layer->Children())
            for (cGuiElement* child : group->Children())
                if (auto* icon = ClassCast<cGuiIcon>(child)) icons.push_back(icon);
        sGuiMouseInput mouse;
        mouse.present = true;
        for (auto _ : state) {
            mouse.x += 1.0f;
            gui->SetMouseInput(mouse);
            gui->Update(1.0f / 60.0f);
            for (cGuiIcon* icon : icons)
                icon->ReapplyState();
            if (draw) {
                gui->RenderCameraStores();
                GetRenderBatchManager()->RenderAll();
            }
        }
        state.counters["vertices"] = static_cast<double>(icons.size() * 4);
    }
    DestroySingletons();
    platform::ShutdownWindowSystem();
}

void BM_GuiFrameOnNullDevice(benchmark::State& state) {
    GuiFrameOnNullDevice(state, false);
}
BENCHMARK(BM_GuiFrameOnNullDevice)->Unit(benchmark::kMicrosecond);

void BM_GuiFrameOnNullDeviceDrawn(benchmark::State& state) {
    GuiFrameOnNullDevice(state, true);
}
BENCHMARK(BM_GuiFrameOnNullDeviceDrawn)->Unit(benchmark::kMicrosecond);

// The baseline: 4,000 vertices (600 quads and 400 texts' worth of quads at one quad each) written
// by a plain loop.
void BM_GuiFramePlainVertexLoop(benchmark::State& state) {
    std::vector<sGuiVertex> vertices(4000);
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.001f;
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = {x + static_cast<float>(i % 30) * 0.03f,
                           static_cast<float>(i / 30) * 0.03f,
                           0.0f,
                           0xFFFFFFFFu,
                           0.0f,
                           1.0f};
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(BM_GuiFramePlainVertexLoop)->Unit(benchmark::kMicrosecond);

} // namespace
