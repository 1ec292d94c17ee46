// The unit selector: which units the local player may take, the main and formation lists, the
// stepping inputs with their wraps, and the view switches of a selection.
#include "screens/hud/Selector.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "mission/Achievements.h"
#include "mission/Scoring.h"
#include "screens/Limbo.h"
#include "screens/hud/GunControl.h"
#include "screens/hud/ScoreDisplay.h"
#include "screens/map/Map.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/views/InGameView.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DebugLogCapture.h"
#include "support/EvenFont.h"
#include "support/OpenPlatform.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/StubGameFlow.h"
#include "tools/gui/FontWriter.h"

#include "support/TestPaths.h"
#include "units/Formation.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/TurningGun.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PowerupManager.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A vehicle of a type code that also answers the broader codes it is given.
class cUnit : public MVehicle {
public:
    cUnit(int32_t code, std::initializer_list<int32_t> broader) : broader(broader) { type = code; }
    bool IsType(int32_t code) const override {
        for (int32_t b : broader)
            if (b == code) return true;
        return MVehicle::IsType(code);
    }
    float GetHealth() override { return health; }
    std::vector<int32_t> broader;
    float health = 1.0f;
};

// The GUI of the panel: the demo's selector layouts on the scripted renderer, with a font "Main".
struct cPanelGui {
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    cPanelGui() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_unit", "GUI_selector", "GUI_powerups", "GUI_limbo"}) {
            std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/interface/" + name + ".lua");
            std::stringstream text;
            text << in.rdbuf();
            folder.Write(std::string("interface/") + name + ".lua", text.str());
        }
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
    }
    ~cPanelGui() {
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};

class SelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        world.localPlayer = 0;
        world.players[0]->party = Party::kAllied;
        world.players[1]->party = Party::kAllied;
    }
    // The selector and the view let go of their units before the world deletes them.
    void TearDown() override {
        SetPlayerUnit(nullptr);
        view.selector.reset();
        world.worldObjects.reset();
        DestroySingletons();
    }

    cUnit* Unit(const char* name, int32_t code = EntityType::kShip, std::initializer_list<int32_t> broader = {}) {
        auto* unit = new cUnit(code, broader);
        unit->SetName(name);
        unit->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        unit->active = true;
        unit->party = Party::kAllied;
        return unit;
    }

    GISelector& Selector() {
        if (!view.selector) {
            view.selector = std::make_unique<GISelector>(view);
            view.selector->Create();
        }
        return *view.selector;
    }

    GameWorld world;
    GVInGame view;
};

} // namespace

TEST_F(SelectorTest, OnlyLiveUnitsOfThePlayersPartyThatTheControllerTableAdmitsAreSelectable) {
    cUnit* open = Unit("open");
    cUnit* mine = Unit("mine");
    mine->SetRoleAvailability(SGameEntity::kAllRoles, 0);
    cUnit* others = Unit("others");
    others->SetRoleAvailability(SGameEntity::kAllRoles, 1);
    cUnit* nobodys = Unit("nobodys");
    nobodys->SetRoleAvailability(SGameEntity::kAllRoles, SGameEntity::kRoleClosed);
    // Slot 0 names player 1; a later slot open to anyone still admits player 0.
    cUnit* laterOpen = Unit("later open");
    laterOpen->SetRoleAvailability(SGameEntity::kAllRoles, 1);
    laterOpen->SetRoleAvailability(1 << 8, SGameEntity::kRoleOpen);
    cUnit* enemy = Unit("enemy");
    enemy->party = Party::kAxis;
    cUnit* dead = Unit("dead");
    dead->deadMeat = true;
    cUnit* killed = Unit("killed");
    killed->killed = true;
    cUnit* inactive = Unit("inactive");
    inactive->active = false;
    struct {
        const char* what;
        SEntity* unit;
        bool plain;
        bool spectating;
    } cases[] = {
        {"open to anyone", open, true, true},
        {"the player's own slot", mine, true, true},
        {"another player's", others, false, true},
        {"nobody's (slot 8)", nobodys, false, false},
        {"a later slot open", laterOpen, true, true},
        {"another party", enemy, false, false},
        {"dead meat", dead, false, false},
        {"killed", killed, false, false},
        {"inactive", inactive, false, false},
        {"plane", Unit("plane", EntityType::kPlane), false, false},
        {"bomb code", Unit("bomb", EntityType::kBomb), false, false},
        {"airfield", Unit("airfield", EntityType::kAirfield), false, false},
        {"shipyard", Unit("shipyard", EntityType::kShipyard), false, false},
        {"none", nullptr, false, false},
    };
    for (const auto& c : cases) {
        world.players[0]->spectating = false;
        EXPECT_EQ(IsUnitSelectableForPlayer(c.unit, 0, true), c.plain) << c.what;
        world.players[0]->spectating = true;
        EXPECT_EQ(IsUnitSelectableForPlayer(c.unit, 0, true), c.spectating) << c.what << ", spectating";
        EXPECT_EQ(IsUnitSelectableForPlayer(c.unit, 0, false), c.plain) << c.what << ", others not allowed";
    }
    // A world without spectators admits no others.
    world.spectatorEnabled = false;
    EXPECT_FALSE(IsUnitSelectableForPlayer(others, 0, true));
    // Player 1 may take its own unit; a player without a record nothing.
    EXPECT_TRUE(IsUnitSelectableForPlayer(others, 1, false));
    EXPECT_FALSE(IsUnitSelectableForPlayer(open, 8, false));
    EXPECT_FALSE(IsUnitSelectableForPlayer(open, -1, false));
    // Single play draws the selectable units as the player's own, a session the whole party.
    EXPECT_FALSE(IsUnitSelectableOrOwnSide(others));
    world.session.SetMode(MMultiPlayer::kModeHost);
    EXPECT_TRUE(IsUnitSelectableOrOwnSide(others));
    EXPECT_FALSE(IsUnitSelectableOrOwnSide(enemy));
    world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(SelectorTest, TheInputsStepThroughTheMainListAndWrapAtBothEnds) {
    cDebugLogCapture log;
    cUnit* escort = Unit("escort");
    cUnit* shadow = Unit("shadow", EntityType::kSubmarine, {EntityType::kShip});
    cUnit* raider = Unit("raider");
    raider->party = Party::kAxis;
    cUnit* carrier = Unit("carrier");
    GISelector& selector = Selector();
    selector.ApplySelection();
    ASSERT_EQ(selector.MainList(), (std::vector<SEntity*>{escort, shadow, carrier}));
    EXPECT_EQ(GetControlledEntity(), escort);
    EXPECT_TRUE(escort->playerControl);
    EXPECT_EQ(view.RequestedInterface(), INTF_SCENE3D);
    EXPECT_EQ(view.RequestedEntity(), escort);

    const struct {
        bool next, previous;
        int32_t index;
        SEntity* controlled;
    } steps[] = {
        {true, false, 1, shadow},  {true, false, 2, carrier}, {true, false, 0, escort},
        {false, true, 2, carrier}, {false, true, 1, shadow},  {true, true, 2, carrier}, // next wins
    };
    for (const auto& s : steps) {
        selector.HandleSelectionInput(s.next, s.previous, false, false);
        EXPECT_TRUE(selector.SelectionChanged());
        EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, s.index}));
        selector.RebuildUnitLists();
        EXPECT_FALSE(selector.SelectionChanged());
        EXPECT_EQ(GetControlledEntity(), s.controlled) << s.index;
    }
    EXPECT_FALSE(escort->playerControl) << "the unit left behind is no longer the player's";
    EXPECT_FALSE(escort->controlledUnit);
    EXPECT_TRUE(carrier->playerControl);
    EXPECT_TRUE(carrier->controlledUnit);
    // The view turns each request into the unit kind's interface.
    selector.SetSelectedUnit(shadow);
    selector.Show();
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_SUBMARINE);
    EXPECT_EQ(selector.LastInterfaceId(), INTF_SUBMARINE);
    EXPECT_EQ(selector.LastInterfaceEntity(), shadow);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"GISelector: starts with escort (1 of 3)", "GInterface::Show 68",
                                                     "GVInGame::interface 40 shadow", "GInterface::Show 80"}));
}

