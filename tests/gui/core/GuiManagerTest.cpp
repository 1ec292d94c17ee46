#include "gui/core/GuiManager.h"

#include "core/SingletonRegistry.h"
#include "core/math/Matrix4.h"
#include "core/window/WindowBase.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiButton.h"
#include "gui/elements/GuiClipBox.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiGroup.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/DirectInputSystem.h"
#include "media/InputDeviceManager.h"
#include "render/RenderBatchManager.h"
#include "render/Viewport.h"
#include "render/batches/RenderBatch.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"
#include "scene/lights/AmbientLight.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "support/CallCost.h"
#include "support/DebugLogCapture.h"
#include "support/InputDriver.h"
#include "screens/GuiElementEffect.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A GUI manager over a folder of layouts, destroyed with the fixture.
class GuiFixture : public ::testing::Test {
protected:
    // Queued batches hold the stores' cameras until the frame's flush.
    void TearDown() override {
        GetRenderBatchManager()->DeleteAll();
        DestroyGuiManager();
    }

    cGuiLayer* Load(const std::string& name, const std::string& layout, bool share = true) {
        folder.Write("interface/" + name + ".lua", layout);
        return GetGuiManager()->GetScreen(name.c_str(), share, false);
    }

    cScriptFolder folder;
};

struct cRecorder : cGuiEventHandler {
    std::vector<std::string> events;
    void OnActivate(cGuiElement* e) override { events.push_back("activate " + std::string(e->GetName().CStr())); }
    void OnPress(cGuiElement* e) override { events.push_back("press " + std::string(e->GetName().CStr())); }
    void OnRelease(cGuiElement* e) override { events.push_back("release " + std::string(e->GetName().CStr())); }
    void OnDoubleClick(cGuiElement* e) override { events.push_back("double " + std::string(e->GetName().CStr())); }
    void OnHoverChanged(cGuiElement* e, bool on) override {
        events.push_back((on ? "enter " : "leave ") + std::string(e->GetName().CStr()));
    }
};

// Counts the show changes of an element.
struct cShowCounter : cGuiGroup {
    int shows = 0;
    int hides = 0;
    void OnShowChanged(bool shown) override { ++(shown ? shows : hides); }
};

// A window whose wide-screen flag the test sets.
struct cWideWindow : cWindowBase {
    void Create(const cString&, bool, bool, int32_t, int32_t, int32_t, int32_t, uint32_t, cWindowClient*) override {}
    void Quit() override {}
    void SetMode(bool, int32_t, int32_t) override {}
    void Frame() override {}
    void Run() override {}
    void SetWide(bool wide) { wideScreen = wide; }
    void SetMode720(bool on) {
        is1280x720 = on;
        height = on ? 720 : 600;
    }
};

cGuiElement* MakeWithNode(cGuiElement* element, const char* name) {
    element->SetNode(new c3dObject(name));
    return element;
}

} // namespace

TEST(GuiKindTest, KindsComeFromTheLastPartOfTheName) {
    const struct {
        const char* name;
        int32_t kind;
    } cases[] = {
        {"OK_Button", kGuiButton},    {"ok_BUTTON", kGuiButton},     {"Icon", kGuiIcon},
        {"Logo", kGuiNone},           {"Back_Icon", kGuiIcon},       {"Score_Text_Group", kGuiGroup},
        {"Foo_Widget", kGuiNone},     {"Foo_widget_Text", kGuiText}, {"a_ClipBox", kGuiClipBox},
        {"x_FrameBox", kGuiFrameBox}, {"x_AnimIcon", kGuiAnimIcon},  {"x_", kGuiNone},
        {"x_Layer", kGuiNone},        {"Progbar", kGuiProgbar},      {"s_Section", kGuiSection},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuiKindFromName(c.name), c.kind) << c.name;
    EXPECT_EQ(CreateGuiElementCopy(kGuiLayer, nullptr), nullptr) << "layers come from GetScreen";
    EXPECT_EQ(CreateGuiElementCopy(99, nullptr), nullptr);
    cGuiElement* text = CreateGuiElementWithNode(kGuiText, "Label_Text", nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetClassName(), "cGuiText");
    EXPECT_TRUE(text->IsKindOf(cGuiElement::StaticClassId()));
    EXPECT_STREQ(text->GetName().CStr(), "Label_Text");
    delete text;
    cGuiElement* button = CreateGuiElementCopy(kGuiButton, nullptr);
    EXPECT_STREQ(button->GetClassName(), "cGuiElement") << "buttons answer with the base descriptor";
    delete button;
}

