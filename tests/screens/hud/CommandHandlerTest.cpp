// The command handler and the small HUD screens around it: the order a map click gives, the
// countdown that lets the map's select click cancel it, the reset of the target cycle with the input
// levels of the order modes, the unit the damage inspector watches, and the screens the in-game view
// makes and puts on layer 1 for each interface.
#include "screens/hud/CommandHandler.h"

#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "screens/Limbo.h"
#include "screens/ScreenTable.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "net/MultiPlayer.h"
#include "support/NetTestEntity.h"
#include "support/StubGameFlow.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/weapons/DamageInspector.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<cNetTestEntity> UnitOf(int32_t party, float x, float z) {
    auto unit = std::make_unique<cNetTestEntity>();
    unit->party = party;
    unit->SetLocalPosition(cVector3{x, 0.0f, z});
    return unit;
}

class CommandHandlerTest : public ::testing::Test {
protected:
    void TearDown() override {
        handler.reset();
        DestroySingletons();
    }

    // A frame on the map: the order key clicked or not, over the unit (or none) at the map point.
    GICommandHandler::sMapInput OnMap(bool clicked, SEntity* hovered, bool pointValid = true) {
        GICommandHandler::sMapInput input;
        input.mapShown = true;
        input.orderClicked = clicked;
        input.hovered = hovered;
        input.mapPoint = {700.0f, 0.0f, -300.0f};
        input.mapPointValid = pointValid;
        return input;
    }

    std::unique_ptr<GICommandHandler> handler = std::make_unique<GICommandHandler>();
};

} // namespace