TEST_F(SelectorTest, ADuelsPlayerStartsInAUnitOfTheClassTheLobbySetWhereTheSideHasOne) {
    // The side's list begins with a landing ship; its destroyer comes second.
    cRefPtr<MVehicleClass> landing;
    landing.Attach(new MLandingShipClass());
    cRefPtr<MVehicleClass> destroyer;
    destroyer.Attach(new MDestroyer());
    cUnit* lander = Unit("lander");
    lander->SetVehicleClass(landing.Get());
    cUnit* escort = Unit("escort");
    escort->SetVehicleClass(destroyer.Get());
    world.session.SetMode(MMultiPlayer::kModeHost);
    world.gameMode = 4;
    struct sCase {
        const char* what;
        int32_t gameMode;
        int32_t unitType;
        SEntity* first;
    };
    const sCase cases[] = {{"a destroyer duel", 4, 0, escort},
                           {"a submarine duel: the side has none", 4, 5, lander},
                           {"island capture", 0, 0, lander}};
    for (const sCase& c : cases) {
        world.gameMode = c.gameMode;
        GIMultiGameLobby::SetUnitTypeSetting(c.unitType);
        view.selector.reset();
        Selector().ApplySelection();
        EXPECT_EQ(GetControlledEntity(), c.first) << c.what;
        // The match's start picks the next unit from nothing controlled (after the selector's
        // updates have settled on its first choice): that first choice, not the one after it.
        SetPlayerUnit(nullptr);
        view.selector.reset();
        Selector().RebuildUnitLists();
        Selector().SelectNextUnit();
        EXPECT_EQ(GetControlledEntity(), c.first) << c.what << ", the match's start";
    }
    // With a unit controlled it steps on.
    Selector().SelectNextUnit();
    EXPECT_EQ(GetControlledEntity(), escort);
    SetPlayerUnit(nullptr);
    view.selector.reset();
    GIMultiGameLobby::SetUnitTypeSetting(0);
    world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(SelectorTest, OneUnitIgnoresTheInputsAndNoUnitSendsTheViewToLimbo) {
    cUnit* only = Unit("only");
    GISelector& selector = Selector();
    selector.ApplySelection();
    selector.HandleSelectionInput(true, false, false, false);
    EXPECT_FALSE(selector.SelectionChanged());
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, 0}));
    view.Update(0.0f);
    ASSERT_TRUE(view.IsSettled());
    // The only unit sinks: nothing is left to control, and the settled view goes to limbo.
    only->deadMeat = true;
    selector.ApplySelection();
    EXPECT_EQ(GetControlledEntity(), nullptr);
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, -1}));
    EXPECT_EQ(view.RequestedInterface(), INTF_LIMBO);
    view.Update(0.0f);
    // From limbo a session goes on to the idle camera; single play stays.
    selector.ApplySelection();
    EXPECT_EQ(view.RequestedInterface(), INTF_LIMBO);
    world.session.SetMode(MMultiPlayer::kModeHost);
    selector.ApplySelection();
    EXPECT_EQ(view.RequestedInterface(), INTF_IDLECAMERA);
    world.session.SetMode(MMultiPlayer::kModeNone);
    // An unselectable unit changes nothing.
    selector.SetSelectedUnit(only);
    EXPECT_EQ(view.RequestedInterface(), INTF_IDLECAMERA);
}

