// The order cross's share of the in-game view's input: the base key opens and leaves a base's own
// interface for the unit that has one, the back key leaves it (but not while the objectives are
// open), the cross keeps the gun HUD suspended while it is up and gives it back when it closes, and
// it does not open while the support screen, the formation overlay or the other crew seat holds the
// view; the ping key opens the ping cross once the last ping's cool-down has run out. While a cross
// is up its input groups are action list 3, and the pause menu closes it.
#include "screens/OverlayShortcut.h"

#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "mission/HintSystem.h"
#include "mission/PingList.h"
#include "net/MultiPlayer.h"
#include "screens/ScreenTable.h"
#include "screens/hud/CameraControl.h"
#include "screens/hud/Selector.h"
#include "screens/hud/SupportManager.h"
#include "screens/map/Formation.h"
#include "screens/map/Objectives.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "support/ActionSetRecorder.h"
#include "support/FakeHintHost.h"
#include "support/ScriptFolder.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class cBase : public SGameEntity {
public:
    explicit cBase(int32_t code) : SGameEntity(true, 0) { type = code; }
};

class OverlayShortcutRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        g_InGameView = std::make_unique<GVInGame>();
        cInputActionMap* input = GetInputManager();
        for (int32_t action : {G::kBackAction, G::kBaseAction, G::kOrdersAction})
            input->DefineAction(action, {-1}, false);
    }
    void TearDown() override {
        g_InGameView.reset();
        SetPlayerUnit(nullptr);
        world.worldObjects.reset();
        DestroySingletons();
    }
    using G = GIOverlayShortcut;
    SEntity* Unit(int32_t code) {
        auto* entity = new cBase(code);
        entity->Insert(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        return entity;
    }
    // One frame of the cross's input with the key newly pressed.
    void Press(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->InjectActionPress(action, 1.0f, cString(""));
        g_InGameView->overlayShortcut->HandleInput(0.05f);
        input->ResetAction(action);
        g_InGameView->CarryOutPendingSwitch();
    }
    int32_t Shown() const { return g_InGameView->ShownInterface(); }

    GameWorld world;
};

} // namespace

TEST_F(OverlayShortcutRoutingTest, TheBaseKeyOpensAndLeavesTheBaseInterfaceOfAUnitThatHasOne) {
    const struct {
        int32_t code;
        int32_t opened;
    } cases[] = {{9, INTF_AIRBASE}, {69, INTF_AIRBASE}, {70, INTF_SHIPYARD}, {EntityType::kShip, INTF_SCENE3D}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        g_InGameView->SelectInterface(INTF_SCENE3D, nullptr);
        g_InGameView->CarryOutPendingSwitch();
        SetPlayerUnit(Unit(c.code));
        Press(G::kBaseAction);
        EXPECT_EQ(g_InGameView->RequestedInterface(), c.opened);
        if (c.opened == INTF_SCENE3D) continue;
        EXPECT_EQ(Shown(), c.opened);
        // Pressed again, the unit's view comes back.
        Press(G::kBaseAction);
        EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_SCENE3D);
    }
}

TEST_F(OverlayShortcutRoutingTest, TheBackKeyLeavesTheBaseInterfaceUnlessTheObjectivesAreOpen) {
    SetPlayerUnit(Unit(70));
    Press(G::kBaseAction);
    ASSERT_EQ(Shown(), INTF_SHIPYARD);
    GIObjectives objectives;
    objectives.Create();
    objectives.Show();
    objectives.SetExpanded(true, false);
    Press(G::kBackAction);
    EXPECT_EQ(Shown(), INTF_SHIPYARD) << "the open objectives take the back key";
    objectives.SetExpanded(false, false);
    Press(G::kBackAction);
    // Back to the shipyard's unit view.
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_SCENE3D);
    EXPECT_EQ(Shown(), INTF_SHIPYARD_STAREDUMB);
    // Elsewhere the back key leaves the view as it is.
    Press(G::kBackAction);
    EXPECT_EQ(Shown(), INTF_SHIPYARD_STAREDUMB);
}