TEST_F(GuiFixture, PlacementPivotsAndTheMouseRectangle) {
    cGuiElement* root = MakeWithNode(new cGuiGroup(), "root");
    cGuiElement* box = MakeWithNode(new cGuiGroup(), "box");
    root->AddChild(box);
    box->SetPivot(0.5f, 0.5f);
    box->SetSize(0.2f, 0.1f);
    box->SetPosition(0.5f, 0.5f, 0.0f);
    const cVector3 corner = box->GetCorner();
    EXPECT_FLOAT_EQ(corner.x, 0.4f);
    EXPECT_FLOAT_EQ(corner.y, 0.45f);
    sGuiMouseState& mouse = GetGuiManager()->MouseState();
    mouse.x = 0.6f;
    mouse.y = 0.55f;
    EXPECT_TRUE(box->IsUnderMouse()) << "bounds included";
    box->SetScale(2.0f, 2.0f);
    mouse.x = 0.61f;
    EXPECT_FALSE(box->IsUnderMouse()) << "scale changes the picture, not the rectangle";

    cGuiElement* parent = MakeWithNode(new cGuiGroup(), "parent");
    parent->SetPosition(0.5f, 0.5f, 0.0f);
    parent->SetPivot(0.5f, 0.5f);
    parent->SetSize(0.2f, 0.2f);
    cGuiElement* child = MakeWithNode(new cGuiGroup(), "child");
    parent->AddChild(child);
    EXPECT_FLOAT_EQ(child->GetAbsolutePosition().x, 0.4f);
    EXPECT_FLOAT_EQ(child->GetAbsolutePosition().y, 0.4f);
    child->SetAbsolutePosition({0.7f, 0.2f, 3.0f});
    EXPECT_FLOAT_EQ(child->GetPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(child->GetAbsolutePosition().y, 0.2f);
    // The node matrix: pivot, scale, rotation, then position (scene y = GUI y x 0.75).
    const cMatrix4& m = box->GetNode()->GetLocalMatrix();
    EXPECT_NEAR(m.Translation().x, -0.1f * 2.0f + 0.5f, 1e-6f);
    EXPECT_NEAR(m.Translation().y, -0.05f * 0.75f * 2.0f + 0.375f, 1e-6f);
    // Scaled by (2, 3) and turned, R = Rz(-rotate) with c = cos(-rotate), s = sin(-rotate): the
    // geometry's origin goes by the pivot to (-0.1, -0.0375), scaled to (-0.2, -0.1125), turned to
    // (-0.2 c + 0.1125 s, -0.2 s - 0.1125 c) and placed at (0.5, 0.375); the x axis becomes (2c, 2s),
    // the y axis (-3s, 3c).
    // - a quarter turn (c = 0, s = -1): origin (0.3875, 0.575), x axis (0, -2), y axis (3, 0);
    // - a twelfth (c = 0.8660254, s = -0.5): origin (0.5 - 0.1732051 - 0.05625, 0.375 + 0.1 -
    //   0.0974279), x axis (1.7320508, -1), y axis (1.5, 2.5980762).
    box->SetScale(2.0f, 3.0f);
    const struct {
        float rotate;
        float x, y;
        float xAxis[2], yAxis[2];
    } turns[] = {
        {1.5707964f, 0.3875f, 0.575f, {0.0f, -2.0f}, {3.0f, 0.0f}},
        {0.5235988f, 0.2705449f, 0.3775721f, {1.7320508f, -1.0f}, {1.5f, 2.5980762f}},
    };
    for (const auto& t : turns) {
        box->SetRotate(t.rotate);
        const cMatrix4& turned = box->GetNode()->GetLocalMatrix();
        EXPECT_NEAR(turned.Translation().x, t.x, 1e-6f) << t.rotate;
        EXPECT_NEAR(turned.Translation().y, t.y, 1e-6f) << t.rotate;
        EXPECT_NEAR(turned.m[0][0], t.xAxis[0], 1e-6f) << t.rotate;
        EXPECT_NEAR(turned.m[0][1], t.xAxis[1], 1e-6f) << t.rotate;
        EXPECT_NEAR(turned.m[1][0], t.yAxis[0], 1e-6f) << t.rotate;
        EXPECT_NEAR(turned.m[1][1], t.yAxis[1], 1e-6f) << t.rotate;
    }
    delete root;
    delete parent;
}

TEST_F(GuiFixture, VisibilityCallsShowChangesOnlyWhereTheyHappen) {
    auto* parent = static_cast<cShowCounter*>(MakeWithNode(new cShowCounter(), "p"));
    auto* shown = static_cast<cShowCounter*>(MakeWithNode(new cShowCounter(), "a"));
    auto* hidden = static_cast<cShowCounter*>(MakeWithNode(new cShowCounter(), "b"));
    parent->AddChild(shown);
    parent->AddChild(hidden);
    hidden->SetVisible(false);
    hidden->hides = 0;
    parent->SetVisible(false);
    EXPECT_EQ(parent->hides, 1);
    EXPECT_EQ(shown->hides, 1);
    EXPECT_EQ(hidden->hides, 0);
    parent->SetVisible(true);
    EXPECT_EQ(shown->shows, 1);
    EXPECT_EQ(hidden->shows, 0);
    EXPECT_FALSE(hidden->IsShown());
    delete parent;
}

TEST_F(GuiFixture, LayoutsBuildTreesAndASelfHoldingTableStops) {
    folder.Write("interface/_Common.lua", "Shared = { 0.25, 0.5, 1 }");
    cGuiLayer* layer = Load("Menu", R"(
        GuiScreen = {
            Priority = 3, RenderOrder = 2, Size = { 0.5, 0.5 }, Visible = false,
            Panel_Group = {
                Pos = Shared, Visible = true, MouseHit = true,
                Title_Text = { Size = { 0.3, 0.05 }, DefaultText = ".Hello" },
                Logo = { Pos = { 1, 1, 1 } },
                Hidden_Group = { Visible = false },
                Block_Group = { MouseBlock = true, WideScreenAlign = "left" },
            },
            Nested_Group = {},
        }
        GuiScreen.Nested_Group.Again_Group = GuiScreen.Nested_Group
    )");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetPriority(), 3);
    EXPECT_EQ(layer->GetCameraDesc().renderOrder, 2.0f);
    EXPECT_FALSE(layer->IsShown()) << "a loaded layer starts hidden; Visible is not read for it";
    EXPECT_EQ(layer->GetWidth(), 0.5f);
    EXPECT_EQ(GetGuiManager()->GetScreen("menu"), layer);
    cGuiElement* panel = layer->FindChild("panel_group");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetKind(), kGuiGroup);
    EXPECT_FLOAT_EQ(panel->GetPosition().y, 0.5f);
    EXPECT_TRUE(panel->HasMouseHit());
    EXPECT_EQ(panel->Children().size(), 3u) << "Logo names no kind";
    EXPECT_EQ(layer->FindChild("Title_Text"), nullptr) << "grand-children are not searched";
    auto* title = ClassCast<cGuiText>(panel->FindChild("Title_Text"));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetTextKey().CStr(), ".Hello");
    EXPECT_FALSE(panel->FindChild("Hidden_Group")->IsShown());
    cGuiElement* block = panel->FindChild("Block_Group");
    EXPECT_TRUE(block->IsMouseBlock());
    EXPECT_TRUE(block->HasMouseHit());
    EXPECT_EQ(block->GetWideScreenAlign(), 1);
    EXPECT_EQ(panel->FindChildByNameEnding("_TEXT"), title);

    int depth = 0;
    for (cGuiElement* at = layer->FindChild("Nested_Group"); at; at = at->FindChild("Again_Group"))
        ++depth;
    EXPECT_EQ(depth, cGuiElement::kMaxLayoutDepth - 1);

    // A missing layout or one without "GuiScreen" gives an empty layer.
    cGuiLayer* empty = GetGuiManager()->GetScreen("NoSuchScreen");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Children().empty());
    EXPECT_NE(empty->GetCameraStore(), nullptr);
}

