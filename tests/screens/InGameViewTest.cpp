// The in-game view's interface requests: the movie camera's refusals, the switch from a unit view to
// the unit kind's interface and the screens handed its unit, the action list of a unit view and the
// sound listener's velocity.
#include "screens/views/InGameView.h"

#include "core/SingletonRegistry.h"
#include "screens/map/Pause.h"
#include "support/DebugLogCapture.h"
#include "units/HudTarget.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/buildings/CommandBuildingScreenHook.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A unit of a type code that also answers the broader codes it is given (a submarine is a ship).
class cUnit : public SGameEntity {
public:
    cUnit(int32_t code, std::initializer_list<int32_t> broader = {}) : SGameEntity(true, 0), broader(broader) {
        type = code;
    }
    bool IsType(int32_t code) const override {
        for (int32_t b : broader)
            if (b == code) return true;
        return code == EntityType::kVehicle || SGameEntity::IsType(code);
    }
    std::vector<int32_t> broader;
};

class InGameViewTest : public ::testing::Test {
protected:
    // The view lets go of its entities before the world deletes them, both before the registries go.
    void TearDown() override {
        viewOwned.reset();
        worldOwned.reset();
        DestroySingletons();
    }

    template <class T> T* Add(T* entity) {
        entity->Insert(nullptr, worldOwned.get(), cMatrix4::Identity());
        return entity;
    }

    std::unique_ptr<WorldOperator> worldOwned = std::make_unique<WorldOperator>();
    std::unique_ptr<GVInGame> viewOwned = std::make_unique<GVInGame>();
    GVInGame& view = *viewOwned;
};

} // namespace

TEST_F(InGameViewTest, AMovieCameraRefusesInGameInterfacesButTheNewMovieCamera) {
    view.movieCamera = true;
    EXPECT_TRUE(view.SelectInterface(INTF_MAP, nullptr));
    EXPECT_EQ(view.RequestedInterface(), INTF_NONE);
    EXPECT_TRUE(view.SelectInterface(INTF_SCENE3D, nullptr));
    EXPECT_FALSE(view.SelectInterface(INTF_MOVIECAMERANEW, nullptr));
    EXPECT_TRUE(view.movieCamera) << "the new movie camera keeps the hold";
    EXPECT_EQ(view.RequestedInterface(), INTF_MOVIECAMERANEW);
    // A front-end id (the multiplayer in-game menu) ends the hold and passes.
    EXPECT_FALSE(view.SelectInterface(INTF_MULTIINGAME, nullptr));
    EXPECT_FALSE(view.movieCamera);
    EXPECT_EQ(view.RequestedInterface(), INTF_MULTIINGAME);
    EXPECT_FALSE(view.SelectInterface(INTF_MAP, nullptr));
    EXPECT_EQ(view.RequestedInterface(), INTF_MAP);
}

TEST_F(InGameViewTest, TheUnitViewBecomesTheUnitKindsInterface) {
    auto* plane = Add(new cUnit(EntityType::kPlane));
    auto* squadron = Add(new MPlaneSquadron());
    squadron->SetPlane(0, plane);
    auto* emptySquadron = Add(new MPlaneSquadron());
    auto* dead = Add(new cUnit(EntityType::kShip));
    dead->deadMeat = true;
    const struct {
        const char* what;
        int32_t id;
        SEntity* unit;
        bool inSession;
        int32_t expected;
        SEntity* viewed;
    } cases[] = {
        // Kinds that also answer the ship code must be told apart before it.
        {"torpedo boat", INTF_SCENE3D, Add(new cUnit(14, {EntityType::kShip})), false, INTF_TBOATHELMSMAN, nullptr},
        {"submarine", INTF_SCENE3D, Add(new cUnit(EntityType::kSubmarine, {EntityType::kShip})), false, INTF_SUBMARINE,
         nullptr},
        {"ship", INTF_SCENE3D, Add(new cUnit(EntityType::kShip)), false, INTF_CAPTAIN, nullptr},
        {"plane", INTF_SCENE3D, plane, false, INTF_PLANE, plane},
        {"airfield", INTF_SCENE3D, Add(new cUnit(EntityType::kAirfield)), false, INTF_AIRFIELD, nullptr},
        {"command building", INTF_SCENE3D, Add(new cUnit(EntityType::kCommandBuilding)), false, INTF_COMMANDBUILDING,
         nullptr},
        {"shipyard", INTF_SCENE3D, Add(new cUnit(EntityType::kShipyard)), false, INTF_SHIPYARD_STAREDUMB, nullptr},
        {"squadron: its leading plane", INTF_SCENE3D, squadron, false, INTF_PLANE, plane},
        {"squadron without planes", INTF_SCENE3D, emptySquadron, false, INTF_SCENE3D, emptySquadron},
        {"dead meat", INTF_SCENE3D, dead, false, INTF_LIMBO, dead},
        {"dead meat, any interface", INTF_MAP, dead, false, INTF_LIMBO, dead},
        {"no unit, single play", INTF_SCENE3D, nullptr, false, INTF_SCENE3D, nullptr},
        {"no unit, session", INTF_SCENE3D, nullptr, true, INTF_IDLECAMERA, nullptr},
        {"another interface stays", INTF_MAP, plane, false, INTF_MAP, plane},
    };
    for (const auto& c : cases) {
        SEntity* entity = c.unit;
        EXPECT_EQ(GVInGame::ResolveInterface(c.id, entity, c.inSession), c.expected) << c.what;
        EXPECT_EQ(entity, c.viewed ? c.viewed : c.unit) << c.what;
    }
}