TEST_F(SelectorTest, FormationMembersStepInTheirOwnListAndTheLeaderStandsForThemInTheMain) {
    cUnit* leader = Unit("leader");
    cUnit* first = Unit("first");
    cUnit* second = Unit("second");
    cUnit* lone = Unit("lone");
    MFormation* formation = MFormation::Create(leader);
    ASSERT_TRUE(formation->AddUnit(first));
    ASSERT_TRUE(formation->AddUnit(second));
    GISelector& selector = Selector();
    selector.SetSelectedUnit(leader);
    selector.RebuildUnitLists();
    // Followers are not listed while their leader can be taken.
    EXPECT_EQ(selector.MainList(), (std::vector<SEntity*>{leader, lone}));
    EXPECT_EQ(selector.FormationList(), (std::vector<SEntity*>{leader, first, second}));

    const struct {
        bool previousMember, nextMember;
        GISelector::sPosition position;
        SEntity* controlled;
    } steps[] = {
        {false, true, {true, 1}, first},   // from the main list: the first follower
        {false, true, {true, 2}, second},  //
        {false, true, {false, 0}, leader}, // past the last: the leader's place in the main list
        {true, false, {true, 2}, second},  // from the main list backwards: the last member
        {true, false, {true, 1}, first},   //
        {true, false, {false, 0}, leader}, //
    };
    for (const auto& s : steps) {
        selector.HandleSelectionInput(false, false, s.previousMember, s.nextMember);
        EXPECT_EQ(selector.Position(), s.position);
        selector.RebuildUnitLists();
        EXPECT_EQ(GetControlledEntity(), s.controlled);
    }
    // From a follower, the next unit goes through the leader's place in the main list.
    selector.SetSelectedUnit(second);
    selector.SetPosition({true, 2});
    selector.HandleSelectionInput(true, false, false, false);
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, 1}));
    selector.RebuildUnitLists();
    EXPECT_EQ(GetControlledEntity(), lone);
    // A follower whose leader cannot be taken is listed itself.
    leader->party = Party::kAxis;
    selector.RebuildUnitLists();
    EXPECT_EQ(selector.MainList(), (std::vector<SEntity*>{first, second, lone}));
}

// A formation whose leader another player commands: its members are listed in the main list
// themselves, and the formation list holds only the members open to the local player.
TEST_F(SelectorTest, AnotherPlayersLeaderStaysOutOfTheFormationListAndTheEntryMovesIntoThatList) {
    cUnit* leader = Unit("leader");
    leader->SetRoleAvailability(SGameEntity::kAllRoles, 1);
    cUnit* first = Unit("first");
    cUnit* second = Unit("second");
    MFormation* formation = MFormation::Create(leader);
    ASSERT_TRUE(formation->AddUnit(first));
    ASSERT_TRUE(formation->AddUnit(second));
    GISelector& selector = Selector();
    selector.SetSelectedUnit(first);
    selector.RebuildUnitLists();
    EXPECT_EQ(selector.MainList(), (std::vector<SEntity*>{first, second}));
    EXPECT_EQ(selector.FormationList(), (std::vector<SEntity*>{first, second}));
    // The controlled follower stands in the main list: the next rebuild finds it in the formation.
    selector.SetPosition({false, 0});
    selector.RebuildUnitLists();
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{true, 0}));
    // An entry one past the list in use starts again at the main list's first.
    selector.SetPosition({false, 2});
    selector.ValidateSelection();
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, 0}));

    // A lone follower of such a leader is found in a list of one: that is no formation position.
    formation->RemoveUnit(second);
    selector.Show();
    selector.Update(0.0f);
    EXPECT_EQ(selector.FormationList(), (std::vector<SEntity*>{first}));
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, 0}));
    selector.Hide();
}

// A session hands a unit to another player: a playing (not spectating) local player whose unit
// it was takes the next one; single play and a spectator keep theirs.
TEST_F(SelectorTest, ASessionsHandOverReplacesTheUnitTheLocalPlayerMayNoLongerTake) {
    const struct {
        const char* what;
        int32_t mode;
        bool spectating;
        bool replaced;
    } cases[] = {
        {"a session's player", MMultiPlayer::kModeHost, false, true},
        {"a session's spectator", MMultiPlayer::kModeClient, true, false},
        {"single play", MMultiPlayer::kModeNone, false, false},
    };
    for (const auto& c : cases) {
        cUnit* handed = Unit("handed");
        cUnit* next = Unit("next");
        GISelector& selector = Selector();
        selector.SetSelectedUnit(handed);
        ASSERT_EQ(GetControlledEntity(), handed);
        world.session.SetMode(c.mode);
        world.players[0]->spectating = c.spectating;
        handed->SetRoleAvailability(SGameEntity::kAllRoles, SGameEntity::kRoleClosed);
        selector.CheckControlledUnit();
        EXPECT_EQ(GetControlledEntity(), c.replaced ? next : handed) << c.what;
        world.session.SetMode(MMultiPlayer::kModeNone);
        world.players[0]->spectating = false;
        SetPlayerUnit(nullptr);
        view.selector.reset();
        handed->active = next->active = false;
    }
}

TEST_F(SelectorTest, TheControlledUnitsRemovalLeavesNoUnitControlledAndLimboTakesTheNext) {
    cUnit* escort = Unit("escort");
    Unit("shadow");
    GISelector& selector = Selector();
    selector.SetCrewToggleState(1);
    selector.SetSelectedUnit(escort);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    selector.SetControlledUnit(escort); // again: the same single link
    view.Update(0.0f);
    escort->Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(GetControlledEntity(), nullptr);
    EXPECT_EQ(selector.Position(), (GISelector::sPosition{false, -1}));
    // The view goes to limbo, where single play hands the next unit over at its next update.
    EXPECT_EQ(view.RequestedInterface(), INTF_LIMBO);
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_LIMBO);
    view.Update(0.0f);
    ASSERT_NE(GetControlledEntity(), nullptr);
    EXPECT_STREQ(GetControlledEntity()->GetName(), "shadow");
    EXPECT_EQ(view.RequestedInterface(), INTF_SCENE3D);
}