TEST_F(GuiFixture, LayoutsStoppedByALimitLoadWhatGuiScreenHeldByThen) {
    folder.Write("interface/_Common.lua", "Shared = { 0.25, 0.5, 1 }");
    const std::string built =
        "GuiScreen = { Priority = 4, Panel_Group = { Pos = Shared, Title_Text = { DefaultText = '.Hi' } } }\n";
    const struct {
        const char* name;
        const char* rest;
        const char* limit;
    } rows[] = {
        {"Loop", "while true do end GuiScreen.Priority = 9", "instruction limit"},
        // Stopped while the layer reads the table: RenderOrder and the element keys are missing.
        {"Index", "setmetatable(GuiScreen, { __index = function() while true do end end })", "instruction limit"},
        {"Rep", "local s = string.rep('x', 2^28) GuiScreen.Priority = 9", "memory limit"},
        {"Doubling", "local s = 'x' while true do s = s .. s end GuiScreen.Priority = 9", "memory limit"},
    };
    GetGuiManager();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        cDebugLogCapture log;
        cGuiLayer* layer = nullptr;
        const sCallCost cost = CostOf([&] { layer = Load(row.name, built + row.rest); });
        ASSERT_NE(layer, nullptr);
        EXPECT_LT(cost.cpuSeconds, 2.0);
        if (cHeapPeak::Available()) {
            EXPECT_LT(cost.heapPeakBytes, 64 << 20);
        }
        const std::string script = "interface/" + std::string(row.name) + ".lua";
        bool logged = false;
        for (const std::string& line : cDebugLogCapture::Lines())
            logged = logged || (line.find(script) != std::string::npos && line.find(row.limit) != std::string::npos);
        EXPECT_TRUE(logged);
        EXPECT_EQ(layer->GetPriority(), 4);
        cGuiElement* panel = layer->FindChild("Panel_Group");
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->GetPosition().y, 0.5f);
        auto* title = ClassCast<cGuiText>(panel->FindChild("Title_Text"));
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title->GetTextKey().CStr(), ".Hi");
    }
}

TEST_F(GuiFixture, CameraStoresAreSharedCountedAndDrawnInRenderOrder) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* a = Load("A", "GuiScreen = { RenderOrder = 1, Priority = 5 }");
    cGuiLayer* b = Load("B", "GuiScreen = { RenderOrder = 1, Priority = 1 }");
    cGuiLayer* own = Load("C", "GuiScreen = { RenderOrder = 1 }", false);
    cGuiLayer* late = Load("D", "GuiScreen = { RenderOrder = 0, Priority = 9 }");
    EXPECT_EQ(a->GetCameraStore(), b->GetCameraStore());
    EXPECT_NE(own->GetCameraStore(), a->GetCameraStore());
    EXPECT_EQ(gui->CameraStoreCount(), 3u);
    // Priorities order updating and hit testing; render orders order drawing.
    ASSERT_EQ(gui->Layers().size(), 4u);
    EXPECT_EQ(gui->Layers()[0], own);
    EXPECT_EQ(gui->Layers()[1], b);
    EXPECT_EQ(gui->CameraStores().front(), late->GetCameraStore());

    a->SetVisible(true);
    b->SetVisible(true);
    b->SetVisible(true);
    EXPECT_EQ(a->GetCameraStore()->shownLayers, 2);
    b->SetVisible(false);
    gui->RenderCameraStores();
    EXPECT_EQ(gui->QueuedBatches(), 1);
    EXPECT_NE(a->GetScene(), nullptr);

    // The store lives while a sharer does, whichever layer made it.
    sGuiCameraStore* shared = b->GetCameraStore();
    gui->DeleteElement(a);
    EXPECT_EQ(gui->FindLayer("A"), nullptr);
    EXPECT_EQ(gui->CameraStoreCount(), 3u);
    EXPECT_EQ(b->GetCameraStore(), shared);
    b->SetVisible(true);
    gui->RenderCameraStores();
    EXPECT_EQ(gui->QueuedBatches(), 1);
    gui->DeleteElement(b);
    EXPECT_EQ(gui->CameraStoreCount(), 2u);
    cGuiGroup stray;
    gui->DeleteElement(&stray); // not a layer: nothing happens
}

TEST_F(GuiFixture, ElementsDrawnAtOnceQueueTheirStoresInListOrderOnceAndNotAgainWithTheFrame) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* box = Load("Box", "GuiScreen = { RenderOrder = 2 }", false);
    cGuiLayer* movie = Load("Movie", "GuiScreen = { RenderOrder = 1, Film_Group = { } }", false);
    cGuiLayer* other = Load("Other", "GuiScreen = { RenderOrder = 3 }", false);
    for (cGuiLayer* layer : {box, movie, other})
        layer->SetVisible(true);
    cGuiElement* film = movie->FindChild("Film_Group");
    ASSERT_NE(film, nullptr);
    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->DeleteAll();

    // List order, not render order; an element below a layer draws its layer's store; a store
    // listed twice is drawn once.
    gui->DrawElementsNow({box, film, box}, 0.1f);
    ASSERT_EQ(batches->GetBatchCount(), 2);
    EXPECT_EQ(batches->GetBatch(0)->GetScene(), box->GetCameraStore()->scene);
    EXPECT_EQ(batches->GetBatch(1)->GetScene(), movie->GetCameraStore()->scene);
    // The frame's drawing leaves out what was drawn at once, then draws everything again.
    gui->RenderCameraStores();
    EXPECT_EQ(gui->QueuedBatches(), 1);
    ASSERT_EQ(batches->GetBatchCount(), 3);
    EXPECT_EQ(batches->GetBatch(2)->GetScene(), other->GetCameraStore()->scene);
    gui->RenderCameraStores();
    EXPECT_EQ(gui->QueuedBatches(), 3);
    batches->DeleteAll();

    // While a refresh mode keeps its batches, nothing is added to them.
    batches->SetMode(1);
    gui->DrawElementsNow({box, film}, 0.1f);
    EXPECT_EQ(batches->GetBatchCount(), 0);
    batches->SetMode(0);
    // An element outside any layer has no store to draw.
    cGuiGroup stray;
    gui->DrawElementsNow({&stray}, 0.1f);
    EXPECT_EQ(batches->GetBatchCount(), 0);
}

