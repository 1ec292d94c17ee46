#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "files/FileStore.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/TextureAtlasManager.h"
#include "render/Material.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "tools/gui/FontWriter.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string Tga(uint32_t width, uint32_t height) {
    const std::vector<uint8_t> bytes = texturewriter::TgaBytes(texturewriter::MakePattern("white", width, height));
    return {bytes.begin(), bytes.end()};
}

// The window the renderer's frames read, with its size set directly.
struct cTestWindow : cWin32Window {
    using cWindowBase::ApplySize;
};

// Layouts and pictures in a folder, textures loaded by a renderer on the scripted device.
class GuiElementsTest : public ::testing::Test {
protected:
    GuiElementsTest() {
        folder.Write("pics/a96x72.tga", Tga(96, 72));
        folder.Write("pics/sheet.tga", Tga(256, 128));
        folder.Write("pics/frame.tga", Tga(128, 128));
        folder.Write("ui/test.ats", "TextureAtlas sheet.tga\n{\nTextureItem item/half\n{\nParam U1 0\nParam V1 0\n"
                                    "Param U2 0.5\nParam V2 1\n}\n}\n");
    }
    ~GuiElementsTest() override { DestroyGuiManager(); }

    cGuiLayer* Load(const std::string& name, const std::string& layout) {
        folder.Write("interface/" + name + ".lua", layout);
        return GetGuiManager()->GetScreen(name.c_str());
    }

    // The renderer's teardown empties the singleton registry, so the folder's file system goes first.
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
};

} // namespace

