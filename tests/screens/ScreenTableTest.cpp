#include "screens/ScreenTable.h"

#include "core/SingletonRegistry.h"
#include "gui/elements/GuiGroup.h"
#include "screens/Interface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<int32_t> g_updated;

// Records its updates; one of them deletes another screen while the pass runs.
class cTestScreen : public GInterface {
public:
    explicit cTestScreen(int32_t id) : GInterface(id) {}
    void Update(float time) override {
        g_updated.push_back(Id());
        if (victim) victim->reset();
    }
    std::unique_ptr<cTestScreen>* victim = nullptr;
};

// A screen whose root elements are the test's.
class cElementScreen : public GInterface {
public:
    explicit cElementScreen(int32_t id) : GInterface(id) {}
    void CollectElements(std::vector<cGuiElement*>& out) override { out.insert(out.end(), roots.begin(), roots.end()); }
    std::vector<cGuiElement*> roots;
};

class ScreenTableTest : public ::testing::Test {
protected:
    void SetUp() override { g_updated.clear(); }
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(ScreenTableTest, TheDialogBoxGoesFirstAndADeletedScreenIsSkipped) {
    auto early = std::make_unique<cTestScreen>(3);
    auto dialog = std::make_unique<cTestScreen>(GInterface::GIID_DIALOGBOX);
    auto late = std::make_unique<cTestScreen>(50);
    auto unlisted = std::make_unique<cTestScreen>(GInterface::kNoId);
    for (cTestScreen* screen : {early.get(), dialog.get(), late.get(), unlisted.get()})
        screen->Create();
    early->victim = &late;
    UpdateInterfaces(0.05f);
    EXPECT_EQ(g_updated, (std::vector<int32_t>{GInterface::GIID_DIALOGBOX, 3}));
    EXPECT_EQ(cScreenTable::Instance()->Get(50), nullptr);

    // A second screen under a taken id stays out of the table.
    cTestScreen twin(3);
    twin.Create();
    EXPECT_EQ(cScreenTable::Instance()->Get(3), early.get());
}

TEST_F(ScreenTableTest, LayersAndTheLowestVisibleLayer) {
    EXPECT_EQ(ResolveInterfaceLayers(), 1);
    // Emptying a layer before any screen exists makes no table.
    SetInterfaceLayer3({});
    EXPECT_EQ(cScreenTable::Instance(), nullptr);
    SetInterfaceLayer1({68, 73});
    SetInterfaceLayer3({42});
    EXPECT_EQ(cScreenTable::Instance()->TopLayer(), 3);
    SetInterfaceLayer3({});
    EXPECT_EQ(cScreenTable::Instance()->TopLayer(), 1);
    cScreenTable::Instance()->SetLowestVisibleLayer(9);
    EXPECT_EQ(ResolveInterfaceLayers(), 5);
}

namespace {

// A screen of the layers that counts its OnShow and OnHide.
class cLayerScreen : public GInterface {
public:
    cLayerScreen(int32_t id, bool hidesBelow = false, bool ownVisibility = false)
        : GInterface(id), hidesBelow(hidesBelow), ownVisibility(ownVisibility) {}
    bool HidesLayersBelow() const override { return hidesBelow; }
    bool ManagesOwnVisibility() const override { return ownVisibility; }
    int32_t shows = 0;
    int32_t hides = 0;

protected:
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }

private:
    bool hidesBelow;
    bool ownVisibility;
};

} // namespace

TEST_F(ScreenTableTest, TheLayersShowTheirScreensUntilAHigherLayerCoversThem) {
    cLayerScreen hud(69), selector(68), map(33, true), ownDecision(84, false, true);
    for (GInterface* screen : {static_cast<GInterface*>(&hud), static_cast<GInterface*>(&selector),
                               static_cast<GInterface*>(&map), static_cast<GInterface*>(&ownDecision)})
        screen->Create();
    SetInterfaceLayer1({69, 68, 84});
    EXPECT_TRUE(hud.ShouldBeVisible());
    EXPECT_FALSE(hud.IsShown());
    // A screen that decides for itself is not asked to show.
    EXPECT_FALSE(ownDecision.ShouldBeVisible());
    UpdateInterfaces(0.0f);
    EXPECT_TRUE(hud.IsShown());
    EXPECT_EQ(hud.shows, 1);
    EXPECT_FALSE(ownDecision.IsShown());
    EXPECT_FALSE(map.IsShown());

    // The map covers layer 1: its screens go, the map comes; the renderer starts at layer 2.
    SetInterfaceLayer2({33});
    EXPECT_EQ(ResolveInterfaceLayers(), 2);
    EXPECT_FALSE(selector.ShouldBeVisible());
    UpdateInterfaces(0.0f);
    EXPECT_FALSE(hud.IsShown());
    EXPECT_EQ(hud.hides, 1);
    EXPECT_TRUE(map.IsShown());
    // A plain overlay on layer 3 does not cover anything.
    SetInterfaceLayer3({68});
    EXPECT_EQ(ResolveInterfaceLayers(), 2);
    EXPECT_TRUE(selector.ShouldBeVisible());

    SetInterfaceLayer3({});
    SetInterfaceLayer2({});
    EXPECT_EQ(ResolveInterfaceLayers(), 1);
    UpdateInterfaces(0.0f);
    EXPECT_TRUE(hud.IsShown());
    EXPECT_EQ(hud.shows, 2);
    EXPECT_FALSE(map.IsShown());
    EXPECT_EQ(map.hides, 1);
}