TEST_F(OverlayShortcutRoutingTest, TheOpenCrossSuspendsTheGunHudAndItsCloseResumesIt) {
    SetPlayerUnit(Unit(EntityType::kShip));
    GIGunControl& guns = *g_InGameView->gunControl;
    const GIPlaneCommon& plane = *g_InGameView->planeCommon;
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    ASSERT_TRUE(cross.IsShown());
    EXPECT_FALSE(guns.IsSuspended()) << "the opening frame";
    EXPECT_TRUE(plane.crosshairVisible);
    g_InGameView->overlayShortcut->HandleInput(0.05f);
    EXPECT_TRUE(guns.IsSuspended());
    EXPECT_FALSE(plane.crosshairVisible) << "the plane HUD's crosshair hides with the gun HUD";
    cross.Close();
    EXPECT_FALSE(guns.IsSuspended());
    EXPECT_TRUE(plane.crosshairVisible);
    EXPECT_FALSE(cross.IsShown());
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
}

TEST_F(OverlayShortcutRoutingTest, TheOrdersKeyOpensNoCrossWhileTheSupportScreenTheFormationOrTheCrewSeatHasIt) {
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    g_InGameView->supportManager = std::make_unique<GISupportManager>();
    g_InGameView->supportManager->shouldBeVisible = true;
    Press(G::kOrdersAction);
    EXPECT_FALSE(cross.IsShown()) << "the support screen is wanted";
    g_InGameView->supportManager->shouldBeVisible = false;
    g_InGameView->formationScreen = std::make_unique<GIFormation>();
    g_InGameView->formationScreen->isShown = true;
    Press(G::kOrdersAction);
    EXPECT_FALSE(cross.IsShown()) << "the formation overlay is shown";
    g_InGameView->formationScreen->isShown = false;
    g_InGameView->selector = std::make_unique<GISelector>(*g_InGameView);
    g_InGameView->selector->SetCrewToggleState(1);
    Press(G::kOrdersAction);
    EXPECT_FALSE(cross.IsShown()) << "the view shows a plane's other crew seat";
    g_InGameView->selector->SetCrewToggleState(0);
    Press(G::kOrdersAction);
    EXPECT_TRUE(cross.IsShown());
}

// With the full hints on, the orders key's first press explains the cross instead of opening it; a
// press while that explanation is on screen does nothing, and once it has been seen the key opens
// the cross.
TEST_F(OverlayShortcutRoutingTest, TheFirstOrdersPressExplainsTheCrossAndALaterOneOpensIt) {
    cScriptFolder folder;
    folder.Write(MHintSystem::kFileName,
                 "HintSystemMessages = { SYSTEM = { Unit = { { id = 'ORDER1STUSE', Title = 'T', Description = 'D',"
                 " storingrule = 'unique' } } }, OTHER = { Single = {}, Multi = {} } }\n");
    FakeHintHost host;
    auto hints = std::make_unique<MHintSystem>();
    hints->SetHost(&host);
    hints->Load();
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    EXPECT_FALSE(cross.IsShown());
    EXPECT_STREQ(hints->GetActiveHintId().CStr(), "ORDER1STUSE");
    hints->AddStoredHint(cString("ORDER1STUSE"));
    Press(G::kOrdersAction);
    EXPECT_FALSE(cross.IsShown()) << "the explanation is still on screen";
    hints->ClearActiveHint();
    Press(G::kOrdersAction);
    EXPECT_TRUE(cross.IsShown());
}

// The centre's fade ends the cross in a quarter second (four frames of 1/16 s keep the sums
// exact), but not while the formation overlay that its south arm opens is wanted on screen.
TEST_F(OverlayShortcutRoutingTest, TheCrossFadesOnlyWhileTheFormationOverlayIsNotWanted) {
    constexpr float kFrame = 0.0625f;
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    ASSERT_TRUE(cross.IsShown());
    cross.opening = false;
    cross.closing = true;
    g_InGameView->formationScreen = std::make_unique<GIFormation>();
    g_InGameView->formationScreen->shouldBeVisible = true;
    for (int32_t frame = 0; frame < 10; ++frame)
        cross.Update(kFrame);
    EXPECT_TRUE(cross.IsActive()) << "held while the formation overlay is wanted";
    g_InGameView->formationScreen->shouldBeVisible = false;
    for (int32_t frame = 0; frame < 3; ++frame)
        cross.Update(kFrame);
    EXPECT_TRUE(cross.IsActive());
    cross.Update(kFrame);
    EXPECT_FALSE(cross.IsActive());
}