TEST_F(GuiFixture, AStoreLightsItsSceneAndProjectsGuiSpaceDownward) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* layer = Load("Lit", "GuiScreen = { }");
    sGuiCameraStore* store = layer->GetCameraStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->renderMode, 6);
    EXPECT_STREQ(store->camera->GetName().CStr(), "GuiCam_Lit");
    EXPECT_EQ(store->camera->GetScene(), store->scene) << "the camera is placed in the scene";
    cLightSet* lights = store->scene->GetLightSet();
    ASSERT_NE(lights, nullptr);
    EXPECT_STREQ(lights->GetName().CStr(), "GuiLights");
    EXPECT_FLOAT_EQ(lights->GetAmbientLight()->GetAmbientColor()[0], 0.5f);
    EXPECT_FLOAT_EQ(lights->GetAmbientLight()->GetAmbientColor()[3], 1.0f);
    auto* sun = ClassCast<cDirectionalLight>(lights->FirstLight());
    ASSERT_NE(sun, nullptr);
    EXPECT_STREQ(sun->GetName().CStr(), "GuiDirectionalLight");
    EXPECT_FLOAT_EQ(sun->GetDirection().z, 1.0f);
    EXPECT_FLOAT_EQ(sun->GetDiffuseColor()[0], 0.0f);
    ASSERT_NE(store->camera->GetFogSettings(), nullptr);
    EXPECT_EQ(store->camera->GetFogSettings()->GetDistDensity(), 0.0f);
    EXPECT_EQ(store->camera->GetFogSettings()->GetHeightDensity(), 0.0f);
    EXPECT_NE(store->camera->GetViewport(), nullptr);
    layer->SetVisible(true);
    EXPECT_EQ(layer->GetNode()->GetLightSet(), lights) << "the layer's root takes the scene's lights";

    // GUI (0, 0) is the top-left corner of the picture and (1, 1) its bottom-right corner.
    gui->RenderCameraStores();
    const cMatrix4& viewProj = store->camera->GetViewProjMatrix();
    auto project = [&viewProj](float x, float y) {
        const float in[4] = {x, y * 0.75f, 0.0f, 1.0f};
        float out[4] = {};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out[c] += in[k] * viewProj.m[k][c];
        return std::pair<float, float>{out[0] / out[3], out[1] / out[3]};
    };
    EXPECT_NEAR(project(0.0f, 0.0f).first, -1.0f, 0.01f);
    EXPECT_NEAR(project(0.0f, 0.0f).second, 1.0f, 0.01f);
    EXPECT_NEAR(project(1.0f, 1.0f).first, 1.0f, 0.01f);
    EXPECT_NEAR(project(1.0f, 1.0f).second, -1.0f, 0.01f);
}

TEST_F(GuiFixture, HitTestPicksTheNearestAndTheFirstOnTiesAndBlocksAreNotActivated) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* layer = Load("Hits", R"(
        GuiScreen = {
            Back_Group = { Pos = { 0.1, 0.1, 5 }, Size = { 0.5, 0.5 }, MouseHit = true },
            Front_Group = { Pos = { 0.2, 0.2, 1 }, Size = { 0.2, 0.2 }, MouseHit = true },
            Twin_Group = { Pos = { 0.2, 0.2, 1 }, Size = { 0.2, 0.2 }, MouseHit = true },
            Off_Group = { Pos = { 0.2, 0.2, 0 }, Size = { 0.2, 0.2 }, MouseHit = true },
            Wall_Group = { Pos = { 0.7, 0.7, 0 }, Size = { 0.1, 0.1 }, MouseBlock = true },
        })");
    layer->SetVisible(true);
    layer->FindChild("Off_Group")->SetDisabled(true);
    cRecorder recorder;
    for (cGuiElement* child : layer->Children())
        child->SetEventHandler(&recorder, false);
    gui->SetMousePointerPosition(0.3f, 0.3f);
    cGuiElement* hit = gui->RunHitTest();
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == layer->FindChild("Front_Group") || hit == layer->FindChild("Twin_Group"));
    cGuiElement* firstOfTwins = nullptr;
    for (cGuiElement* child : layer->Children())
        if (child == layer->FindChild("Front_Group") || child == layer->FindChild("Twin_Group")) {
            firstOfTwins = child;
            break;
        }
    EXPECT_EQ(hit, firstOfTwins) << "equal z: the one visited first stays";

    // Pointer clamps and activation through the mouse.
    gui->SetMousePointerEnabled(true);
    sGuiMouseInput mouse;
    mouse.present = true;
    gui->SetMouseInput(mouse);
    gui->Update(0.1f);
    mouse.x = 1e6f;
    mouse.y = -1e6f;
    mouse.activity = true;
    gui->SetMouseInput(mouse);
    gui->Update(0.1f);
    float x = 0, y = 0;
    gui->GetMousePointerPosition(x, y);
    EXPECT_FLOAT_EQ(x, 0.99f);
    EXPECT_FLOAT_EQ(y, 0.01f);

    recorder.events.clear();
    gui->SetMousePointerPosition(0.75f, 0.75f);
    mouse.leftDown = true;
    gui->SetMouseInput(mouse);
    gui->Update(0.1f);
    EXPECT_EQ(gui->MouseState().hit, layer->FindChild("Wall_Group"));
    for (const std::string& event : recorder.events)
        EXPECT_EQ(event.find("activate"), std::string::npos) << event;
}

TEST_F(GuiFixture, PressAndDoubleClickModeAndReleases) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* layer = Load("Clicks", R"(
        GuiScreen = { Spot_Group = { Pos = { 0.4, 0.4, 0 }, Size = { 0.2, 0.2 }, MouseHit = true },
                      Far_Group = { Pos = { 0.0, 0.0, 0 }, Size = { 0.1, 0.1 }, MouseHit = true } })");
    layer->SetVisible(true);
    cGuiElement* spot = layer->FindChild("Spot_Group");
    cGuiElement* far = layer->FindChild("Far_Group");
    cRecorder presses;
    cRecorder releases;
    spot->SetEventHandler(&presses, true);
    far->SetEventHandler(&releases, false);
    gui->SetMousePointerPosition(0.5f, 0.5f);
    gui->RunHitTest();
    sGuiMouseInput mouse;
    mouse.present = true;
    mouse.doubleClickTime = 0.5f;
    auto frame = [&](bool down) {
        mouse.leftWasDown = mouse.leftDown;
        mouse.leftDown = down;
        gui->SetMouseInput(mouse);
        gui->Update(0.1f, true);
    };
    frame(true);
    frame(false);
    frame(true);
    frame(false);
    frame(true);
    EXPECT_EQ(presses.events, (std::vector<std::string>{"enter Spot_Group", "press Spot_Group", "double Spot_Group",
                                                        "press Spot_Group"}));
    // Normal mode: the release reaches the element wherever the pointer is.
    EXPECT_EQ(releases.events, (std::vector<std::string>{"release Far_Group", "release Far_Group"}));
}

TEST_F(GuiFixture, CloneCopiesTheSubtreeAndDeleteCopiesRemovesIt) {
    cGuiLayer* layer = Load("Copies", R"(
        GuiScreen = { Row_Group = { Pos = { 0.1, 0.2, 0 }, Size = { 0.3, 0.1 },
                                    A_Group = {}, B_Group = {}, C_Text = { Font = "none" } } })");
    cGuiElement* row = layer->FindChild("Row_Group");
    cGuiElement* copy = row->Clone(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsCopy());
    EXPECT_EQ(copy->GetParent(), layer);
    EXPECT_EQ(copy->Children().size(), 3u);
    for (const cGuiElement* child : copy->Children())
        EXPECT_TRUE(child->IsCopy());
    EXPECT_FLOAT_EQ(copy->GetPosition().y, 0.2f);
    EXPECT_EQ(layer->Children().size(), 2u);
    layer->DeleteCopies();
    EXPECT_EQ(layer->Children().size(), 1u);
    EXPECT_EQ(layer->FindChild("Row_Group"), row);
}