TEST_F(SelectorTest, ThePanelShowsTheControlledUnitsNameSideHealthAndWeaponText) {
    cPanelGui gui;
    cUnit* escort = Unit("escort");
    escort->health = 0.75f;
    cRefPtr<MVehicleClass> destroyer;
    destroyer.Attach(new MDestroyer());
    escort->SetVehicleClass(destroyer.Get());
    GISelector& selector = Selector();
    ASSERT_NE(selector.HealthyBar(), nullptr);
    ASSERT_NE(selector.DamageBar(), nullptr);
    ASSERT_NE(selector.UnitNameText(), nullptr);
    ASSERT_NE(selector.WeaponInfoText(), nullptr);
    ASSERT_NE(selector.PayloadIcon(), nullptr);
    ASSERT_NE(selector.FlagIcon(true), nullptr);
    ASSERT_NE(selector.FlagIcon(false), nullptr);
    std::vector<cGuiElement*> roots;
    selector.CollectElements(roots);
    ASSERT_EQ(roots.size(), 3u);
    for (cGuiElement* root : roots)
        EXPECT_FALSE(root->IsShown());
    // The name moves by (0.006, -0.005) from its layout place.
    EXPECT_NEAR(selector.UnitNameText()->GetAbsolutePosition().x, 0.024f + 0.006f, 1e-6f);
    EXPECT_NEAR(selector.UnitNameText()->GetAbsolutePosition().y, 0.855f - 0.005f, 1e-6f);

    selector.SetSelectedUnit(escort);
    selector.Show();
    for (cGuiElement* root : roots)
        EXPECT_TRUE(root->IsShown());
    EXPECT_FLOAT_EQ(selector.WeaponInfoText()->GetColor().w, 0.0f) << "hidden until the first update";
    selector.Update(0.02f);
    EXPECT_STREQ(selector.UnitNameText()->GetTextKey().CStr(), "escort");
    EXPECT_STREQ(selector.WeaponInfoText()->GetTextKey().CStr(), "ingame.selector_noweapon");
    EXPECT_GT(selector.WeaponInfoText()->GetColor().w, 0.0f) << "shown, flashing up";
    // Not a ship: the healthy bar at the health, the damage bar empty.
    EXPECT_FLOAT_EQ(selector.HealthyBar()->GetScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(selector.DamageBar()->GetScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(selector.HealthyBar()->GetScaleY(), 1.0f);
    EXPECT_TRUE(selector.FlagIcon(true)->IsShown());
    EXPECT_FALSE(selector.FlagIcon(false)->IsShown());
    // No order: frame 0; the destroyer's class picture: frame 4.
    EXPECT_EQ(selector.CommandIcon()->GetCurrentState(), 0);
    EXPECT_EQ(selector.PayloadIcon()->GetCurrentState(), 4);

    // The other side's flag for a unit of party 1.
    world.players[0]->party = Party::kAxis;
    escort->party = Party::kAxis;
    escort->health = 0.5f;
    selector.SetSelectedUnit(escort);
    selector.Update(0.02f);
    EXPECT_FALSE(selector.FlagIcon(true)->IsShown());
    EXPECT_TRUE(selector.FlagIcon(false)->IsShown());
    EXPECT_FLOAT_EQ(selector.HealthyBar()->GetScaleX(), 0.5f);
    // With no unit to show the payload icon shows nothing (frame 3).
    escort->party = Party::kAllied;
    selector.SetControlledUnit(nullptr);
    selector.Update(0.02f);
    EXPECT_EQ(selector.ShownUnit(), nullptr);
    EXPECT_EQ(selector.PayloadIcon()->GetCurrentState(), 3);

    selector.Hide();
    for (cGuiElement* root : roots)
        EXPECT_FALSE(root->IsShown());
    SetPlayerUnit(nullptr);
    view.selector.reset();
}

// The weapon text of a unit the gun control aims with: its group's name (a ship's torpedoes with
// what it can still fire), flashed up from dim on each change of text but not on a repeat, and
// hidden over the map, where it is not brought up to date.
TEST_F(SelectorTest, TheWeaponTextNamesTheAimedGroupFlashesOnAChangeAndHidesOverTheMap) {
    cPanelGui gui;
    auto* shipClass = new MVehicleClass(3, cString("Testboat"));
    auto* escort = new MShip();
    escort->SetVehicleClass(shipClass);
    shipClass->Release();
    escort->SetName("escort");
    escort->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    escort->active = true;
    escort->party = Party::kAllied;
    escort->torpedoStock = 6;
    GISelector& selector = Selector();
    selector.SetSelectedUnit(escort);
    selector.Show();
    view.gunControl = std::make_unique<GIGunControl>();
    view.gunControl->SetShipAndCamera(escort, nullptr);
    cGuiText* text = selector.WeaponInfoText();
    ASSERT_NE(text, nullptr);
    const auto alpha = [text] { return text->GetColor().w; };

    const struct {
        int32_t role;
        const char* expected;
    } roles[] = {
        {GIGunControl::kArtilleryRole, "ingame.selector_atrillery"},
        {GIGunControl::kAaRole, "ingame.selector_aagun"},
        {GIGunControl::kAaFlakRole, "ingame.selector_aaflak"},
        {GIGunControl::kTorpedoRole, ".6x |ingame.selector_torpedo"},
        {GIGunControl::kDepthChargeRole, "ingame.selector_depthcharge"},
        {GIGunControl::kLookRole, "ingame.selector_noweapon"},
    };
    for (const auto& r : roles) {
        view.gunControl->SetWeaponRole(r.role);
        selector.Update(0.02f);
        EXPECT_EQ(selector.WeaponText(), r.expected) << r.role;
        EXPECT_STREQ(text->GetTextKey().CStr(), r.expected) << r.role;
        // The flash: 0.2 at the change, 0.6 halfway through its 0.4 s, full at the end.
        EXPECT_FLOAT_EQ(alpha(), 0.2f) << r.role;
        text->Update(0.2f);
        EXPECT_NEAR(alpha(), 0.6f, 1e-5f) << r.role;
        text->Update(0.2f);
        EXPECT_FLOAT_EQ(alpha(), 1.0f) << r.role;
        // The same text again does not flash.
        selector.Update(0.02f);
        EXPECT_FLOAT_EQ(alpha(), 1.0f) << r.role;
    }

    // Over the map the text goes and stays as it was.
    view.map = std::make_unique<GIMap>();
    view.map->shouldBeVisible = true;
    view.gunControl->SetWeaponRole(GIGunControl::kArtilleryRole);
    selector.Update(0.02f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_STREQ(text->GetTextKey().CStr(), "ingame.selector_noweapon");
    view.map->shouldBeVisible = false;
    selector.Update(0.02f);
    EXPECT_STREQ(text->GetTextKey().CStr(), "ingame.selector_atrillery");
    EXPECT_FLOAT_EQ(alpha(), 0.2f);

    selector.Hide();
    view.gunControl.reset();
    view.map.reset();
    SetPlayerUnit(nullptr);
    view.selector.reset();
}

TEST_F(SelectorTest, APlayerWithoutAnOwnUnitSpectatesUntilOneComesAndTakesIt) {
    world.players[2]->party = Party::kAllied;
    cPanelGui gui;
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/interface/GUI_spectator.lua");
    std::stringstream layout;
    layout << in.rdbuf();
    gui.folder.Write("interface/GUI_spectator.lua", layout.str());
    GIScoreDisplay display;
    display.Create();
    ASSERT_NE(display.GetSpectatorText(), nullptr);
    cGuiElement& notice = *display.GetSpectatorText();
    // The display is up from its creation; its notice waits.
    EXPECT_TRUE(display.IsShown());
    EXPECT_FALSE(notice.IsShown());
    GISelector& selector = Selector();
    // Player 0 has nothing to take: it spectates, and the notice says so.
    selector.UpdateSpectating(&notice);
    EXPECT_TRUE(world.players[0]->spectating);
    EXPECT_TRUE(notice.IsShown());

    // A unit only player 1 may take: still nothing own for player 0 (another's unit does not end
    // the spectating), while player 1's turn finds its own.
    cUnit* ones = Unit("ones");
    ones->SetRoleAvailability(SGameEntity::kAllRoles, 1);
    selector.UpdateSpectating(&notice);
    EXPECT_TRUE(world.players[0]->spectating);
    EXPECT_FALSE(world.players[1]->spectating);
    // Player 2's turn comes third.
    EXPECT_FALSE(world.players[2]->spectating);
    selector.UpdateSpectating(&notice);
    EXPECT_TRUE(world.players[2]->spectating);

    // An open unit arrives: the spectator takes it at once and the notice goes.
    cUnit* open = Unit("open");
    selector.UpdateSpectating(&notice);
    EXPECT_EQ(GetControlledEntity(), open);
    EXPECT_FALSE(world.players[0]->spectating);
    EXPECT_FALSE(notice.IsShown());
    // A player who is not spectating keeps the unit it chose.
    cUnit* second = Unit("second");
    selector.SetSelectedUnit(second);
    selector.UpdateSpectating(&notice);
    EXPECT_EQ(GetControlledEntity(), second);

    // A world without spectators leaves the notice alone.
    world.spectatorEnabled = false;
    open->deadMeat = true;
    second->deadMeat = true;
    selector.UpdateSpectating(&notice);
    EXPECT_TRUE(world.players[0]->spectating);
    EXPECT_FALSE(notice.IsShown());
}

TEST_F(SelectorTest, TheCrewInputTakesABombersLeaderToTheGunnerAndBack) {
    auto* squadron = new MPlaneSquadron();
    squadron->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    cUnit* bomber = Unit("bomber", 16, {EntityType::kPlane});
    squadron->SetPlane(0, bomber);
    auto* fighters = new MPlaneSquadron();
    fighters->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    cUnit* fighter = Unit("fighter", 19, {EntityType::kPlane});
    fighters->SetPlane(0, fighter);
    GISelector& selector = Selector();

    // The pilot's view of a fighter has no gunner's position; nothing without a press.
    SetPlayerUnit(fighters);
    selector.OnInterfaceSelected(INTF_PLANE, fighter);
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    EXPECT_EQ(view.RequestedInterface(), 0);

    SetPlayerUnit(squadron);
    selector.OnInterfaceSelected(INTF_PLANE, bomber);
    selector.HandleCrewToggle(false);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    // Over the map the input waits.
    view.mapShown = true;
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    view.mapShown = false;

    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 1);
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANEBOMBER);
    EXPECT_EQ(view.RequestedEntity(), bomber);
    // The gunner's switch is not remembered: the way back is the pilot's view.
    selector.OnInterfaceSelected(INTF_PLANEBOMBER, bomber);
    EXPECT_EQ(selector.LastInterfaceId(), INTF_PLANE);
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANE);
    EXPECT_EQ(view.RequestedEntity(), bomber);

    // From the gunner's view (the interface shown first) to the pilot's only when the pilot's seat
    // is open to the local player.
    selector.OnInterfaceSelected(INTF_PLANEBOMBER, bomber);
    squadron->roleAvailable[8] = SGameEntity::kRoleClosed;
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    squadron->roleAvailable[8] = SGameEntity::kRoleOpen;
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 1);
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANE);
    SetPlayerUnit(nullptr);
}