TEST_F(ScreenTableTest, AScreenThatHidItselfStaysHiddenUntilTheLayersMoveIt) {
    cLayerScreen hud(69);
    hud.Create();
    SetInterfaceLayer1({69});
    UpdateInterfaces(0.0f);
    hud.Hide();
    // Another layer's change leaves it as its own code put it.
    SetInterfaceLayer3({59});
    UpdateInterfaces(0.0f);
    EXPECT_FALSE(hud.IsShown());
    SetInterfaceLayer1({});
    SetInterfaceLayer1({69});
    UpdateInterfaces(0.0f);
    EXPECT_TRUE(hud.IsShown());

    // A screen made after its layer named it comes with the next pass.
    SetInterfaceLayer4({42});
    cLayerScreen late(42);
    late.Create();
    UpdateInterfaces(0.0f);
    EXPECT_TRUE(late.IsShown());
}

TEST_F(ScreenTableTest, LayerListsByNumberAndTheTopLayer) {
    EXPECT_EQ(GetTopInterfaceLayer(), 0);
    SetInterfaceLayerList(5, {60});
    EXPECT_EQ(GetTopInterfaceLayer(), 5);
    EXPECT_EQ(cScreenTable::Instance()->Layer(5), (std::vector<int32_t>{60}));
    // Numbers outside 1-5 change nothing.
    SetInterfaceLayerList(6, {61});
    SetInterfaceLayerList(0, {61});
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_TRUE(cScreenTable::Instance()->Layer(n).empty()) << n;
    SetInterfaceLayer5({});
    SetInterfaceLayerList(2, {33});
    EXPECT_EQ(GetTopInterfaceLayer(), 2);
    EXPECT_FALSE(cScreenTable::Instance()->PumpRequests());
}

TEST_F(ScreenTableTest, ScreensMoveAsideOnceAndComeBackUnlessPlacedAnew) {
    cGuiGroup hudRoot, hudBox, pauseRoot, shared, placed;
    hudRoot.SetPosition(0.25f, 0.1f, 0.0f);
    hudBox.SetPosition(-0.5f, 0.3f, 2.0f);
    pauseRoot.SetPosition(0.4f, 0.5f, 0.0f);
    shared.SetPosition(0.6f, 0.0f, 0.0f);
    placed.SetPosition(0.7f, 0.0f, 0.0f);
    cElementScreen hud(68), pause(GInterface::GIID_PAUSE), other(80);
    // The HUD names its root twice and shares an element with another screen: none moves twice.
    hud.roots = {&hudRoot, &hudBox, nullptr, &hudRoot, &shared, &placed};
    pause.roots = {&pauseRoot};
    other.roots = {&shared};
    for (GInterface* screen : {static_cast<GInterface*>(&hud), static_cast<GInterface*>(&pause),
                               static_cast<GInterface*>(&other)})
        screen->Create();
    cScreenTable* table = cScreenTable::Instance();
    const std::vector<int32_t> kept = {GInterface::GIID_PAUSE};

    ShiftScreens(kept, true);
    ShiftScreens(kept, true);
    EXPECT_FLOAT_EQ(hudRoot.GetPosition().x, 0.25f - 1000.0f);
    EXPECT_FLOAT_EQ(hudBox.GetPosition().x, -1000.5f);
    // Only x moves.
    EXPECT_FLOAT_EQ(hudBox.GetPosition().y, 0.3f);
    EXPECT_FLOAT_EQ(hudBox.GetPosition().z, 2.0f);
    EXPECT_FLOAT_EQ(shared.GetPosition().x, 0.6f - 1000.0f);
    EXPECT_FLOAT_EQ(pauseRoot.GetPosition().x, 0.4f);
    EXPECT_TRUE(table->IsShiftedAside(&hudRoot));
    EXPECT_FALSE(table->IsShiftedAside(&pauseRoot));

    // The screen's own code puts an element in place meanwhile: it stays where it was put.
    placed.SetPosX(0.1f);
    ShiftScreens(kept, false);
    EXPECT_FLOAT_EQ(hudRoot.GetPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(hudBox.GetPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(shared.GetPosition().x, 0.6f);
    EXPECT_FLOAT_EQ(placed.GetPosition().x, 0.1f);
    EXPECT_FALSE(table->IsShiftedAside(&hudRoot));
    EXPECT_FALSE(table->IsShiftedAside(&placed));
    // Back twice moves nothing further.
    ShiftScreens(kept, false);
    EXPECT_FLOAT_EQ(hudRoot.GetPosition().x, 0.25f);

    // A screen kept by a later call gets its elements back while the others stay aside; one that
    // goes takes its marks with it.
    ShiftScreens({}, true);
    EXPECT_FLOAT_EQ(pauseRoot.GetPosition().x, 0.4f - 1000.0f);
    ShiftScreens(kept, true);
    EXPECT_FLOAT_EQ(pauseRoot.GetPosition().x, 0.4f);
    EXPECT_FLOAT_EQ(hudRoot.GetPosition().x, 0.25f - 1000.0f);
    {
        cElementScreen gone(81);
        cGuiGroup goneRoot;
        gone.roots = {&goneRoot};
        gone.Create();
        ShiftScreens(kept, true);
        EXPECT_TRUE(table->IsShiftedAside(&goneRoot));
        gone.roots.clear();
        EXPECT_TRUE(table->IsShiftedAside(&goneRoot));
        table->Unregister(&gone);
        EXPECT_FALSE(table->IsShiftedAside(&goneRoot));
    }
    ShiftScreens(kept, false);
    EXPECT_FLOAT_EQ(hudRoot.GetPosition().x, 0.25f);
}
