// The GUI drawn on llvmpipe through its camera store's render batch: a frame box, an icon, a text
// cut by a clip box and a button with its label, against a reference image; and a clip box placed
// inside a group, whose rectangle must include the group's offset; and a full-screen movie over
// a screen with a clip box.
#include "support/TestPaths.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiMovie.h"
#include "gui/text/FontManager.h"
#include "media/MoviePlayer.h"
#include "render/RenderBatchManager.h"
#include "render/batches/RenderBatch.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/ScriptFolder.h"
#include "support/SyntheticMovieClock.h"
#include "tools/texture/TextureWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr uint32_t kClear = 0xFF203040;

std::string Tga(const char* pattern, uint32_t width, uint32_t height) {
    const std::vector<uint8_t> bytes = texturewriter::TgaBytes(texturewriter::MakePattern(pattern, width, height));
    return {bytes.begin(), bytes.end()};
}

class GuiDrawGlTest : public GlRendererFixture {
protected:
    // The shaders and the project's pixel font come from the data folder.
    void MountData(cScriptFolder& folder) {
        folder.FileSystem()->Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
        // The GUI names its shaders without a folder, as the game's start-up lets it.
        folder.FileSystem()->AddSearchGroupExtension("shaderfx", "shfx");
        for (const char* shaderFolder : {"shaderfx\\gui\\", "shaderfx\\common\\"})
            folder.FileSystem()->AddSearchGroupFolder("shaderfx", shaderFolder);
    }
    // Draws the shown layer once and reads the frame back.
    std::vector<uint32_t> DrawFrame() {
        std::vector<uint32_t> pixels;
        if (!renderer->BeginFrame()) return pixels;
        renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        GetGuiManager()->RenderCameraStores();
        GetRenderBatchManager()->RenderAll();
        pixels = ReadBack();
        renderer->EndFrame();
        return pixels;
    }
};

bool IsClear(uint32_t pixel) {
    return (pixel & 0xFFFFFF) == (kClear & 0xFFFFFF);
}

} // namespace

