// The mission script functions of the movie cameras, the camera and input queries, the counters,
// the map, the GUI paths and the hints, run through real Lua against a game whose in-game view
// exists, as while a scene runs.
#include "app/Options.h"
#include "app/SessionScreens.h"
#include "bindings/BindingGame.h"
#include "camera/CameraEntity.h"
#include "camera/MovieCamera.h"
#include "camera/MovieCameraNew.h"
#include "core/math/MathHelpers.h"
#include "mission/DialogManager.h"
#include "mission/HintSystem.h"
#include "mission/MessageManager.h"
#include "mission/RadioMessage.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MissionMsgs.h"
#include "online/XenonSystemManager.h"
#include "scene/Camera.h"
#include "screens/Counters.h"
#include "screens/DialogBox.h"
#include "screens/MovieCamera.h"
#include "screens/MovieCameraNew.h"
#include "screens/ScreenTable.h"
#include "screens/map/Map.h"
#include "screens/map/Objectives.h"
#include "screens/views/InGameView.h"
#include "support/FakeHintHost.h"
#include "support/MessageFields.h"
#include "support/ScriptFolder.h"
#include "support/SessionPair.h"
#include "units/PlayerUnit.h"
#include "media/InputActionMap.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/paths/PathBase.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A path entity that scripts reach through its entity table.
class ScriptPath : public SGameEntity, public PathHolder {
public:
    ScriptPath() : SGameEntity(true, 0), path(this) {}
    PathBase& Path() override { return path; }
    PathBase path;
};

class MissionScreenBindingsTest : public ::testing::Test {
protected:
    MissionScreenBindingsTest() {
        g_InGameView = std::make_unique<GVInGame>();
        script.game.world.SetLocalPosition(0);
    }
    ~MissionScreenBindingsTest() override {
        script.game.world.cameraShake = nullptr;
        script.game.world.camera.Reset();
        g_InGameView.reset();
    }

    // The hand-mode camera, made by the first movie-camera call.
    MovieCamera* Camera() const {
        return g_InGameView->movieCameraScreen ? g_InGameView->movieCameraScreen->ExistingCamera() : nullptr;
    }
    // The x of each path point of the camera's walk.
    std::vector<float> WalkXs() const {
        std::vector<float> xs;
        for (const auto& point : Camera()->pathPoints)
            xs.push_back(point->GetPoint(false).x);
        return xs;
    }
    void Run(const std::string& text) { ASSERT_TRUE(script.Run(text)) << script.lastError << "\n" << text; }

    cBindingGame script;
};

} // namespace

TEST_F(MissionScreenBindingsTest, PathWalksTakeTheirPointsInOrderAndIgnoreIndexesBeyondThePath) {
    auto* route = script.Adopt(new ScriptPath(), "Route", 72, {});
    for (float x : {0.0f, 100.0f, 200.0f})
        route->path.AddPoint({x, 0.0f, 50.0f});
    const struct {
        const char* call;
        int32_t mode;
        std::vector<float> xs;
    } kCases[] = {
        {"MovCam_PathWalk(Route, 3, 1, 10, true)", 5, {200.0f, 100.0f, 0.0f}},
        {"MovCam_PathWalk(Route, 0, 0, 10, true)", 5, {0.0f, 100.0f, 200.0f}},
        {"MovCam_PathWalk(Route, 2, 0, 10, true)", 5, {100.0f, 200.0f}},
        {"MovCam_PathWalk(Route, 4, 1, 10, true)", 0, {}},
        {"MovCam_PathWalk(Route, 1, 1000000000, 10, true)", 0, {}},
        {"MovCam_PathWalk(Route, -2, 1, 10, true)", 0, {}},
        {"MovCam_PathWalk(Live, 1, 2, 10, true)", 0, {}},
    };
    script.Add("Live");
    Run("MovCam_HandMode_Targeted()");
    ASSERT_NE(Camera(), nullptr);
    for (const auto& c : kCases) {
        Camera()->mode = 0;
        Camera()->ClearPathPoints();
        Run(c.call);
        EXPECT_EQ(Camera()->mode, c.mode) << c.call;
        EXPECT_EQ(WalkXs(), c.xs) << c.call;
    }
}

// The values after a move's event name reach the event when the camera arrives, copied when the
// move was asked (a table changed afterwards arrives as it was); a later move without a name
// keeps the event and its values.
TEST_F(MissionScreenBindingsTest, AMovesEventGetsTheValuesGivenAfterItsName) {
    script.Add("Unit");
    Run("Got = '' function Arrived(n, s, t) Got = tostring(n) .. ' ' .. s .. ' ' .. t.k .. ' ' .. t.inner[1] end");
    Run("T = {k = 'dock', inner = {5}} MovCam_HandMode_Overview(Unit, true, 0, 'Arrived', 7, 'west', T) T.k = 'later'");
    ASSERT_NE(Camera(), nullptr);
    Run("MovCam_RefPos(Unit, {x = 0, y = 10, z = 0}, true, 0, '', 99)");
    Camera()->CheckFinish(Camera()->position, 1.0f);
    EXPECT_EQ(script.Text("Got"), "7 west dock 5");
    // Without values the event is called with none.
    Run("Got = '' function Bare(...) Got = tostring(select('#', ...)) end");
    Run("MovCam_RefPos(Unit, {x = 0, y = 10, z = 0}, true, 0, 'Bare')");
    Camera()->CheckFinish(Camera()->position, 1.0f);
    EXPECT_EQ(script.Text("Got"), "0");
}

