// The cheat menu and the developer switches: the menu registers under its id, turns the bounds
// switch off and is shown by the next screen pass, with or without its layout file, and takes no
// other part; each switch getter makes one object even when two threads ask first.
#include "screens/frontend/CheatMenu.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "scene/DebugFlags.h"
#include "screens/ScreenTable.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "units/weapons/DamageInspector.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <type_traits>

namespace {

class CheatMenuTest : public ::testing::TestWithParam<bool> {
protected:
    CheatMenuTest() {
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        if (GetParam()) folder.Write("interface/_CheatMenu.lua", "GuiScreen = { Priority = 990 }\n");
        GetGuiManager()->Init();
    }
    ~CheatMenuTest() override {
        menu.reset();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cScreenTable::Instance();
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    std::unique_ptr<GICheatMenu> menu = std::make_unique<GICheatMenu>();
};

// Calls the getter from two threads at once, on a fresh start, and answers whether both got the
// same object.
template <class Getter> bool OneObjectFromTwoThreads(Getter getter) {
    for (int round = 0; round < 20; ++round) {
        {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete std::remove_pointer_t<decltype(getter())>::Instance();
        }
        decltype(getter()) first = nullptr;
        decltype(getter()) second = nullptr;
        std::thread a([&] { first = getter(); });
        std::thread b([&] { second = getter(); });
        a.join();
        b.join();
        if (!first || first != second || first != getter()) return false;
    }
    return true;
}

} // namespace

TEST_P(CheatMenuTest, TheMenuRegistersTurnsTheBoundsOffAndIsShownByTheNextScreenPass) {
    GetDebugFlags()->showBoundings = 1;
    menu->Create();
    EXPECT_EQ(GetDebugFlags()->showBoundings, 0);
    EXPECT_EQ(cScreenTable::Instance()->Get(GInterface::GIID_CHEATMENU), menu.get());
    ASSERT_NE(menu->Root(), nullptr);
    EXPECT_TRUE(menu->ShouldBeVisible());
    EXPECT_FALSE(menu->IsShown());
    UpdateInterfaces(0.05f);
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(menu->Root()->IsShown());
    // The layers leave it alone: a layer without it does not hide it.
    SetInterfaceLayer1({GInterface::GIID_BACKGROUNDS});
    UpdateInterfaces(0.05f);
    EXPECT_TRUE(menu->IsShown());
    // Its list never holds lines; deleting the menu leaves the table.
    EXPECT_FALSE(menu->List().HasLines());
    EXPECT_TRUE(menu->List().Texts().empty());
    menu.reset();
    EXPECT_EQ(cScreenTable::Instance()->Get(GInterface::GIID_CHEATMENU), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutItsLayout, CheatMenuTest, ::testing::Bool());

TEST(DebugSwitchesTest, EachGetterMakesOneObjectWhenTwoThreadsAskFirst) {
    EXPECT_TRUE(OneObjectFromTwoThreads(&GetParticleDebugSwitches));
    EXPECT_TRUE(OneObjectFromTwoThreads(&GetDebugFlags));
    EXPECT_TRUE(OneObjectFromTwoThreads(&GetDamageInspector));
    // Fresh switches start off.
    EXPECT_FALSE(GetParticleDebugSwitches()->freezeParticles);
    EXPECT_FALSE(GetParticleDebugSwitches()->hideParticles);
    EXPECT_EQ(GetDebugFlags()->showBoundings, 0);
    EXPECT_FALSE(GetDamageInspector()->IsEnabled());
}
