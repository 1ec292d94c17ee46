// The position-list camera's screen holds the game's movie flag while it is shown, and gives it
// back when it goes during the shot (a scene that ends mid-shot). As a screen of the in-game view:
// the first request activates it (random stream 0 seeded alike on every machine, the view switched
// to the shot for the controlled unit, a session's view held and its input requester raised) and
// makes the camera, an entity of the world that moves the view; the view's switch shows the screen
// alone on layer 1; the view and the screen pass step it once a frame; leaving the shot puts both
// input requesters to 0 and ends the camera, and the next request starts a new shot.
#include "screens/MovieCameraNew.h"

#include "camera/CameraEntity.h"
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "media/InputActionMap.h"
#include "net/MultiPlayer.h"
#include "scene/Camera.h"
#include "screens/EngineMovieCamera.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "support/StubGameFlow.h"
#include "units/PlayerUnit.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(MovieCameraNewScreen, TheGamesMovieFlagFollowsTheScreenAndGoesWithAShownOne) {
    GameWorld world;
    cStubGameFlow flow;
    world.flow = &flow;
    {
        GIMovieCameraNew screen;
        screen.Hide();
        EXPECT_TRUE(flow.movieModes.empty()) << "hiding a hidden screen leaves the flag alone";
        screen.Show();
        EXPECT_TRUE(flow.IsMovieMode());
        screen.Hide();
        EXPECT_FALSE(flow.IsMovieMode());
        screen.Show();
    }
    EXPECT_EQ(flow.movieModes, (std::vector<bool>{true, false, true, false}));
    { GIMovieCameraNew hidden; }
    EXPECT_EQ(flow.movieModes.size(), 4u) << "a hidden screen's going leaves the flag alone";
    world.flow = nullptr;
}

namespace {

class cUnit : public SGameEntity {
public:
    cUnit() : SGameEntity(true, 0) {}
};

class MovieCameraNewViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Streams of their own: the fallback generator is one for all streams.
        InitRandomThreads();
        RegisterRandomThread();
        world.worldObjects = std::make_unique<WorldOperator>();
        world.camera.Attach(new cCamera(cString("game")));
        world.flow = &flow;
        g_InGameView = std::make_unique<GVInGame>();
        unit = new cUnit();
        unit->Insert(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        SetPlayerUnit(unit);
    }
    void TearDown() override {
        g_InGameView.reset();
        SetPlayerUnit(nullptr);
        world.session.SetMode(MMultiPlayer::kModeNone);
        world.flow = nullptr;
        world.camera.Reset();
        world.worldObjects.reset();
        DestroySingletons();
        UnregisterRandomThread();
    }
    bool InWorld(const SEntity* entity) const {
        for (SEntity* e = world.worldObjects->FirstEntity(); e; e = e->nextInWorld)
            if (e == entity) return e->CheckStateFlags();
        return false;
    }

    GameWorld world;
    cStubGameFlow flow;
    SEntity* unit = nullptr;
};

} // namespace

TEST_F(MovieCameraNewViewTest, TheFirstRequestStartsTheShotWithItsCameraAsTheWorldsCameraMover) {
    const struct {
        int32_t mode;
        bool held;
    } kCases[] = {{MMultiPlayer::kModeNone, false}, {MMultiPlayer::kModeClient, true}, {MMultiPlayer::kModeHost, true}};
    std::vector<uint32_t> drawn;
    for (const auto& c : kCases) {
        world.session.SetMode(c.mode);
        g_InGameView = std::make_unique<GVInGame>();
        cInputActionMap* input = GetInputManager();
        input->SetLayerLevel(GIMovieCameraNew::kSessionInputRequester, 0);
        // Whatever stream 0 held before, the shot starts it alike.
        SeedRandom(0, static_cast<uint32_t>(100 + c.mode));

        GIMovieCameraNew* screen = GIMovieCameraNew::Get();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(cScreenTable::Instance()->Get(GIMovieCameraNew::GIID_MOVIECAMERANEW), screen) << c.mode;
        MovieCameraNew* camera = screen->GetCameraObject();
        ASSERT_NE(camera, nullptr) << c.mode;
        EXPECT_TRUE(screen->IsActivated());
        drawn.push_back(RandomUInt(0));
        EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_MOVIECAMERANEW) << c.mode;
        EXPECT_EQ(g_InGameView->RequestedEntity(), unit) << c.mode;
        EXPECT_EQ(g_InGameView->movieCamera, c.held) << c.mode;
        EXPECT_EQ(input->GetLayerLevel(GIMovieCameraNew::kSessionInputRequester), c.held ? 5 : 0) << c.mode;
        EXPECT_TRUE(InWorld(camera)) << c.mode;
        EXPECT_EQ(world.CameraMover(), camera) << c.mode;
        EXPECT_EQ(screen->GetCameraObject(), camera) << "one camera a shot";
        // The view's switch shows the screen alone on layer 1; a session's view takes no other unit
        // interface meanwhile.
        std::vector<int32_t> ids;
        ASSERT_TRUE(GVInGame::LayerOneScreens(INTF_MOVIECAMERANEW, ids));
        EXPECT_EQ(ids, std::vector<int32_t>{GIMovieCameraNew::GIID_MOVIECAMERANEW});
        ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
        EXPECT_TRUE(screen->IsShown()) << c.mode;
        EXPECT_TRUE(flow.IsMovieMode()) << c.mode;
        EXPECT_EQ(g_InGameView->SelectInterface(INTF_SCENE3D, unit), c.held) << c.mode;
    }
    EXPECT_EQ(drawn, std::vector<uint32_t>(3, drawn.front()));
}

