// The map's filters on its own layout: the five items and the frame on the active one laid along the
// filter panel, the filter's name centred in its panel, and what each filter adds to a marker (health
// bars, a command building's icons, the failure icons packed from the left); the marker colours of
// every rule; the pings of the ping keys and the pointer rule; the counters the open map hides.
#include "screens/map/Map.h"
#include "screens/map/MapUnitMarker.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "screens/Counters.h"
#include "screens/views/InGameView.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ModelFiles.h"
#include "support/NetTestEntity.h"
#include "units/ReconData.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "world/Globals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The map shown on its real layouts over a 7000 x 5000 playfield round the origin (7700 wide).
class MapFiltersTest : public ::testing::Test {
protected:
    MapFiltersTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_map", "GUI_classicons"})
            files.folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        files.folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        files.folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
        texts.SetEntry("ingame.filters_health", u"health");
        map.Create();
        map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
        map.Show();
    }
    ~MapFiltersTest() override {
        map.Hide();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    static cGuiElement* Template(const char* name) {
        cGuiElement* root = cGuiManager::Instance()->FindLayer(cString("GUI_map"));
        cGuiElement* group = root ? root->FindChild("All_Group") : nullptr;
        return group ? group->FindChild(name) : nullptr;
    }
    static int32_t Frame(const cGuiElement* element) {
        const auto* icon = dynamic_cast<const cGuiIcon*>(element);
        return icon ? icon->GetCurrentState() : -1;
    }

    cModelFolder files;
    cLocText texts;
    GIMap map;
};

} // namespace