namespace {

std::vector<std::string> ChildNames(const cGuiElement* element) {
    std::vector<std::string> names;
    for (const cGuiElement* child : element->Children())
        names.push_back(child->GetName().CStr());
    return names;
}

} // namespace

TEST_F(GuiFixture, ChildrenKeepTheirOrderThroughAddsRemovalsCopiesAndDeletes) {
    cGuiElement* root = MakeWithNode(new cGuiGroup(), "root");
    cGuiElement* named[4] = {};
    const char* names[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        root->AddChild(named[i] = MakeWithNode(new cGuiGroup(), names[i]));
    cGuiElement* e = MakeWithNode(new cGuiGroup(), "e");
    root->AddChild(e, named[1]);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "e", "b", "c", "d"}));
    root->RemoveChild(named[2]);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "e", "b", "d"}));
    EXPECT_EQ(named[2]->GetParent(), nullptr);
    EXPECT_EQ(named[2]->GetNode()->GetParent(), nullptr) << "the node leaves with the element";
    root->RemoveChild(named[2]);
    delete named[2];
    // Copies go to the end of their new parent; deleting them leaves every other child in place.
    named[0]->Clone(nullptr);
    named[3]->Clone(nullptr);
    e->Clone(named[1]);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "e", "b", "d", "a", "d"}));
    EXPECT_EQ(ChildNames(named[1]), (std::vector<std::string>{"e"}));
    root->DeleteCopies();
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "e", "b", "d"}));
    EXPECT_TRUE(named[1]->Children().empty()) << "copies deeper down go too";
    delete named[1];
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "e", "d"}));
    delete root;
}

TEST_F(GuiFixture, ALevelKeepsTheChildrenThatFitItsTwoHundredFiftyKeysAndLogsTheFile) {
    cDebugLogCapture log;
    // Two element keys and 300 children: 248 children fit the level, each read whole.
    cGuiLayer* layer = Load("Wide", R"(
        GuiScreen = { Wide_Group = { Pos = { 0.5, 0.5, 0 }, Size = { 1, 1 } } }
        for i = 1, 300 do GuiScreen.Wide_Group["C" .. i .. "_Group"] = { Pos = { i, 0, 0 }, Inner_Text = {} } end
    )");
    cGuiElement* group = layer->FindChild("Wide_Group");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children().size(), 248u);
    for (const cGuiElement* child : group->Children()) {
        const std::string name = child->GetName().CStr();
        EXPECT_EQ("C" + std::to_string(static_cast<int>(child->GetPosition().x)) + "_Group", name);
        EXPECT_EQ(child->Children().size(), 1u) << name;
    }
    EXPECT_FLOAT_EQ(group->GetPosition().x, 0.5f) << "the element keys are read whatever their place";
    EXPECT_TRUE(log.Has("GUI layout interface/Wide.lua: Wide_Group holds 302 keys, more than 250: 52 children not "
                        "read\n"))
        << (log.Lines().empty() ? std::string() : log.Lines().back());
    // A level of exactly 250 keys keeps them all and logs nothing.
    log.Clear();
    cGuiLayer* full = Load("Full", R"(
        GuiScreen = { Full_Group = { Size = { 1, 1 } } }
        for i = 1, 249 do GuiScreen.Full_Group["C" .. i .. "_Group"] = {} end
    )");
    EXPECT_EQ(full->FindChild("Full_Group")->Children().size(), 249u);
    EXPECT_FALSE(cDebugLogCapture::HasPrefix("GUI layout"));
    // One key more, with fewer children than the limit: the element keys leave room for 248.
    cGuiLayer* over = Load("Over", R"(
        GuiScreen = { Over_Group = { Size = { 1, 1 }, Visible = true } }
        for i = 1, 249 do GuiScreen.Over_Group["C" .. i .. "_Group"] = {} end
    )");
    EXPECT_EQ(over->FindChild("Over_Group")->Children().size(), 248u);
    EXPECT_TRUE(log.Has("GUI layout interface/Over.lua: Over_Group holds 251 keys, more than 250: 1 children not read\n"));
    // Children alone: the first 250 are read.
    cGuiLayer* bare = Load("Bare", R"(
        GuiScreen = { Bare_Group = {} }
        for i = 1, 300 do GuiScreen.Bare_Group["C" .. i .. "_Group"] = {} end
    )");
    EXPECT_EQ(bare->FindChild("Bare_Group")->Children().size(), 250u);
}

TEST_F(GuiFixture, ALayoutMakesAtMostSixteenThousandElementsInReadingOrderAndLogsTheFile) {
    cDebugLogCapture log;
    // One table listed twice at each level: read whole, the levels down to the depth limit would
    // double each time. The reading goes depth first, the first name at each level first.
    cGuiLayer* layer = Load("Twice", R"(
        local t = { Size = { 1, 1 } }
        t.A_Group = t
        t.B_Group = t
        GuiScreen = { Top_Group = t }
    )");
    ASSERT_NE(layer, nullptr);
    int32_t elements = 0;
    std::vector<const cGuiElement*> open(layer->Children().begin(), layer->Children().end());
    while (!open.empty()) {
        const cGuiElement* element = open.back();
        open.pop_back();
        ++elements;
        open.insert(open.end(), element->Children().begin(), element->Children().end());
    }
    EXPECT_EQ(elements, cGuiElement::kMaxLayoutElements);
    EXPECT_EQ(cGuiElement::kMaxLayoutElements, 16000);
    // The first chain runs down to the depth limit: elements on levels 1 to 63 below the layer.
    int32_t depth = 0;
    for (const cGuiElement* e = layer->FindChild("Top_Group"); e && !e->Children().empty(); e = e->Children().front())
        ++depth;
    EXPECT_EQ(depth, cGuiElement::kMaxLayoutDepth - 2);
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.find("elements") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << "logged once";
    EXPECT_EQ(lines[0].rfind("GUI layout interface/Twice.lua: more than 16000 elements: ", 0), 0u) << lines[0];
    // Another layout counts from nothing again.
    log.Clear();
    cGuiLayer* small = Load("Small", "GuiScreen = { One_Group = { Two_Group = {} } }");
    ASSERT_NE(small->FindChild("One_Group"), nullptr);
    EXPECT_NE(small->FindChild("One_Group")->FindChild("Two_Group"), nullptr);
    EXPECT_FALSE(cDebugLogCapture::HasPrefix("GUI layout"));
}