TEST_F(CommandHandlerTest, AMapClickAttacksAnotherPartysUnitAndMovesToAnOwnUnitOrTheMapPoint) {
    auto own = UnitOf(0, 10.0f, 20.0f);
    auto friendly = UnitOf(0, 1500.0f, 2500.0f);
    auto enemy = UnitOf(1, -400.0f, 900.0f);
    const cVector3 point{700.0f, 0.0f, -300.0f};
    const struct {
        const char* what;
        SEntity* controlled;
        SEntity* hovered;
        bool pointValid;
        UnitOrderType* order;
        SEntity* entity;
        cVector3 at;
    } cases[] = {
        {"an enemy under the cursor", own.get(), enemy.get(), true, &g_orderKinds.attackmove, enemy.get(), {}},
        {"an enemy without a map point", own.get(), enemy.get(), false, &g_orderKinds.attackmove, enemy.get(), {}},
        {"a unit of its own party",
         own.get(),
         friendly.get(),
         true,
         &g_orderKinds.moveto,
         nullptr,
         {1500.0f, 0.0f, 2500.0f}},
        {"the map point", own.get(), nullptr, true, &g_orderKinds.moveto, nullptr, point},
        {"the controlled unit itself", own.get(), own.get(), true, &g_orderKinds.moveto, nullptr, point},
        {"no place", own.get(), nullptr, false, nullptr, nullptr, {}},
        {"no controlled unit", nullptr, enemy.get(), true, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderTarget target;
        target.SetPoint({1.0f, 2.0f, 3.0f});
        EXPECT_EQ(GICommandHandler::ChooseMapOrder(c.controlled, c.hovered, point, c.pointValid, target), c.order);
        EXPECT_EQ(target.hasEntity, c.entity != nullptr);
        if (c.entity) {
            EXPECT_EQ(target.entity, c.entity);
            EXPECT_FALSE(target.hasPoint);
            continue;
        }
        EXPECT_EQ(target.hasPoint, c.order != nullptr);
        EXPECT_FLOAT_EQ(target.GetPoint().x, c.at.x);
        EXPECT_FLOAT_EQ(target.GetPoint().z, c.at.z);
    }
}

// The order line says what a click would give: an attack on another party's unit, a move to an own
// unit or the map point, nothing without a place or a unit, and nothing off the map. On the map it
// shows by itself, the handler's own layer being covered there.
TEST_F(CommandHandlerTest, TheOrderLineOnTheMapSaysWhatAClickWouldGive) {
    auto own = UnitOf(0, 10.0f, 20.0f);
    auto friendly = UnitOf(0, 1500.0f, 2500.0f);
    auto enemy = UnitOf(1, -400.0f, 900.0f);
    const struct {
        const char* what;
        GICommandHandler::sMapInput input;
        SEntity* controlled;
        const char* hint;
    } cases[] = {
        {"an enemy", OnMap(false, enemy.get()), own.get(), GICommandHandler::kAttackHint},
        {"an own unit", OnMap(false, friendly.get()), own.get(), GICommandHandler::kMoveHint},
        {"the map point", OnMap(false, nullptr), own.get(), GICommandHandler::kMoveHint},
        {"no place", OnMap(false, nullptr, false), own.get(), ""},
        {"no unit", OnMap(false, enemy.get()), nullptr, ""},
        {"off the map", GICommandHandler::sMapInput{}, own.get(), ""},
    };
    for (const auto& c : cases) {
        handler->Step(c.input, c.controlled);
        EXPECT_STREQ(handler->OrderHint(), c.hint) << c.what;
    }
}

// In a unit view a tap takes the next marked enemy, nearest first, and after the last the nearest
// of the list of that moment; a hold orders the attack on the target; a gone entry or another unit
// starts the cycle again.
TEST_F(CommandHandlerTest, InAUnitViewATapStepsThroughTheMarkedEnemiesAndAHoldAttacksTheTarget) {
    auto own = UnitOf(0, 0.0f, 0.0f);
    auto other = UnitOf(0, 50.0f, 0.0f);
    auto near = UnitOf(1, 100.0f, 0.0f);
    auto middle = UnitOf(1, 200.0f, 0.0f);
    auto far = UnitOf(1, 300.0f, 0.0f);
    const std::vector<SEntity*> enemies = {near.get(), middle.get(), far.get()};
    handler->StepUnitView(own.get(), enemies, false, false);
    EXPECT_EQ(handler->GetTarget(), nullptr) << "no target before a tap";
    const SEntity* expected[] = {near.get(), middle.get(), far.get(), middle.get()};
    // The list has changed by the wrap: the nearest of the new one comes first.
    const std::vector<SEntity*> later = {middle.get(), near.get()};
    for (size_t tap = 0; tap < std::size(expected); ++tap) {
        handler->StepUnitView(own.get(), tap < 3 ? enemies : later, true, false);
        EXPECT_EQ(handler->GetTarget(), expected[tap]) << tap;
    }
    // The target stays between taps, also through a frame off the map.
    handler->StepUnitView(own.get(), enemies, false, false);
    handler->Step(GICommandHandler::sMapInput{}, own.get());
    EXPECT_EQ(handler->GetTarget(), middle.get());

    const int32_t before = MNetEntity::postedCommands.Count();
    handler->StepUnitView(own.get(), enemies, false, true);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1) << "the hold attacks";
    EXPECT_FALSE(MNetEntity::commandIssue);
    handler->StepUnitView(nullptr, enemies, false, true);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1) << "no unit, no order";

    // The next entry (near, after middle) gone: the list of that moment, from its nearest.
    near->NotifyRemoved();
    near.reset();
    handler->StepUnitView(own.get(), {far.get(), middle.get()}, true, false);
    EXPECT_EQ(handler->GetTarget(), far.get());
    // Another unit has a cycle of its own; without enemies a tap takes nothing.
    handler->StepUnitView(other.get(), {}, true, false);
    EXPECT_EQ(handler->GetTarget(), nullptr);
    handler->StepUnitView(other.get(), {far.get()}, true, false);
    EXPECT_EQ(handler->GetTarget(), far.get());
}