TEST_F(MissionScreenBindingsTest, ATableWalkTravelsAsItsPointsAndAClientWalksTheSame) {
    SGameEntity* live = script.Add("Live", EntityType::kGameEntity, {5, 0, 5});
    Run("MovCam_PathWalkPathPointPropertyPotlekokkal({{pos = {x = 10, y = 1, z = 2}}, "
        "{pos = {x = 30, y = 0, z = 0}, parent = Live, rotRefEntity = Live, sustainBefore = 0.5, speed = 7}}, "
        "3, true, 2)");
    ASSERT_NE(Camera(), nullptr);
    EXPECT_EQ(Camera()->mode, 5);
    ASSERT_EQ(WalkXs(), (std::vector<float>{10.0f, 35.0f}));

    // Keys outside 1..256 refuse the whole table.
    for (const char* table : {"{[0] = {pos = {x = 1}}}", "{[257] = {pos = {x = 1}}}", "{[1e9] = {}}"}) {
        Camera()->mode = 0;
        Run(std::string("MovCam_PathWalkPathPointPropertyPotlekokkal(") + table + ", 3)");
        EXPECT_EQ(Camera()->mode, 0) << table;
    }

    // The host's message carries the points themselves: a client builds the same walk from it.
    std::vector<sMovCamPathPointRecord> points;
    ASSERT_TRUE(
        script.Run("T = {{pos = {x = 10, y = 1, z = 2}}, {pos = {x = 30}, parent = Live, "
                   "rotRefEntity = Live, sustainBefore = 0.5, speed = 7}, [4] = {rotRefRotW = {x = 0.1, y = 0.2}}}"));
    ASSERT_TRUE(MovieCamera::ReadPathPointTable(script.game.Context().Globals().Field("T"), points));
    MMovCamPathWalkPathPointPropertyMsg sent;
    sent.points = points;
    sent.cut = false;
    sent.time = 4.0f;
    const WrittenBits written = WriteMessage(sent);
    ASSERT_TRUE(written.written);
    std::unique_ptr<MMultiMsg> received = ReadMessage(written.bytes);
    auto* walk = dynamic_cast<MMovCamPathWalkPathPointPropertyMsg*>(received.get());
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->points.size(), 3u);
    const uint16_t liveId = live->Id();
    EXPECT_EQ(walk->points[0].parentId, 0u);
    EXPECT_EQ(walk->points[1].parentId, liveId);
    EXPECT_EQ(walk->points[1].rotationEntityId, liveId);
    EXPECT_EQ(walk->points[2].key, 4u);
    EXPECT_EQ(walk->points[2].rotationKind, 4u);
    EXPECT_FLOAT_EQ(walk->points[2].heading, 0.2f);
    EXPECT_FLOAT_EQ(walk->points[1].sustainBefore, 0.5f);
    EXPECT_FLOAT_EQ(walk->points[1].speed, 7.0f);
    EXPECT_TRUE(walk->cut == false && walk->time == 4.0f);
    Camera()->ClearPathPoints();
    ASSERT_TRUE(ApplySessionScreenMessage(*walk));
    // Without a cut the two lead-in slots come first; key 4 is slot 5.
    ASSERT_EQ(Camera()->pathPoints.size(), 6u);
    EXPECT_FLOAT_EQ(Camera()->pathPoints[2]->GetPoint(false).x, 10.0f);
    EXPECT_FLOAT_EQ(Camera()->pathPoints[3]->GetPoint(false).x, 35.0f);
    EXPECT_EQ(Camera()->pathPoints[3]->rotationKind, MovieCameraPathPoint::kEntity);
    EXPECT_EQ(Camera()->pathPoints[5]->rotationKind, MovieCameraPathPoint::kWorldAngles);

    // A parent is no look target, and a look target no parent.
    ASSERT_TRUE(script.Run("U = {{pos = {x = 1}, parent = Live}, {pos = {x = 2}, rotRefEntity = Live}}"));
    std::vector<sMovCamPathPointRecord> looks;
    ASSERT_TRUE(MovieCamera::ReadPathPointTable(script.game.Context().Globals().Field("U"), looks));
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].parentId, liveId);
    EXPECT_EQ(looks[0].rotationEntityId, 0u);
    EXPECT_EQ(looks[0].rotationKind, 0u);
    EXPECT_EQ(looks[1].parentId, 0u);
    EXPECT_EQ(looks[1].rotationEntityId, liveId);
    EXPECT_EQ(looks[1].rotationKind, 1u);

    // A received point of a look kind beyond the last is left out; the last kind is taken.
    for (const uint32_t kind : {6u, 5u}) {
        MMovCamPathWalkPathPointPropertyMsg kinds;
        kinds.cut = true;
        kinds.points.resize(2);
        kinds.points[0].rotationKind = kind;
        kinds.points[1].key = 2;
        Camera()->ClearPathPoints();
        ASSERT_TRUE(ApplySessionScreenMessage(kinds));
        ASSERT_EQ(Camera()->pathPoints.size(), 2u);
        EXPECT_EQ(Camera()->pathPoints[0]->rotationKind, kind == 6u ? MovieCameraPathPoint::kAlongPath : 5) << kind;
    }
}