TEST_F(GuiFixture, FadeTracksMoveAlphaAndEnd) {
    cGuiElement* element = MakeWithNode(new cGuiGroup(), "fade");
    auto* fade = static_cast<cGuiFadeTrack*>(element->GetAnimationTrack(0));
    ASSERT_NE(fade, nullptr);
    fade->SetFade(0.0f, 2.0f);
    fade->delay = 0.1f;
    element->Update(0.1f);
    EXPECT_FLOAT_EQ(element->GetColor().w, 1.0f) << "still waiting";
    element->Update(0.3f);
    EXPECT_FLOAT_EQ(element->GetColor().w, 0.4f);
    element->Update(1.0f);
    EXPECT_FLOAT_EQ(element->GetColor().w, 0.0f);
    EXPECT_TRUE(element->HasAnimationTrack());
    element->Update(0.1f);
    EXPECT_FALSE(element->HasAnimationTrack());
    EXPECT_EQ(element->GetAnimationTrack(3), nullptr);
    ASSERT_NE(element->GetAnimationTrack(2), nullptr);
    element->Update(0.1f);
    EXPECT_FALSE(element->HasAnimationTrack()) << "section fades end at once on other kinds";
    delete element;
}

TEST_F(GuiFixture, TexturesComeFromTheAtlasesWithMirroringAndNaturalSize) {
    cTextureAtlasManager atlases;
    cParticleDefReader reader;
    const std::string text = "TextureAtlas none.tga\n{\nTextureItem icons/ok\n{\nParam U1 0.25\nParam V1 0.5\n"
                             "Param U2 0.5\nParam V2 0.75\n}\n}\n";
    reader.SetText(text.data(), text.size());
    ASSERT_TRUE(atlases.ParseAtlas(reader, "ui/test.ats"));
    float uv[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    float size[2] = {0.0f, 0.0f};
    EXPECT_EQ(GetGuiManager()->GetTexture("icons/ok.tga", uv, size, 1.0f), nullptr) << "no renderer here";
    EXPECT_FLOAT_EQ(uv[0], 0.5f) << "mirrored stays mirrored";
    EXPECT_FLOAT_EQ(uv[2], 0.25f);
    EXPECT_FLOAT_EQ(uv[1], 0.5f);
    EXPECT_FLOAT_EQ(uv[3], 0.75f);
}

TEST_F(GuiFixture, ClipBoxRectangleAndClipWeights) {
    cGuiLayer* layer = Load("Clip", R"(
        GuiScreen = { Outer_ClipBox = { Pos = { 0.5, 0.5, 0 }, Size = { 0.4, 0.2 }, Pivot = { 0.5, 0.5 },
                        Inner_ClipBox = { Size = { 0.1, 0.1 }, BorderWidth = { 0.01, 0.02 },
                                          Deep_Group = {} } },
                      Free_Group = {} })");
    auto* outer = ClassCast<cGuiClipBox>(layer->FindChild("Outer_ClipBox"));
    ASSERT_NE(outer, nullptr);
    EXPECT_FLOAT_EQ(outer->clipCenter[0], 0.5f);
    EXPECT_FLOAT_EQ(outer->clipCenter[1], 0.5f);
    EXPECT_FLOAT_EQ(outer->halfSize[0], 0.2f);
    EXPECT_FLOAT_EQ(outer->halfSize[1], 0.1f);
    EXPECT_FLOAT_EQ(outer->border[0], 0.1f);
    cGuiElement* inner = outer->FindChild("Inner_ClipBox");
    layer->UpdateClip();
    cGuiElement* deep = inner->FindChild("Deep_Group");
    EXPECT_EQ(deep->ClipOwner(), inner) << "the nearest clip box clips";
    EXPECT_EQ(deep->GetClipWeight(), 1.0f);
    EXPECT_EQ(layer->FindChild("Free_Group")->GetClipWeight(), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<cGuiClipBox*>(inner)->border[1], 0.02f);
}

// Without a layout pass of their own, the elements read inside a clip box and a row copied into
// it later carry the box's rectangle: centre (0.1 + 0.78 / 2, 0.25 + 0.54 / 2), half size
// (0.39, 0.27). An empty rectangle hides everything drawn inside.
TEST_F(GuiFixture, ElementsInsideAClipBoxCarryItsRectangleAsReadAndWhenAdded) {
    cGuiLayer* layer = Load("ClipRows", R"(
        GuiScreen = { rows_ClipBox = { Pos = { 0.1, 0.25, 0 }, Size = { 0.78, 0.54 },
                        list_Group = { row_Group = { Visible = false, name_Text = { Size = { 0.3, 0.035 } } } } } })");
    cGuiElement* list = layer->FindChild("rows_ClipBox")->FindChild("list_Group");
    cGuiElement* model = list->FindChild("row_Group");
    const auto expectRectangle = [](const cGuiElement* element, const char* what) {
        ASSERT_NE(element, nullptr) << what;
        EXPECT_EQ(element->GetClipWeight(), 1.0f) << what;
        EXPECT_NEAR(element->GetClipCenter()[0], 0.49f, 1e-6f) << what;
        EXPECT_NEAR(element->GetClipCenter()[1], 0.52f, 1e-6f) << what;
        EXPECT_NEAR(element->GetClipBorder()[0], 0.39f, 1e-6f) << what;
        EXPECT_NEAR(element->GetClipBorder()[1], 0.27f, 1e-6f) << what;
    };
    expectRectangle(model->FindChild("name_Text"), "as read");
    cGuiElement* row = model->Clone(nullptr);
    list->AddChild(row);
    expectRectangle(row->FindChild("name_Text"), "a copy added to the list");
}

TEST_F(GuiFixture, WideScreenAlignmentFollowsTheDisplay) {
    cWideWindow window;
    window.SetWide(true);
    cGuiLayer* layer = Load("Wide", "GuiScreen = { L_Group = { Pos = { 0.2, 0, 0 }, WideScreenAlign = 'left' },"
                                    " R_Group = { Pos = { 0.2, 0, 0 }, WideScreenAlign = 'Right' } }");
    cGuiElement* left = layer->FindChild("L_Group");
    EXPECT_FLOAT_EQ(left->GetPosition().x, 0.2f - cGuiElement::kWideShift);
    EXPECT_FLOAT_EQ(layer->FindChild("R_Group")->GetPosition().x, 0.2f + cGuiElement::kWideShift);
    cGuiManager* gui = GetGuiManager();
    gui->SetMousePointerEnabled(true);
    sGuiMouseInput mouse;
    mouse.present = true;
    gui->SetMouseInput(mouse);
    gui->Update(0.0f);
    mouse.x = -1e6f;
    gui->SetMouseInput(mouse);
    gui->Update(0.0f);
    float x = 0, y = 0;
    gui->GetMousePointerPosition(x, y);
    EXPECT_FLOAT_EQ(x, -0.15666667f);
    mouse.x = 1e6f;
    mouse.y = 1e6f;
    gui->SetMouseInput(mouse);
    gui->Update(0.0f);
    gui->GetMousePointerPosition(x, y);
    EXPECT_FLOAT_EQ(x, 1.15666663f);
    EXPECT_FLOAT_EQ(y, 0.99f) << "y keeps its 4:3 limits";
    window.SetWide(false);
    GetGuiManager()->RefreshLayout();
    EXPECT_FLOAT_EQ(left->GetPosition().x, 0.2f);
}

TEST_F(GuiFixture, ThePointerFollowsTheMouseByItsMovementAndStopsWithIt) {
    // A real mouse over the scripted input layer: its motion sums are its position, and a frame
    // moves the pointer by their change, 2/960 a count.
    cInputDriver driver;
    cDirectInputSystem::Init();
    cGuiManager* gui = GetGuiManager();
    gui->SetMousePointerEnabled(true);
    gui->SetMousePointerPosition(0.5f, 0.5f);
    const auto frame = [&](int32_t dx, int32_t dy) {
        driver.State().mouse.x = dx;
        driver.State().mouse.y = dy;
        cInputDeviceManager::Instance()->Update(0.05f);
        gui->Update(0.05f);
        float x = 0.0f, y = 0.0f;
        gui->GetMousePointerPosition(x, y);
        return std::pair{x, y};
    };
    frame(0, 0);
    const struct {
        int32_t dx, dy;
        float x, y;
    } moves[] = {
        {48, -24, 0.6f, 0.45f},
        {0, 0, 0.6f, 0.45f}, // the mouse at rest leaves the pointer where it is
        {0, 0, 0.6f, 0.45f},
        {-96, 12, 0.4f, 0.475f},
        {0, 0, 0.4f, 0.475f},
    };
    for (const auto& move : moves) {
        const auto [x, y] = frame(move.dx, move.dy);
        EXPECT_NEAR(x, move.x, 1e-5f) << move.dx << " " << move.dy;
        EXPECT_NEAR(y, move.y, 1e-5f) << move.dx << " " << move.dy;
    }
    // The devices go before the input layer under them.
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cInputDeviceManager::Instance();
}

namespace {

// The fixed screens Init looks for, with only what it needs of them.
const char* const kMouseLayout = R"(
    GuiScreen = { Priority = 1000,
        MousePtrFE_Icon = { Size = { 0.025, 0.0333 }, States = { { Texture = "fe" }, { Texture = "fe_on" } } },
        MousePtrGUI_Icon = { Size = { 0.025, 0.0333 }, States = { { Texture = "gui" }, { Texture = "gui_on" } } } })";
const char* const kHighlightLayout = R"(
    GuiScreen = { Priority = 900,
        hl_FrameBox = { Pos = { 0.2, 0.3, 0 }, Size = { 0.2, 0.1 } },
        hlCircle_FrameBox = { Pos = { 0.4, 0.3, 0 }, Size = { 0.1, 0.1 } },
        safezone_43_FrameBox = { Size = { 0.9, 0.9 } },
        safezone_169_FrameBox = { Size = { 1.2, 0.9 } } })";

} // namespace