TEST_F(CommandHandlerTest, TheOrderGoesTwoFramesAfterTheClickUnlessTheMapCancelsItOrCloses) {
    auto own = UnitOf(0, 0.0f, 0.0f);
    auto enemy = UnitOf(1, 500.0f, 500.0f);
    const int32_t before = MNetEntity::postedCommands.Count();
    handler->Step(OnMap(true, enemy.get()), own.get());
    EXPECT_EQ(handler->MapOrderCountdown(), 2);
    EXPECT_EQ(handler->GetTarget(), enemy.get()) << "the hovered unit is the target";
    handler->Step(OnMap(false, enemy.get()), own.get());
    EXPECT_EQ(handler->MapOrderCountdown(), 1);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before);
    handler->Step(OnMap(false, enemy.get()), own.get());
    EXPECT_EQ(handler->MapOrderCountdown(), 0);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1);
    EXPECT_FALSE(MNetEntity::commandIssue) << "the player-command mark lasts only while the handler works";
    // Nothing more without a new click.
    handler->Step(OnMap(false, enemy.get()), own.get());
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1);

    // The map's select click of the same frame cancels the order.
    handler->Step(OnMap(true, enemy.get()), own.get());
    handler->ResetMapOrderCountdown();
    for (int frame = 0; frame < 3; ++frame)
        handler->Step(OnMap(false, enemy.get()), own.get());
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1);

    // Closing the map drops a pending order and the target.
    handler->Step(OnMap(true, enemy.get()), own.get());
    GICommandHandler::sMapInput closed;
    handler->Step(closed, own.get());
    EXPECT_EQ(handler->MapOrderCountdown(), 0);
    EXPECT_EQ(handler->GetTarget(), nullptr);
    handler->Step(OnMap(false, nullptr), own.get());
    handler->Step(OnMap(false, nullptr), own.get());
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1);

    // Without a controlled unit the countdown runs out with no order.
    handler->Step(OnMap(true, nullptr), nullptr);
    handler->Step(OnMap(false, nullptr), nullptr);
    handler->Step(OnMap(false, nullptr), nullptr);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1);
}

TEST_F(CommandHandlerTest, TheTargetLetsGoOfARemovedUnitAndTheInspectorWatchesTheControlledUnit) {
    auto own = UnitOf(0, 0.0f, 0.0f);
    auto other = UnitOf(0, 0.0f, 0.0f);
    auto enemy = UnitOf(1, 500.0f, 500.0f);
    handler->Step(OnMap(false, enemy.get()), own.get());
    EXPECT_EQ(GetDamageInspector()->Entity(), own.get());
    EXPECT_FALSE(GetDamageInspector()->IsEnabled()) << "watching switches nothing on";
    // The world tells the links of a removed unit before it deletes it.
    enemy->NotifyRemoved();
    enemy.reset();
    EXPECT_EQ(handler->GetTarget(), nullptr);
    handler->Step(GICommandHandler::sMapInput{}, other.get());
    EXPECT_EQ(GetDamageInspector()->Entity(), other.get());
    handler->Step(GICommandHandler::sMapInput{}, nullptr);
    EXPECT_EQ(GetDamageInspector()->Entity(), nullptr);
}

