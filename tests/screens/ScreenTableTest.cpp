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
