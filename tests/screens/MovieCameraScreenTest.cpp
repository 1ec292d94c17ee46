// The movie-camera screen as a screen of the in-game view: the first request switches the view to
// the movie camera for the controlled unit and makes the camera, an entity of the world that moves
// the view; the view's switch shows the screen alone on layer 1; a camera the world removed is made
// anew (its limits back to the table's); hiding the screen gives the view's camera its field of
// view and near plane back, puts the camera views' input level to 0 and ends the camera.
#include "screens/MovieCamera.h"

#include "camera/MovieCamera.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "scene/Camera.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "support/ScriptFolder.h"
#include "units/PlayerUnit.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A vehicle: the movie camera targets vehicles only.
class cVehicleUnit : public SGameEntity {
public:
    cVehicleUnit() : SGameEntity(true, 0) {}
    bool IsType(int32_t code) const override { return code == EntityType::kVehicle || SGameEntity::IsType(code); }
};

class MovieCameraScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<cScriptFolder>();
        folder->Write(GIMovieCamera::kLimitsFile, "MovieCamera = { MoveSpeedDefaultLimit = 30, RotationSpeedDefaultLimit = "
                                                 "2, GeneralAccelerationDefaultTime = 4 }\n");
        world.worldObjects = std::make_unique<WorldOperator>();
        world.camera.Attach(new cCamera(cString("game")));
        g_InGameView = std::make_unique<GVInGame>();
        unit = Unit();
        other = Unit();
        SetPlayerUnit(unit);
    }
    void TearDown() override {
        g_InGameView.reset();
        SetPlayerUnit(nullptr);
        world.camera.Reset();
        world.worldObjects.reset();
        // The folder's file system is a singleton of its own: it goes before the others.
        folder.reset();
        DestroySingletons();
    }

    SEntity* Unit() {
        auto* entity = new cVehicleUnit();
        entity->Insert(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        return entity;
    }
    bool InWorld(const SEntity* entity) const {
        for (SEntity* e = world.worldObjects->FirstEntity(); e; e = e->nextInWorld)
            if (e == entity) return e->CheckStateFlags();
        return false;
    }

    std::unique_ptr<cScriptFolder> folder;
    GameWorld world;
    SEntity* unit = nullptr;
    SEntity* other = nullptr;
};

} // namespace

TEST_F(MovieCameraScreenTest, TheFirstRequestSwitchesTheViewAndTheCameraMovesItAsAnEntityOfTheWorld) {
    GIMovieCamera* screen = GIMovieCamera::Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cScreenTable::Instance()->Get(GInterface::GIID_MOVIECAMERA), screen);
    EXPECT_FALSE(screen->IsShown());

    MovieCamera* camera = screen->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_MOVIECAMERA);
    EXPECT_EQ(g_InGameView->RequestedEntity(), unit);
    EXPECT_EQ(camera->GetTarget(), unit);
    EXPECT_TRUE(InWorld(camera));
    EXPECT_EQ(world.CameraMover(), camera);
    // A script that goes on with the camera in the same frame keeps what it set: the switch is
    // asked for already.
    camera->SetTarget(other);
    EXPECT_EQ(screen->GetCamera(), camera);
    EXPECT_EQ(camera->GetTarget(), other);

    // The switch shows the screen alone on layer 1.
    std::vector<int32_t> ids;
    ASSERT_TRUE(GVInGame::LayerOneScreens(INTF_MOVIECAMERA, ids));
    EXPECT_EQ(ids, std::vector<int32_t>{GInterface::GIID_MOVIECAMERA});
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_MOVIECAMERA);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(screen->GetCamera(), camera);
    EXPECT_EQ(camera->GetTarget(), other) << "a shown screen hands the camera out unchanged";

    // The view asks the camera for its place while the screen is up.
    camera->SetPosRotZoom(5.0f, 60.0f, -7.0f, 0.0f, 0.0f);
    cMatrix4 matrix;
    cVector3 position;
    g_InGameView->GetCamera(matrix, position);
    EXPECT_EQ(position, (cVector3{5.0f, 60.0f, -7.0f}));
}

