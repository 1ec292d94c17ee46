#include "screens/ScreenTable.h"

#include "core/SingletonRegistry.h"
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