TEST_F(GuiElementsTest, IconStatesTakeNaturalSizesAndFlipMarks) {
    cTextureAtlasManager atlases;
    folder.Write("pics/test.ats", "TextureAtlas sheet.tga\n{\nTextureItem item/half\n{\nParam U1 0\nParam V1 0\n"
                                  "Param U2 0.5\nParam V2 1\n}\n}\n");
    atlases.LoadAtlas("pics/test.ats");
    ASSERT_NE(atlases.FindItem("item/half"), nullptr);
    cGuiLayer* layer = Load("Icons", R"(
        GuiScreen = {
            Pic_Icon = { States = { { Texture = "pics/a96x72.tga" } } },
            Item_Icon = { States = { { Texture = "item/half" } } },
            MirrorX_Icon = { Size = { 0.2, 0.1 }, States = { { Texture = "pics/a96x72.tga", UV_LURB = { 1, 0, 0, 1 } } } },
            MirrorY_Icon = { Size = { 0.2, 0.1 }, States = { { Texture = "pics/a96x72.tga", UV_LURB = { 0, 1, 1, 0 } } } },
            Same_Icon = { Size = { 0.2, 0.1 }, States = { { Texture = "pics/a96x72.tga", UV_LURB = { 0.5, 0, 1, 1 } } } },
            Partial_Icon = { Size = { 0.2, 0.1 }, PartialDisplayType = 3, PartialDisplayRatio = 0.5,
                             States = { { Texture = "pics/a96x72.tga" }, { Texture = "pics/a96x72.tga" } } },
            Plain_Icon = { Size = { 0.3, 0.2 }, HasTexture = false },
            Empty_Icon = { Size = { 0.3, 0.2 } },
        })");
    auto icon = [layer](const char* name) { return ClassCast<cGuiIcon>(layer->FindChild(name)); };
    ASSERT_NE(icon("Pic_Icon"), nullptr);
    EXPECT_FLOAT_EQ(icon("Pic_Icon")->GetWidth(), 0.1f) << "96 x 72 pixels on the 960 x 720 screen";
    EXPECT_FLOAT_EQ(icon("Pic_Icon")->GetHeight(), 0.1f);
    EXPECT_FLOAT_EQ(icon("Item_Icon")->GetWidth(), 128.0f / 960.0f);
    EXPECT_FLOAT_EQ(icon("Item_Icon")->GetHeight(), 128.0f / 720.0f);
    EXPECT_FLOAT_EQ(icon("Item_Icon")->Quad()[1].u, 0.5f);

    const auto& mx = icon("MirrorX_Icon")->Quad();
    EXPECT_EQ(mx[0].u, 1.0f);
    EXPECT_EQ(mx[1].u, 0.0f);
    const auto& my = icon("MirrorY_Icon")->Quad();
    EXPECT_EQ(my[0].v, 1.0f);
    EXPECT_EQ(my[2].v, 0.0f);
    const auto& same = icon("Same_Icon")->Quad();
    EXPECT_EQ(same[0].u, 0.0f);
    EXPECT_EQ(same[3].u, 1.0f);

    cGuiIcon* partial = icon("Partial_Icon");
    EXPECT_EQ(partial->GetPartialDisplayType(), 0) << "loading shows the whole first state";
    EXPECT_FLOAT_EQ(partial->Quad()[3].x, 0.2f);
    // The quad stays a rectangle: vertex 0 at (x0, y0), 3 at (x1, y1); the whole texture maps the
    // 0.2 x 0.075 quad, so each corner's u is x / 0.2 and v is y / 0.075. Ratios other than 0.5
    // tell the shown part f from the rest 1 - f.
    const struct {
        int32_t type;
        float ratio;
        float x0, y0, x1, y1;
    } cases[] = {
        {3, 0.25f, 0.0f, 0.0f, 0.05f, 0.075f},    {3, -1.0f, 0.0f, 0.0f, 0.0f, 0.075f},
        {3, 2.0f, 0.0f, 0.0f, 0.2f, 0.075f},      {1, 0.25f, 0.0f, 0.0f, 0.2f, 0.01875f},
        {2, 0.25f, 0.0f, 0.05625f, 0.2f, 0.075f}, {4, 0.25f, 0.15f, 0.0f, 0.2f, 0.075f},
    };
    for (const auto& c : cases) {
        partial->ShowState(1, c.type, c.ratio);
        const auto& q = partial->Quad();
        const float x[4] = {c.x0, c.x1, c.x0, c.x1};
        const float y[4] = {c.y0, c.y0, c.y1, c.y1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[i].x, x[i], 1e-6f) << c.type << " " << c.ratio << " vertex " << i;
            EXPECT_NEAR(q[i].y, y[i], 1e-6f) << c.type << " " << c.ratio << " vertex " << i;
            EXPECT_NEAR(q[i].u, x[i] / 0.2f, 1e-6f) << c.type << " " << c.ratio << " vertex " << i;
            EXPECT_NEAR(q[i].v, y[i] / 0.075f, 1e-6f) << c.type << " " << c.ratio << " vertex " << i;
        }
    }
    const int32_t builds = partial->QuadBuilds();
    partial->ShowState(1, 4, 0.25f);
    EXPECT_EQ(partial->QuadBuilds(), builds) << "the same state, type and ratio build nothing";
    partial->ShowState(7, 0, 1.0f);
    EXPECT_EQ(partial->GetCurrentState(), 1) << "a state the icon lacks builds nothing";

    EXPECT_STREQ(icon("Plain_Icon")->MaterialName().CStr(), "guifade.mshd");
    EXPECT_FLOAT_EQ(icon("Plain_Icon")->Quad()[3].x, 0.3f);
    EXPECT_EQ(icon("Empty_Icon")->GetCurrentState(), -1);
    std::vector<sGuiVertex> none;
    icon("Empty_Icon")->WriteVertices(none);
    EXPECT_TRUE(none.empty());

    cGuiIcon* timed = icon("Partial_Icon");
    timed->ShowStateFor(0, 1, 2.0f);
    EXPECT_EQ(timed->GetCurrentState(), 0);
    timed->Update(1.5f);
    EXPECT_EQ(timed->GetCurrentState(), 0);
    timed->Update(0.6f);
    EXPECT_EQ(timed->GetCurrentState(), 1);
}