TEST_F(MissionScreenBindingsTest, RampsAndSettingsReachTheCameraAndTheSettingsMakeNoCamera) {
    Run("MovCam_SetSpeedLimits(30, 2) MovCam_SetAccelTime(4) MovCam_SetDeviationFactor(0.5)");
    EXPECT_EQ(Camera(), nullptr);
    const MovieCameraSettings& settings = g_InGameView->movieCameraScreen->Settings();
    EXPECT_FLOAT_EQ(settings.moveAcceleration, 7.5f);
    EXPECT_FLOAT_EQ(settings.rotationAcceleration, 0.5f);
    EXPECT_FLOAT_EQ(settings.deviationFactor, 0.5f);

    Run("MovCam_AddInterpolator('ZOOM', 1, 3, 0.5, 2)");
    ASSERT_NE(Camera(), nullptr);
    const MovieCameraInterpolator& ramp = Camera()->interpolators.back();
    EXPECT_EQ(ramp.kind, MovieCameraInterpolator::kZoom);
    EXPECT_EQ((std::vector<float>{ramp.from, ramp.to, ramp.delay, ramp.duration}),
              (std::vector<float>{1.0f, 3.0f, 0.5f, 2.0f}));

    // A client adds the host's ramp by its kind.
    MMovCamAddInterpolatorMsg message;
    message.kind = MovieCameraInterpolator::kRotSpeed;
    message.values = {0.0f, 1.0f, 2.0f, 0.0f};
    ASSERT_TRUE(ApplySessionScreenMessage(message));
    EXPECT_EQ(Camera()->interpolators.back().kind, MovieCameraInterpolator::kRotSpeed);
    EXPECT_FLOAT_EQ(Camera()->interpolators.back().delay, 2.0f);
}

// A host's camera ramp reaches its player over the wire as the script gave it: the kind, then
// from, to, delay and duration in that order.
TEST_F(MissionScreenBindingsTest, AHostsCameraRampReachesItsPlayerAsTheScriptGaveIt) {
    cSessionPair pair(script.game.world.session);
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    std::vector<std::vector<float>> ramps;
    std::vector<uint32_t> kinds;
    pair.Client(client).game.onShown = [&](MMultiMsg& message) {
        if (auto* ramp = dynamic_cast<MMovCamAddInterpolatorMsg*>(&message)) {
            kinds.push_back(ramp->kind);
            ramps.emplace_back(ramp->values.begin(), ramp->values.end());
        }
    };
    Run("MovCam_AddInterpolator('ZOOM', 1, 3, 0.5, 2) MovCam_AddInterpolator('ROTSPEED', 4, -2, 0, 0)");
    pair.Frames(10);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{static_cast<uint32_t>(MovieCameraInterpolator::kZoom),
                                            static_cast<uint32_t>(MovieCameraInterpolator::kRotSpeed)}));
    EXPECT_EQ(ramps, (std::vector<std::vector<float>>{{1.0f, 3.0f, 0.5f, 2.0f}, {4.0f, -2.0f, 0.0f, 0.0f}}));
}

TEST_F(MissionScreenBindingsTest, TheNewCameraTakesTablesWithAPositionKindAndItsFieldOfViewInDegrees) {
    Run("MovCamNew_AddPosition({pos = {x = 1}}) MovCamNew_AddPositions(7)");
    MovieCameraNew* camera = g_InGameView->movieCameraNewScreen->ExistingCamera();
    ASSERT_NE(camera, nullptr);
    // Made by the first request: only the two records that hold the view where it stands.
    ASSERT_EQ(camera->cameraList.Count(), 1);
    ASSERT_EQ(camera->targetList.Count(), 1);
    EXPECT_TRUE(camera->cameraList.At(0).keepCurrentPosition);
    EXPECT_TRUE(camera->targetList.At(0).keepCurrentPosition);
    Run("MovCamNew_AddPosition({postype = 'camera', position = {x = 1, y = 2, z = 3}}) "
        "MovCamNew_AddPositions({postype = 'target', position = {x = 4, y = 5, z = 6}}) MovCamNew_SetFOV(90)");
    // The camera table's position names none of its keys ("pos", "polar", ...): it keeps the view,
    // and a kept camera brings a target record of its own before the script's target.
    EXPECT_EQ(camera->cameraList.Count(), 2);
    EXPECT_EQ(camera->targetList.Count(), 3);
    EXPECT_TRUE(camera->cameraList.At(1).keepCurrentPosition);
    EXPECT_FLOAT_EQ(camera->baseFieldOfView, 1.5707964f);
}

// The skip key (input action 3) runs the script's armed skip function once, with no arguments,
// and marks the new movie camera that moves the view as skipped; without the key nothing runs.
TEST_F(MissionScreenBindingsTest, TheSkipKeyRunsTheArmedFunctionOnceAndMarksTheMovieCameraSkipped) {
    Run("MovCamNew_AddPosition({postype = 'camera', position = {pos = {0, 0, 0}}})");
    MovieCameraNew* camera = g_InGameView->movieCameraNewScreen->ExistingCamera();
    ASSERT_NE(camera, nullptr);
    script.game.world.cameraShake = camera;
    cInputActionMap* input = GetInputManager();
    input->DefineAction(3, {-1}, true);
    Run("skips = '' function OnSkip(...) skips = skips .. select('#', ...) .. ';' end SetSkipMovie('OnSkip')");
    WarningManager* warnings = GetWarningManager();
    warnings->RunSkipHook();
    EXPECT_EQ(script.Text("skips"), "");
    EXPECT_FALSE(camera->skipped);
    EXPECT_STREQ(warnings->skipMovieFunction.CStr(), "OnSkip");

    input->InjectActionPress(3, 1.0f, cString());
    warnings->RunSkipHook();
    warnings->RunSkipHook();
    input->ResetAction(3);
    EXPECT_EQ(script.Text("skips"), "0;");
    EXPECT_TRUE(camera->skipped);
    EXPECT_STREQ(warnings->skipMovieFunction.CStr(), "");
}