TEST_F(MapFiltersTest, TheItemsLieAlongThePanelWithTheFrameOnTheActiveFilterAndTheNameCentred) {
    // The first update makes the six widgets; they are placed from the next one.
    map.UpdateFilterPanel(10.0f);
    map.UpdateFilterPanel(10.0f);
    const auto& widgets = map.FilterWidgets();
    for (cGuiElement* element : widgets)
        ASSERT_NE(element, nullptr);
    // The panel at (0.39, 0.9, -5); items 0.034 wide, each 1.1 widths on from 0.0146 inside it.
    for (int32_t i = 0; i < 5; ++i) {
        const cVector3 at = widgets[static_cast<size_t>(i)]->GetAbsolutePosition();
        EXPECT_NEAR(at.x, 0.39f + static_cast<float>(i) * 0.0374f + 0.014583333f, 1e-5f) << i;
        EXPECT_NEAR(at.y, 0.9f + 0.013888889f, 1e-5f) << i;
        EXPECT_NEAR(at.z, -15.0f, 1e-4f) << i;
        EXPECT_EQ(Frame(widgets[static_cast<size_t>(i)]), i);
        EXPECT_TRUE(widgets[static_cast<size_t>(i)]->IsShown());
    }
    const cGuiElement* frame = widgets[5];
    EXPECT_NEAR(frame->GetAbsolutePosition().x, 0.39f + 0.014583333f, 1e-5f);
    EXPECT_NEAR(frame->GetAbsolutePosition().z, -6.0f, 1e-4f);
    EXPECT_NEAR(frame->GetWidth(), 0.034f, 1e-5f) << "the frame takes the first item's size";

    // Three steps on, the frame stands on the fourth item; five come back to no filter.
    map.CycleFilter(20.0f);
    map.CycleFilter(20.0f);
    map.CycleFilter(20.0f);
    map.UpdateFilterPanel(20.5f);
    EXPECT_NEAR(frame->GetAbsolutePosition().x, 0.39f + 3.0f * 0.0374f + 0.014583333f, 1e-5f);
    map.CycleFilter(20.0f);
    map.CycleFilter(20.0f);
    EXPECT_EQ(map.FilterIndex(), 0);

    // The name: centred in its panel (0.35, 0.83, 0.3 x 0.05), 10 in front of it, shown a second,
    // then fading over the next.
    map.CycleFilter(30.0f);
    auto* text = dynamic_cast<cGuiText*>(Template("filter_Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetTextKey().CStr(), "ingame.filters_health");
    map.UpdateFilterPanel(30.5f);
    const float width = text->GetTextWidth() / 960.0f;
    ASSERT_GT(width, 0.0f);
    EXPECT_NEAR(text->GetAbsolutePosition().x, 0.35f + (0.3f - width) / 2.0f, 1e-5f);
    EXPECT_NEAR(text->GetAbsolutePosition().y, 0.83f + (0.05f - text->GetTextHeight()) / 2.0f, 1e-5f);
    EXPECT_NEAR(text->GetAbsolutePosition().z, -15.0f, 1e-4f);
    EXPECT_FLOAT_EQ(text->GetColor().w, 1.0f);
    map.UpdateFilterPanel(31.25f);
    EXPECT_NEAR(text->GetColor().w, 0.75f, 1e-5f);
    map.UpdateFilterPanel(32.0f);
    EXPECT_FLOAT_EQ(text->GetColor().w, 0.0f);
}

TEST_F(MapFiltersTest, TheHealthFilterHangsTwoBarsUnderAKnownUnitAndTheFailureFilterPacksTheLitIcons) {
    cRefPtr<MShipClass> cls;
    cls.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
    MDestroyerShip ship;
    ship.SetVehicleClass(cls.Get());
    ship.party = 0;
    ship.SetLocalPosition(cVector3{770.0f, 0.0f, 0.0f});
    ship.active = true;
    ship.maxHP = 1000.0f;
    ship.SetHP(500.0f);
    // Identified by its own side.
    ship.GetNetEntity()->GetReconState(0).AddValue(1.0f, false, nullptr);
    map.CycleFilter(0.0f);
    MapUnitMarker* marker = map.TouchMarker(&ship);
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->known);
    ASSERT_EQ(marker->healthBars.size(), 2u);
    const cGuiElement* bar = marker->healthBars[0];
    const cGuiElement* back = marker->healthBars[1];
    // 770 right of the centre is 0.1 map units: the bars at (0.6 + t / 2, 0.5 + t), t a quarter of
    // the bar's 0.1 width; the bar in front of its background.
    EXPECT_NEAR(bar->GetAbsolutePosition().x, 0.6f + 0.0125f, 1e-5f);
    EXPECT_NEAR(bar->GetAbsolutePosition().y, 0.5f + 0.025f, 1e-5f);
    EXPECT_FLOAT_EQ(bar->GetAbsolutePosition().z, 110.0f);
    EXPECT_FLOAT_EQ(back->GetAbsolutePosition().z, 200.0f);
    EXPECT_NEAR(bar->GetRotate(), 1.57f, 1e-6f);
    EXPECT_NEAR(bar->GetScaleX(), 0.5f * 0.2f, 1e-5f) << "half the hit points";
    EXPECT_NEAR(back->GetScaleX(), 0.2f, 1e-5f);
    EXPECT_NEAR(bar->GetScaleY(), 0.5f, 1e-5f);
    // Half the hit points still draw the top of the health colour scale, (100, 232, 37) / 255.
    EXPECT_NEAR(bar->GetColor().x * 255.0f, 100.0f, 1e-3f);
    EXPECT_NEAR(bar->GetColor().y * 255.0f, 232.0f, 1e-3f);
    EXPECT_NEAR(bar->GetColor().z * 255.0f, 37.0f, 1e-3f);
    EXPECT_NEAR(bar->GetColor().w, 0.75f, 1e-6f);

    // Three steps on: the failures filter. The bars go; nothing lit makes no icons.
    for (int32_t i = 0; i < 3; ++i)
        map.CycleFilter(0.0f);
    map.UpdateMarker(*marker);
    EXPECT_TRUE(marker->healthBars.empty());
    EXPECT_TRUE(marker->failureIcons.empty());
    // Burning alone: four icons, the burning one lit and first from the left.
    ship.damageControl.SetFire(1.0f);
    map.UpdateMarker(*marker);
    ASSERT_EQ(marker->failureIcons.size(), 4u);
    const std::array<int32_t, 4> frames = {5, 1, 7, 8};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(Frame(marker->failureIcons[k]), frames[k]) << k;
        EXPECT_EQ(marker->failureIcons[k]->IsShown(), k == 1) << k;
    }
    EXPECT_NEAR(marker->failureIcons[1]->GetAbsolutePosition().x, 0.6f, 1e-5f);
    EXPECT_NEAR(marker->failureIcons[1]->GetAbsolutePosition().y, 0.5f, 1e-5f);
    // Flooding as well: flooding first, burning one icon width on.
    ship.damageControl.SetLeak(1.0f);
    map.UpdateMarker(*marker);
    EXPECT_EQ(Frame(marker->failureIcons[0]), 0);
    EXPECT_NEAR(marker->failureIcons[0]->GetAbsolutePosition().x, 0.6f, 1e-5f);
    EXPECT_NEAR(marker->failureIcons[1]->GetAbsolutePosition().x, 0.6f + 0.025f, 1e-5f);
    map.OnMarkerSubjectGone(&ship);
}