TEST_F(InGameViewTest, TheUpdateCarriesARequestOutOnce) {
    cDebugLogCapture log;
    auto* ship = Add(new cUnit(EntityType::kShip));
    ship->SetName("escort");
    auto* submarine = Add(new cUnit(EntityType::kSubmarine, {EntityType::kShip}));
    submarine->SetName("shadow");
    view.Update(0.0f);
    EXPECT_TRUE(log.Lines().empty()) << "nothing was asked";
    EXPECT_TRUE(view.IsSettled());
    view.SelectInterface(INTF_SCENE3D, ship);
    EXPECT_FALSE(view.IsSettled());
    view.Update(0.0f);
    EXPECT_TRUE(view.IsSettled());
    EXPECT_EQ(view.ShownInterface(), INTF_CAPTAIN);
    EXPECT_EQ(view.ShownEntity(), ship);
    // The same interface for another unit is a new request.
    view.SelectInterface(INTF_SCENE3D, submarine);
    EXPECT_FALSE(view.IsSettled());
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_SUBMARINE);
    EXPECT_EQ(view.RequestedEntity(), submarine);
    view.Update(0.0f);
    // The warnings panel comes up with the first unit interface and stays with the second.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"GVInGame::interface 37 escort", "GInterface::Show 80",
                                                     "GVInGame::interface 40 shadow"}));
    EXPECT_FALSE(view.IsCameraInterface());
    view.SelectInterface(INTF_FREECAMERA, nullptr);
    view.Update(0.0f);
    EXPECT_TRUE(view.IsCameraInterface());
    EXPECT_EQ(log.Lines().back(), "GInterface::Hide 80") << "a camera view shows its own screen only";
    EXPECT_EQ(view.ShownEntity(), nullptr);

    EXPECT_EQ(GVInGame::UnitActionList(submarine), (std::vector<int32_t>{7, 4, 17, 18, 12, 11}));
    EXPECT_EQ(GVInGame::UnitActionList(ship), (std::vector<int32_t>{6, 4, 17, 18, 12, 11}));
}

TEST_F(InGameViewTest, TheCommandBuildingScreenComesWithItsInterfaceAndHoldsTheBuilding) {
    view.Init();
    cDebugLogCapture log;
    auto* building = Add(new cUnit(EntityType::kCommandBuilding));
    building->SetName("cb_island");
    auto* ship = Add(new cUnit(EntityType::kShip));
    ship->SetName("escort");
    ASSERT_TRUE(view.commandBuilding);
    view.SelectInterface(INTF_SCENE3D, building);
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_COMMANDBUILDING);
    EXPECT_TRUE(view.commandBuilding->IsShown());
    EXPECT_EQ(view.commandBuilding->Building(), building);
    EXPECT_TRUE(log.Has("GVInGame::interface 47 cb_island"));
    EXPECT_TRUE(log.Has("GInterface::Show 47"));
    // The view's screen is the one the buildings' requests reach.
    RequestCommandBuildingScreenRefresh(*building);
    view.commandBuilding->Update(0.0f);
    EXPECT_EQ(view.commandBuilding->Refreshes(), 1);
    // A ship's interface has no building screen, and the screen lets the building go.
    view.SelectInterface(INTF_SCENE3D, ship);
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_CAPTAIN);
    EXPECT_FALSE(view.commandBuilding->IsShown());
    EXPECT_EQ(view.commandBuilding->Building(), nullptr);
    EXPECT_TRUE(log.Has("GInterface::Hide 47"));
    RequestCommandBuildingScreenRefresh(*building);
    view.commandBuilding->Update(0.0f);
    EXPECT_EQ(view.commandBuilding->Refreshes(), 1);
}

TEST_F(InGameViewTest, ThePlayersGunneryAsksTheTargetInformationWhileTheViewExists) {
    auto* raider = Add(new cUnit(EntityType::kShip));
    raider->active = true;
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->Init();
    EXPECT_FALSE(HudHasTarget());
    g_InGameView->targetInfo->Choose(true, raider, nullptr);
    ASSERT_EQ(g_InGameView->targetInfo->GetTarget(), raider);
    EXPECT_TRUE(HudHasTarget());
    g_InGameView.reset();
}