TEST_F(OverlayShortcutRoutingTest, ACrossKeepsItsInputGroupsAsActionListThreeUntilItOrThePauseMenuClosesIt) {
    auto recorder = std::make_unique<cActionSetRecorder>();
    const cActionSetRecorder& host = *recorder;
    g_InGameView->pause = std::make_unique<GIPause>();
    g_InGameView->pause->AdoptHost(std::move(recorder));
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    ASSERT_TRUE(cross.IsActive());
    EXPECT_EQ(host.lists[3], (std::vector<int32_t>{24, 25})) << "the cross keys and the pointing";
    cross.Close();
    EXPECT_TRUE(host.lists[3].empty());
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());

    // The ping cross points nowhere: its keys alone.
    world.session.SetMode(MMultiPlayer::kModeHost);
    GetInputManager()->DefineAction(G::kPingAction, {-1}, false);
    MPingList pings;
    cross.SetPingList(&pings);
    Press(G::kPingAction);
    ASSERT_TRUE(cross.IsShown());
    EXPECT_EQ(host.lists[3], std::vector<int32_t>{24});
    cross.Close();
    world.session.SetMode(MMultiPlayer::kModeNone);

    // The pause menu closes an open orders cross before it keeps the layer and the list to give
    // back.
    Press(G::kOrdersAction);
    ASSERT_TRUE(cross.IsActive());
    g_InGameView->pause->Open();
    EXPECT_FALSE(cross.IsActive());
    EXPECT_FALSE(cross.IsShown());
    EXPECT_TRUE(host.lists[3].empty());
    g_InGameView->pause->Resume();
    EXPECT_TRUE(host.lists[3].empty()) << "the resumed game gets no cross back";
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
}

TEST_F(OverlayShortcutRoutingTest, TheReleaseThatGivesTheOrderGivesThePlayKeysBackWhileTheCrossFades) {
    auto recorder = std::make_unique<cActionSetRecorder>();
    const cActionSetRecorder& host = *recorder;
    g_InGameView->pause = std::make_unique<GIPause>();
    g_InGameView->pause->AdoptHost(std::move(recorder));
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    ASSERT_EQ(host.lists[3], (std::vector<int32_t>{24, 25}));
    // Held for a frame more, then let go: the update after the press reads the release.
    cInputActionMap* input = GetInputManager();
    input->ForceActionValue(G::kOrdersAction, 1.0f);
    cross.HandleInput(0.05f);
    EXPECT_FALSE(cross.closing) << "still held";
    input->Update(0.05f);
    ASSERT_TRUE(input->WasReleased(G::kOrdersAction));
    cross.HandleInput(0.05f);
    ASSERT_TRUE(cross.closing);
    EXPECT_TRUE(cross.IsShown()) << "the cross fades on screen";
    EXPECT_TRUE(host.lists[3].empty()) << "a pause key pressed in the fade would not be heard";
    for (int32_t frame = 0; frame < 20 && cross.IsActive(); ++frame)
        cross.Update(0.05f);
    EXPECT_FALSE(cross.IsShown());
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
}

TEST_F(OverlayShortcutRoutingTest, TheBackKeyInTheFrameOfTheReleaseCancelsTheCrossAndLosesNoRelease) {
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    ASSERT_TRUE(cross.IsShown());
    cross.sector = G::kNorth;
    cInputActionMap* input = GetInputManager();
    input->ForceActionValue(G::kOrdersAction, 1.0f);
    input->Update(0.05f);
    input->InjectActionPress(G::kBackAction, 1.0f, cString(""));
    ASSERT_TRUE(input->WasReleased(G::kOrdersAction));
    cross.HandleInput(0.05f);
    EXPECT_TRUE(cross.closing) << "the release was lost: the cross stays up";
    EXPECT_EQ(cross.sector, G::kCentre) << "the back key cancels";
}