// A squadron whose gunners the mission forces to their guns: a large reconnaissance plane's leader
// takes the gunner's view by itself, at once and once, and the crew input never brings the pilot's
// back; the pilot's seat of the local player admits the way back otherwise.
TEST_F(SelectorTest, ForcedGunnersTakeTheGunnersViewAtOnceAndKeepIt) {
    auto* squadron = new MPlaneSquadron();
    squadron->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    squadron->Activate();
    ASSERT_NE(squadron->GameUnit(), nullptr);
    cUnit* recon = Unit("recon", 22, {EntityType::kPlane});
    squadron->SetPlane(0, recon);
    GISelector& selector = Selector();
    SetPlayerUnit(squadron);

    // Unforced, the pilot's seat of the local player admits the gunner's way back.
    selector.OnInterfaceSelected(INTF_PLANEBOMBER, recon);
    squadron->roleAvailable[8] = 0;
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 1);
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANE);
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 0);

    squadron->GameUnit()->forcedGunnerMode = true;
    selector.OnInterfaceSelected(INTF_PLANE, recon);
    selector.HandleCrewToggle(false);
    EXPECT_EQ(selector.CrewToggleState(), 1) << "without a press";
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANEBOMBER);
    EXPECT_EQ(view.RequestedEntity(), recon);
    // The press is ignored while the gunner's view holds.
    selector.HandleCrewToggle(true);
    EXPECT_EQ(selector.CrewToggleState(), 1);
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANEBOMBER);
    // Coming from the gunner's view the forced squadron has no pilot's view to go to.
    selector.SetCrewToggleState(0);
    selector.OnInterfaceSelected(INTF_PLANEBOMBER, recon);
    selector.HandleCrewToggle(false);
    EXPECT_EQ(selector.CrewToggleState(), 0);
    EXPECT_EQ(view.RequestedInterface(), INTF_PLANEBOMBER);
    SetPlayerUnit(nullptr);
}