TEST(InGameViewListenerTest, TheListenerMovesWithTheUnitOrAtMost100WithTheCamera) {
    const cVector3 unit{1.0f, 2.0f, 3.0f};
    const struct {
        const char* what;
        bool unitControlled;
        int32_t interfaceId;
        bool hasCamera;
        cVector3 camera;
        cVector3 expected;
    } cases[] = {
        {"unit view", true, INTF_CAPTAIN, true, {300, 0, 400}, unit},
        {"free camera", true, INTF_FREECAMERA, true, {300, 0, 400}, {60, 0, 80}},
        {"movie camera", true, INTF_MOVIECAMERA, true, {30, 0, 40}, {30, 0, 40}},
        {"new movie camera", true, INTF_MOVIECAMERANEW, true, {30, 0, 40}, {30, 0, 40}},
        {"in-engine movie", true, INTF_ENGINEMOVIECAMERA, true, {30, 0, 40}, {30, 0, 40}},
        {"limbo", true, INTF_LIMBO, true, {0, -300, 400}, {0, -60, 80}},
        {"no unit", false, INTF_CAPTAIN, true, {300, 0, 400}, {60, 0, 80}},
        {"exactly 100 stays", false, INTF_CAPTAIN, true, {60, 0, 80}, {60, 0, 80}},
        {"no camera", false, INTF_CAPTAIN, false, {300, 0, 400}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const cVector3 v = GVInGame::ListenerVelocity(c.unitControlled, c.interfaceId, unit, c.hasCamera, c.camera);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.what;
    }
}

TEST(InGameViewLayerTest, EachInterfacePutsItsScreenSetOnLayerOne) {
    const struct {
        int32_t id;
        bool changes;
        bool selector, warnings;
    } cases[] = {
        {INTF_CAPTAIN, true, true, true},      {INTF_SUBMARINE, true, true, true},
        {INTF_PLANE, true, true, true},        {INTF_PLANESPAWN, true, true, true},
        {INTF_BOMBVIEW, true, false, false},   {INTF_IDLECAMERA, true, false, false},
        {INTF_SCENE3D, true, true, false},     {INTF_LIMBO, true, false, false},
        {INTF_FREECAMERA, true, false, false}, {INTF_MAP, true, false, false},
        {INTF_AIRFIELD, false, false, false},  {INTF_SUPPORTMANAGER, false, false, false},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> ids = {-1};
        EXPECT_EQ(GVInGame::LayerOneScreens(c.id, ids), c.changes) << c.id;
        if (!c.changes) {
            EXPECT_EQ(ids, std::vector<int32_t>{-1}) << c.id << " leaves the layer";
            continue;
        }
        EXPECT_EQ(std::count(ids.begin(), ids.end(), GISelector::GIID_SELECTOR), c.selector ? 1 : 0) << c.id;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), GIWarnings::GIID_WARNINGS), c.warnings ? 1 : 0) << c.id;
    }
}

namespace {

// Records the action lists the view installs.
class cActionSetHost : public cPauseMenuHost {
public:
    explicit cActionSetHost(std::vector<std::vector<int32_t>>& installed) : installed(installed) {}
    void SetMenuMode(bool) override {}
    std::vector<int32_t> ActionSet(int32_t) const override { return {}; }
    void SetActionSet(int32_t n, std::vector<int32_t> ids) override {
        if (n == 1) installed.push_back(std::move(ids));
    }
    void StoreCheckpoint() override {}
    bool IsEngineMoviePlaying() const override { return false; }
    MObjectives* LocalObjectives() override { return nullptr; }
    int32_t LocalSide() const override { return 0; }
    bool HasScoreboard() const override { return false; }
    std::vector<std::vector<int32_t>>& installed;
};

} // namespace

// Every in-game interface puts the unit view's action list back in: the controlled submarine's
// list, the surface units' without a unit; a front-end interface leaves the list alone.
TEST_F(InGameViewTest, EachInGameInterfaceInstallsTheControlledUnitsActionList) {
    view.Init();
    std::vector<std::vector<int32_t>> installed;
    ASSERT_TRUE(view.pause);
    view.pause->AdoptHost(std::make_unique<cActionSetHost>(installed));
    auto* submarine = Add(new cUnit(EntityType::kSubmarine, {EntityType::kShip}));
    SetPlayerUnit(submarine);
    view.SelectInterface(INTF_SCENE3D, submarine);
    view.Update(0.0f);
    SetPlayerUnit(nullptr);
    view.SelectInterface(INTF_FREECAMERA, nullptr);
    view.Update(0.0f);
    view.SelectInterface(INTF_MULTIINGAME, nullptr);
    view.Update(0.0f);
    EXPECT_EQ(installed, (std::vector<std::vector<int32_t>>{{7, 4, 17, 18, 12, 11}, {6, 4, 17, 18, 12, 11}}));
}