// A host hands each record a script gives the new camera to its players, one message a record (a
// camera-and-target table makes two); single play and a client send none.
TEST_F(MissionScreenBindingsTest, AHostSendsEachNewCameraRecordToItsPlayers) {
    MMultiPlayer& session = script.game.world.session;
    const struct {
        int32_t mode;
        int32_t sent;
    } kCases[] = {{MMultiPlayer::kModeNone, 0}, {MMultiPlayer::kModeClient, 0}, {MMultiPlayer::kModeHost, 3}};
    for (const auto& c : kCases) {
        session.SetMode(c.mode);
        const int32_t before = session.sentToAll.Count();
        const int32_t counted = session.cameraPositionsSent;
        Run("MovCamNew_AddPosition({postype = 'cameraandtarget', position = {x = 1, y = 2, z = 3}}) "
            "MovCamNew_AddPositions({postype = 'target', position = {x = 4, y = 5, z = 6}}) "
            "MovCamNew_AddPosition({position = {x = 7}})");
        EXPECT_EQ(session.sentToAll.Count() - before, c.sent) << c.mode;
        EXPECT_EQ(session.cameraPositionsSent - counted, c.sent) << c.mode;
        if (c.sent) { EXPECT_EQ(session.lastSentToAllType, MT_MOVCAMNEW_ADDPOSITION); }
    }
    session.SetMode(MMultiPlayer::kModeNone);
}

// A client's camera takes the host's records as the host placed them: each starts earlier by the
// message's age in world steps (a message built here is not late), never before 0.
TEST_F(MissionScreenBindingsTest, AClientPlacesTheHostsCameraRecordsStartedEarlierByTheirAge) {
    Run("MovCamNew_AddPosition({postype = 'camera', position = {pos = {0, 0, 0}}}) "
        "MovCamNew_AddPosition({postype = 'camera', position = {pos = {1, 0, 0}}, starttime = 1})");
    MovieCameraNew* camera = g_InGameView->movieCameraNewScreen->ExistingCamera();
    ASSERT_NE(camera, nullptr);
    // The camera's own record that holds the view, then the script's two.
    ASSERT_EQ(camera->cameraList.Count(), 3);
    GetWorldClock().stepCounter = 1000;
    const struct {
        int32_t tick;
        float start;
        float expected;
    } kCases[] = {{960, 5.0f, 3.0f}, {0, 5.0f, 5.0f}, {1000, 7.5f, 7.5f}, {900, 4.0f, 0.0f}};
    for (const auto& c : kCases) {
        auto record = std::make_unique<MovieCameraPosition>();
        record->startTime = c.start;
        record->position = {9.0f, 8.0f, 7.0f};
        MMovCamNewAddPositionMsg message(std::move(record));
        message.tick = c.tick;
        ASSERT_TRUE(ApplySessionScreenMessage(message));
        const MovieCameraPosition* placed = camera->cameraList.Last();
        ASSERT_NE(placed, nullptr);
        EXPECT_FLOAT_EQ(placed->startTime, c.expected) << c.tick;
        EXPECT_FLOAT_EQ(placed->position.x, 9.0f);
    }
    EXPECT_EQ(camera->cameraList.Count(), 7);
    // Nothing travels back from a client.
    EXPECT_EQ(script.game.world.session.sentToAll.Count(), 0);
    GetWorldClock().stepCounter = 0;
}

TEST_F(MissionScreenBindingsTest, ShakeStaysBetweenItsBaseAndMaximumTheBaseTestedFirst) {
    MCameraEntity camera;
    // No current camera: nothing happens.
    Run("Camera_Shake(1) Camera_SetShakeMax(1) Camera_SetShakeBase(1) Camera_SetShakeDecay(1)");
    script.game.world.cameraShake = &camera;
    const struct {
        const char* call;
        float level;
    } kSteps[] = {
        {"Camera_SetShakeMax(0.5)", 0.0f}, {"Camera_SetShakeBase(0.2)", 0.2f}, {"Camera_Shake(1)", 0.5f},
        {"Camera_Shake(-1)", 0.2f},        {"Camera_Shake(0.1)", 0.3f},        {"Camera_SetShakeMax(0.1)", 0.1f},
        {"Camera_Shake(-0.05)", 0.2f},     {"Camera_Shake(0.5)", 0.1f},        {"Camera_SetShakeBase(0.6)", 0.6f},
    };
    for (const auto& step : kSteps) {
        Run(step.call);
        EXPECT_FLOAT_EQ(camera.ShakeStrength(), step.level) << step.call;
    }
}

