// The formation overlay's unit panel on the demo's layouts: the highlighted entry's order, name,
// side and class, and its health bars, a ship's healthy bar short by what its fire and leak will
// still take (whole levels only).
#include "screens/map/Formation.h"

#include "core/SingletonRegistry.h"
#include "core/LockGuard.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "units/Formation.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct cOverlayGui {
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    cOverlayGui() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_unit", "GUI_formation", "GUI_formation_circle", "GUI_classicons",
                                 "GUI_formationOvrly"}) {
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        }
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
    }
    ~cOverlayGui() {
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};

class cEscort : public MVehicle {
public:
    cEscort() { type = EntityType::kShip; }
};

class FormationUnitInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        MShipGlobals* globals = GetShipGlobals();
        savedRates[0] = globals->fireTickDamage;
        savedRates[1] = globals->waterTickDamage;
        globals->formation.playerFollowerMaxDist = 2000.0f;
        globals->formation.followerMaxDist = 5000.0f;
        // The damage control takes its rates from the tuning when the ship is made.
        globals->fireTickDamage = 5.0f;
        globals->waterTickDamage = 3.0f;
        shipClass = new MVehicleClass(3, cString("Testboat"));
        ship = new MShip();
        ship->SetVehicleClass(shipClass);
        ship->SetName("K-7");
        ship->SetGuiName(cString("Kestrel"), 0);
        ship->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        ship->active = true;
        ship->party = Party::kAxis;
        ship->maxHP = 100.0f;
        ship->hp = 60.0f;
        escort = new cEscort();
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation({600.0f, 0.0f, -800.0f});
        escort->AddToScene(nullptr, world.worldObjects.get(), at);
        escort->active = true;
        escort->party = Party::kAllied;
        escort->SetName("Tern");
        escort->maxHP = 50.0f;
        escort->hp = 40.0f;
        formation = MFormation::Create(ship);
        formation->AddUnit(escort);
        SetPlayerUnit(escort);
        screen = std::make_unique<GIFormation>();
        screen->Create();
        screen->Show();
    }
    void TearDown() override {
        screen->Hide();
        screen.reset();
        SetPlayerUnit(nullptr);
        world.worldObjects.reset();
        shipClass->Release();
        GetShipGlobals()->fireTickDamage = savedRates[0];
        GetShipGlobals()->waterTickDamage = savedRates[1];
    }

    cGuiElement* Element(const char* name) {
        cGuiElement* root = cGuiManager::Instance()->FindLayer("GUI_unit");
        return root ? root->FindChild(name) : nullptr;
    }

    cOverlayGui gui;
    GameWorld world;
    float savedRates[2] = {};
    MVehicleClass* shipClass = nullptr;
    MShip* ship = nullptr;
    cEscort* escort = nullptr;
    MFormation* formation = nullptr;
    std::unique_ptr<GIFormation> screen;
    GIFormation::sInput idle;
};

} // namespace

TEST_F(FormationUnitInfoTest, TheHighlightedShipShowsItsSideAndAHealthyBarShortByItsWholeFireAndLeakLevels) {
    ship->damageControl.SetFire(2.7f);
    ship->damageControl.SetLeak(4.2f);
    // The leader's entry is highlighted when the overlay opens.
    screen->Step(idle, 0.02f);
    auto* name = dynamic_cast<cGuiText*>(Element("unit_name_Text"));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->GetTextKey().CStr(), "Kestrel");
    cGuiElement* flagUs = Element("FlagUS_Icon");
    cGuiElement* flagJp = Element("FlagJP_Icon");
    ASSERT_NE(flagUs, nullptr);
    ASSERT_NE(flagJp, nullptr);
    EXPECT_FALSE(flagUs->IsShown()) << "party 1 flies the other flag";
    EXPECT_TRUE(flagJp->IsShown());
    cGuiElement* damage = Element("unit_HP_damage_Icon");
    cGuiElement* healthy = Element("unit_HP_healthy_Icon");
    ASSERT_NE(damage, nullptr);
    ASSERT_NE(healthy, nullptr);
    EXPECT_TRUE(damage->IsShown());
    EXPECT_FLOAT_EQ(damage->GetScaleX(), 0.6f);
    // 0.6 - (5 x 2 + 3 x 4) / 100: the levels 2.7 and 4.2 count as 2 and 4.
    EXPECT_NEAR(healthy->GetScaleX(), 0.38f, 1e-6f);

    // Another vehicle: the healthy bar at its health, the damage bar empty; the own side's flag.
    ship->damageControl.SetFire(0.0f);
    ship->damageControl.SetLeak(0.0f);
    float px = 0.0f, py = 0.0f;
    screen->SlotToScreen(1, px, py);
    screen->SetPointer(px, py);
    GIFormation::sInput pick;
    pick.pickDown = true;
    screen->Step(pick, 0.02f);
    screen->Step(idle, 0.02f);
    EXPECT_STREQ(name->GetTextKey().CStr(), "Tern");
    EXPECT_TRUE(flagUs->IsShown());
    EXPECT_FALSE(flagJp->IsShown());
    EXPECT_FLOAT_EQ(healthy->GetScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(damage->GetScaleX(), 0.0f);
}

TEST(FormationOrderIconTest, EachOrderShowsItsFamilysFrame) {
    const struct {
        const char* order;
        int32_t frame;
    } cases[] = {
        {"artillery", 3}, {"torpedo", 3},    {"divebomb", 3}, {"levelbomb", 3}, {"depthcharge", 3},
        {"strafe", 3},    {"rocket", 3},     {"kamikaze", 3}, {"dropkamikaze", 3}, {"dogfight", 3},
        {"attackmove", 3}, {"follow", 1},    {"moveto", 1},   {"moveonpath", 1}, {"cruise", 2},
        {"land", 4},      {"stop", 0},       {"retreat", 0},  {"patrol", 0},     {nullptr, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GIFormation::OrderIconState(c.order), c.frame) << (c.order ? c.order : "no order");
}