// Delayed pictures: a placeholder until the icon is shown, the file read through the file store,
// given back on hiding; a new name on a shown icon is asked for at once.
TEST_F(GuiElementsTest, DelayedIconTexturesComeWhileShownAndGoWhenHidden) {
    folder.Write("interface/textures/common/transparent.tga", Tga(8, 8));
    cFileSystem* files = folder.FileSystem();
    files->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
    ASSERT_EQ(files->Mount("filestore", ".", 300, false, -1), GetFileStore());
    cGuiLayer* layer = Load("Late", R"(
        GuiScreen = {
            Late_Icon = { DelayedTextureLoad = true, Size = { 0.2, 0.1 },
                          States = { { Texture = "pics/a96x72.tga" }, { Texture = "pics/frame.tga" } } },
            Natural_Icon = { DelayedTextureLoad = true, Size = { 0, 0 }, States = { { Texture = "pics/a96x72.tga" } } },
        })");
    auto* late = ClassCast<cGuiIcon>(layer->FindChild("Late_Icon"));
    auto* natural = ClassCast<cGuiIcon>(layer->FindChild("Natural_Icon"));
    ASSERT_NE(late, nullptr);
    ASSERT_NE(natural, nullptr);
    auto textureOf = [](const cGuiIcon* icon, int32_t index) {
        const cTexture* texture = icon->GetState(index)->texture.Get();
        return std::string(texture ? texture->GetName().CStr() : "none");
    };
    // Lets the store's reads arrive (they complete in the file system's tick).
    auto settle = [files](const char* name) {
        for (int i = 0; i < 2000 && GetFileStore()->IsRequested(name); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            files->Tick();
        }
        files->Tick();
    };
    const std::string placeholder = "interface/textures/common/transparent.tga";
    layer->SetVisible(false);
    EXPECT_EQ(textureOf(late, 0), placeholder);
    EXPECT_TRUE(late->GetState(0)->loadPending);
    EXPECT_FLOAT_EQ(late->GetWidth(), 0.2f) << "a placeholder keeps the state's size";

    layer->SetVisible(true);
    settle("pics/a96x72.tga");
    settle("pics/frame.tga");
    EXPECT_EQ(textureOf(late, 0), "pics/a96x72.tga");
    EXPECT_EQ(textureOf(late, 1), "pics/frame.tga");
    EXPECT_TRUE(late->GetState(0)->loaded);
    EXPECT_FALSE(late->GetState(0)->loadPending);
    EXPECT_FLOAT_EQ(late->GetWidth(), 0.2f);
    EXPECT_FLOAT_EQ(natural->GetWidth(), 0.1f) << "a state of size 0 takes the picture's 96 x 72 pixels";
    EXPECT_FLOAT_EQ(natural->GetHeight(), 0.1f);
    EXPECT_FALSE(GetFileStore()->FileExists("pics/a96x72.tga")) << "the store gives the file back";

    // A new name on the shown icon: the placeholder at once, the new picture when its file came.
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    late->SetStateTextureName(0, cString("pics/sheet.tga"), whole);
    EXPECT_EQ(textureOf(late, 0), placeholder);
    settle("pics/sheet.tga");
    EXPECT_EQ(textureOf(late, 0), "pics/sheet.tga");

    layer->SetVisible(false);
    EXPECT_EQ(textureOf(late, 0), placeholder) << "hiding gives the pictures back";
    EXPECT_EQ(textureOf(late, 1), placeholder);
    EXPECT_TRUE(late->GetState(1)->loadPending);
    // Hidden, a new name waits for the next show.
    late->SetStateTextureName(1, cString("pics/a96x72.tga"), whole);
    EXPECT_FALSE(GetFileStore()->IsRequested("pics/a96x72.tga"));
    EXPECT_EQ(textureOf(late, 1), placeholder);
    GetFileStore()->ClearStore();
}

TEST_F(GuiElementsTest, IconsUsePointFilteringOnlyAtNaturalSizeOn1280x720) {
    folder.Write("pics/narrow.tga", Tga(32, 32));
    cGuiLayer* layer = Load("Filter", R"(
        GuiScreen = {
            Natural_Icon = { States = { { Texture = "pics/a96x72.tga" } } },
            Narrow_Icon = { States = { { Texture = "pics/narrow.tga" } } },
            Stretched_Icon = { Size = { 0.2, 0.2 }, States = { { Texture = "pics/a96x72.tga" } } },
        })");
    auto icon = [layer](const char* name) { return ClassCast<cGuiIcon>(layer->FindChild(name)); };
    EXPECT_STREQ(icon("Natural_Icon")->MaterialName().CStr(), "guidefault.mshd") << "not 1280 x 720";
    window.ApplySize(false, 1280, 720, 16.0f / 9.0f);
    ASSERT_TRUE(window.Is1280x720());
    for (const char* name : {"Natural_Icon", "Narrow_Icon", "Stretched_Icon"})
        icon(name)->ReapplyState();
    EXPECT_STREQ(icon("Natural_Icon")->MaterialName().CStr(), "guidefault_point.mshd");
    EXPECT_STREQ(icon("Narrow_Icon")->MaterialName().CStr(), "guidefault.mshd") << "below 35 reference pixels";
    EXPECT_STREQ(icon("Stretched_Icon")->MaterialName().CStr(), "guidefault.mshd");
    icon("Natural_Icon")->SetRotate(0.1f);
    EXPECT_STREQ(icon("Natural_Icon")->MaterialName().CStr(), "guidefault.mshd") << "rotation switches at once";
}