TEST_F(GuiFixture, ThePointerShowsOnceMovedMoreThanAHundredthAndMarksWhatTakesTheMouse) {
    folder.Write("interface/_Mouse.lua", kMouseLayout);
    folder.Write("interface/_Highlight.lua", kHighlightLayout);
    cGuiManager* gui = GetGuiManager();
    gui->Init();
    cGuiIcon* pointer = gui->GetCurrentPointer();
    ASSERT_NE(pointer, nullptr);
    EXPECT_STREQ(pointer->GetName().CStr(), "MousePtrFE_Icon") << "the front end's pointer comes first";
    EXPECT_FALSE(pointer->IsShown());
    cGuiLayer* layer = Load("Spots", R"(
        GuiScreen = { Hot_Group = { Pos = { 0.6, 0.5, 0 }, Size = { 0.1, 0.1 }, MouseHit = true },
                      Wall_Group = { Pos = { 0.3, 0.3, 0 }, Size = { 0.1, 0.1 }, MouseBlock = true } })");
    layer->SetVisible(true);
    gui->SetMousePointerEnabled(true);
    gui->SetMousePointerPosition(0.5f, 0.5f);
    sGuiMouseInput mouse;
    mouse.present = true;
    const auto frame = [&](float x, float y) {
        mouse.x = x;
        mouse.y = y;
        gui->SetMouseInput(mouse);
        gui->Update(0.05f);
    };
    frame(0.0f, 0.0f);
    // (3, 3) counts move 3 x 2/960 = 0.00625 a side, 0.00884 along: under a hundredth. (4, 4) more
    // is 0.00833 a side, 0.01179 along: over it, though neither side alone is.
    const struct {
        float mouse;
        float at;
        bool shown;
    } moves[] = {{3.0f, 0.50625f, false}, {7.0f, 0.5145833f, true}};
    for (const auto& move : moves) {
        frame(move.mouse, move.mouse);
        float x = 0.0f, y = 0.0f;
        gui->GetMousePointerPosition(x, y);
        EXPECT_NEAR(x, move.at, 1e-6f) << move.mouse;
        EXPECT_NEAR(y, move.at, 1e-6f) << move.mouse;
        EXPECT_EQ(pointer->IsShown(), move.shown) << move.mouse;
        EXPECT_NEAR(pointer->GetPosition().x, move.at, 1e-6f) << "the pointer icon follows";
    }
    EXPECT_EQ(pointer->GetCurrentState(), 0) << "over nothing";
    gui->SetMousePointerPosition(0.65f, 0.55f);
    frame(7.0f, 7.0f);
    EXPECT_EQ(gui->MouseState().hit, layer->FindChild("Hot_Group"));
    EXPECT_EQ(pointer->GetCurrentState(), 1) << "over an element that takes the mouse";
    gui->SetMousePointerPosition(0.35f, 0.35f);
    frame(7.0f, 7.0f);
    EXPECT_EQ(gui->MouseState().hit, layer->FindChild("Wall_Group"));
    EXPECT_EQ(pointer->GetCurrentState(), 0) << "a mouse blocker is hit but not marked";

    // A disabled pointer hides and stands still, and nothing under it is hit any more.
    gui->SetMousePointerEnabled(false);
    EXPECT_FALSE(pointer->IsShown());
    frame(100.0f, 100.0f);
    float x = 0.0f, y = 0.0f;
    gui->GetMousePointerPosition(x, y);
    EXPECT_FLOAT_EQ(x, 0.35f);
    EXPECT_FALSE(pointer->IsShown());
}

