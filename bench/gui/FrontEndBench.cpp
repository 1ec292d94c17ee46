// The main menu's frame on OpenGL under SDL's offscreen driver at 1280 x 720 (llvmpipe): the front
// end's background, the menu frame and title bar, the six entries with their highlight and the help
// line, updated and drawn once per iteration from the demo's data. Baseline: the plain clear and
// present of an empty frame, in the same run. Target: the menu's frame at most 3x the baseline (the
// front end must not cost more than a few milliseconds of a 33 ms frame).
// Run from the checkout's root (or set VARDECK_DATA to the data folder).
#include "bench/support/BoxField.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "gui/text/TextureAtlasManager.h"
#include "screens/Help.h"
#include "screens/views/MainMenuView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kShader = "shaderfx/common/lit_textured_instanced.shfx";

// The renderer and the data folder with the GUI's shaders, fonts, atlas and English texts.
struct cFrontEndField : cBoxField {
    cFrontEndField() : cBoxField(0, kShader, true, kWidth, kHeight) {
        if (!ok) return;
        if (cFileSystem* files = GetFileSystem()) {
            files->AddSearchGroupExtension("shaderfx", "shfx");
            for (const char* folder : {"shaderfx\\gui\\", "shaderfx\\common\\"})
                files->AddSearchGroupFolder("shaderfx", folder);
        }
        GetFontManager()->LoadFonts("Fonts/Fonts.lua", "Fonts\\", "");
        (new cTextureAtlasManager())->LoadAtlas("interface/textures/common.ats"); // the registry's
        texts.SetLanguage(cString("english"));
        texts.Load(true);
        GetGuiManager()->Init();
    }
    bool Ready(benchmark::State& state) const {
        if (!ok) state.SkipWithError("no data/shaderfx (run from the checkout's root) or no OpenGL");
        return ok;
    }
    template <class tDraw> void TimeFrames(benchmark::State& state, tDraw draw) {
        const auto frame = [&] {
            renderer->BeginFrame();
            renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            draw();
            renderer->EndFrame();
        };
        frame();
        for (auto _ : state)
            frame();
    }
    cLocText texts;
};

void BM_EmptyFrame(benchmark::State& state) {
    cFrontEndField field;
    if (!field.Ready(state)) return;
    field.TimeFrames(state, [] {});
}

void BM_MainMenuFrame(benchmark::State& state) {
    cFrontEndField field;
    if (!field.Ready(state)) return;
    GIHelp help;
    help.Create();
    g_MainMenuView = std::make_unique<GVMainMenu>();
    g_MainMenuView->Init();
    g_MainMenuView->SelectInterface(GVMainMenu::INTF_MAINMENU);
    g_MainMenuView->Activate();
    field.TimeFrames(state, [] {
        g_MainMenuView->Update(1.0f / 30.0f);
        GetGuiManager()->Update(1.0f / 30.0f);
        GetGuiManager()->RenderCameraStores();
        GetRenderBatchManager()->RenderAll();
    });
    g_MainMenuView.reset();
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);