TEST_F(MissionScreenBindingsTest, CameraQueriesReadTheRenderedCamera) {
    EXPECT_EQ(script.Text("(GetCameraState())"), "nil");
    script.Add("Ahead", EntityType::kGameEntity, {0, 0, 100});
    script.Add("Top", EntityType::kGameEntity, {0, 100 * std::tan(0.5f), 100});
    script.Add("Side", EntityType::kGameEntity, {30, 0, 0});
    script.game.world.camera.Attach(new cCamera(cString("Operator")));
    cCamera& camera = *script.game.world.camera;
    camera.SetFov(kPi / 3.0f);
    cMatrix4 m;
    camera.SetLocalMatrix(m);
    EXPECT_NEAR(std::stof(script.Text("GetDistFromCrosshair(Ahead)")), 0.0f, 1e-6f);
    // 0.5 radians above the centre of a view pi/3 high: half of it, less a rounding.
    EXPECT_NEAR(std::stof(script.Text("GetDistFromCrosshair(Top)")), 0.5f / (kPi / 3.0f), 1e-5f);
    // Raised 0.5 radians, the camera has the top target at its centre and the one ahead 0.5 below.
    cMatrix4 raised;
    raised.SetAxis(1, {0.0f, std::cos(0.5f), -std::sin(0.5f)});
    raised.SetAxis(2, {0.0f, std::sin(0.5f), std::cos(0.5f)});
    camera.SetLocalMatrix(raised);
    EXPECT_NEAR(std::stof(script.Text("GetDistFromCrosshair(Top)")), 0.0f, 1e-5f);
    EXPECT_NEAR(std::stof(script.Text("GetDistFromCrosshair(Ahead)")), 0.5f / (kPi / 3.0f), 1e-5f);
    camera.SetLocalMatrix(m);
    EXPECT_NEAR(std::stof(script.Text("GetCameraState().Zoom")), 1.0f, 1e-6f);

    // Turned -90 degrees about y, at (10, 20, 0): the angles read in [0, 360).
    MatrixFromEulerAngles(m, 0.0f, -kHalfPi, 0.0f);
    m.SetTranslation({10.0f, 20.0f, 0.0f});
    camera.SetLocalMatrix(m);
    camera.SetFov(kPi / 6.0f);
    EXPECT_NEAR(std::stof(script.Text("GetCameraState().Rotation.y")), 270.0f, 1e-2f);
    EXPECT_NEAR(std::stof(script.Text("GetCameraState().Rotation.x")), 0.0f, 1e-2f);
    EXPECT_NEAR(std::stof(script.Text("GetCameraState().Zoom")), 2.0f, 1e-5f);
    EXPECT_EQ(script.Text("GetCameraState().Position.y"), "20");
    EXPECT_EQ(script.Text("GetCameraPosRot().pos.x"), "10");
    EXPECT_NEAR(std::stof(script.Text("GetCameraPosRot().rot.y")), -kHalfPi, 1e-5f);
    EXPECT_EQ(script.Text("GetCameraRelPosW(Side).x .. ',' .. GetCameraRelPosW(Side).y"), "-20,20");
    // The camera in the frame of a unit at (30, 0, 0) without rotation.
    EXPECT_NEAR(std::stof(script.Text("GetCameraRelPosL(Side).x")), -20.0f, 1e-4f);
}

TEST_F(MissionScreenBindingsTest, InputModifiersAreThePlayersOptionsAndKeepThePreviousCopy) {
    const sPlayerSettings saved = g_Options;
    g_Options.swapSticks = false;
    g_Options.invertCameraY = true;
    g_Options.invertPlaneY = true;
    g_Options.swapMapSticks = false;
    Run("SetInputModifiers(true, false, false)");
    EXPECT_EQ(script.Text("table.concat({tostring(select(1, GetInputModifiers())), "
                          "tostring(select(2, GetInputModifiers())), tostring(select(3, GetInputModifiers()))}, ',')"),
              "true,false,false");
    EXPECT_EQ(script.Text("IsSwapSticksEnabled()"), "true");
    EXPECT_FALSE(g_Options.previousSwapSticks);
    EXPECT_TRUE(g_Options.previousInvertCameraY && g_Options.previousInvertPlaneY);
    EXPECT_FALSE(g_Options.previousSwapMapSticks);
    EXPECT_FALSE(g_Options.swapMapSticks);
    // An action outside the table is off.
    EXPECT_EQ(script.Text("GetInputOn(100000)"), "false");
    EXPECT_EQ(script.Text("GetInputOn(-1)"), "false");
    static_cast<sPlayerSettings&>(g_Options) = saved;
}

// With pad style and a signed-in online user the save waits for the player's yes; any other answer
// puts the four flags of before the call back.
TEST_F(MissionScreenBindingsTest, InputModifiersAskBeforeSavingOnlineWithPadStyle) {
    const sPlayerSettings saved = g_Options;
    XenonSystemManager online;
    online.SetSignedInUser("Ann");
    g_Options.XboxCompatibilityMode = true;
    const struct {
        int32_t answer;
        const char* modifiers;
    } kCases[] = {{1, "true,true,false"}, {2, "false,false,true"}, {0, "false,false,true"}};
    for (const auto& c : kCases) {
        g_Options.swapSticks = false;
        g_Options.invertCameraY = false;
        g_Options.invertPlaneY = true;
        g_Options.swapMapSticks = true;
        DestroyDialogBoxScreen();
        Run("SetInputModifiers(true, true, false)");
        GIDialogBox* box = GetDialogBoxScreen();
        ASSERT_NE(box->Current(), nullptr) << c.answer;
        EXPECT_STREQ(box->Current()->key.CStr(), "FE_xbox.xsm_saveconfirm");
        EXPECT_EQ(box->Current()->optionSet, sDialogRequest::kYesNo);
        box->Answer(c.answer);
        EXPECT_EQ(
            script.Text("table.concat({tostring(select(1, GetInputModifiers())), "
                        "tostring(select(2, GetInputModifiers())), tostring(select(3, GetInputModifiers()))}, ',')"),
            c.modifiers)
            << c.answer;
        EXPECT_TRUE(g_Options.swapMapSticks) << c.answer;
    }
    // Without pad style the change is saved at once: no question.
    g_Options.XboxCompatibilityMode = false;
    DestroyDialogBoxScreen();
    Run("SetInputModifiers(false, true, true)");
    EXPECT_EQ(GetDialogBoxScreen()->Current(), nullptr);
    EXPECT_EQ(script.Text("IsSwapSticksEnabled()"), "false");
    DestroyDialogBoxScreen();
    static_cast<sPlayerSettings&>(g_Options) = saved;
}

