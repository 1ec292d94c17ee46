// The GUI drawn on llvmpipe through its camera store's render batch: a frame box, an icon, a text
// cut by a clip box and a button with its label, against a reference image.
#include "support/TestPaths.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "render/RenderBatchManager.h"
#include "render/batches/RenderBatch.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/ScriptFolder.h"
#include "tools/texture/TextureWriter.h"

#include <string>

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr uint32_t kClear = 0xFF203040;

std::string Tga(const char* pattern, uint32_t width, uint32_t height) {
    const std::vector<uint8_t> bytes = texturewriter::TgaBytes(texturewriter::MakePattern(pattern, width, height));
    return {bytes.begin(), bytes.end()};
}

class GuiDrawGlTest : public GlRendererFixture {};

} // namespace

TEST_F(GuiDrawGlTest, FrameBoxIconClippedTextAndButtonMatchTheirReference) {
    Start(kWidth, kHeight);
    cScriptFolder folder;
    // The shaders and the project's pixel font come from the data folder.
    folder.FileSystem()->Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    // The GUI names its shaders without a folder, as the game's start-up lets it.
    folder.FileSystem()->AddSearchGroupExtension("shaderfx", "shfx");
    for (const char* shaderFolder : {"shaderfx\\gui\\", "shaderfx\\common\\"})
        folder.FileSystem()->AddSearchGroupFolder("shaderfx", shaderFolder);
    folder.Write("pics/frame.tga", Tga("checker", 128, 128));
    folder.Write("pics/icon.tga", Tga("gradient", 96, 72));
    folder.Write("interface/Drawn.lua", R"(
        GuiScreen = {
            Panel_FrameBox = { Pos = { 0.05, 0.05, 0 }, Size = { 0.5, 0.4 },
                               States = { { Texture = "pics/frame.tga" } } },
            Pic_Icon = { Pos = { 0.65, 0.1, 0 }, Color = { 1, 0.8, 0.6, 1 },
                         States = { { Texture = "pics/icon.tga" } } },
            Cut_ClipBox = { Pos = { 0.05, 0.55, 0 }, Size = { 0.2, 0.1 }, BorderWidth = { 0, 0 },
                            Long_Text = { Size = { 0.6, 0.1 }, Font = "Main", Multiline = false,
                                          Color = { 1, 1, 1, 1 }, DefaultText = ".CLIPPED BY THE BOX" } },
            Ok_Button = { Pos = { 0.55, 0.6, 0 }, Size = { 0.35, 0.15 },
                          Label = "Caption_Text",
                          Back_Icon = { Size = { 0.35, 0.15 }, HasTexture = false, Color = { 0.2, 0.3, 0.8, 1 } },
                          Caption_Text = { Pos = { 0.02, 0.04, -1 }, Size = { 0.3, 0.1 }, Font = "Main",
                                           Multiline = false, DefaultShadow = 0, DefaultText = ".OK",
                                           MISColors = { Normal = { 1, 1, 0.4, 1 } } } },
        })");
    GetFontManager()->LoadFonts("Fonts/Fonts.lua", "Fonts\\", "");
    ASSERT_NE(GetFontManager()->FindFont("Main"), nullptr);
    cGuiLayer* layer = GetGuiManager()->GetScreen("Drawn");
    layer->SetVisible(true);
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
    GetGuiManager()->RenderCameraStores();
    // One batch for the layer's store, one item for each drawing node: the frame box, the icon, the
    // clipped text, and the button's background, label and label shadow.
    cRenderBatchManager* batches = GetRenderBatchManager();
    ASSERT_EQ(batches->GetBatchCount(), 1);
    EXPECT_EQ(batches->GetBatch(0)->GetPipe(0)->GetItemCount() + batches->GetBatch(0)->GetPipe(1)->GetItemCount(), 6);
    batches->RenderAll();
    const std::vector<uint32_t> pixels = ReadBack();
    renderer->EndFrame();
    bool drawn = false;
    for (const uint32_t pixel : pixels)
        drawn = drawn || (pixel & 0xFFFFFF) != (kClear & 0xFFFFFF);
    EXPECT_TRUE(drawn) << "the items drew nothing";
    reference_image::Expect("gui_elements", pixels, kWidth, kHeight);
    DestroyGuiManager();
}