TEST_F(CommandHandlerTest, ResettingTheCycleEmptiesItAndOrderModesFourToSixGiveTheInputLevelsBack) {
    auto unit = UnitOf(0, 0.0f, 0.0f);
    auto first = UnitOf(1, 0.0f, 0.0f);
    auto second = UnitOf(1, 0.0f, 0.0f);
    cInputActionMap* input = GetInputManager();
    for (const int32_t mode : {3, 4, 5, 6, 7}) {
        SCOPED_TRACE(mode);
        for (const int32_t requester : {4, 14, 5})
            input->SetLayerLevel(requester, 3);
        handler->SetTargetCycle(unit.get(), {first.get(), second.get()}, 1);
        handler->SetOrderMode(mode);
        ASSERT_EQ(handler->CycleTargets().size(), 2u);
        handler->ResetTargetCycle();
        EXPECT_EQ(handler->CycleUnit(), nullptr);
        EXPECT_TRUE(handler->CycleTargets().empty());
        EXPECT_EQ(handler->CyclePosition(), -1);
        EXPECT_EQ(handler->OrderMode(), 0);
        const int32_t expected = mode >= 4 && mode <= 6 ? 1 : 3;
        EXPECT_EQ(input->GetLayerLevel(4), expected);
        EXPECT_EQ(input->GetLayerLevel(14), expected);
        EXPECT_EQ(input->GetLayerLevel(5), 3) << "other requesters keep their level";
    }
}