TEST_F(GuiFixture, PointersHighlightsAndSafeZonesOfTheFixedScreens) {
    folder.Write("interface/_Mouse.lua", kMouseLayout);
    folder.Write("interface/_Highlight.lua", kHighlightLayout);
    cWideWindow window;
    window.SetWide(true);
    cGuiManager* gui = GetGuiManager();
    gui->Init();
    cGuiLayer* mouseLayer = gui->FindLayer("_mouse");
    ASSERT_NE(mouseLayer, nullptr);
    EXPECT_TRUE(mouseLayer->IsShown());
    cGuiIcon* frontEnd = gui->GetCurrentPointer();
    gui->ShowMousePointer(true);
    EXPECT_TRUE(frontEnd->IsShown());
    gui->SelectMousePointer(false);
    EXPECT_FALSE(frontEnd->IsShown()) << "the pointer left is hidden";
    cGuiIcon* inGame = gui->GetCurrentPointer();
    EXPECT_STREQ(inGame->GetName().CStr(), "MousePtrGUI_Icon");
    EXPECT_FALSE(inGame->IsShown());

    // The state change takes the pulse out of the pointer once the game's effect is installed.
    inGame->pulse = 0.7f;
    gui->SetMousePointerState(1);
    EXPECT_EQ(inGame->GetCurrentState(), 1);
    EXPECT_FLOAT_EQ(inGame->pulse, 0.7f) << "no effect installed";
    InstallGuiElementEffect();
    gui->SetMousePointerState(0);
    EXPECT_EQ(inGame->GetCurrentState(), 0);
    EXPECT_FLOAT_EQ(inGame->pulse, 0.0f);

    // The highlight frames: 1 and 2 by name, hidden far off the picture by the frame's update.
    cGuiFrameBox* bar = gui->GetHighlightFrame(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->GetName().CStr(), "hl_FrameBox");
    EXPECT_STREQ(gui->GetHighlightFrame(2)->GetName().CStr(), "hlCircle_FrameBox");
    EXPECT_EQ(gui->GetHighlightFrame(0), nullptr);
    EXPECT_EQ(gui->GetHighlightFrame(3), nullptr);
    bar->SetVisible(true);
    gui->Update(0.0f, true);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FLOAT_EQ(bar->GetAbsolutePosition().x, -1.0f);
    EXPECT_FLOAT_EQ(bar->GetAbsolutePosition().y, -1.0f);

    // The safe zone of the display shown: 16:9 on a wide one, 4:3 otherwise; hiding hides both.
    cGuiLayer* highlight = gui->FindLayer("_Highlight");
    cGuiElement* zone43 = highlight->FindChild("safezone_43_FrameBox");
    cGuiElement* zone169 = highlight->FindChild("safezone_169_FrameBox");
    gui->ShowSafeZone(true);
    EXPECT_TRUE(zone169->IsShown());
    EXPECT_FALSE(zone43->IsShown());
    window.SetWide(false);
    gui->ShowSafeZone(true);
    EXPECT_FALSE(zone43->IsShown()) << "shown already: nothing changes";
    gui->ShowSafeZone(false);
    EXPECT_FALSE(zone169->IsShown());
    EXPECT_FALSE(gui->IsSafeZoneShown());
    gui->ShowSafeZone(true);
    EXPECT_TRUE(zone43->IsShown());
    EXPECT_FALSE(zone169->IsShown());
}

TEST_F(GuiFixture, LayersOfOnePriorityKeepTheirLoadingOrderAndLoadOnce) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* first = Load("First", "GuiScreen = { Priority = 2 }");
    cGuiLayer* second = Load("Second", "GuiScreen = { Priority = 2 }");
    cGuiLayer* low = Load("Low", "GuiScreen = { Priority = 1 }");
    cGuiLayer* high = Load("High", "GuiScreen = { Priority = 3 }");
    const std::vector<cGuiLayer*> order{low, first, second, high};
    EXPECT_EQ(gui->Layers(), order);
    const int32_t references = first->RefCount();
    EXPECT_EQ(gui->GetScreen("FIRST", true, false), first) << "the name without case";
    EXPECT_EQ(first->RefCount(), references);
    EXPECT_EQ(gui->GetScreen("First", true, true), first);
    EXPECT_EQ(first->RefCount(), references + 1);
    EXPECT_EQ(gui->Layers(), order);
    EXPECT_EQ(gui->FindLayer("Firs"), nullptr) << "the same length";
}

TEST_F(GuiFixture, TheHitRectangleMovesByItsOffsetAndAClipWindowDropsItOnlyWhenWhollyOutside) {
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* layer = Load("Window", R"(
        GuiScreen = { Spot_Group = { Pos = { 0.5, 0.5, 0 }, Pivot = { 0.5, 0.5 }, Size = { 0.2, 0.2 }, MouseHit = true },
                      Left_Group = { Pos = { 0.05, 0.1, 0 }, Size = { 0.3, 0.8 } },
                      Right_Group = { Pos = { 0.5, 0.1, 0 }, Size = { 0.3, 0.8 } },
                      Low_Group = { Pos = { 0.1, 0.65, 0 }, Size = { 0.8, 0.2 } } })");
    layer->SetVisible(true);
    cGuiElement* spot = layer->FindChild("Spot_Group");
    // The spot covers 0.4 .. 0.6 both ways (its pivot in the middle).
    const struct {
        float offset;
        const char* window;
        float x;
        bool hit;
    } cases[] = {
        {0.0f, nullptr, 0.4f, true},      {0.0f, nullptr, 0.6f, true}, // bounds included
        {0.0f, nullptr, 0.39f, false},    {0.1f, nullptr, 0.45f, false}, {0.1f, nullptr, 0.65f, true},
        {0.0f, "Left_Group", 0.45f, false}, // wholly right of the window's right edge 0.35
        {0.0f, "Right_Group", 0.45f, true}, // partly inside counts in full
        {0.0f, "Low_Group", 0.45f, false},  // wholly above its top 0.65
    };
    for (const auto& c : cases) {
        spot->hitOffset[0] = c.offset;
        spot->clipLeft = spot->clipRight = spot->clipTop = spot->clipBottom = 0.0f;
        if (c.window) spot->ClipToElement(*layer->FindChild(c.window), false);
        gui->SetMousePointerPosition(c.x, 0.5f);
        EXPECT_EQ(gui->RunHitTest() == spot, c.hit) << c.offset << " " << (c.window ? c.window : "-") << " " << c.x;
    }
    spot->ClipToElement(*layer->FindChild("Right_Group"), false);
    EXPECT_FLOAT_EQ(spot->clipLeft, 0.5f);
    EXPECT_FLOAT_EQ(spot->clipRight, 0.8f);
    EXPECT_FLOAT_EQ(spot->clipTop, 0.1f);
    EXPECT_FLOAT_EQ(spot->clipBottom, 0.9f);
}