TEST_F(SelectorTest, ASessionsSelectionByNetworkIdWaitsUntilTheUnitIsThereAndAlive) {
    cUnit* escort = Unit("escort");
    cUnit* shadow = Unit("shadow", EntityType::kSubmarine, {EntityType::kShip});
    shadow->active = false;
    cUnit* raider = Unit("raider");
    raider->party = Party::kAxis;
    GISelector& selector = Selector();
    selector.ApplySelection();
    selector.Show();
    ASSERT_EQ(GetControlledEntity(), escort);
    // An id nobody holds yet, then the unit's while it is not active: looked for again each time.
    constexpr int32_t kNobodysId = 4000;
    ASSERT_EQ(GetObjectById(kNobodysId), nullptr);
    selector.SetPendingNetId(kNobodysId);
    selector.Update(0.0f);
    EXPECT_EQ(selector.PendingNetId(), kNobodysId);
    selector.SetPendingNetId(shadow->Id());
    selector.Update(0.0f);
    EXPECT_EQ(selector.PendingNetId(), shadow->Id());
    EXPECT_EQ(GetControlledEntity(), escort);
    shadow->active = true;
    selector.Update(0.0f);
    EXPECT_EQ(selector.PendingNetId(), 0);
    EXPECT_EQ(GetControlledEntity(), shadow);
    EXPECT_EQ(view.RequestedInterface(), INTF_SCENE3D);
    EXPECT_EQ(view.RequestedEntity(), shadow);
    // A unit the player may not take is dropped from the request and changes nothing.
    selector.SetPendingNetId(raider->Id());
    selector.Update(0.0f);
    EXPECT_EQ(selector.PendingNetId(), 0);
    EXPECT_EQ(GetControlledEntity(), shadow);
}

TEST_F(SelectorTest, AShipLeftForAnotherUnitLeavesTheBinocularsAndTurnsItsTurretsToTheirRestAngles) {
    auto* turretClass = new MSTGun();
    turretClass->horzRotSpeed = turretClass->vertRotSpeed = 1.0f;
    auto* shipClass = new MVehicleClass(3, cString("Testboat"));
    auto* platform = NewOpenPlatform();
    platform->restHorzAngle = 0.5f;
    platform->restVertAngle = 0.1f;
    shipClass->platforms.push_back(platform);
    auto* escort = new MShip();
    escort->SetVehicleClass(shipClass);
    shipClass->Release();
    escort->SetName("escort");
    escort->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    escort->active = true;
    escort->party = Party::kAllied;
    auto* turret = new MTurningGun(36);
    turret->SetDeviceClass(turretClass);
    turretClass->Release();
    turret->SetParent(escort);
    cUnit* shadow = Unit("shadow", EntityType::kSubmarine, {EntityType::kShip});

    GISelector& selector = Selector();
    selector.SetControlledUnit(escort);
    ASSERT_EQ(GetControlledEntity(), escort);
    turret->targetHorz = -0.7f;
    turret->targetVert = 0.6f;
    escort->SetFireEffectsHidden(true); // through the binoculars
    selector.SetControlledUnit(shadow);
    EXPECT_EQ(GetControlledEntity(), shadow);
    EXPECT_FALSE(escort->fireEffectsHidden);
    EXPECT_FLOAT_EQ(turret->targetHorz, 0.5f);
    EXPECT_FLOAT_EQ(turret->targetVert, 0.1f);
    // Taking the ship over aims nothing.
    turret->targetHorz = -0.7f;
    selector.SetControlledUnit(escort);
    EXPECT_FLOAT_EQ(turret->targetHorz, -0.7f);
}