namespace {

// A unit of a type code that also answers the vehicle code.
class cVehicleUnit : public SGameEntity {
public:
    explicit cVehicleUnit(int32_t code) : SGameEntity(true, 0) { type = code; }
    bool IsType(int32_t code) const override { return code == EntityType::kVehicle || SGameEntity::IsType(code); }
};

bool Has(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TEST(HudScreenSetsTest, EachInterfacePutsItsScreensOnLayerOne) {
    constexpr int32_t kHandler = GICommandHandler::GIID_COMMANDHANDLER;
    constexpr int32_t kSceneView = GISceneView::GIID_SCENEVIEW;
    constexpr int32_t kTarget = GITargetInfo::GIID_TARGETINFO;
    constexpr int32_t kSelector = GISelector::GIID_SELECTOR;
    constexpr int32_t kCaptain = GICaptain::GIID_CAPTAIN;
    const std::vector<int32_t> base = {kHandler, kTarget, kSelector, kCaptain, kSceneView};
    const auto with = [&base](std::vector<int32_t> more) {
        std::vector<int32_t> all = base;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const struct {
        int32_t id;
        std::vector<int32_t> screens;
    } cases[] = {
        {INTF_PLANE, with({GIPlaneCommon::GIID_PLANECOMMON, GIPlaneHud::GIID_PLANEHUD, 53, 80})},
        {INTF_CAPTAIN, with({69, 70, 38, 53, 80})},
        {INTF_SUBMARINE, with({69, 71, 72, 53, 80})},
        {INTF_LAUNCHLANDING, with({53})},
        {INTF_PLANESPAWN, {kSelector, kCaptain, kSceneView, 80, GIPlaneSpawn::GIID_PLANESPAWN, 53}},
        {INTF_BOMBVIEW, {kCaptain, kSceneView, 36}},
        {INTF_IDLECAMERA, {GIIdleCamera::GIID_IDLECAMERA, kHandler, kTarget}},
        {INTF_FREECAMERA, {GIFreeCamera::GIID_FREECAMERA}},
        {INTF_SCENE3D, {kHandler, kTarget, kSelector, 53}},
        // The limbo screen: how the unit went and what comes next.
        {INTF_LIMBO, {GILimbo::GIID_LIMBO}},
        {INTF_MAP, {}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> ids;
        EXPECT_TRUE(GVInGame::LayerOneScreens(c.id, ids));
        EXPECT_EQ(ids, c.screens) << c.id;
    }
    // The numbers of the new screens are free places of the screen table.
    for (const int32_t id : {kHandler, kSceneView, GIIdleCamera::GIID_IDLECAMERA, GIFreeCamera::GIID_FREECAMERA,
                             GIPlaneHud::GIID_PLANEHUD, GIPlaneSpawn::GIID_PLANESPAWN, GIPlaneCommon::GIID_PLANECOMMON})
        EXPECT_FALSE(Has({36, 37, 38, 39, 40, 42, 47, 51, 52, 53, 54, 55, 56, 57, 59,
                          60, 61, 67, 68, 69, 70, 71, 72, 73, 74, 76, 78, 79, 80},
                         id))
            << id;
}

namespace {

class HudScreensViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetPlayerUnit(nullptr);
        g_InGameView.reset();
        world.reset();
        DestroySingletons();
    }
    template <class T> T* Add(T* entity) {
        entity->Insert(nullptr, world.get(), cMatrix4::Identity());
        entity->active = true;
        return entity;
    }
    std::unique_ptr<WorldOperator> world = std::make_unique<WorldOperator>();
};

} // namespace

TEST_F(HudScreensViewTest, TheViewShowsTheHandlerAndSceneViewWithAUnitAndTheIdleCameraWithout) {
    auto* ship = Add(new cVehicleUnit(EntityType::kShip));
    auto* enemy = Add(new cVehicleUnit(EntityType::kShip));
    enemy->party = 1;
    g_InGameView = std::make_unique<GVInGame>();
    GVInGame& view = *g_InGameView;
    view.Init();
    const cScreenTable* table = cScreenTable::Instance();
    ASSERT_TRUE(table);
    for (GInterface* screen :
         std::vector<GInterface*>{view.commandHandler.get(), view.sceneView.get(), view.idleCamera.get(),
                                  view.freeCameraScreen.get(), view.planeHud.get(), view.planeSpawn.get()}) {
        ASSERT_TRUE(screen);
        EXPECT_EQ(table->Get(screen->Id()), screen) << "registered under " << screen->Id();
    }
    SetPlayerUnit(ship);
    view.SelectInterface(INTF_SCENE3D, ship);
    view.Update(0.0f);
    ASSERT_EQ(view.ShownInterface(), INTF_CAPTAIN);
    EXPECT_TRUE(view.commandHandler->IsShown());
    EXPECT_TRUE(view.sceneView->IsShown());
    EXPECT_FALSE(view.idleCamera->IsShown());

    // With the handler shown its target is the target information's.
    view.commandHandler->Step(GICommandHandler::sMapInput{true, false, enemy, {}, false}, ship);
    view.targetInfo->Update(0.0f);
    EXPECT_EQ(view.targetInfo->GetTarget(), enemy);

    // A new unit view drops the target cycle.
    view.commandHandler->SetTargetCycle(ship, {enemy}, 0);
    view.commandHandler->SetOrderMode(2);
    view.selector->EnterUnitView();
    EXPECT_TRUE(view.commandHandler->CycleTargets().empty());
    EXPECT_EQ(view.commandHandler->CyclePosition(), -1);
    EXPECT_EQ(view.commandHandler->OrderMode(), 0);

    view.inSession = true;
    view.SelectInterface(INTF_SCENE3D, nullptr);
    view.Update(0.0f);
    ASSERT_EQ(view.ShownInterface(), INTF_IDLECAMERA);
    EXPECT_TRUE(view.idleCamera->IsShown());
    EXPECT_TRUE(view.commandHandler->IsShown());
    EXPECT_FALSE(view.sceneView->IsShown());

    // The free camera's screen stands alone and the inspector watches the unit it views.
    view.SelectInterface(INTF_FREECAMERA, ship);
    view.Update(0.0f);
    EXPECT_TRUE(view.freeCameraScreen->IsShown());
    EXPECT_FALSE(view.commandHandler->IsShown());
    GetDamageInspector()->SetEntity(nullptr);
    view.freeCameraScreen->Update(0.0f);
    EXPECT_EQ(GetDamageInspector()->Entity(), ship);
}

TEST_F(HudScreensViewTest, ACameraShotTakesTheViewFromTheMapAndItsReturnToTheUnitOpensTheMapAgain) {
    auto* ship = Add(new cVehicleUnit(EntityType::kShip));
    g_InGameView = std::make_unique<GVInGame>();
    GVInGame& view = *g_InGameView;
    view.Init();
    SetPlayerUnit(ship);
    const auto show = [&](int32_t id) {
        view.SelectInterface(id, ship);
        view.Update(0.0f);
        return view.ShownInterface();
    };
    ASSERT_EQ(show(INTF_SCENE3D), INTF_CAPTAIN);
    ASSERT_EQ(show(INTF_MAP), INTF_MAP);
    // The shot takes the view, and gives it back to the unit: the map again.
    EXPECT_EQ(show(INTF_MOVIECAMERA), INTF_MOVIECAMERA);
    EXPECT_TRUE(view.MapBeforeShot());
    EXPECT_EQ(show(INTF_SCENE3D), INTF_MAP);
    EXPECT_FALSE(view.MapBeforeShot());
    // Closing the map then goes to the unit view; a shot taken from the unit view returns there.
    EXPECT_EQ(show(INTF_SCENE3D), INTF_CAPTAIN);
    EXPECT_EQ(show(INTF_MOVIECAMERA), INTF_MOVIECAMERA);
    EXPECT_FALSE(view.MapBeforeShot());
    EXPECT_EQ(show(INTF_SCENE3D), INTF_CAPTAIN);
    // A shot from the map that ends in another view (the free camera) forgets the map.
    ASSERT_EQ(show(INTF_MAP), INTF_MAP);
    EXPECT_EQ(show(INTF_MOVIECAMERA), INTF_MOVIECAMERA);
    EXPECT_EQ(show(INTF_FREECAMERA), INTF_FREECAMERA);
    EXPECT_FALSE(view.MapBeforeShot());
    EXPECT_EQ(show(INTF_SCENE3D), INTF_CAPTAIN);
}

TEST_F(HudScreensViewTest, ThePlaneSpawnScreenAsksTheWarningsToWaitWhileItIsUp) {
    g_InGameView = std::make_unique<GVInGame>();
    GVInGame& view = *g_InGameView;
    view.Init();
    auto* plane = Add(new cVehicleUnit(EntityType::kPlane));
    view.SelectInterface(INTF_PLANESPAWN, nullptr);
    view.Update(0.0f);
    ASSERT_TRUE(view.planeSpawn->IsShown());
    EXPECT_TRUE(view.warnings->IsWaitShown());
    view.planeSpawn->SetOfferedPlane(plane);
    EXPECT_EQ(view.planeSpawn->OfferedPlane(), plane);
    view.SelectInterface(INTF_SCENE3D, nullptr);
    view.Update(0.0f);
    EXPECT_FALSE(view.planeSpawn->IsShown());
    EXPECT_FALSE(view.warnings->IsWaitShown());
    EXPECT_FALSE(view.planeHud->InOrdnanceMode());
    view.planeHud->ordnanceMode = true;
    EXPECT_FALSE(view.planeHud->InOrdnanceMode()) << "only while the HUD is shown";
}

namespace {

// A ship that the local player may take (the selector asks for a live vehicle of the player's party
// with an open role; the map picks only network entities).
class cShip : public MVehicle {
public:
    cShip() { type = EntityType::kShip; }
    bool IsType(int32_t code) const override {
        return code == EntityType::kNetEntity || code == EntityType::kShip || MVehicle::IsType(code);
    }
};

} // namespace

TEST(MapSelectClickTest, TheMapsSelectClickTakesTheUnitAndDropsTheHandlersOrderOfThatClick) {
    GameWorld world;
    world.worldObjects = std::make_unique<WorldOperator>();
    world.localPlayer = 0;
    world.players[0]->party = Party::kAllied;
    const auto ship = [&world](float x) {
        auto* unit = new cShip();
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation({x, 0.0f, 0.0f});
        unit->AddToScene(nullptr, world.worldObjects.get(), at);
        unit->active = true;
        unit->party = Party::kAllied;
        return unit;
    };
    cShip* escort = ship(0.0f);
    cShip* tender = ship(1000.0f);
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->Init();
    SetPlayerUnit(escort);
    GIMap& map = *g_InGameView->map;
    GICommandHandler& handler = *g_InGameView->commandHandler;
    map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
    map.TouchMarker(tender);
    map.cursorX = 1000.0f;
    map.cursorZ = 0.0f;
    map.PickUnitNearCursor(false);
    ASSERT_EQ(map.HoveredUnit(), tender);

    GICommandHandler::sMapInput click;
    click.mapShown = click.orderClicked = true;
    click.hovered = tender;
    handler.Step(click, escort);
    ASSERT_EQ(handler.MapOrderCountdown(), 2);
    // Without the select click the order stays armed.
    map.SelectOnClick(false);
    EXPECT_EQ(handler.MapOrderCountdown(), 2);
    EXPECT_EQ(GetControlledEntity(), escort);
    map.SelectOnClick(true);
    EXPECT_EQ(GetControlledEntity(), tender);
    EXPECT_EQ(handler.MapOrderCountdown(), 0);

    SetPlayerUnit(nullptr);
    g_InGameView.reset();
    world.worldObjects.reset();
    DestroySingletons();
}

// A session's client whose scene has loaded waits for the host to let it in: meanwhile its command
// handler drops an order armed on the map and gives none, and no claim of a unit's seat goes out.
// Once let in both work. (Single play comes first: a session is not left while a scene's view is
// open.)
TEST(SuspendedPlayerTest, AWaitingClientGivesNoMapOrderAndClaimsNoSeat) {
    GameWorld world;
    cStubGameFlow flow;
    world.flow = &flow;
    world.worldObjects = std::make_unique<WorldOperator>();
    world.localPlayer = 0;
    world.players[0]->party = Party::kAllied;
    auto* escort = new cShip();
    escort->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    escort->active = true;
    escort->party = Party::kAllied;
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->Init();
    SetPlayerUnit(escort);
    g_InGameView->mapShown = true;
    g_InGameView->mapPoint = {600.0f, 0.0f, 200.0f};
    g_InGameView->mapPointValid = true;
    GICommandHandler& handler = *g_InGameView->commandHandler;

    struct {
        int32_t mode;
        bool suspended;
        bool orderGoes, claimGoes;
    } const cases[] = {
        // The seat claims wait only in a session; the handler stands still wherever the flag is.
        {MMultiPlayer::kModeNone, true, false, true},
        {MMultiPlayer::kModeNone, false, true, true},
        {MMultiPlayer::kModeClient, true, false, false},
        {MMultiPlayer::kModeClient, false, true, true},
    };
    for (const auto& c : cases) {
        // A change of the session's mode sets the slots anew.
        world.session.SetMode(c.mode);
        world.localPlayer = 0;
        PlayerRecord& local = *world.players[0];
        local.suspended = c.suspended;
        GICommandHandler::sMapInput click;
        click.mapShown = click.orderClicked = true;
        click.mapPoint = g_InGameView->mapPoint;
        click.mapPointValid = true;
        handler.Step(click, escort);
        ASSERT_EQ(handler.MapOrderCountdown(), 2);
        const int32_t commands = MNetEntity::postedCommands.Count();
        handler.Update(0.05f);
        handler.Update(0.05f);
        EXPECT_EQ(MNetEntity::postedCommands.Count() - commands, c.orderGoes ? 1 : 0) << c.mode << c.suspended;
        EXPECT_EQ(handler.MapOrderCountdown(), 0);
        const int32_t messages = MNetEntity::postedMessages.Count();
        MNetEntity::SendRoleOwner(escort, 1, 1);
        EXPECT_EQ(MNetEntity::postedMessages.Count() - messages, c.claimGoes ? 1 : 0) << c.mode << c.suspended;
    }

    world.session.SetMode(MMultiPlayer::kModeNone);
    SetPlayerUnit(nullptr);
    g_InGameView.reset();
    world.worldObjects.reset();
    DestroySingletons();
}
