// The idle camera: the scene's shots read from its root table, the flight along a shot with its
// eased start and end and its view down the way, the keys that change the shot, and the in-game
// view whose camera follows the shot while the screen is up.
#include "screens/hud/IdleCamera.h"

#include "core/text/TextLexer.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "script/proptree/PropTree.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CPropTree> Tree(const std::string& text) {
    auto tree = std::make_unique<CPropTree>();
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree->Parse(lexer, false, nullptr)) << text;
    return tree;
}

void ExpectNear(const cVector3& got, const cVector3& expected, const char* what) {
    EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-3f) << what;
}

// Capture1's allies have two good pairs among broken ones (a gap in the numbers is no end); the
// other side one, in Duel; Siege's table is no table.
constexpr const char* kScene = R"({ IdleCameraPos {
    Capture1 { Allied {
        Pair00 { From = V3 0 100 0; To = V3 1000 50 0; }
        Pair01 { From = V3 1 2 3; }
        Pair02 { From = F 3; To = V3 1 2 3; }
        Pair05 { From = V3 0 10 0; To = V3 0 30 0; }
    } }
    Duel { Japanese { Pair00 { From = V3 5 6 7; To = V3 8 9 10; } } }
    Siege = I 4;
} })";

} // namespace

TEST(IdleCameraPairsTest, TheScenesShotsByModeAndSideSkipBrokenPairsAndSinglePlayBorrowsAMode) {
    WorldParams scene;
    WorldParams::ReadSceneRootProps(*Tree(kScene), scene, false);
    const IdleCameraPairs& pairs = scene.idleCameraPairs;
    ASSERT_EQ(pairs.Pairs(kGameModeIslandCapture1v1, 0).size(), 2u);
    ExpectNear(pairs.Pairs(kGameModeIslandCapture1v1, 0)[0].to, {1000, 50, 0}, "first pair");
    ExpectNear(pairs.Pairs(kGameModeIslandCapture1v1, 0)[1].from, {0, 10, 0}, "Pair05");
    ASSERT_EQ(pairs.Pairs(kGameModeDuel, 1).size(), 1u);
    ExpectNear(pairs.Pairs(kGameModeDuel, 1)[0].from, {5, 6, 7}, "the other side's");
    EXPECT_TRUE(pairs.Pairs(kGameModeSiege, 0).empty());
    EXPECT_TRUE(pairs.Pairs(kGameModeSingle, 0).empty());
    EXPECT_TRUE(pairs.Pairs(-1, 0).empty());
    EXPECT_TRUE(pairs.Pairs(0, 2).empty());
    // A mode without shots of its own takes the first mode's that has some for the side.
    EXPECT_EQ(&pairs.ShotsFor(kGameModeDuel, 1), &pairs.Pairs(kGameModeDuel, 1));
    EXPECT_EQ(&pairs.ShotsFor(kGameModeSingle, 0), &pairs.Pairs(kGameModeIslandCapture1v1, 0));
    EXPECT_EQ(&pairs.ShotsFor(kGameModeEscort, 1), &pairs.Pairs(kGameModeDuel, 1));

    // Not a table, or none: no shots, also none left from an earlier scene.
    WorldParams::ReadSceneRootProps(*Tree("{ IdleCameraPos = S \"x\"; }"), scene, false);
    EXPECT_TRUE(scene.idleCameraPairs.Empty());
    WorldParams::ReadSceneRootProps(*Tree(kScene), scene, false);
    WorldParams::ReadSceneRootProps(*Tree("{ Title = S \"t\"; }"), scene, false);
    EXPECT_TRUE(scene.idleCameraPairs.Empty());
}