// The game camera a shot starts from is the view's render camera where the unit's camera put it,
// not the free camera's own frame (which stays at the origin, in the demo on the island).
TEST_F(MovieCameraScreenTest, AShotStartsWhereTheViewsCameraStands) {
    cMatrix4 view;
    view.SetTranslation({300, 40, -900});
    world.camera->SetWorldMatrix(view);
    GIMovieCamera* screen = GIMovieCamera::Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GameCameraMatrix().Translation(), (cVector3{300, 40, -900}));
    MovieCamera* camera = screen->GetCamera();
    ASSERT_NE(camera, nullptr);
    // Targeted without a snap: the camera takes the game camera's place and travels from there.
    EXPECT_EQ(camera->position, (cVector3{300, 40, -900}));
}

TEST_F(MovieCameraScreenTest, ACameraTheWorldRemovedIsMadeAnewWithTheTablesLimits) {
    GIMovieCamera* screen = GIMovieCamera::Get();
    MovieCamera* first = screen->GetCamera();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    screen->Settings().SetSpeedLimits(90.0f, 1.0f);

    // The world removes the movie camera (as it does a camera mover that another one replaces).
    first->Remove(2);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(screen->ExistingCamera(), nullptr);
    // Still shown: the request hands out none, as the camera went while the screen stayed up.
    EXPECT_EQ(screen->GetCamera(), nullptr);

    // Shown again, the screen makes a new camera, whose making puts the limits back.
    screen->Hide();
    screen->Show();
    MovieCamera* second = screen->ExistingCamera();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(InWorld(second));
    EXPECT_EQ(world.CameraMover(), second);
    EXPECT_FLOAT_EQ(screen->Settings().moveSpeedLimit, 30.0f);
    EXPECT_FLOAT_EQ(screen->Settings().rotationSpeedLimit, 2.0f);
    EXPECT_FLOAT_EQ(screen->Settings().moveAcceleration, 7.5f);
}

TEST_F(MovieCameraScreenTest, HidingGivesTheViewItsCameraBackAndEndsTheMovieCamera) {
    cInputActionMap* input = GetInputManager();
    input->SetLayerLevel(GIMovieCamera::kInputRequester, 5);
    input->SetLayerLevel(30, 5);
    world.camera->SetFov(0.2f);
    world.camera->SetNearPlane(10.0f);
    GIMovieCamera* screen = GIMovieCamera::Get();
    MovieCamera* camera = screen->GetCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    ASSERT_TRUE(screen->IsShown());

    // Back to the unit: the switch hides the screen.
    g_InGameView->SelectInterface(INTF_SCENE3D, unit);
    ASSERT_TRUE(g_InGameView->CarryOutPendingSwitch());
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(input->GetLayerLevel(GIMovieCamera::kInputRequester), 0);
    EXPECT_EQ(input->GetLayerLevel(30), 5) << "only the movie camera's requester";
    EXPECT_FLOAT_EQ(world.camera->GetFov(), MGlobals::kBaseFieldOfView);
    EXPECT_FLOAT_EQ(world.camera->GetNearPlane(), 2.0f);
    EXPECT_EQ(world.CameraMover(), nullptr);
    EXPECT_EQ(screen->ExistingCamera(), nullptr);
    EXPECT_FALSE(InWorld(camera));

    // Started on another unit, the next camera watches that unit.
    screen->StartOnEntity(other);
    EXPECT_EQ(g_InGameView->RequestedInterface(), INTF_MOVIECAMERA);
    EXPECT_EQ(g_InGameView->RequestedEntity(), other);
    ASSERT_NE(screen->ExistingCamera(), nullptr);
    EXPECT_EQ(screen->ExistingCamera()->GetTarget(), other);
}

TEST_F(MovieCameraScreenTest, TheCameraLeavesTheWorldWithTheScreen) {
    MovieCamera* camera = GIMovieCamera::Get()->GetCamera();
    ASSERT_NE(camera, nullptr);
    g_InGameView.reset();
    // The camera asks its screen while it moves: it is no longer the view's, nor alive in the world.
    EXPECT_EQ(world.CameraMover(), nullptr);
    EXPECT_FALSE(InWorld(camera));
    // The world's frames and its removals no longer reach the camera's screen.
    world.worldObjects->Update(0.05f);
    SEntity::ProcessKillsAndRemovals();
}