TEST_F(GuiDrawGlTest, FrameBoxIconClippedTextAndButtonMatchTheirReference) {
    Start(kWidth, kHeight);
    cScriptFolder folder;
    MountData(folder);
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

// A clip box two levels down, as the game's info boxes and mode selector hold theirs: the box at
// (0.1, 0.05) in a group at (0.25, 0.5) clips to x 0.35..0.55, y 0.55..0.65 of the screen, that is
// pixels x 112..176, y 132..156 of 320 x 240. A plain square (0.6 x 0.3, its corner on the box's)
// and a long text, both inside a group inside the box, show only within that rectangle.
TEST_F(GuiDrawGlTest, NestedClipBoxCutsItsContentAtItsScreenRectangle) {
    Start(kWidth, kHeight);
    cScriptFolder folder;
    MountData(folder);
    folder.Write("pics/white.tga", Tga("white", 8, 8));
    folder.Write("interface/Nested.lua", R"(
        GuiScreen = {
            Outer_Group = { Pos = { 0.25, 0.5, 0 }, Size = { 0.5, 0.3 },
                Cut_ClipBox = { Pos = { 0.1, 0.05, 0 }, Size = { 0.2, 0.1 }, BorderWidth = { 0, 0 },
                    textbox_Group = { Pos = { 0, 0, 0 }, Size = { 0.2, 0.1 },
                        Fill_Icon = { Size = { 0.6, 0.3 }, Color = { 1, 0, 0, 1 },
                                      States = { { Texture = "pics/white.tga" } } },
                        Long_Text = { Pos = { 0, 0, -1 }, Size = { 0.6, 0.1 }, Font = "Main",
                                      Multiline = false, DefaultShadow = 0, Color = { 0, 1, 0, 1 },
                                      DefaultText = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW" } } } },
        })");
    GetFontManager()->LoadFonts("Fonts/Fonts.lua", "Fonts\\", "");
    ASSERT_NE(GetFontManager()->FindFont("Main"), nullptr);
    GetGuiManager()->GetScreen("Nested")->SetVisible(true);
    const std::vector<uint32_t> pixels = DrawFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * kWidth + x)]; };
    // Inside the rectangle, clear of the text's line: the square's red.
    EXPECT_EQ(at(170, 154) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(at(114, 154) & 0xFFFFFF, 0xFF0000u);
    // Just outside each edge the square would still cover, nothing is drawn.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{180, 154}, {114, 160}, {250, 190}})
        EXPECT_TRUE(IsClear(at(x, y))) << x << "," << y << " " << std::hex << at(x, y);
    // Left of and above the rectangle, where the square does not reach, nothing either.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{108, 140}, {140, 128}})
        EXPECT_TRUE(IsClear(at(x, y))) << x << "," << y;
    // The text draws green inside the rectangle, and no text pixel shows right of it.
    int32_t greenInside = 0;
    int32_t drawnRight = 0;
    for (int32_t y = 132; y < 156; ++y) {
        for (int32_t x = 112; x < 176; ++x)
            greenInside += ((at(x, y) >> 8) & 0xFF) > 0x80 ? 1 : 0;
        for (int32_t x = 178; x < kWidth; ++x)
            drawnRight += IsClear(at(x, y)) ? 0 : 1;
    }
    EXPECT_GT(greenInside, 20);
    EXPECT_EQ(drawnRight, 0);
    DestroyGuiManager();
}

// The full-screen movie over a screen with a clip box, as the libraries' movies page plays one: the
// movie's quad (guidefault, as the cards in the box) covers the whole picture, corners included,
// not only the box (x 0.36..0.96, y 0.16..0.62: pixels 115..307 by 38..149 of 320 x 240) whose clip
// the cards drew with just before it.
TEST_F(GuiDrawGlTest, AFullScreenMovieCoversThePictureOverAScreenWithAClipBox) {
    Start(kWidth, kHeight);
    cSyntheticMovieClock clock;
    cScriptFolder folder;
    MountData(folder);
    folder.Write("pics/white.tga", Tga("white", 8, 8));
    folder.Write("movies/intro.bik", "synthetic");
    folder.Write("interface/Cards.lua", R"(
        GuiScreen = { Priority = 505, RenderOrder = 50,
            cards_Clipbox = { Pos = { 0.36, 0.16, 0 }, Size = { 0.6, 0.46 }, BorderWidth = { 0, 0 },
                Card_Icon = { Pos = { 0, 0, -7 }, Size = { 0.6, 0.46 }, Color = { 1, 0, 0, 1 },
                              States = { { Texture = "pics/white.tga" } } } } })");
    folder.Write("interface/Whole.lua", R"(
        GuiScreen = { Priority = 910, RenderOrder = 91,
            Fmv_Movie = { Pos = { 0, 0, -10 }, Size = { 1, 1 } } })");
    GetGuiManager()->GetScreen("Cards")->SetVisible(true);
    cGuiLayer* whole = GetGuiManager()->GetScreen("Whole");
    auto* movie = ClassCast<cGuiMovie>(whole->FindChild("Fmv_Movie"));
    ASSERT_NE(movie, nullptr);
    whole->SetVisible(true);
    movie->SetMovieName(cString("movies/intro.bik"), true);
    if (!movie->GetPlayer() || !movie->GetPlayer()->IsOpen()) {
        ASSERT_EQ(movie->Play(), 1);
    }
    movie->Update(0.04f);
    const std::vector<uint32_t> pixels = DrawFrame();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * kWidth + x)]; };
    // The middle of the box shows the movie, not the red card under it; so does every corner.
    const uint32_t middle = at(210, 90);
    EXPECT_NE(middle & 0xFFFFFF, 0xFF0000u);
    EXPECT_FALSE(IsClear(middle));
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {318, 1}, {1, 238}, {318, 238}})
        EXPECT_EQ(at(x, y), middle) << x << "," << y << " " << std::hex << at(x, y);
    movie->Stop();
    DestroyGuiManager();
}