// A shot from (0, 100, 0) east to (1000, 50, 0): smoothstep 3u² - 2u³ of the time's share u of
// 14 s; the view heads along the way (+x) and looks down 0.2 rad.
TEST(IdleCameraTest, AShotGlidesEasedFromItsFirstPointToItsSecondLookingDownTheWay) {
    const IdleCameraPairs::sPair east{{0, 100, 0}, {1000, 50, 0}};
    const struct {
        float t;
        cVector3 at;
    } cases[] = {
        {0.0f, {0, 100, 0}},
        {3.5f, {156.25f, 92.1875f, 0}}, // u 0.25: s 0.15625
        {7.0f, {500, 75, 0}},           // u 0.5: s 0.5
        {10.5f, {843.75f, 57.8125f, 0}}, // u 0.75: s 0.84375
        {14.0f, {1000, 50, 0}},
        {30.0f, {1000, 50, 0}},
    };
    for (const auto& c : cases) {
        const cMatrix4 frame = GIIdleCamera::ShotFrame(east, c.t);
        ExpectNear(frame.Translation(), c.at, std::to_string(c.t).c_str());
        ExpectNear(frame.Axis(2), {std::cos(0.2f), -std::sin(0.2f), 0}, "forward: east and down");
        ExpectNear(frame.Axis(0), {0, 0, -1}, "right: south");
    }
    // Straight up: the view keeps north.
    const cMatrix4 up = GIIdleCamera::ShotFrame({{0, 10, 0}, {0, 30, 0}}, 7.0f);
    ExpectNear(up.Translation(), {0, 20, 0}, "halfway up");
    ExpectNear(up.Axis(2), {0, -std::sin(0.2f), std::cos(0.2f)}, "north");
}

TEST(IdleCameraTest, ShotsFollowRoundAndTheKeysStepForwardAndBack) {
    GIIdleCamera screen;
    EXPECT_FALSE(screen.HasShot());
    screen.Step(1.0f, true, false); // nothing to fly
    screen.SetShots({{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 100}, {0, 0, 200}}, {{5, 5, 5}, {6, 6, 6}}});
    ASSERT_TRUE(screen.HasShot());
    ExpectNear(screen.Frame().Translation(), {0, 0, 0}, "the first shot's start");
    screen.Step(13.0f, false, false);
    EXPECT_EQ(screen.ShotIndex(), 0);
    screen.Step(1.0f, false, false);
    EXPECT_EQ(screen.ShotIndex(), 1) << "after 14 s the next shot";
    EXPECT_FLOAT_EQ(screen.ShotTime(), 0.0f);
    ExpectNear(screen.Frame().Translation(), {0, 0, 100}, "the second shot's start");
    screen.Step(0.5f, true, false);
    EXPECT_EQ(screen.ShotIndex(), 2);
    screen.Step(0.5f, true, false);
    EXPECT_EQ(screen.ShotIndex(), 0) << "round to the first";
    screen.Step(0.5f, false, true);
    EXPECT_EQ(screen.ShotIndex(), 2) << "back from the first to the last";
    ExpectNear(screen.Frame().Translation(), {5, 5, 5}, "a shot taken starts at its beginning");
    screen.Step(0.5f, true, true);
    EXPECT_EQ(screen.ShotIndex(), 0) << "next wins over previous";
}

// A session's player without a unit: the view shows the idle camera, which flies the scene's
// shots for the mode and side, and the view's camera is the shot's.
TEST(IdleCameraTest, TheViewsCameraFliesTheScenesShotsForTheModeAndSide) {
    GameWorld world;
    WorldParams scene;
    WorldParams::ReadSceneRootProps(*Tree(kScene), scene, false);
    world.currentScene = &scene;
    world.gameMode = kGameModeDuel;
    world.gameModeFlag = true;
    world.localPlayer = 0;
    world.players[0]->party = 1;
    auto view = std::make_unique<GVInGame>();
    view->Init();
    view->inSession = true;
    view->SelectInterface(INTF_SCENE3D, nullptr);
    view->Update(0.0f);
    ASSERT_EQ(view->ShownInterface(), INTF_IDLECAMERA);
    ASSERT_TRUE(view->idleCamera->IsShown());
    ASSERT_EQ(view->idleCamera->Shots().size(), 1u);
    view->idleCamera->Step(7.0f, false, false);
    cMatrix4 matrix;
    cVector3 position;
    view->GetCamera(matrix, position);
    ExpectNear(position, {6.5f, 7.5f, 8.5f}, "halfway along Duel's Japanese shot");
    view->SelectInterface(INTF_FREECAMERA, nullptr);
    view->Update(0.0f);
    EXPECT_FALSE(view->idleCamera->IsShown());
    view->GetCamera(matrix, position);
    EXPECT_NE(position.x, 6.5f) << "the free camera has its own place";
    view.reset();
    world.currentScene = nullptr;
}