TEST_F(GuiElementsTest, FrameBoxesCutNineParts) {
    cGuiLayer* layer = Load("Frames", R"(
        GuiScreen = {
            Panel_FrameBox = { Size = { 0.5, 0.3 }, States = { { Texture = "pics/frame.tga" }, { Texture = "pics/frame.tga" },
                                                               { Texture = "pics/frame.tga" } } },
            Bare_FrameBox = { Size = { 0.5, 0.3 } },
        })");
    auto* frame = ClassCast<cGuiFrameBox>(layer->FindChild("Panel_FrameBox"));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->HasGeometry());
    const auto& v = frame->Vertices();
    // The top-left corner: 0.058333 wide, 0.077777 x 0.75 high, 56 x 56 of the 128 x 128 pixels.
    EXPECT_NEAR(v[1].x, 0.058333f, 1e-5f);
    EXPECT_NEAR(v[2].y, 0.077777f * 0.75f, 1e-5f);
    EXPECT_NEAR(v[2].u, 56.0f / 128.0f, 1e-4f);
    EXPECT_NEAR(v[2].v, 56.0f / 128.0f, 1e-4f);
    // Then the top-right corner from W - r = 0.441667 and the bottom-left one from
    // (H - b) x 0.75 = 0.166667, each cut 56 pixels in from the picture's far edge.
    EXPECT_NEAR(v[6].x, 0.441667f, 1e-5f);
    EXPECT_NEAR(v[6].y, 0.0f, 1e-6f);
    EXPECT_NEAR(v[6].u, 72.0f / 128.0f, 1e-4f);
    EXPECT_NEAR(v[12].x, 0.0f, 1e-6f);
    EXPECT_NEAR(v[12].y, 0.166667f, 1e-5f);
    EXPECT_NEAR(v[12].v, 72.0f / 128.0f, 1e-4f);
    // The centre, last: the middle 16 x 16 pixels stretched to 0.383333 x 0.108333 (scene units).
    const sGuiVertex& c0 = v[48];
    const sGuiVertex& c2 = v[50];
    EXPECT_NEAR(c2.x - c0.x, 0.383333f, 1e-4f);
    EXPECT_NEAR(c2.y - c0.y, 0.108333f, 1e-4f);
    EXPECT_NEAR((c2.u - c0.u) * 128.0f, 16.0f, 1e-2f);
    frame->SetSize(0.4f, 0.2f);
    for (int32_t i = 0; i < frame->GetStateCount(); ++i)
        EXPECT_FLOAT_EQ(frame->GetState(i)->size[0], 0.4f);
    auto* bare = ClassCast<cGuiFrameBox>(layer->FindChild("Bare_FrameBox"));
    EXPECT_FALSE(bare->HasGeometry()) << "no state, no texture: nothing drawn";
    std::array<sGuiVertex, cGuiFrameBox::kVertexCount> out{};
    const float rect[4] = {0, 0, 1, 1};
    const float noSize[2] = {0.0f, 0.0f};
    const float borders[2] = {0.05f, 0.05f};
    const float quad[2] = {0.5f, 0.5f};
    EXPECT_FALSE(cGuiFrameBox::NineSlice(rect, noSize, borders, borders, quad, out));

    // A 32 x 32 atlas item (the top right quarter's corner of a 128 x 128 atlas) under the default
    // borders, 56 pixels each: the borders share its 32 pixels, 16 each, and nothing reaches past it.
    const float item[4] = {0.75f, 0.0f, 1.0f, 0.25f};
    const float atlasSize[2] = {128.0f / 960.0f, 128.0f / 720.0f};
    const float bordersX[2] = {cGuiFrameBox::kDefaultFrameX, cGuiFrameBox::kDefaultFrameX};
    const float bordersY[2] = {cGuiFrameBox::kDefaultFrameY, cGuiFrameBox::kDefaultFrameY};
    ASSERT_TRUE(cGuiFrameBox::NineSlice(item, atlasSize, bordersX, bordersY, quad, out));
    for (const sGuiVertex& vertex : out) {
        EXPECT_GE(vertex.u, 0.75f - 1e-6f);
        EXPECT_LE(vertex.u, 1.0f + 1e-6f);
        EXPECT_GE(vertex.v, -1e-6f);
        EXPECT_LE(vertex.v, 0.25f + 1e-6f);
    }
    EXPECT_NEAR(out[2].u, 0.875f, 1e-5f) << "the top-left corner ends half way across";
    EXPECT_NEAR(out[2].v, 0.125f, 1e-5f);
}