TEST_F(MapFiltersTest, EachSidesUnitsTakeTheirColourAndAnEnemyOnlyOnceRecognisedElseNeutral) {
    // The map's unit colours, each a colour of its own: us, usAI, jap, japAI, neutral, ...
    MGlobals* globals = MGlobals::GetOrCreate();
    const std::array<MGlobals::sColour, 10> saved = globals->mapUnitColours;
    for (size_t i = 0; i < saved.size(); ++i)
        globals->mapUnitColours[i] = {0.05f * static_cast<float>(i + 1), 0.5f, 0.25f, 1.0f};
    // The map reads them with each pass over its markers.
    map.UpdateUnitMarkers();
    const auto colourIndex = [&](const MapUnitMarker& marker) {
        for (size_t i = 0; i < saved.size(); ++i)
            if (marker.colour[0] == globals->mapUnitColours[i].r) return static_cast<int32_t>(i);
        return -1;
    };
    cRefPtr<MShipClass> cls;
    cls.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
    // The local side (0) knows its own ship, has recognised one enemy, has only a contact on a
    // second (detected, not recognised: 0.3 lies between 0.25 and 0.5), and knows a neutral one.
    struct sCase {
        const char* name;
        int32_t party;
        float recon;
        bool known;
        int32_t sideIndex;
        int32_t colour;
    };
    const sCase cases[] = {
        {"own, not the player's to take", 0, 1.0f, true, 0, 1},
        {"enemy, recognised", 1, 1.0f, true, 1, 2},
        {"enemy, only a contact", 1, 0.3f, false, 2, 4},
        {"enemy, never seen", 1, 0.0f, false, 2, 4},
        {"neutral", 2, 1.0f, true, 2, 4},
    };
    for (const sCase& c : cases) {
        MDestroyerShip ship;
        ship.SetVehicleClass(cls.Get());
        ship.party = c.party;
        ship.active = true;
        ship.SetLocalPosition(cVector3{770.0f, 0.0f, 0.0f});
        if (c.recon > 0.0f) ship.GetNetEntity()->GetReconState(0).AddValue(c.recon, false, nullptr);
        MapUnitMarker* marker = map.TouchMarker(&ship);
        ASSERT_NE(marker, nullptr) << c.name;
        EXPECT_EQ(marker->known, c.known) << c.name;
        EXPECT_EQ(marker->sideIndex, c.sideIndex) << c.name;
        EXPECT_EQ(colourIndex(*marker), c.colour) << c.name;
        // Recognised later: its side's colour from the next update on.
        if (c.party == 1 && !c.known) {
            ship.GetNetEntity()->GetReconState(0).AddValue(1.0f, false, nullptr);
            map.UpdateMarker(*marker);
            EXPECT_TRUE(marker->known) << c.name;
            EXPECT_EQ(marker->sideIndex, 1) << c.name;
            EXPECT_EQ(colourIndex(*marker), 2) << c.name;
        }
        map.OnMarkerSubjectGone(&ship);
    }
    globals->mapUnitColours = saved;
}