// The camera a request makes starts from the view's camera and holds the view there: its start
// matrix, and a camera record at the view's place with a target record 300 ahead of it, until the
// script's records take over.
TEST_F(MovieCameraNewViewTest, TheNewCameraHoldsTheViewWhereItStands) {
    cMatrix4 view;
    view.SetTranslation({50, 20, -300});
    world.camera->SetWorldMatrix(view);
    MovieCameraNew* camera = GIMovieCameraNew::Get()->GetCameraObject();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->StartMatrix().Translation(), (cVector3{50, 20, -300}));
    ASSERT_EQ(camera->cameraList.Count(), 1);
    ASSERT_EQ(camera->targetList.Count(), 1);
    camera->Step(0.05f);
    camera->PostStep(0.05f);
    camera->UpdateCamera(0.05f);
    EXPECT_EQ(camera->CameraMatrix().Translation(), (cVector3{50, 20, -300}));
    EXPECT_EQ(camera->lookPoint, (cVector3{50, 20, 0}));
}

TEST_F(MovieCameraNewViewTest, LeavingTheShotPutsTheInputBackAndEndsTheCameraAndTheNextRequestStartsAnew) {
    cInputActionMap* input = GetInputManager();
    GIMovieCameraNew* screen = GIMovieCameraNew::Get();
    MovieCameraNew* camera = screen->GetCameraObject();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    input->SetLayerLevel(GIMovieCameraNew::kSessionInputRequester, 5);
    input->SetLayerLevel(GIMovieCameraNew::kCameraInputRequester, 5);

    g_InGameView->SelectInterface(INTF_SCENE3D, unit);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(flow.IsMovieMode());
    EXPECT_EQ(input->GetLayerLevel(GIMovieCameraNew::kSessionInputRequester), 0);
    EXPECT_EQ(input->GetLayerLevel(GIMovieCameraNew::kCameraInputRequester), 0);
    EXPECT_EQ(world.CameraMover(), nullptr);
    EXPECT_EQ(screen->ExistingCamera(), nullptr);
    EXPECT_FALSE(InWorld(camera));
    EXPECT_FALSE(screen->IsActivated());

    // The next record starts a new shot: the view goes back to it.
    MovieCameraNew* next = screen->GetCameraObject();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_MOVIECAMERANEW);
    EXPECT_EQ(world.CameraMover(), next);

    // The world removes it (as it does a replaced camera mover): the screen lets it go.
    world.SetCameraMover(nullptr);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(screen->ExistingCamera(), nullptr);
    EXPECT_FALSE(screen->IsActivated());
}

TEST_F(MovieCameraNewViewTest, TheViewAndTheScreenPassStepTheBarsOnceAFrame) {
    GIMovieCameraNew* screen = GIMovieCameraNew::Get();
    screen->ShowBars();
    g_InGameView->Update(1.0f);
    UpdateInterfaces(1.0f);
    EXPECT_FLOAT_EQ(screen->Bars().barHeight, 0.0625f);
}

TEST_F(MovieCameraNewViewTest, TheCameraLeavesTheWorldWithTheScreen) {
    MovieCameraNew* camera = GIMovieCameraNew::Get()->GetCameraObject();
    ASSERT_NE(camera, nullptr);
    g_InGameView.reset();
    EXPECT_EQ(world.CameraMover(), nullptr);
    EXPECT_FALSE(InWorld(camera));
    world.worldObjects->Update(0.05f);
    SEntity::ProcessKillsAndRemovals();
}

// The in-engine cut-scene moves the view itself: showing its screen takes the camera mover away.
TEST_F(MovieCameraNewViewTest, TheInEngineCutScenesScreenLeavesTheViewToTheCutScene) {
    auto* mover = new MCameraEntity();
    mover->Insert(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    world.SetCameraMover(mover);
    GIEngineMovieCamera* screen = GIEngineMovieCamera::Get();
    ASSERT_NE(screen, nullptr);
    g_InGameView->SelectInterface(INTF_ENGINEMOVIECAMERA, nullptr);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(world.CameraMover(), nullptr);
}

// A switch to the shot that no request started activates the screen as it shows.
TEST_F(MovieCameraNewViewTest, AShotSwitchedToWithoutARequestStartsOnItsShow) {
    GIMovieCameraNew* screen = GIMovieCameraNew::Get();
    g_InGameView->SelectInterface(INTF_MOVIECAMERANEW, unit);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(screen->IsActivated());
    ASSERT_NE(screen->ExistingCamera(), nullptr);
    EXPECT_EQ(world.CameraMover(), screen->ExistingCamera());
}