TEST_F(SelectorTest, ThePowerUpIconsListWhatActsOnTheControlledUnitTheTimedOnesWithTheirTimeLeft) {
    cPanelGui gui;
    MPowerupManager::SetGameLookups(
        [](const SEntity* entity) {
            const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
            return vehicle ? vehicle->ownerSlot : 8;
        },
        [](int32_t player) { return player < 4 ? 0 : 1; });
    // The selector asks the game's manager (the fixture's teardown removes it).
    MPowerupManager& manager = *MPowerupManager::GetOrCreate();
    {
        cScriptContext context;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        ASSERT_EQ(context.DoString("PowerupClasses = {[2] = {Boost = {"
                                   "  Steam = {targetType = 4, duration = 30, multipliers = {[4] = 1.5}},"
                                   "  Last = {targetType = 4, duration = 30, multipliers = {[5] = 1.5}},"
                                   "  Idle = {targetType = 4, duration = 30, multipliers = {[4] = 1.5}}}},"
                                   "  [3] = {Command = {School = {targetType = 4, multipliers = {[8] = 1.25},"
                                   "  allied = {mapIconPicture = 'gui/school_us'},"
                                   "  japanese = {mapIconPicture = 'gui/school_jp'}}}}}"),
                  0);
        manager.ReadClasses(context.Globals().Field("PowerupClasses"));
    }
    GetWorldClock().worldTime = 100.0f;
    cUnit* escort = Unit("escort");
    escort->ownerSlot = 0;
    cUnit* headquarters = Unit("headquarters");
    headquarters->ownerSlot = 0;
    MPowerupBinding binding{headquarters, manager.FindClass(cString("School"))};
    manager.GrantFromBinding(&binding);
    // A use of Steam runs with two more left, Last's only use runs; Idle is held but not used.
    ASSERT_TRUE(manager.Use(manager.Add(0, cString("Steam"), 3), 0, nullptr));
    ASSERT_TRUE(manager.Use(manager.Add(0, cString("Last"), 1), 0, nullptr));
    manager.Add(0, cString("Idle"), 2);
    GetWorldClock().worldTime = 106.0f;

    GISelector& selector = Selector();
    selector.RebuildPowerupIcons();
    EXPECT_TRUE(selector.PowerupIcons().empty()) << "no unit controlled";
    selector.SetControlledUnit(escort);
    selector.RebuildPowerupIcons();
    // One icon a power-up, however many uses it has left.
    ASSERT_EQ(selector.PowerupIcons().size(), 3u);
    ASSERT_EQ(selector.PowerupCircles().size(), 2u);
    // Down the right edge from 0.26, a template's height (0.0533) and 1/72 apart.
    const float step = 0.0533f + 1.0f / 72.0f;
    const cGuiElement* school = selector.PowerupIcons()[0];
    const cGuiElement* steam = selector.PowerupIcons()[1];
    EXPECT_TRUE(school->IsShown()) << "the template stays hidden, its clones show";
    EXPECT_NEAR(school->GetPosition().x, 0.935f, 1e-6f);
    EXPECT_NEAR(school->GetPosition().y, 0.26f + step, 1e-6f);
    EXPECT_NEAR(steam->GetPosition().y, 0.26f + 2.0f * step, 1e-6f);
    EXPECT_NEAR(selector.PowerupIcons()[2]->GetPosition().y, 0.26f + 3.0f * step, 1e-6f);
    EXPECT_EQ(school->GetPosition().z, -100.0f);
    const auto* picture = ClassCast<cGuiIcon>(const_cast<cGuiElement*>(school));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetCurrentState(), 1);
    ASSERT_NE(picture->GetState(1), nullptr);
    EXPECT_STREQ(picture->GetState(1)->textureName.CStr(), "gui/school_us");
    // The circle just above the timed icon, filled to the part of its 30 s left: 24 / 30.
    const auto* circle = ClassCast<cGuiSection>(selector.PowerupCircles()[0]);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetPosition().y, steam->GetPosition().y - 1.0f / 120.0f, 1e-6f);
    EXPECT_EQ(circle->GetPosition().z, -99.0f);
    EXPECT_NEAR(circle->GetValue(), 0.8f, 1e-5f);
    // Shown, the selector rebuilds them at its first update and then every second one: the timed
    // ones' end shows one update late.
    selector.Show();
    selector.Update(0.0f);
    EXPECT_EQ(selector.PowerupIcons().size(), 3u);
    GetWorldClock().worldTime = 131.0f;
    selector.Update(0.0f);
    EXPECT_EQ(selector.PowerupIcons().size(), 3u);
    selector.Update(0.0f);
    EXPECT_EQ(selector.PowerupIcons().size(), 1u);
    EXPECT_TRUE(selector.PowerupCircles().empty());
    selector.Hide();
    EXPECT_TRUE(selector.PowerupIcons().empty());
    // Another player's unit is not reached by the local player's power-ups.
    escort->ownerSlot = 1;
    selector.RebuildPowerupIcons();
    EXPECT_TRUE(selector.PowerupIcons().empty());

    manager.RemoveBinding(&binding);
    GetWorldClock().worldTime = 0.0f;
    MPowerupManager::SetGameLookups(nullptr, nullptr);
    SetPlayerUnit(nullptr);
    view.selector.reset();
}