TEST_F(MissionScreenBindingsTest, CountersReachTheirSlotAndRefuseWhatTheirMessageCannotHold) {
    script.Add("ShipA");
    script.Add("ShipB");
    GICounters* counters = GICounters::Get();
    Run("DisplayUnitHP({ShipA, ShipB}, 'Escort')");
    EXPECT_TRUE(counters->unitDisplayShown);
    EXPECT_EQ(counters->unitIds.size(), 2u);
    EXPECT_STREQ(counters->unitTitle.CStr(), "Escort");
    Run("HideUnitHP()");
    EXPECT_FALSE(counters->unitDisplayShown);
    Run("DisplayUnitHP('only a title')");
    EXPECT_TRUE(counters->unitDisplayShown);
    EXPECT_TRUE(counters->unitIds.empty());
    EXPECT_STREQ(counters->unitTitle.CStr(), "");

    // Slot 2 is this machine's now; slots outside 0..7 never leave.
    script.game.world.SetLocalPosition(2);
    Run("HideUnitHP(2) DisplayUnitHP(2, {ShipA})");
    EXPECT_TRUE(counters->unitDisplayShown);
    EXPECT_EQ(counters->unitIds.size(), 1u);
    EXPECT_STREQ(counters->unitTitle.CStr(), "");
    EXPECT_FALSE(GICounters::DisplayUnitHP(10, {}, cString()));
    EXPECT_FALSE(GICounters::HideUnitHP(-6));
    EXPECT_FALSE(GICounters::DisplayScores(3, 10, cString(), cString(), false, 0, 0));
    EXPECT_FALSE(GICounters::DisplayScores(256, 2, cString(), cString(), false, 0, 0));
    EXPECT_FALSE(GICounters::HideScoreDisplay(-1, 2));
    EXPECT_TRUE(counters->scores.empty());

    Run("DisplayScores(7, 2, 'Kills', 'of', 3, 5) DisplayScores(8, 2, 'Lost', 'none') "
        "DisplayScores(9, 2, 'Five', 'arguments', 1)");
    ASSERT_EQ(counters->scores.size(), 2u);
    const GICounters::ScoreDisplay& kills = counters->scores[7];
    EXPECT_TRUE(kills.hasValues);
    EXPECT_EQ(kills.value1, 3);
    EXPECT_EQ(kills.value2, 5);
    EXPECT_STREQ(kills.text.CStr(), "of");
    EXPECT_FALSE(counters->scores[8].hasValues);
    EXPECT_STREQ(counters->scores[8].title.CStr(), "Lost");
    Run("HideScoreDisplay(7, 2)");
    EXPECT_EQ(counters->scores.count(7), 0u);
    // Another slot's display goes to that slot's machine, none here.
    Run("DisplayScores(11, 3, 'Other', 'slot')");
    EXPECT_EQ(counters->scores.count(11), 0u);

    for (const auto& [seconds, format] : {std::pair{59.9f, 2}, {60.0f, 1}, {3599.0f, 1}, {3600.0f, 0}}) {
        Run("SetCounterTimer(" + std::to_string(seconds) + ")");
        EXPECT_EQ(counters->timerFormat, format) << seconds;
    }
}

TEST_F(MissionScreenBindingsTest, TheMapCursorPinsAndTheArrowsKeepOnlyLiveUnits) {
    Run("ForceMapCursorPos({x = 5, y = 7, z = 9})");
    EXPECT_EQ(script.Text("GetMapCursorPos().x .. ',' .. GetMapCursorPos().y .. ',' .. GetMapCursorPos().z"), "5,0,9");
    Run("ForceMapCursorPos(true)");
    EXPECT_TRUE(GIMap::Get()->CursorForced());
    Run("ForceMapCursorPos(false)");
    EXPECT_FALSE(GIMap::Get()->CursorForced());
    EXPECT_EQ(script.Text("GetMapZoom()"), "0");

    SGameEntity* doomed = script.Add("Doomed");
    SGameEntity* kept = script.Add("Kept");
    Run("ForceArrows(Doomed, true) ForceArrows(Kept, true) ForceArrows(Kept, true) ForceArrows(nil, true) "
        "ForceArrows({}, true)");
    EXPECT_EQ(GIMap::Get()->ForcedArrowUnits().size(), 2u);
    Run("ForceArrows(Kept, false) ForceArrows(Kept, false)");
    EXPECT_FALSE(GIMap::Get()->HasForcedArrows(kept));
    // Removed as the world removes an entity: its links hear of it first.
    doomed->NotifyRemoved();
    delete doomed;
    EXPECT_TRUE(GIMap::Get()->ForcedArrowUnits().empty());
}

