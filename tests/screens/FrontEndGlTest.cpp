// The front end's title, main menu and mission list drawn on llvmpipe from the demo's own data
// (layouts, pixel font, English texts, the background and mission pictures made by mktex), each
// compared with its reference image at a quarter of the size (each pixel the mean of a 4 x 4
// block, so that the software renderer's rounding of single glyph pixels does not count).
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/Rewards.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/TitleView.h"

#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/RenderBatchManager.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/ScriptFolder.h"

#include "support/TestPaths.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 360;

std::vector<uint32_t> Quarter(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> out(static_cast<size_t>(kWidth / 4) * (kHeight / 4));
    for (int32_t y = 0; y < kHeight / 4; ++y)
        for (int32_t x = 0; x < kWidth / 4; ++x) {
            uint32_t sums[3] = {};
            for (int32_t dy = 0; dy < 4; ++dy)
                for (int32_t dx = 0; dx < 4; ++dx) {
                    const uint32_t p = pixels[static_cast<size_t>(y * 4 + dy) * kWidth + x * 4 + dx];
                    for (int c = 0; c < 3; ++c)
                        sums[c] += (p >> (8 * c)) & 0xFF;
                }
            out[static_cast<size_t>(y) * (kWidth / 4) + x] = (sums[2] / 16) << 16 | (sums[1] / 16) << 8 | sums[0] / 16;
        }
    return out;
}

class FrontEndGlTest : public GlRendererFixture {
protected:
    // The data folder as the game mounts it, its fonts, atlas and English texts.
    void Load() {
        // The game's window of this size: the GUI lays itself out for a wide screen.
        window = std::make_unique<cTestWindow>();
        window->ApplySize(false, kWidth, kHeight, 0.0f);
        folder = std::make_unique<cScriptFolder>();
        folder->FileSystem()->Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
        folder->FileSystem()->AddSearchGroupExtension("shaderfx", "shfx");
        for (const char* shaderFolder : {"shaderfx\\gui\\", "shaderfx\\common\\"})
            folder->FileSystem()->AddSearchGroupFolder("shaderfx", shaderFolder);
        GetFontManager()->LoadFonts("Fonts/Fonts.lua", "Fonts\\", "");
        atlases = new cTextureAtlasManager(); // owned by the registry
        atlases->LoadAtlas("interface/textures/common.ats");
        texts = std::make_unique<cLocText>();
        texts->SetLanguage(cString("english"));
        texts->Load(true);
        GetGuiManager()->Init();
        help.Create();
    }
    void TearDown() override {
        g_MainMenuView.reset();
        title.reset();
        // The texts and the folder's file system leave the registry before it is emptied.
        DestroyGuiManager();
        texts.reset();
        folder.reset();
        window.reset();
        GlRendererFixture::TearDown();
    }

    // Draws the GUI's visible layers and compares the frame with the reference.
    void Expect(const char* name) {
        GetGuiManager()->Update(0.0f);
        ASSERT_TRUE(renderer->BeginFrame());
        renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        GetGuiManager()->RenderCameraStores();
        GetRenderBatchManager()->RenderAll();
        const std::vector<uint32_t> pixels = ReadBack();
        renderer->EndFrame();
        reference_image::Expect(name, Quarter(pixels), kWidth / 4, kHeight / 4);
    }

    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };

    std::unique_ptr<cTestWindow> window;
    std::unique_ptr<cScriptFolder> folder;
    cTextureAtlasManager* atlases = nullptr;
    std::unique_ptr<cLocText> texts;
    GIHelp help;
    std::unique_ptr<GVTitle> title;
};

} // namespace

TEST_F(FrontEndGlTest, TheTitleTheMainMenuAndTheMissionListMatchTheirReferences) {
    Start(kWidth, kHeight);
    Load();
    // The title with its prompt in the shown part of its blink.
    title = std::make_unique<GVTitle>();
    title->Init();
    title->Update(0.1f);
    ASSERT_TRUE(title->IsPromptShown());
    Expect("front_end_title");
    title.reset();

    // The main menu: "Campaign" highlighted, every other entry in its normal colour.
    g_MainMenuView = std::make_unique<GVMainMenu>();
    g_MainMenuView->Init();
    g_MainMenuView->SelectInterface(GVMainMenu::INTF_MAINMENU);
    g_MainMenuView->Activate();
    Expect("front_end_main_menu");

    // The training missions with the first one's picture and description.
    g_MainMenuView->SelectEntry(4);
    g_MainMenuView->ActivateEntry();
    ASSERT_EQ(GetMissionTree()->Page(), GIMissionTree::kPageMissions);
    Expect("front_end_mission_list");

    // The rewards screen of a lost mission without objectives, as a mission's end shows it: its
    // background in the lost state, the page title and the help line's continue button.
    g_MainMenuView->SelectInterface(GVMainMenu::INTF_MAINMENU);
    g_MainMenuView->returnToMenu = true;
    g_MainMenuView->SelectInterface(GVMainMenu::INTF_REWARDS);
    ASSERT_TRUE(g_MainMenuView->Rewards()->IsShown());
    Expect("front_end_rewards");
}