TEST_F(SelectorTest, BadgesTheScoringGrantsShowAsNoticesOneAfterTheOther) {
    cPanelGui gui;
    gui.folder.Write("Scripts/datatables/Achievements.lua",
                     "Achievements = {\n"
                     "  BU_DM = {Name = 'ach.bu_dm', GUITexture = 'interface/gui/medals/bu_dm.dds'},\n"
                     "  BU_SS = {Name = 'ach.bu_ss', GUITexture = 'interface/gui/medals/bu_ss.dds'},\n"
                     "}\n");
    LoadAchievements();
    MScoring scoring;
    cStubGameFlow flow;
    flow.scoringEvents = &scoring;
    world.flow = &flow;
    scoring.awardNotices = {cString("BU_DM"), cString("BU_SS")};
    GISelector& selector = Selector();
    selector.Show();
    selector.Update(0.02f);
    EXPECT_TRUE(scoring.awardNotices.empty()) << "taken by the HUD";
    EXPECT_EQ(selector.Panel().MedalText(), "ach.bu_dm");
    EXPECT_EQ(selector.Panel().MedalTexture(), "interface/fe/medals/bu_dm.dds");
    EXPECT_EQ(selector.Panel().AwardsWaiting(), 1u);
    // The second follows seven seconds later.
    for (int i = 0; i < 13; ++i)
        selector.Update(0.5f);
    EXPECT_EQ(selector.Panel().MedalText(), "ach.bu_dm");
    selector.Update(0.5f);
    EXPECT_EQ(selector.Panel().MedalText(), "ach.bu_ss");
    // The screen made again starts without a notice showing: the next one comes at once.
    EXPECT_GT(selector.Panel().AwardTimer(), 0.0f);
    selector.Hide();
    selector.Create();
    EXPECT_EQ(selector.Panel().AwardTimer(), 0.0f);
    world.flow = nullptr;
    ReleaseAchievements();
}

// The air base and shipyard screens read the step inputs themselves while a unit is controlled;
// over the map the inputs step the units again.
TEST_F(SelectorTest, TheBaseScreensKeepTheStepInputsExceptOverTheMap) {
    cUnit* escort = Unit("escort");
    Unit("carrier");
    GISelector& selector = Selector();
    selector.ApplySelection();
    ASSERT_EQ(GetControlledEntity(), escort);
    view.map = std::make_unique<GIMap>();
    const struct {
        int32_t requested;
        bool mapShown;
        bool steps;
    } cases[] = {
        {INTF_AIRBASE, false, false}, {INTF_SHIPYARD, false, false}, {INTF_AIRBASE, true, true},
        {INTF_SHIPYARD, true, true},  {INTF_CAPTAIN, false, true},
    };
    for (const auto& c : cases) {
        view.SelectInterface(c.requested, escort);
        view.map->shouldBeVisible = c.mapShown;
        selector.SetPosition({false, 0});
        selector.HandleSelectionInput(true, false, false, false);
        EXPECT_EQ(selector.SelectionChanged(), c.steps) << c.requested << (c.mapShown ? " over the map" : "");
        EXPECT_EQ(selector.Position().index, c.steps ? 1 : 0) << c.requested;
        selector.RebuildUnitLists();
        SetPlayerUnit(escort);
    }
    view.map.reset();
}

TEST(LimboTest, EachKillReasonNamesItsMessage) {
    const struct {
        int32_t reason;
        const char* key;
    } cases[] = {
        {KillReason::kHarm, "kill.harm"},     {KillReason::kSoft, "kill.soft"},
        {KillReason::kSoftRemove, "kill.soft"}, {KillReason::kSell, "kill.sold"},
        {KillReason::kExitZone, "kill.exited"}, {KillReason::kLanded, "kill.landed"},
        {KillReason::kNone, "kill.other"},    {KillReason::kEditor, "kill.other"},
        {99, "kill.other"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GILimbo::ReasonKey(c.reason).CStr(), c.key) << c.reason;
}

TEST_F(SelectorTest, LimboSaysHowTheUnitWentAndTheNextUnitKeyTakesTheNextInASession) {
    cPanelGui gui;
    cUnit* escort = Unit("escort");
    cUnit* shadow = Unit("shadow");
    GISelector& selector = Selector();
    view.limbo = std::make_unique<GILimbo>(view);
    GILimbo& limbo = *view.limbo;
    limbo.Create();
    ASSERT_NE(limbo.ReasonLine(), nullptr);
    ASSERT_NE(limbo.HintLine(), nullptr);
    selector.SetSelectedUnit(escort);
    view.Update(0.0f);
    // In a session's view the player waits in limbo until he takes the next unit himself.
    view.inSession = true;
    cInputActionMap* input = GetInputManager();
    for (const int32_t action : GILimbo::kNextUnitActions)
        ASSERT_TRUE(input->DefineAction(action, {-1}, false));
    input->Update(0.02f);
    escort->Remove(KillReason::kHarm);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(view.RequestedInterface(), INTF_LIMBO);
    view.Update(0.0f);
    ASSERT_EQ(view.ShownInterface(), INTF_LIMBO);
    limbo.Show();
    EXPECT_STREQ(limbo.ReasonLine()->GetTextKey().CStr(), "kill.harm");
    EXPECT_STREQ(limbo.HintLine()->GetTextKey().CStr(), "ingame.limbo_next");
    limbo.Update(0.02f);
    EXPECT_EQ(GetControlledEntity(), nullptr) << "no key, no unit";
    input->Update(0.02f);
    input->InjectActionPress(GISelector::kPreviousMember, 1.0f, cString());
    limbo.Update(0.02f);
    ASSERT_EQ(GetControlledEntity(), shadow);
    EXPECT_EQ(view.RequestedInterface(), INTF_SCENE3D);
    limbo.Hide();
    EXPECT_EQ(limbo.Reason(), 0) << "the next loss sets its own";

    // The last unit sold: limbo names the sale and that nothing is left.
    view.Update(0.0f);
    limbo.EnterLimbo(cLimboView::kReasonSell);
    shadow->Remove(KillReason::kSell);
    SEntity::ProcessKillsAndRemovals();
    view.Update(0.0f);
    limbo.Show();
    EXPECT_STREQ(limbo.ReasonLine()->GetTextKey().CStr(), "kill.sold");
    EXPECT_STREQ(limbo.HintLine()->GetTextKey().CStr(), "ingame.limbo_none");
    input->Update(0.02f);
    input->InjectActionPress(GISelector::kNextUnit, 1.0f, cString());
    EXPECT_TRUE(limbo.CheckNextUnitInput());
    EXPECT_EQ(GetControlledEntity(), nullptr);
    limbo.Hide();
    view.limbo.reset();
}