// The menus' highlight bar is a frame box without texture: it draws with the fade shader over the
// element's own size, whatever size its state's picture gives; a textured box takes its state's
// size and shows no state past its list; a new pivot goes to the current state alone.
TEST_F(GuiElementsTest, FrameBoxStatesShadersAndSizes) {
    cGuiLayer* layer = Load("FrameStates", R"(
        GuiScreen = {
            Bar_FrameBox = { Size = { 0.2, 0.1 }, HasTexture = false, FrameSizesX = { 0, 0 }, FrameSizesY = { 0, 0 },
                             States = { { Texture = "pics/frame.tga", Size = { 0.4, 0.3 } } } },
            Two_FrameBox = { Size = { 0.5, 0.3 }, States = { { Texture = "pics/frame.tga", Size = { 0.4, 0.2 } },
                                                             { Texture = "pics/frame.tga" } } },
        })");
    auto* bar = ClassCast<cGuiFrameBox>(layer->FindChild("Bar_FrameBox"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->HasGeometry());
    EXPECT_TRUE(bar->MaterialName().EqualsNoCase("guifade.mshd"));
    // The centre (part 9) spans the whole bar: 0.2 wide, 0.1 x 0.75 high.
    const auto& bv = bar->Vertices();
    EXPECT_NEAR(bv[50].x - bv[48].x, 0.2f, 1e-5f);
    EXPECT_NEAR(bv[50].y - bv[48].y, 0.075f, 1e-5f);

    auto* two = ClassCast<cGuiFrameBox>(layer->FindChild("Two_FrameBox"));
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->MaterialName().EqualsNoCase("GuiDefault.mshd"));
    EXPECT_EQ(two->GetCurrentState(), 0);
    EXPECT_FLOAT_EQ(two->GetWidth(), 0.4f) << "a textured box takes its state's size";
    two->ShowState(2);
    EXPECT_EQ(two->GetCurrentState(), 0) << "no third state: nothing changes";
    two->SetPivot(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(two->GetState(0)->pivot[0], 0.5f);
    EXPECT_FLOAT_EQ(two->GetState(1)->pivot[0], 0.0f) << "the pivot of the other state stays";
    two->ShowState(1);
    EXPECT_EQ(two->GetCurrentState(), 1);
    EXPECT_FLOAT_EQ(two->GetPivotX(), 0.0f);
}

TEST_F(GuiElementsTest, ButtonsColourATextLabelOnly) {
    cGuiLayer* layer = Load("Buttons", R"(
        GuiScreen = {
            Ok_Button = { Label = "Caption_Text", Caption_Text = { MISColors = { Normal = { 0.1, 0.2, 0.3, 1 } } } },
            Odd_Button = { Label = "Pic_Icon", Pic_Icon = {} },
            Deep_Button = { Label = "Inner_Text", Inner_Group = { Inner_Text = {} } },
        })");
    auto* ok = static_cast<cGuiButton*>(layer->FindChild("Ok_Button"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->GetLabel(), nullptr);
    EXPECT_FLOAT_EQ(ok->GetLabel()->GetColor().x, 0.1f);
    EXPECT_EQ(static_cast<cGuiButton*>(layer->FindChild("Odd_Button"))->GetLabel(), nullptr);
    EXPECT_FLOAT_EQ(layer->FindChild("Odd_Button")->FindChild("Pic_Icon")->GetColor().x, 1.0f);
    EXPECT_EQ(static_cast<cGuiButton*>(layer->FindChild("Deep_Button"))->GetLabel(), nullptr);
}

TEST_F(GuiElementsTest, ElementsDrawThroughTheMeshesOfTheirNodes) {
    std::vector<sGlyphRecord> records;
    for (uint16_t code = 32; code < 127; ++code)
        records.push_back({code, 0.0f, 0.0f, 0.1f, 0.1f, 0, 10, 8});
    const std::vector<uint8_t> glyphs = GlyphDataBytes(20, records);
    auto font = std::make_unique<cFont>("Draw", 1.0f, 1.0f, false);
    font->ParseGlyphData(glyphs.data(), glyphs.size());
    GetFontManager()->AddFont(std::move(font));
    cGuiLayer* layer = Load("Drawn", R"(
        GuiScreen = {
            Pic_Icon = { Color = { 1, 0.5, 0.25, 1 }, States = { { Texture = "pics/a96x72.tga" } } },
            Panel_FrameBox = { Size = { 0.5, 0.3 }, States = { { Texture = "pics/frame.tga" } } },
            Line_Text = { Font = "Draw", Size = { 0.5, 0.1 }, DefaultShadow = 1, DefaultText = "abc" },
            Clip_ClipBox = { Pos = { 0.5, 0.5, 0 }, Size = { 0.4, 0.2 }, Pivot = { 0.5, 0.5 },
                             Inner_Icon = { States = { { Texture = "pics/a96x72.tga" } } } },
        })");
    auto subsetOf = [](const cGuiElement* element) -> cMeshSubset* {
        const cMesh* mesh = element->GetNode()->GetMesh();
        return mesh ? mesh->GetSubset(0) : nullptr;
    };
    auto* icon = ClassCast<cGuiIcon>(layer->FindChild("Pic_Icon"));
    ASSERT_NE(icon, nullptr);
    cMeshSubset* quad = subsetOf(icon);
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(icon->GetNode()->GetMesh()->GetVertexStream(0), nullptr);
    EXPECT_EQ(icon->GetNode()->GetMesh()->GetVertexStream(0)->GetStride(), sizeof(sGuiVertex));
    EXPECT_EQ(quad->GetPrimitiveType(), cMeshSubset::kTriangleStrip);
    EXPECT_EQ(quad->GetPrimitiveCount(), 2);
    ASSERT_NE(quad->GetMaterial(), nullptr);
    EXPECT_EQ(quad->GetMaterial()->GetTexture(0), icon->BoundTexture());
    EXPECT_NE(icon->BoundTexture(), nullptr);
    EXPECT_FLOAT_EQ(quad->GetMaterial()->GetColorBlock()->diffuse[1], 0.5f) << "the element's colour";
    EXPECT_EQ(quad->GetMaterial()->GetOwner(), icon);
    icon->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(icon->GetColor().w, 0.25f);

    auto* frame = ClassCast<cGuiFrameBox>(layer->FindChild("Panel_FrameBox"));
    cMeshSubset* parts = subsetOf(frame);
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->GetPrimitiveType(), cMeshSubset::kTriangleList);
    EXPECT_EQ(parts->GetPrimitiveCount(), 18);
    EXPECT_GE(frame->GetNode()->GetMesh()->GetVertexStream(0)->GetVertexCount(), 54u);

    auto* text = ClassCast<cGuiText>(layer->FindChild("Line_Text"));
    cMeshSubset* glyphQuads = subsetOf(text);
    ASSERT_NE(glyphQuads, nullptr);
    EXPECT_TRUE(glyphQuads->IsIndexed());
    EXPECT_EQ(glyphQuads->GetPrimitiveCount(), 6) << "two triangles a character";
    ASSERT_NE(text->GetNode()->GetMesh()->GetIndexBuffer(), nullptr);
    // Preset 1: a white shadow drawing the text's own buffers, attached behind the text.
    c3dObject* shadow = text->GetShadowNode();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetParent(), text->GetNode());
    EXPECT_EQ(shadow->GetMesh()->GetVertexStream(0), text->GetNode()->GetMesh()->GetVertexStream(0));
    EXPECT_EQ(shadow->GetMesh()->GetSubset(0)->GetPrimitiveCount(), 6);
    EXPECT_FLOAT_EQ(GuiMaterial(shadow)->GetColorBlock()->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(shadow->GetLocalMatrix().Translation().z, 0.5f);
    text->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(GuiMaterial(shadow)->GetColorBlock()->diffuse[3], 0.375f) << "the text's alpha times 0.75";
    text->SetDefaultShadow(-1);
    EXPECT_EQ(shadow->GetParent(), nullptr);
    text->SetWideText(u"");
    EXPECT_EQ(subsetOf(text)->GetPrimitiveCount(), 0) << "an empty text draws nothing";

    // The cursor: hidden until a text-entry mode shows it, a strip of two triangles.
    EXPECT_EQ(text->GetCursorNode(), nullptr);
    text->SetWideText(u"ab");
    text->SetCursorMode(0);
    c3dObject* cursor = text->GetCursorNode();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetParent(), text->GetNode());
    EXPECT_GT(cursor->GetDissolve(), 0.0f);
    EXPECT_EQ(cursor->GetMesh()->GetSubset(0)->GetPrimitiveCount(), 2);
    text->SetCursorMode(2);
    EXPECT_EQ(cursor->GetDissolve(), 0.0f);

    // Inside a clip box the element's clip constants hold the box's rectangle.
    cGuiElement* inner = layer->FindChild("Clip_ClipBox")->FindChild("Inner_Icon");
    EXPECT_EQ(inner->GetClipWeight(), 1.0f);
    EXPECT_EQ(layer->FindChild("Pic_Icon")->GetClipWeight(), 0.0f);
    // A box 0.4 by 0.2 at (0.5, 0.5) about its middle: the centre is the box's place, the half size
    // half of it, and without a BorderWidth the border is 0.1 each way.
    const float* centre = inner->GetClipCenter();
    const float* border = inner->GetClipBorder();
    EXPECT_FLOAT_EQ(centre[0], 0.5f);
    EXPECT_FLOAT_EQ(centre[1], 0.5f);
    const float expectedBorder[4] = {0.2f, 0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(border[i], expectedBorder[i]) << i;

    // A copy draws through a mesh of its own.
    cGuiElement* copy = icon->Clone(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetNode()->GetMesh(), icon->GetNode()->GetMesh());
    EXPECT_NE(GuiMaterial(copy->GetNode()), GuiMaterial(icon->GetNode()));
    EXPECT_EQ(GuiMaterial(copy->GetNode())->GetOwner(), copy);
    if (cFontManager::Instance()) {
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
}

TEST_F(GuiElementsTest, WrittenLayoutsReadBackIntoTheSameTree) {
    cGuiLayer* layer = Load("Written", R"(
        GuiScreen = {
            Priority = 3, RenderOrder = 2,
            Panel_Group = {
                Pos = { 0.1, 0.2, -5 }, WideScreenAlign = "right", MouseHit = true,
                Title_Text = { Size = { 0.5, 0.1 }, Align = "Center", DefaultText = "fe.title", Shadowed = true,
                               ShadowPos = "front", MISColors = { Normal = { 0.5, 0.5, 0.5, 1 } } },
                Pic_Icon = { Visible = false, AutoRotate = 2,
                             States = { { Texture = "pics/a96x72.tga", UV_LURB = { 1, 0, 0, 1 } },
                                        { Texture = "pics/sheet.tga", Size = { 0.3, 0.3 } } } },
                ["odd \"name\"_FrameBox"] = { Size = { 0.5, 0.3 }, FrameSizesX = { 0.1, 0.1 },
                                              States = { { Texture = "pics/frame.tga" } } },
                Ok_Button = { Label = "Caption_Text", Caption_Text = {} },
                Clip_ClipBox = { BorderWidth = { 0.2, 0.05 } },
            },
        })");
    const std::string text = WriteGuiLayout(*layer);
    EXPECT_NE(text.find("[\"Priority\"] = 3,"), std::string::npos) << text;
    EXPECT_NE(text.find("[\"WideScreenAlign\"] = \"Right\""), std::string::npos);
    EXPECT_NE(text.find("[\"Visible\"] = false"), std::string::npos);
    EXPECT_NE(text.find("[\"UV_LURB\"] = { 1, 0, 0, 1 }"), std::string::npos);
    EXPECT_EQ(text.find("\"Scale\""), std::string::npos) << "keys at their defaults are not written";
    EXPECT_LT(text.find("Clip_ClipBox"), text.find("Ok_Button")) << "children sorted by name";
    cGuiLayer* again = Load("WrittenAgain", text);
    ASSERT_NE(again->FindChild("Panel_Group"), nullptr);
    EXPECT_NE(again->FindChild("Panel_Group")->FindChild("odd \"name\"_FrameBox"), nullptr);
    EXPECT_EQ(WriteGuiLayout(*again), text);
}