TEST_F(OverlayShortcutRoutingTest, ThePingKeyOpensThePingCrossOnceTheCoolDownHasRunOut) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    GetInputManager()->DefineAction(G::kPingAction, {-1}, false);
    SetPlayerUnit(Unit(EntityType::kShip));
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    MPingList pings;
    cross.SetPingList(&pings);
    world.gameTime = 1.0f;
    ASSERT_TRUE(pings.SendMapPing(0, 10.0f, 20.0f));
    world.gameTime = 8.9f;
    Press(G::kPingAction);
    EXPECT_FALSE(cross.IsShown()) << "0.1 s of the cool-down left";

    // Opening the ping cross closes the other overlays and puts the binoculars down.
    g_InGameView->cameraControl = std::make_unique<GICameraControl>();
    GICameraControl& camera = *g_InGameView->cameraControl;
    camera.SetViewMode(GICameraControl::kBinocularView);
    SetInterfaceLayer3({GIObjectives::GIID_OBJECTIVES});
    world.gameTime = 9.0f;
    Press(G::kPingAction);
    EXPECT_TRUE(cross.IsShown());
    EXPECT_EQ(cross.openingAction, G::kPingAction);
    EXPECT_FALSE(cross.IsActive()) << "the ping cross neither opens for orders nor closes";
    EXPECT_EQ(cScreenTable::Instance()->Layer(3), std::vector<int32_t>{G::GIID_OVERLAYSHORTCUT});
    EXPECT_FALSE(camera.IsBinocularView());
    world.session.SetMode(MMultiPlayer::kModeNone);
}

// A squadron whose travel altitude a script holds takes no orders: its open cross closes with the
// overlays and the map, and the orders key opens none until the hold ends.
TEST_F(OverlayShortcutRoutingTest, ASquadronHeldByItsScriptClosesTheCrossAndTheMapAndTakesNoOrders) {
    auto* squadron = new MPlaneSquadron();
    squadron->Insert(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    SetPlayerUnit(squadron);
    GIOverlayShortcut& cross = *g_InGameView->overlayShortcut;
    cross.Create();
    Press(G::kOrdersAction);
    ASSERT_TRUE(cross.IsShown());
    g_InGameView->overlayShortcut->HandleInput(0.05f);
    ASSERT_TRUE(g_InGameView->gunControl->IsSuspended());
    g_InGameView->SelectInterface(INTF_MAP, squadron);
    g_InGameView->CarryOutPendingSwitch();
    ASSERT_EQ(Shown(), INTF_MAP);

    squadron->travelAltHold = true;
    g_InGameView->overlayShortcut->HandleInput(0.05f);
    g_InGameView->CarryOutPendingSwitch();
    EXPECT_FALSE(cross.IsShown());
    EXPECT_FALSE(cross.IsActive());
    EXPECT_FALSE(g_InGameView->gunControl->IsSuspended());
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_SCENE3D) << "the map closes";
    Press(G::kOrdersAction);
    EXPECT_FALSE(cross.IsShown()) << "held: no cross";

    squadron->travelAltHold = false;
    Press(G::kOrdersAction);
    EXPECT_TRUE(cross.IsShown());
}

// The back key closes a wanted support screen at once (it is never found closing) and ends its
// overlay layer; only the next press leaves the base interface.
TEST_F(OverlayShortcutRoutingTest, TheBackKeyClosesTheSupportScreenBeforeItLeavesTheBaseInterface) {
    SetPlayerUnit(Unit(70));
    Press(G::kBaseAction);
    ASSERT_EQ(Shown(), INTF_SHIPYARD);
    g_InGameView->supportManager = std::make_unique<GISupportManager>();
    GISupportManager& support = *g_InGameView->supportManager;
    support.shouldBeVisible = true;
    SetInterfaceLayer3({GISupportManager::GIID_SUPPORTMANAGER});
    Press(G::kBackAction);
    EXPECT_FALSE(support.ShouldBeVisible());
    EXPECT_FALSE(support.IsClosing());
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
    EXPECT_EQ(Shown(), INTF_SHIPYARD) << "the press went to the support screen";
    Press(G::kBackAction);
    EXPECT_EQ(Shown(), INTF_SHIPYARD_STAREDUMB);
}