TEST_F(MissionScreenBindingsTest, UnknownGuiPathsAndHintsOffScreenAnswerNothing) {
    EXPECT_EQ(script.Text("GetRawText('NoScreen.NoElement')"), "nil");
    EXPECT_EQ(script.Text("GetRawText()"), "nil");
    EXPECT_EQ(script.Text("IsGUIActive('NoScreen')"), "false");
    EXPECT_EQ(script.Text("select('#', IsHintActive('AnyHint'))"), "0");
    EXPECT_EQ(script.Text("select('#', IsHintActive())"), "0");
    EXPECT_EQ(script.Text("select('#', IsHintActive(''))"), "0");
    EXPECT_EQ(script.Text("GetVisibilityTerrainNode('Island')"), "false");
    EXPECT_EQ(script.Text("GetTargetInfoTarget()"), "nil");
}

// A fade that ends on a dark picture asks for the controlled unit's view (the fade hid the change),
// in its first step too; a fade still running, one that ends at 0, no controlled unit, or a free or
// movie camera on the screen ask for nothing.
TEST_F(MissionScreenBindingsTest, ADarkFadesEndReturnsTheViewToTheControlledUnit) {
    GIMessages& messages = *g_InGameView->messages;
    SGameEntity* unit = script.Add("Boat");
    const auto asked = [] { return g_InGameView->RequestedInterface() == INTF_SCENE3D; };
    Run("Blackout(true, '', 1, 0.8)");
    messages.StepFaders(1.0f);
    EXPECT_FALSE(asked()) << "no controlled unit";

    SetPlayerUnit(unit);
    Run("Blackout(true, '', 1, 0.8)");
    messages.StepFaders(0.5f);
    EXPECT_FALSE(asked()) << "still fading";
    messages.StepFaders(0.6f);
    EXPECT_TRUE(asked());
    EXPECT_EQ(g_InGameView->RequestedEntity(), unit);

    g_InGameView->RequestInterface(INTF_NONE);
    Run("Blackout(false, '', 1)");
    messages.StepFaders(1.1f);
    EXPECT_FALSE(asked()) << "a fade back to the picture";
    Run("Blackout(true, '', true, 0.5)");
    EXPECT_TRUE(asked()) << "a fade done at once";

    for (const int32_t camera : {INTF_FREECAMERA, INTF_MOVIECAMERA, INTF_MOVIECAMERANEW, INTF_ENGINEMOVIECAMERA}) {
        g_InGameView->GView::SelectInterface(camera);
        Run("Blackout(true, '', true, 0.5)");
        EXPECT_EQ(g_InGameView->RequestedInterface(), camera);
    }
    g_InGameView->GView::SelectInterface(INTF_MAP);
    Run("Blackout(true, '', true, 0.5)");
    EXPECT_TRUE(asked()) << "the map";
    SetPlayerUnit(nullptr);
}

// A scripted dialogue through the real queue: each line's function runs once as the line ends, and
// the subtitle root shows while the dialogue runs and goes after it.
TEST_F(MissionScreenBindingsTest, ADialoguesLineFunctionsRunOnceAndItsSubtitlesShowOnlyWhileItRuns) {
    GIMessages& messages = *g_InGameView->messages;
    MMessageManager table;
    table.FindMessage(cString("call"))->lines = {{cString("1^demo.a"), cString("Said"), 0.0f, 0.5f, true},
                                                 {cString("demo.b"), cString("Said"), 0.6f, 1.0f, true}};
    script.game.managers.dialogues = std::make_unique<MDialogManager>();
    messages.SetDialogManager(script.game.managers.dialogues.get());
    Run("Lines = 0 function Said() Lines = Lines + 1 end StartDialog('d', {sequence = {{message = 'call'}}})");
    float now = 0.0f;
    const auto frames = [&](int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            now += 0.05f;
            SetWorldTime(now);
            messages.Update(0.05f);
        }
    };
    frames(4);
    EXPECT_TRUE(messages.SubtitleRootShown());
    EXPECT_STREQ(messages.PaneText().CStr(), "demo.a");
    frames(12);
    EXPECT_EQ(script.Text("Lines"), "1");
    EXPECT_TRUE(messages.SubtitleRootShown());
    frames(40);
    EXPECT_EQ(script.Text("Lines"), "2");
    EXPECT_EQ(script.game.managers.dialogues->DialogState(), 0);
    EXPECT_FALSE(messages.SubtitleRootShown());
    messages.SetDialogManager(nullptr);
    SetWorldTime(0.0f);
}

// A script's hint shows while the scene runs; once the scene's end has been asked for only the
// forced call shows one.
TEST_F(MissionScreenBindingsTest, NoScriptHintOnceTheScenesEndIsAsked) {
    cScriptFolder folder;
    folder.Write(MHintSystem::kFileName, "HintSystemMessages = { SYSTEM = { Weapon = {"
                                         " { id = 'tip', Title = 'T', Description = 'd' } } },"
                                         " OTHER = { Single = {}, Multi = {} } }\n");
    FakeHintHost host;
    MHintSystem* hints = GetHintSystem();
    hints->SetHost(&host);
    hints->Load();
    Run("ShowHint('tip')");
    EXPECT_EQ(host.Take(), "show T/d 12;");
    hints->ClearActiveHint();
    script.game.SetStartOverride(3);
    Run("ShowHint('tip')");
    EXPECT_EQ(host.Take(), "");
    Run("ShowHintForced('tip')");
    EXPECT_EQ(host.Take(), "show T/d 12;");
    script.game.SetStartOverride(0);
    hints->ClearActiveHint();
    hints->SetHost(nullptr);
}