TEST(MapMarkerColourTest, EachRuleGivesItsColourAndABuildingBeingTakenBlinks) {
    // Ten distinct colours: us, usAI, jap, japAI, neutral, selected, target, usTarget, japTarget, dead.
    GIMap::ColourTable table;
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = {0.1f * static_cast<float>(i), 0.0f, 0.0f, 0.5f};
    const auto colourOf = [&](const GIMap::sMarkerColourFacts& facts, float pulse) {
        float out[4] = {};
        GIMap::MarkerColour(facts, table, pulse, out);
        return std::array<float, 4>{out[0], out[1], out[2], out[3]};
    };
    struct sCase {
        const char* name;
        GIMap::sMarkerColourFacts facts;
        size_t colour;
    };
    GIMap::sMarkerColourFacts own;
    own.party = 0;
    own.localParty = 0;
    own.selectable = true;
    GIMap::sMarkerColourFacts ownAi = own;
    ownAi.selectable = false;
    GIMap::sMarkerColourFacts japOwn = own;
    japOwn.party = 1;
    japOwn.localParty = 1;
    GIMap::sMarkerColourFacts japOwnAi = japOwn;
    japOwnAi.selectable = false;
    GIMap::sMarkerColourFacts enemy = ownAi;
    enemy.party = 1;
    GIMap::sMarkerColourFacts enemyOfJapan = japOwnAi;
    enemyOfJapan.party = 0;
    GIMap::sMarkerColourFacts unknown = enemy;
    unknown.known = false;
    GIMap::sMarkerColourFacts neutral = own;
    neutral.party = 2;
    GIMap::sMarkerColourFacts failedBase = own;
    failedBase.baseFailed = true;
    GIMap::sMarkerColourFacts controlled = enemy;
    controlled.controlled = true;
    controlled.alive = false;
    GIMap::sMarkerColourFacts dead = own;
    dead.alive = false;
    const sCase cases[] = {
        {"own, selectable", own, 0},
        {"own, computer's", ownAi, 1},
        {"japan's own", japOwn, 2},
        {"japan's computer's", japOwnAi, 3},
        {"enemy", enemy, 2},
        {"enemy of japan", enemyOfJapan, 0},
        {"unknown enemy", unknown, 4},
        {"neutral", neutral, 4},
        {"failed base", failedBase, 4},
        {"controlled", controlled, 5},
        {"dead", dead, 9},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(colourOf(c.facts, 0.0f), table[c.colour]) << c.name;

    // A neutral building that Japan is taking: white at pulse 0, Japan's at 1, alpha 1.
    GIMap::sMarkerColourFacts taken = neutral;
    taken.capture = -0.5f;
    taken.capturingSide = 1;
    const auto near = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        for (size_t i = 0; i < 4; ++i)
            if (std::fabs(a[i] - b[i]) > 1e-6f) return false;
        return true;
    };
    EXPECT_TRUE(near(colourOf(taken, 0.0f), {1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(near(colourOf(taken, 1.0f), {0.2f, 0.0f, 0.0f, 1.0f}));
    const std::array<float, 4> half = colourOf(taken, 0.5f);
    EXPECT_NEAR(half[0], 0.6f, 1e-6f);
    EXPECT_NEAR(half[1], 0.5f, 1e-6f);
    // The US taking back a building of its own: between "us" and "us".
    GIMap::sMarkerColourFacts retaken = own;
    retaken.capture = 0.25f;
    retaken.capturingSide = 0;
    EXPECT_NEAR(colourOf(retaken, 0.7f)[0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(colourOf(retaken, 0.7f)[3], 1.0f);
    // An unknown one does not blink.
    GIMap::sMarkerColourFacts hidden = taken;
    hidden.known = false;
    EXPECT_EQ(colourOf(hidden, 1.0f), table[4]);
}

TEST(MapPingTest, ThePingKeysPingOnlyInASessionAndNotWhileTheHoldKeyIsDown) {
    struct sCase {
        bool session, hold, attack, defend;
        int32_t kind;
    };
    const sCase cases[] = {
        {true, false, true, false, 1},  {true, false, false, true, 2}, {true, false, true, true, 2},
        {true, true, true, false, 0},   {true, true, false, true, 0},  {false, false, true, true, 0},
        {true, false, false, false, 0},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(GIMap::PingKind(c.session, c.hold, c.attack, c.defend), c.kind)
            << c.session << c.hold << c.attack << c.defend;
}

TEST(MapPointerTest, ThePointerFollowsTheCursorOnlyWhileTheMapLayerOrAPointingScreenIsOnTop) {
    struct sCase {
        int32_t lowest, top;
        bool forcedOverlay, support, powerups, paused, follows;
    };
    const sCase cases[] = {
        {2, 2, false, false, false, false, true},  {2, 2, false, false, false, true, false},
        {1, 2, false, false, false, false, false}, {2, 3, false, false, false, false, false},
        {2, 3, true, false, false, false, true},   {2, 3, false, true, false, false, true},
        {2, 3, false, false, true, false, true},   {2, 4, true, true, true, false, false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(GIMap::PointerFollowsCursor(c.lowest, c.top, c.forcedOverlay, c.support, c.powerups, c.paused),
                  c.follows)
            << c.lowest << " " << c.top << " " << c.forcedOverlay << c.support << c.powerups << c.paused;
}

TEST(MapFailureIconTest, EachFailureShowsItsFrameLitAndFiveOnDarkAndASubmarinesSpecialIconIsTheFifth) {
    struct sCase {
        int32_t k;
        bool set, submarine;
        int32_t frame;
    };
    const sCase cases[] = {{0, true, false, 0},  {0, false, false, 5}, {2, true, true, 2}, {3, true, false, 3},
                           {3, false, false, 8}, {3, true, true, 4},   {3, false, true, 9}};
    for (const sCase& c : cases)
        EXPECT_EQ(MapUnitMarker::FailureFrame(c.k, c.set, c.submarine), c.frame) << c.k << c.set << c.submarine;
}

TEST_F(MapFiltersTest, TheCountersInTheRightPartGiveWayWhileTheMapIsOpen) {
    map.Hide();
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->counters = std::make_unique<GICounters>();
    GICounters& counters = *g_InGameView->counters;
    counters.unitDisplayShown = true;
    counters.scores[2].title = cString("kills");
    counters.Layout(false);
    map.Show();
    const GICounters::Item* score = counters.FindItem(GICounters::ItemKind::kScore, 2);
    ASSERT_TRUE(score);
    EXPECT_FALSE(score->Visible());
    EXPECT_TRUE(counters.FindItem(GICounters::ItemKind::kHitPoints)->Visible());
    map.Hide();
    EXPECT_TRUE(counters.FindItem(GICounters::ItemKind::kScore, 2)->Visible());
    g_InGameView.reset();
    map.Show();
}