TEST_F(MissionScreenBindingsTest, FadesArriveOnTimeAndCallTheirFunctionOnce) {
    GIMessages& messages = *g_InGameView->messages;
    Run("Calls = 0 function Done() Calls = Calls + 1 end");
    // Off fades to 0 whatever the level says; true as the time ends it in its first step, and its
    // function runs in the next.
    Run("Blackout(false, 'Done', true, 0.7)");
    EXPECT_EQ(messages.blackout.level, 0.0f);
    EXPECT_EQ(script.Text("Calls"), "0");
    messages.StepFaders(0.1f);
    EXPECT_EQ(script.Text("Calls"), "1");

    Run("Blackout(true, 'Done', 2, 0.5)");
    messages.StepFaders(1.0f);
    EXPECT_NEAR(messages.blackout.level, 0.25f, 1e-4f);
    EXPECT_EQ(script.Text("Calls"), "1");
    messages.StepFaders(1.01f);
    EXPECT_EQ(messages.blackout.level, 0.5f);
    EXPECT_EQ(script.Text("Calls"), "1");
    messages.StepFaders(0.1f);
    EXPECT_EQ(script.Text("Calls"), "2");
    messages.StepFaders(1.0f);
    EXPECT_EQ(script.Text("Calls"), "2");
    // A fade started over a running one replaces it, and its callback with it.
    Run("Blackout(true, 'Done', 2) Blackout(false, '', 1)");
    messages.StepFaders(1.5f);
    EXPECT_EQ(messages.blackout.level, 0.0f);
    EXPECT_EQ(script.Text("Calls"), "2");

    // The sound fade lasts its duration, whatever the change.
    const struct { float from, to, duration; } kFades[] = {{1.0f, 0.0f, 2.0f}, {1.0f, 0.5f, 1.0f}, {0.5f, 1.0f, 0.25f}};
    for (const auto& c : kFades) {
        messages.soundFade.level = c.from;
        Run("Calls = 0 SoundFade(" + std::to_string(c.to) + ", 'Done', " + std::to_string(c.duration) + ")");
        messages.StepFaders(c.duration * 0.9f);
        EXPECT_EQ(script.Text("Calls"), "0") << c.duration;
        messages.StepFaders(c.duration * 0.1f + 0.001f);
        EXPECT_EQ(messages.soundFade.level, c.to) << c.duration;
        EXPECT_EQ(script.Text("Calls"), "1") << c.duration;
    }
    // Toward the level it has: done in the first step.
    Run("Calls = 0 SoundFade(" + std::to_string(messages.soundFade.level) + ", 'Done', 3)");
    EXPECT_EQ(script.Text("Calls"), "1");
}

// The objectives overlay: shown, it is alone on interface layer 3 with its actions as action set 3;
// hidden, both are emptied unless the support manager is up; a disabled toggle changes nothing.
TEST_F(MissionScreenBindingsTest, TheObjectivesOverlayTakesLayerThreeUnlessItsToggleIsDisabled) {
    GGame& game = script.game;
    const auto layer3 = [] {
        return cScreenTable::Instance() ? cScreenTable::Instance()->Layer(3) : std::vector<int32_t>{};
    };
    const std::vector<int32_t> overlay{GIObjectives::GIID_OBJECTIVES};
    const std::vector<int32_t> actions{20, 14};
    const std::vector<int32_t> none;

    Run("ActivateObjectives(true)");
    ASSERT_NE(g_InGameView->objectives, nullptr);
    EXPECT_TRUE(g_InGameView->objectives->IsShown());
    EXPECT_EQ(layer3(), overlay);
    EXPECT_EQ(game.actionLists[3], actions);
    Run("ActivateObjectives(false)");
    EXPECT_FALSE(g_InGameView->objectives->IsShown());
    EXPECT_EQ(layer3(), none);
    EXPECT_EQ(game.actionLists[3], none);

    Run("EnableObjectivesToggle(false) ActivateObjectives(true)");
    EXPECT_FALSE(g_InGameView->objectives->IsShown());
    EXPECT_EQ(layer3(), none);
    EXPECT_EQ(game.actionLists[3], none);
    Run("EnableObjectivesToggle(true) ActivateObjectives(true)");
    EXPECT_TRUE(g_InGameView->objectives->IsShown());
    // Disabled while shown: a hide asked for keeps it shown.
    Run("EnableObjectivesToggle(false) ActivateObjectives(false)");
    EXPECT_TRUE(g_InGameView->objectives->IsShown());
    EXPECT_EQ(game.actionLists[3], actions);

    // With the support manager up, hiding the overlay leaves layer 3 and action set 3 to it.
    g_InGameView->supportManager = std::make_unique<GISupportManager>();
    g_InGameView->supportManager->shouldBeVisible = true;
    Run("EnableObjectivesToggle(true) ActivateObjectives(false)");
    EXPECT_FALSE(g_InGameView->objectives->IsShown());
    EXPECT_EQ(layer3(), overlay);
    EXPECT_EQ(game.actionLists[3], actions);
    SetInterfaceLayer3({});
    game.SetActionSet3({});
}

TEST_F(MissionScreenBindingsTest, ASessionsUnitSelectionWaitsInTheSelector) {
    MMultiSelectUnitMsg selection;
    selection.unitId = 77;
    // Without a selector the message is still the screens' and changes nothing.
    EXPECT_TRUE(ApplySessionScreenMessage(selection));
    g_InGameView->selector = std::make_unique<GISelector>(*g_InGameView);
    EXPECT_TRUE(ApplySessionScreenMessage(selection));
    EXPECT_EQ(g_InGameView->selector->PendingNetId(), 77);
    g_InGameView->selector.reset();
}
