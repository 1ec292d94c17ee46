// The hand-mode movie camera: its fixed steps (also while paused), its motion primitives and
// limits, its modes and their log lines, the steering step's follow toggle, its scripted ramps,
// its callbacks and its log file, against a host that stands in for the game around it.
#include "camera/MovieCamera.h"
#include "camera/MovieCameraAngles.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraInterpolator.h"
#include "camera/MovieCameraLimitGrid.h"
#include "camera/MovieCameraLog.h"
#include "camera/MovieCameraSettings.h"
#include "core/DebugDraw.h"
#include "core/DebugLog.h"
#include "core/math/Scalar.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class cRecordingMovieHost : public cMovieCameraHost {
public:
    cMatrix4 GameCameraMatrix() override { return gameCamera; }
    float ClassLength(SEntity* entity) override { return lengths.count(entity) ? lengths[entity] : 0.0f; }
    float ClassWidth(SEntity*) override { return width; }
    std::string ClassName(SEntity*) override { return "MDestroyer"; }
    void DeckPositions(SEntity*, std::vector<sMovieCameraDeck>& out) override { out = decks; }
    void ShowLimitEditor(bool shown) override { editorShown.push_back(shown); }
    void SetEditorMarkerColour(const cVector4& colour) override { markerColour = colour; }
    void ShowEditArrow(int32_t quarterTurns) override { arrows.push_back(quarterTurns); }
    void StoreDeckLimit(SEntity*, int32_t index, int32_t limit, float value) override {
        stored.push_back({static_cast<float>(index), static_cast<float>(limit), value});
    }
    bool GroundHeight(const float[3], float& height) override {
        height = ground;
        return hasGround;
    }
    bool IsPaused() override { return paused; }
    bool ActionDown(int32_t action) override { return down.count(action) != 0 && down[action]; }
    float ActionValue(int32_t action) override { return values.count(action) ? values[action] : 0.0f; }
    float BaseFov() override { return 1.0f; }
    float RealFrameTime() override { return realFrameTime; }
    void CallScript(const std::string& name, const cScriptValueArray* arguments) override {
        calls.push_back(name);
        callArguments.push_back(arguments ? *arguments : cScriptValueArray());
    }
    void DeckGroup(SEntity*, const std::string& group, std::vector<int32_t>& out) override {
        out = groups.count(group) ? groups[group] : std::vector<int32_t>{};
    }
    void LocalUnitLists(std::array<std::vector<SEntity*>, 3>& out) override { out = lists; }
    int32_t LocalParty() override { return party; }

    std::vector<cScriptValueArray> callArguments;
    std::vector<bool> editorShown;
    cVector4 markerColour;
    std::vector<int32_t> arrows;
    cMatrix4 gameCamera;
    std::map<SEntity*, float> lengths;
    bool hasGround = false;
    float ground = 0.0f;
    bool paused = false;
    float realFrameTime = 0.0f;
    std::map<int32_t, bool> down;
    std::map<int32_t, float> values;
    std::vector<std::string> calls;
    float width = 0.0f;
    std::vector<sMovieCameraDeck> decks;
    std::vector<std::vector<float>> stored;
    std::map<std::string, std::vector<int32_t>> groups;
    std::array<std::vector<SEntity*>, 3> lists;
    int32_t party = -1;
};

sMovieCameraDeck Deck(const char* name, float x, float z, bool cutOnly = false) {
    sMovieCameraDeck deck;
    deck.name = name;
    deck.frame.SetTranslation({x, 2.0f, z});
    deck.cutOnly = cutOnly;
    return deck;
}

// A deck position at (0, 2, 0) whose horizontal view range is [minHeading, maxHeading] and whose
// vertical one is [-0.5, 0.5].
sMovieCameraDeck DeckLooking(const char* name, float minHeading, float maxHeading) {
    sMovieCameraDeck deck = Deck(name, 0.0f, 0.0f);
    deck.limits = {minHeading, maxHeading, -0.5f, 0.5f};
    return deck;
}

// Runs the body with the working folder in a fresh temporary folder and returns the log file's text.
template <class Body> std::string WithLogFile(Body body) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "moviecamera_log_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    ResetMovieCameraLogRun();
    body();
    std::filesystem::current_path(before);
    std::ifstream file(folder / "moviecamera.log");
    std::stringstream text;
    text << file.rdbuf();
    file.close();
    std::filesystem::remove_all(folder);
    return text.str();
}

// A unit (type code 5) standing at a point.
class Unit : public SEntity {
public:
    Unit(const char* name, const cVector3& at) {
        SetTypeCode(5);
        SetName(name);
        cMatrix4 frame;
        frame.SetTranslation(at);
        SetLocalMatrix(frame);
    }
    void GetVelocity(cVector3& out) override { out = velocity; }
    cVector3 velocity;
};

std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}

void Collect(const char* line) {
    LogLines().emplace_back(line);
}

class MovieCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogLines().clear();
        SetDebugLogSink(&Collect);
    }
    void TearDown() override { SetDebugLogSink(nullptr); }

    cRecordingMovieHost host;
    MovieCameraSettings settings;
    MovieCamera camera{host, settings};
};

constexpr float kEps = 1e-4f;

} // namespace

TEST_F(MovieCameraTest, ANewCameraResetsItsLimitsAndAnswersItsTypes) {
    settings.moveSpeedLimit = 5.0f;
    MovieCamera fresh(host, settings);
    EXPECT_EQ(settings.moveSpeedLimit, settings.defaultMoveSpeedLimit);
    EXPECT_FLOAT_EQ(settings.moveAcceleration, settings.defaultMoveSpeedLimit / settings.defaultAccelerationTime);
    for (int32_t code : {85, 76, 0})
        EXPECT_TRUE(fresh.IsType(code)) << code;
    EXPECT_FALSE(fresh.IsType(84));
    EXPECT_STREQ(fresh.GetClassName(), "MovieCameraOuter");
    EXPECT_STREQ(fresh.GetViewModeName(), "MovieCameraOuter");
}

TEST_F(MovieCameraTest, WhilePausedTheRealFrameTimeRunsWholeStepsThenPlacesTheCameraBetween) {
    MovieCameraInterpolator counter;
    counter.Init(MovieCameraInterpolator::kTurnHInput, 0.0f, 1.0f, 100.0f, 1.0f);
    camera.AddInterpolator(counter);
    host.paused = true;
    host.realFrameTime = 0.12f;
    // The frame time handed in is not what counts.
    camera.UpdateFrame(5.0f);
    ASSERT_EQ(camera.interpolators.size(), 1u);
    EXPECT_NEAR(camera.interpolators[0].elapsed, 0.1f, kEps);
    EXPECT_NEAR(camera.pausedAccumulator, 0.02f, kEps);
    // A running game steps the camera with the world: the accumulator is dropped.
    host.paused = false;
    camera.UpdateFrame(0.12f);
    EXPECT_EQ(camera.pausedAccumulator, 0.0f);
    EXPECT_NEAR(camera.interpolators[0].elapsed, 0.1f, kEps);
}

TEST_F(MovieCameraTest, AdvanceIntegratesClampsAndKeepsAboveGround) {
    // Pitch beyond the vertical is held at it; the heading wraps past pi.
    camera.previousPitch = 1.5f;
    camera.angularVelocity[0] = 2.0f;
    camera.previousHeading = 3.1f;
    camera.angularVelocity[1] = 1.0f;
    // One unit above the ground and sinking at 20 units a second.
    host.hasGround = true;
    host.ground = 10.0f;
    camera.previousPosition = {4.0f, 11.0f, 0.0f};
    camera.velocity = {0.0f, -20.0f, 0.0f};
    camera.Advance(0.05f);
    EXPECT_FLOAT_EQ(camera.pitch, kHalfPi);
    EXPECT_NEAR(camera.heading, 3.15f - kTwoPi, kEps);
    EXPECT_FLOAT_EQ(camera.position.y, 12.0f);
    EXPECT_FLOAT_EQ(camera.position.x, 4.0f);
    EXPECT_FLOAT_EQ(camera.Matrix().Translation().y, 12.0f);
}

TEST_F(MovieCameraTest, LookAtSetsTheAnglesThatTheMatrixLooksAlong) {
    struct Case {
        cVector3 direction;
        float pitch, heading;
    };
    const float s = std::sqrt(0.5f);
    for (const Case& c : {Case{{0, 0, 1}, 0.0f, 0.0f}, Case{{1, 0, 0}, 0.0f, -kHalfPi},
                          Case{{0, s, s}, kPi / 4.0f, 0.0f}, Case{{-s, 0, s}, 0.0f, kPi / 4.0f}}) {
        camera.position = {1.0f, 2.0f, 3.0f};
        camera.LookAt(camera.position + c.direction * 10.0f);
        EXPECT_NEAR(camera.pitch, c.pitch, kEps) << c.direction.x << " " << c.direction.y;
        EXPECT_NEAR(camera.heading, c.heading, kEps) << c.direction.x << " " << c.direction.y;
        camera.ApplyPitchHeading();
        const cVector3 forward = camera.Matrix().Axis(2);
        EXPECT_NEAR(forward.x, c.direction.x, kEps);
        EXPECT_NEAR(forward.y, c.direction.y, kEps);
        EXPECT_NEAR(forward.z, c.direction.z, kEps);
    }
    // Looking at its own position the camera looks level along +z.
    camera.LookAt(camera.position);
    EXPECT_EQ(camera.pitch, 0.0f);
    EXPECT_EQ(camera.heading, 0.0f);
}

TEST_F(MovieCameraTest, MoveAndIntegrateRespectTheSpeedAndAccelerationLimits) {
    settings.SetSpeedLimits(60.0f, 1.5f);
    settings.SetAccelerationTime(1.0f);
    // A zero move asks for the target's velocity: the change of -2 is 2/3 of what one step can
    // give (60 * 0.05), squared when soft.
    camera.velocity = {3.0f, 0.0f, 0.0f};
    camera.targetVelocity = {1.0f, 0.0f, 0.0f};
    camera.Move({}, 1.0f, true);
    EXPECT_NEAR(camera.accelRequest.x, -60.0f * 4.0f / 9.0f, 1e-3f);
    EXPECT_EQ(camera.accelRequest.y, 0.0f);
    camera.Integrate(0.05f);
    EXPECT_NEAR(camera.velocity.x, 3.0f - 3.0f * 4.0f / 9.0f, 1e-4f);

    // A full push asks for the limit; a request above the acceleration is cut to it and the
    // velocity relative to the target's to the speed limit.
    camera.velocity = {};
    camera.targetVelocity = {0.0f, 0.0f, 10.0f};
    camera.accelRequest = {};
    camera.Move({0.0f, 0.0f, 5.0f}, 1.0f, false);
    EXPECT_NEAR(camera.accelRequest.z, 60.0f, 1e-3f);
    camera.accelRequest = {0.0f, 0.0f, 5000.0f};
    camera.velocity = {0.0f, 0.0f, 65.0f};
    camera.Integrate(0.1f);
    EXPECT_NEAR(camera.velocity.z, 70.0f, 1e-3f);

    // Turning: a half-length request asks for half the rotation limit.
    camera.angularVelocity[0] = camera.angularVelocity[1] = 0.0f;
    camera.Turn(0.0f, 0.5f, 1.0f, false, nullptr);
    EXPECT_EQ(camera.angularRequest[0], 0.0f);
    // The change 0.75 is 10 times what one step gives (1.5 * 0.05), so the full acceleration.
    EXPECT_NEAR(camera.angularRequest[1], 1.5f, 1e-4f);
    camera.angularRequest[1] = 30.0f;
    camera.Integrate(1.0f);
    EXPECT_NEAR(camera.angularVelocity[1], 1.5f, 1e-4f);
}

TEST_F(MovieCameraTest, TurningTowardAnEntityMakesItTheLookEntityWithItsDecay) {
    Unit unit("u", {0.0f, 0.0f, 50.0f});
    camera.Turn(0.3f, 0.4f, 1.0f, true, &unit);
    EXPECT_EQ(camera.GetLookEntity(), &unit);
    EXPECT_FLOAT_EQ(camera.lookDecay, 0.875f);
    EXPECT_NEAR(camera.lookResidual, 0.5f, kEps);
    // With a look entity set the smaller residual is kept, by a turn and by a turn-to.
    camera.Turn(0.6f, 0.8f, 1.0f, true, &unit);
    EXPECT_NEAR(camera.lookResidual, 0.5f, kEps);
    EXPECT_FLOAT_EQ(camera.lookDecay, 0.875f);
    camera.TurnTo(0.6f, 0.8f, &unit);
    EXPECT_FLOAT_EQ(camera.lookDecay, 0.9f);
    EXPECT_NEAR(camera.lookResidual, 0.5f, kEps);
    camera.TurnTo(0.06f, 0.08f, &unit);
    EXPECT_NEAR(camera.lookResidual, 0.1f, kEps);
}

TEST_F(MovieCameraTest, FlyingTheOverviewKeepsItsRestingPointBetween100And3000) {
    Unit unit("u", {0.0f, 0.0f, 0.0f});
    // Where the camera would stop (position + v |v| / a, with a = 60) decides the height; a stick
    // flies the overview, without one the camera keeps to its reference point.
    const struct {
        float height;
        float climb;
        float moveX;
        float moveY;
        float dive;
        float overviewHeight;
    } kCases[] = {{150.0f, -60.0f, 0.0f, 0.0f, 1.0f, 100.0f},
                  {2950.0f, 60.0f, 0.0f, 0.5f, 0.0f, 3000.0f},
                  {1000.0f, 30.0f, 0.5f, 0.0f, 0.0f, 1015.0f},
                  {1000.0f, 30.0f, 0.0f, 0.0f, 0.0f, 400.0f}};
    for (const auto& c : kCases) {
        settings.ResetAll();
        camera.SetHandModeOverview(&unit, true, 0.0f, "");
        ASSERT_EQ(camera.mode, 3);
        camera.position = {0.0f, c.height, 0.0f};
        camera.velocity = {0.0f, c.climb, 0.0f};
        camera.liveInput.moveX = c.moveX;
        camera.liveInput.moveY = c.moveY;
        camera.liveInput.zoomAxis = c.dive;
        camera.Steer(0.05f);
        EXPECT_NEAR(settings.overviewHeight, c.overviewHeight, 1e-3f) << c.height;
        if (c.overviewHeight == 100.0f) { EXPECT_GT(camera.velocity.y, c.climb); }
        if (c.overviewHeight == 3000.0f) { EXPECT_LT(camera.velocity.y, c.climb); }
        camera.liveInput = {};
    }
}

TEST_F(MovieCameraTest, PathWalkTablesRefuseKeysBeyondTheirPointsAndLeadInWithoutSnap) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    const struct {
        const char* table;
        bool accepted;
        size_t points;
    } kCases[] = {
        {"{[0] = {pos = {x = 1}}}", false, 0},
        {"{[257] = {pos = {x = 1}}}", false, 0},
        {"{[1000000000] = {pos = {x = 1}}}", false, 0},
        {"{[256] = {pos = {x = 1}}}", true, 258},
        {"{{pos = {x = 0, y = 0, z = 100}}, {pos = {x = 100, y = 0, z = 100}}}", true, 4},
    };
    for (const auto& c : kCases) {
        camera.ClearPathPoints();
        camera.mode = 0;
        camera.position = {0.0f, 0.0f, 0.0f};
        camera.velocity = {};
        ASSERT_EQ(context.DoString((std::string("t = ") + c.table).c_str()), 0);
        EXPECT_EQ(camera.StartPathWalkFromTable(context.Globals().Field("t"), 0.0f, false, ""), c.accepted) << c.table;
        EXPECT_EQ(camera.pathPoints.size(), c.points) << c.table;
        EXPECT_EQ(camera.mode, c.accepted ? 5 : 0) << c.table;
    }
    // The lead-in: where the camera stood, then ahead along its forward axis by the acceleration
    // time (1 s) x the distance to the first given point (100) x 0.125.
    EXPECT_EQ(camera.pathPoints[0]->GetPoint(false), (cVector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(camera.pathPoints[0]->rotationKind, MovieCameraPathPoint::kWorldAngles);
    const cVector3 lead = camera.pathPoints[1]->GetPoint(false);
    EXPECT_NEAR(lead.z, 12.5f, 1e-4f);
    EXPECT_NEAR(camera.pathPoints[3]->GetPoint(false).x, 100.0f, 1e-6f);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(MovieCameraTest, APathWalkRunsAlongItsCurveAtItsPointsSpeedAndCallsBackOnce) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("t = {{pos = {x = 0, y = 10, z = 0}, speed = 20}, {pos = {x = 100, y = 10, z = 0}}}"),
              0);
    ASSERT_TRUE(camera.StartPathWalkFromTable(context.Globals().Field("t"), 0.0f, true, "Arrived"));
    EXPECT_EQ(camera.pathPoints[1]->speed, 20.0f);
    EXPECT_NEAR(camera.pathLength, 100.0f, 1e-4f);
    EXPECT_NEAR(camera.position.x, 0.0f, 1e-4f);
    // Ten steps of 0.05 s at 20 units a second; the camera looks along the path (+x).
    for (int i = 0; i < 10; ++i)
        camera.Step(0.05f);
    EXPECT_NEAR(camera.position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(camera.position.y, 10.0f, 1e-3f);
    EXPECT_NEAR(camera.velocity.x, 20.0f, 1e-2f);
    EXPECT_TRUE(host.calls.empty());
    for (int i = 0; i < 200; ++i)
        camera.Step(0.05f);
    // It stops 0.01 short of the end; the callback fired once on the way in.
    EXPECT_NEAR(camera.pathParam, 99.99f, 1e-3f);
    EXPECT_EQ(host.calls, std::vector<std::string>{"Arrived"});
}

TEST_F(MovieCameraTest, TargetedModeTakesItsFlagsLogsItsStartAndFallsBackWithoutATarget) {
    Unit escort("escort", {0.0f, 0.0f, 100.0f});
    struct Case {
        bool follow, lookAtTarget;
        int32_t modeArg;
    };
    for (const Case& c : {Case{true, true, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{false, false, 3}}) {
        camera.SetHandModeTargeted(&escort, c.follow, c.lookAtTarget);
        EXPECT_EQ(camera.mode, 1);
        EXPECT_EQ(camera.modeArg, c.modeArg);
        EXPECT_EQ(camera.GetTarget(), &escort);
    }
    EXPECT_EQ(LogLines().back(), "MovieCamera: mode 1 on escort");
    camera.SetHandModeTargeted(nullptr, true, true);
    EXPECT_EQ(camera.mode, 0);
    EXPECT_EQ(camera.GetTarget(), nullptr);
    EXPECT_EQ(LogLines().back(), "MovieCamera: mode 0");
    // Something that is no unit is no target.
    SEntity rock;
    camera.SetHandModeTargeted(&rock, true, true);
    EXPECT_EQ(camera.mode, 0);
}

TEST_F(MovieCameraTest, ATargetedSnapClosesToFiveAndAQuarterClassLengthsLookingAtTheTarget) {
    Unit escort("escort", {0.0f, 0.0f, 100.0f});
    escort.velocity = {2.0f, 0.0f, 0.0f};
    host.lengths[&escort] = 4.0f;
    settings.deviationFactor = 0.0f;
    camera.SetTarget(&escort);
    ASSERT_EQ(camera.mode, 1);
    camera.ApplyMode(true);
    EXPECT_NEAR(camera.position.z, 79.0f, 1e-3f);
    EXPECT_EQ(camera.velocity.x, 2.0f);
    EXPECT_NEAR(camera.pitch, 0.0f, kEps);
    EXPECT_NEAR(camera.heading, 0.0f, kEps);
    EXPECT_EQ(camera.GetLookEntity(), &escort);
    // The previous state is the new one, so the next advance does not blend across the change.
    EXPECT_EQ(camera.previousPosition.z, camera.position.z);
    EXPECT_EQ(camera.zoom, 1.0f);
}

TEST_F(MovieCameraTest, TheFollowToggleDependsOnTheAngleToTheTarget) {
    struct Case {
        cVector3 at;
        int32_t first;
    };
    // Dead ahead (within 45 degrees) the toggle gives 2, abeam 3; pressing again gives 0.
    for (const Case& c : {Case{{0.0f, 0.0f, 100.0f}, 2}, Case{{100.0f, 0.0f, 0.0f}, 3}}) {
        Unit unit("unit", c.at);
        camera.SetHandModeTargeted(&unit, true, false);
        ASSERT_EQ(camera.modeArg, 1);
        camera.liveInput.toggleFollow = true;
        camera.Steer(0.05f);
        EXPECT_EQ(camera.modeArg, c.first) << c.at.x;
        EXPECT_FALSE(camera.liveInput.toggleFollow);
        camera.liveInput.toggleFollow = true;
        camera.Steer(0.05f);
        EXPECT_EQ(camera.modeArg, 0) << c.at.x;
        // The second stick alone frees the look once the cooldown has run out.
        camera.liveInput.lookX = 0.5f;
        camera.Steer(0.05f);
        EXPECT_EQ(camera.modeArg, 0);
        camera.followCooldown = 0.0f;
        camera.Steer(0.05f);
        EXPECT_EQ(camera.modeArg, 1);
        camera.liveInput.lookX = 0.0f;
        camera.SetHandModeTargeted(nullptr, true, true);
    }
}

TEST_F(MovieCameraTest, ZoomHeldInItsRangeInDeckMode) {
    Unit ship("ship", {});
    host.lengths[&ship] = 3.0f;
    camera.SetHandModeDeck(&ship, 0);
    ASSERT_EQ(camera.mode, 2);
    EXPECT_STREQ(camera.GetClassName(), "MovieCameraDeck");
    EXPECT_STREQ(camera.GetViewModeName(), "MovieCameraDeck");
    // Without deck positions the camera stands a class length above the unit.
    EXPECT_NEAR(camera.Matrix().Translation().y, 3.0f, kEps);
    camera.latchedInput.zoomAxis = 1000.0f;
    camera.Advance(0.05f);
    EXPECT_EQ(camera.zoom, 21.0f);
    EXPECT_NEAR(camera.FieldOfView(), 1.0f / 21.0f, 1e-6f);
    camera.latchedInput.zoomAxis = -1000.0f;
    camera.Advance(0.05f);
    EXPECT_EQ(camera.zoom, 1.0f);
    camera.previousZoom = 2.0f;
    camera.latchedInput.zoomAxis = 2.0f;
    camera.Advance(0.05f);
    EXPECT_NEAR(camera.zoom, 2.2f, kEps);
}

TEST_F(MovieCameraTest, InterpolatorsRampAfterTheirDelayAndDriveWhatTheirNameSays) {
    struct Case {
        const char* name;
        int32_t kind;
    };
    for (const Case& c :
         {Case{"turnHInput", 1}, Case{"WALKVINPUT", 4}, Case{"ZOOM", 8}, Case{"rotspeed", 7}, Case{"nothing", 0}}) {
        MovieCameraInterpolator ramp;
        ramp.InitByName(c.name, 1.0f, 3.0f, 1.0f, 2.0f);
        EXPECT_EQ(ramp.kind, c.kind) << c.name;
    }
    MovieCameraInterpolator ramp;
    ramp.InitByName("zoom", 2.0f, 6.0f, 1.0f, 2.0f);
    float value = 0.0f;
    ramp.elapsed = 0.5f;
    EXPECT_FALSE(ramp.Value(value));
    ramp.elapsed = 1.5f;
    ASSERT_TRUE(ramp.Value(value));
    EXPECT_FLOAT_EQ(value, 3.0f);
    ramp.Apply(camera);
    EXPECT_FLOAT_EQ(camera.zoom, 3.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 1.0f / 3.0f);
    ramp.elapsed = 5.0f;
    ramp.Value(value);
    EXPECT_FLOAT_EQ(value, 6.0f);

    // Delay 2 and duration 0: nothing before 2 s, then the end value (not 0 / 0).
    MovieCameraInterpolator jump;
    jump.InitByName("moveSpeed", 10.0f, 20.0f, 2.0f, 0.0f);
    jump.elapsed = 1.99f;
    EXPECT_FALSE(jump.Value(value));
    jump.elapsed = 2.0f;
    ASSERT_TRUE(jump.Value(value));
    EXPECT_EQ(value, 20.0f);
    jump.Apply(camera);
    EXPECT_EQ(settings.moveSpeedLimit, 20.0f);
    EXPECT_FLOAT_EQ(settings.moveAcceleration, 20.0f / settings.accelerationTime);

    // The steering step advances the ramps, applies them and drops the finished ones.
    camera.AddInterpolator(jump);
    camera.interpolators.back().elapsed = 1.97f;
    camera.Steer(0.05f);
    EXPECT_TRUE(camera.interpolators.empty());
}

TEST_F(MovieCameraTest, CallbacksRunOnceByName) {
    camera.position = {0.0f, 0.0f, 0.0f};
    camera.finishName = "arrived";
    camera.CheckFinish({5.0f, 0.0f, 0.0f}, 5.0f);
    EXPECT_TRUE(host.calls.empty());
    camera.CheckFinish({4.0f, 0.0f, 0.0f}, 5.0f);
    camera.CheckFinish({4.0f, 0.0f, 0.0f}, 5.0f);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "arrived");
    EXPECT_TRUE(camera.finishName.empty());

    // The secondary target's callback runs once the view is within the threshold of it.
    Unit ahead("ahead", {0.0f, 0.0f, 100.0f});
    settings.deviationFactor = 0.0f;
    camera.ApplyPitchHeading();
    camera.secondaryName = "inView";
    Unit abeam("abeam", {100.0f, 0.0f, 0.0f});
    camera.CheckSecondaryArrival(&abeam, 0.1f);
    EXPECT_EQ(host.calls.size(), 1u);
    camera.CheckSecondaryArrival(&ahead, 0.1f);
    camera.CheckSecondaryArrival(&ahead, 0.1f);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[1], "inView");
}

// A script's callback values travel with its name; a later move without a name keeps both, a
// later name replaces both, and the values are copies the call receives once.
TEST_F(MovieCameraTest, ACallbackKeepsItsValuesUntilANewNameReplacesThem) {
    Unit escort("escort", {0.0f, 0.0f, 100.0f});
    cScriptValueArray values;
    values.Add(cScriptArg::FromNumber(7));
    values.Add(cScriptArg::FromString("dock"));
    camera.SetHandModeOverview(&escort, true, 0.0f, sMovieCameraCallback("arrived", values));
    values.Clear();
    values.Add(cScriptArg::FromNumber(9));
    camera.SetRefPos(&escort, {0.0f, 10.0f, 0.0f}, true, 0.0f, sMovieCameraCallback("", values));
    EXPECT_EQ(camera.finishName, "arrived");
    camera.CheckFinish(camera.position, 1.0f);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "arrived");
    const cScriptValueArray& got = host.callArguments[0];
    ASSERT_EQ(got.Count(), 2);
    EXPECT_EQ(got[0].Type(), cScriptArg::kTypeNumber);
    EXPECT_FLOAT_EQ(got[0].Number(), 7.0f);
    EXPECT_STREQ(got[1].String().CStr(), "dock");
    EXPECT_EQ(camera.finishArgs.Count(), 0);

    // A new name brings its own values; the secondary target's callback keeps its own.
    camera.SetRefPos(&escort, {0.0f, 10.0f, 0.0f}, true, 0.0f, sMovieCameraCallback("second", values));
    camera.SetSecondaryTargetWithCallback(&escort, true, 0.0f, sMovieCameraCallback("seen", cScriptValueArray()));
    camera.CheckFinish(camera.position, 1.0f);
    ASSERT_EQ(host.calls.size(), 2u);
    ASSERT_EQ(host.callArguments[1].Count(), 1);
    EXPECT_FLOAT_EQ(host.callArguments[1][0].Number(), 9.0f);
}

TEST_F(MovieCameraTest, ASecondaryTargetThatIsAlreadySetChangesNothing) {
    Unit escort("escort", {0.0f, 0.0f, 100.0f});
    Unit other("other", {100.0f, 0.0f, 0.0f});
    camera.SetHandModeTargeted(&escort, true, true);
    camera.SetSecondaryTarget(&other, false);
    // In mode 1 a secondary target frees the look.
    EXPECT_EQ(camera.modeArg, 1);
    camera.modeArg = 0;
    camera.SetSecondaryTarget(&other, true);
    EXPECT_EQ(camera.modeArg, 0);
    EXPECT_NE(camera.GetLookEntity(), &other);
    camera.SetSecondaryTarget(nullptr, true);
    camera.SetSecondaryTarget(&other, true);
    EXPECT_EQ(camera.GetLookEntity(), &other);
    EXPECT_NEAR(camera.heading, -kHalfPi, kEps);
    EXPECT_EQ(camera.previousHeading, camera.heading);
}

TEST_F(MovieCameraTest, APlacedCameraStaysWhereItWasPut) {
    camera.velocity = {5.0f, 0.0f, 0.0f};
    camera.SetPosRotZoom(10.0f, 20.0f, 30.0f, 0.0f, 90.0f);
    EXPECT_EQ(camera.mode, 8);
    EXPECT_EQ(camera.velocity.x, 0.0f);
    const cMatrix4 placed = camera.Matrix();
    EXPECT_NEAR(placed.Translation().z, 30.0f, kEps);
    // The heading turns the view a quarter turn.
    EXPECT_NEAR(std::fabs(placed.Axis(2).x), 1.0f, kEps);
    camera.Advance(0.05f);
    camera.Steer(0.05f);
    EXPECT_EQ(camera.Matrix(), placed);
}

TEST(MovieCameraAngles, AnglesBetweenEaseAndLimits) {
    struct Case {
        cVector3 a, b;
        float pitch, heading;
    };
    const float s = std::sqrt(0.5f);
    for (const Case& c : {Case{{0, 0, 1}, {1, 0, 0}, 0.0f, kHalfPi}, Case{{0, 0, 1}, {0, s, s}, -kPi / 4.0f, 0.0f},
                          Case{{0, 0, 1}, {0, 0, 1}, 0.0f, 0.0f}, Case{{0, 0, 1}, {0, 0, 0}, kHalfPi * 0.0f, 0.0f}}) {
        const sPitchHeading r = AnglesBetween(c.a, c.b);
        EXPECT_NEAR(r.pitch, c.pitch, kEps) << c.b.x << c.b.y << c.b.z;
        EXPECT_NEAR(r.heading, c.heading, kEps) << c.b.x << c.b.y << c.b.z;
    }
    for (const auto& [x, y] : {std::pair{-1.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}, {2.0f, 1.0f}})
        EXPECT_FLOAT_EQ(EaseInOut(x), y) << x;

    MovieCameraAngleLimits limits;
    EXPECT_TRUE(limits.Contains(kPi, kHalfPi));
    // A heading range from 3 past pi to -3 wraps.
    limits.minHeading = 3.0f;
    limits.maxHeading = -3.0f;
    limits.minPitch = -0.5f;
    limits.maxPitch = 0.5f;
    EXPECT_TRUE(limits.Contains(3.1f, 0.0f));
    EXPECT_TRUE(limits.Contains(-3.1f, 0.5f));
    EXPECT_FALSE(limits.Contains(0.0f, 0.0f));
    EXPECT_FALSE(limits.Contains(3.1f, 0.6f));
}

TEST(MovieCameraLogFile, TheFirstEntryOfARunFollowsTheSeparatorLine) {
    const std::string text = WithLogFile([] {
        AppendMovieCameraLog("first");
        AppendMovieCameraLog("");
        AppendMovieCameraLog("third");
    });
    EXPECT_EQ(text, "********\nfirst\n\nthird\n");
}

TEST_F(MovieCameraTest, DeckPositionsByIndexFallBackAndRememberTheLastOne) {
    Unit ship("ship", {100.0f, 0.0f, 0.0f});
    host.lengths[&ship] = 3.0f;
    host.decks = {Deck("Bridge", 0.0f, 10.0f), Deck("Stern", 0.0f, -20.0f)};
    camera.SetHandModeDeck(&ship, 1);
    EXPECT_EQ(camera.modeArg, 1);
    EXPECT_EQ(settings.positionName, "Stern");
    EXPECT_NEAR(camera.Matrix().Translation().x, 100.0f, kEps);
    EXPECT_NEAR(camera.Matrix().Translation().z, -20.0f, kEps);
    EXPECT_EQ(settings.deckIndexes[&ship], 1);
    // An unknown position (index -1) stands a class length above the unit.
    camera.SetHandModeDeck(&ship, -1);
    EXPECT_NEAR(camera.Matrix().Translation().y, 3.0f, kEps);
    EXPECT_NEAR(camera.Matrix().Translation().z, 0.0f, kEps);
}

TEST_F(MovieCameraTest, TheStickWalksToTheNearestDeckPositionOfTheNeighbouringBand) {
    Unit ship("ship", {});
    // Half-width 0.5: x below -0.5 is the left band, above 0.5 the right one.
    host.width = 32.0f;
    host.decks = {Deck("Centre", 0.0f, 0.0f), Deck("FarRight", 3.0f, 40.0f), Deck("NearRight", 2.0f, -5.0f),
                  Deck("CutRight", 2.0f, 1.0f, true), Deck("Left", -2.0f, 0.0f)};
    camera.SetHandModeDeck(&ship, 0);
    camera.latchedInput.moveX = 0.3f;
    camera.NavigateDeck();
    EXPECT_EQ(camera.modeArg, 2);
    // From the right band further right there is nothing, and without a push along nothing moves.
    camera.NavigateDeck();
    EXPECT_EQ(camera.modeArg, 2);
    // Forward along the right band: the far one.
    camera.latchedInput.moveX = 0.0f;
    camera.latchedInput.moveY = -0.8f;
    camera.NavigateDeck();
    EXPECT_EQ(camera.modeArg, 1);
    // Forward again: none ahead in the band, and the centre band has none ahead either.
    camera.NavigateDeck();
    EXPECT_EQ(camera.modeArg, 1);
    // Back: the nearest behind in the band, then the centre band when the band has none.
    camera.latchedInput.moveY = 0.8f;
    camera.NavigateDeck();
    EXPECT_EQ(camera.modeArg, 2);
    camera.SelectDeckPosition(1);
    host.decks[2].frame.SetTranslation({2.0f, 2.0f, 50.0f});
    camera.NavigateDeck();
    EXPECT_EQ(camera.modeArg, 0);
}

TEST_F(MovieCameraTest, CapturingALimitNeedsExactlyOneAxisAndLogsIt) {
    Unit ship("ship", {});
    host.decks = {Deck("Bridge", 0.0f, 0.0f), Deck("Stern", 0.0f, -20.0f)};
    camera.SetHandModeDeck(&ship, 1);
    camera.heading = 0.5f;
    camera.pitch = -0.25f;
    struct Case {
        float x, y;
        int32_t limit;
        const char* name;
        int32_t quarterTurns;
    };
    for (const Case& c : {Case{0.8f, -0.8f, -1, nullptr, -1}, Case{0.3f, 0.0f, -1, nullptr, -1},
                          Case{-0.8f, 0.0f, 1, "MaxHorzAngle", 1}, Case{0.8f, 0.0f, 0, "MinHorzAngle", 3},
                          Case{0.0f, 0.8f, 3, "MaxVertAngle", 0}, Case{0.0f, -0.8f, 2, "MinVertAngle", 2}}) {
        host.stored.clear();
        host.arrows.clear();
        camera.latchedInput.moveX = c.x;
        camera.latchedInput.moveY = c.y;
        const std::string text = WithLogFile([this] { camera.CaptureDeckLimit(); });
        if (!c.name) {
            EXPECT_TRUE(host.stored.empty()) << c.x << " " << c.y;
            EXPECT_TRUE(host.arrows.empty()) << c.x << " " << c.y;
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(host.arrows, std::vector<int32_t>{c.quarterTurns}) << c.name;
        ASSERT_EQ(host.stored.size(), 1u) << c.name;
        EXPECT_EQ(host.stored[0][0], 1.0f);
        EXPECT_EQ(host.stored[0][1], static_cast<float>(c.limit));
        const float value = c.limit < 2 ? 0.5f : -0.25f;
        EXPECT_EQ(host.stored[0][2], value);
        EXPECT_EQ(text, std::string("********\nMDestroyer; mov.cam.pos.: [2]\n\t\t\t\t[\"") + c.name +
                            "\"] = " + (c.limit < 2 ? "0.500000" : "-0.250000") + ",\n");
    }
}

// The editor's display follows the toggle only in deck mode; its marker is green while the view
// lies within the position's ranges, red outside, yellow with the editor off; and every deck
// position is drawn in its own colour while the editor is on.
TEST_F(MovieCameraTest, TheDeckEditorShowsWhetherTheViewLiesWithinThePositionsRanges) {
    Unit ship("ship", {});
    sMovieCameraDeck narrow = Deck("Bridge", 0.0f, 0.0f);
    narrow.limits = {-0.2f, 0.2f, -0.1f, 0.1f};
    host.decks = {narrow, Deck("Stern", 0.0f, -20.0f)};
    camera.SetHandModeDeck(&ship, 0);
    TakeDebugLines();
    TakeDebugBoxes();

    camera.liveInput.toggleLimitEditor = true;
    camera.Steer(0.05f);
    EXPECT_TRUE(camera.limitEditor);
    EXPECT_EQ(host.editorShown, std::vector<bool>{true});
    // One marker and 40 lines for each of the two positions, the second in (0.5, 0.5, 1).
    EXPECT_EQ(TakeDebugBoxes().size(), 2u);
    const std::vector<cDebugLine> lines = TakeDebugLines();
    ASSERT_EQ(lines.size(), 80u);
    EXPECT_EQ(lines[0].colour, (cVector4{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(lines[40].colour, (cVector4{0.5f, 0.5f, 1.0f, 1.0f}));

    const struct {
        float heading, pitch;
        bool editor;
        cVector4 colour;
    } kCases[] = {
        {0.1f, 0.05f, true, {0.0f, 1.0f, 0.0f, 1.0f}},
        {0.3f, 0.05f, true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.1f, -0.15f, true, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.1f, 0.05f, false, {1.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : kCases) {
        camera.limitEditor = c.editor;
        camera.heading = c.heading;
        camera.pitch = c.pitch;
        camera.Steer(0.05f);
        EXPECT_EQ(host.markerColour, c.colour) << c.heading << " " << c.pitch << " " << c.editor;
    }

    // Outside deck mode the editor goes off, and the display with it.
    camera.limitEditor = true;
    camera.SetHandModeTargeted(&ship, true, true);
    camera.Steer(0.05f);
    EXPECT_FALSE(camera.limitEditor);
    EXPECT_EQ(host.editorShown, (std::vector<bool>{true, false}));
    TakeDebugLines();
    TakeDebugBoxes();
}

// The view range's patch: rays from the deck point to the four corners 4 units out (a positive
// heading turns toward -x, a positive pitch up), borders in eight steps, a range that wraps runs
// through the back, and the cross marks the middle.
TEST_F(MovieCameraTest, TheLimitGridDrawsTheRangeAroundTheDeckPointInTheShipsFrame) {
    TakeDebugLines();
    TakeDebugBoxes();
    cMatrix4 ship;
    ship.SetTranslation({10.0f, 0.0f, 0.0f});
    const cVector4 white{1.0f, 1.0f, 1.0f, 1.0f};
    DrawAngleLimitGrid({0.0f, 2.0f, 0.0f}, -0.5f, 0.5f, -0.25f, 0.25f, ship, white);
    const std::vector<cDebugBox> boxes = TakeDebugBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].centre.x, 10.0f, kEps);
    EXPECT_NEAR(boxes[0].centre.y, 2.0f, kEps);
    std::vector<cDebugLine> lines = TakeDebugLines();
    ASSERT_EQ(lines.size(), 40u);
    // The fourth ray: heading 0.5, pitch 0.25.
    const float c = std::cos(0.25f) * 4.0f;
    EXPECT_NEAR(lines[3].to.x, 10.0f - c * std::sin(0.5f), kEps);
    EXPECT_NEAR(lines[3].to.y, 2.0f + 4.0f * std::sin(0.25f), kEps);
    EXPECT_NEAR(lines[3].to.z, c * std::cos(0.5f), kEps);

    // From heading 3 to -3 the border runs the short way round behind, through pi.
    DrawAngleLimitGrid({}, 3.0f, -3.0f, 0.0f, 0.0f, cMatrix4::Identity(), white);
    TakeDebugBoxes();
    lines = TakeDebugLines();
    ASSERT_EQ(lines.size(), 40u);
    // The border at the first pitch: segments 4, 8, 12 ... (after the four rays) end at -3 + 2 pi.
    const cDebugLine& last = lines[4 + 4 * 7];
    EXPECT_NEAR(last.to.x, -4.0f * std::sin(-3.0f), 1e-3f);
    EXPECT_NEAR(last.to.z, 4.0f * std::cos(-3.0f), 1e-3f);
    // The cross's heading arm meets at the middle, straight behind.
    const cDebugLine& middle = lines[36];
    EXPECT_NEAR(middle.to.x, 0.0f, 1e-3f);
    EXPECT_NEAR(middle.to.z, -4.0f, 1e-3f);
}

TEST_F(MovieCameraTest, ReferenceModesPlaceTheCameraAndLostEntitiesLeaveTheirLastPlace) {
    settings.deviationFactor = 0.0f;
    Unit escort("escort", {0.0f, 0.0f, 100.0f});
    Unit raider("raider", {100.0f, 0.0f, 100.0f});
    // Oskem: the unit's distance beyond it, away from the second target, raised by the height.
    camera.SetOskemMode(&escort, &raider, 50.0f, 10.0f, true, 0.0f, "");
    EXPECT_EQ(camera.mode, 6);
    EXPECT_NEAR(camera.position.x, -50.0f, kEps);
    EXPECT_NEAR(camera.position.y, 10.0f, kEps);
    EXPECT_NEAR(camera.position.z, 100.0f, kEps);
    // Looking at the second target, straight along +x.
    EXPECT_NEAR(camera.heading, -kHalfPi, kEps);
    raider.NotifyRemoved();
    EXPECT_EQ(camera.mode, 1);
    EXPECT_EQ(camera.GetSecondaryTarget(), nullptr);
    EXPECT_EQ(camera.GetTarget(), &escort);

    // A polar reference point at yaw 0 and pitch 0 lies the radius along +z; a lost entity leaves
    // it where it was, and mode 4 stays.
    camera.SetRefPosPolar(&escort, 30.0f, 0.0f, 0.0f, true, 0.0f, "");
    EXPECT_EQ(camera.mode, 4);
    EXPECT_NEAR(camera.position.z, 130.0f, kEps);
    // 30 degrees of yaw and of pitch: the level part 30 cos 30 = 25.98 splits into 12.99 towards -x
    // and 22.5 along +z; 30 sin 30 = 15 up.
    camera.SetRefPosPolar(&escort, 30.0f, kHalfPi / 3.0f, kHalfPi / 3.0f, true, 0.0f, "");
    EXPECT_NEAR(camera.position.x, -12.990381f, 1e-3f);
    EXPECT_NEAR(camera.position.y, 15.0f, 1e-3f);
    EXPECT_NEAR(camera.position.z, 122.5f, 1e-3f);
    camera.SetRefPosPolar(&escort, 30.0f, 0.0f, 0.0f, true, 0.0f, "");
    escort.NotifyRemoved();
    EXPECT_EQ(camera.mode, 4);
    EXPECT_EQ(camera.GetTarget(), nullptr);
    EXPECT_EQ(camera.refTarget.Entity(), nullptr);
    EXPECT_NEAR(camera.refTarget.GetPoint(false, {}).z, 130.0f, kEps);

    // Deck mode without its unit ends in the free mode.
    Unit ship("ship", {});
    camera.SetHandModeDeck(&ship, 0);
    ship.NotifyRemoved();
    EXPECT_EQ(camera.mode, 0);
}

TEST_F(MovieCameraTest, TheDeckAimErrorMeasuresFromTheMiddleOfTheViewRangesInTheCamerasAngles) {
    Unit ship("ship", {});
    // Port looks to the left (middle heading 1.5), starboard to the right (-1.5), the stern's range
    // wraps past pi (middle pi).
    host.decks = {DeckLooking("Port", 0.5f, 2.5f), DeckLooking("Starboard", -2.5f, -0.5f),
                  DeckLooking("Stern", 2.5f, -2.5f)};
    camera.SetHandModeDeck(&ship, 0);
    struct Case {
        cVector3 at;
        int32_t deck;
        float vertical, horizontal;
        bool within;
    };
    // A camera looking along +x has the heading -pi/2; 45 degrees up is the pitch pi/4.
    const Case cases[] = {
        {{100, 2, 0}, 1, 0.0f, kHalfPi - 1.5f, true},
        {{100, 2, 0}, 0, 0.0f, kPi - (kHalfPi - 1.5f), false},
        {{100, 102, 0}, 1, kPi / 4.0f, kHalfPi - 1.5f, false},
        {{0, 2, -100}, 2, 0.0f, 0.0f, true},
        {{0, 2, 100}, 2, 0.0f, kPi, false},
        {{0, 2, 100}, 3, 0.0f, 0.0f, false},
        {{0, 2, 100}, -1, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        Unit other("other", c.at);
        const MovieCamera::sDeckAim aim = camera.DeckAimError(c.deck, &other);
        EXPECT_NEAR(aim.vertical, c.vertical, kEps) << c.deck << " " << c.at.x << " " << c.at.z;
        EXPECT_NEAR(aim.horizontal, c.horizontal, kEps) << c.deck << " " << c.at.x << " " << c.at.z;
        EXPECT_EQ(aim.within, c.within) << c.deck << " " << c.at.x << " " << c.at.z;
    }
    // Without a target nothing is measured.
    MovieCamera idle(host, settings);
    Unit other("other", {100, 2, 0});
    EXPECT_EQ(idle.DeckAimError(1, &other).horizontal, 0.0f);
}

TEST_F(MovieCameraTest, ADeckPositionIsChosenForTheViewItGivesAndCutsChooseWithinTheirGroup) {
    Unit ship("ship", {});
    host.decks = {DeckLooking("Port", 0.5f, 2.5f), DeckLooking("Starboard", -2.5f, -0.5f),
                  DeckLooking("Stern", 2.5f, -2.5f)};
    Unit right("right", {100, 2, 0});
    Unit astern("astern", {0, 2, -100});
    camera.SetHandModeDeck(&ship, 0);
    // Being within a range outweighs any random share.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(camera.ChooseDeckForEntity(&right), 1);
        EXPECT_EQ(camera.ChooseDeckForEntity(&astern), 2);
    }
    EXPECT_EQ(camera.modeArg, 2);
    EXPECT_EQ(settings.positionName, "Stern");
    // Within a wide range far off its middle (error 1.4) beats outside a narrow one (error 0.2).
    host.decks.push_back(DeckLooking("Wide", -3.0f, 0.0f));
    host.decks.push_back(DeckLooking("Narrow", 0.0f, 0.2f));
    Unit offBow("offBow", {100.0f * std::sin(0.1f), 2, 100.0f * std::cos(0.1f)});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(camera.ChooseDeckForEntity(&offBow), 3);
    host.decks.resize(3);

    // The cut to a group's position looks at the other entity from the best of the group.
    host.groups["Chase"] = {0, 1};
    for (int i = 0; i < 8; ++i) {
        camera.PickCutDeckPosition("Chase", &ship, &right);
        EXPECT_EQ(camera.modeArg, 1);
    }
    EXPECT_EQ(camera.mode, 2);
    EXPECT_EQ(camera.GetSecondaryTarget(), &right);
    EXPECT_EQ(settings.positionName, "Starboard");
    // Astern lies in neither of the group's ranges: the smaller error (port's and starboard's
    // are equal) or the random share decides, but never the stern outside the group.
    camera.PickCutDeckPosition("Chase", &ship, &astern);
    EXPECT_TRUE(camera.modeArg == 0 || camera.modeArg == 1) << camera.modeArg;
    // An unknown group gives index -1: the placement a class length above the unit.
    camera.PickCutDeckPosition("None", &ship, &right);
    EXPECT_EQ(camera.modeArg, -1);
    // A class without deck positions chooses none.
    host.decks.clear();
    EXPECT_EQ(camera.ChooseDeckForEntity(&right), -1);
    EXPECT_EQ(camera.FindDeckPosition(&ship, "port"), -1);
    host.decks = {DeckLooking("Port", 0.5f, 2.5f), DeckLooking("Starboard", -2.5f, -0.5f)};
    EXPECT_EQ(camera.FindDeckPosition(&ship, "STARBOARD"), 1);
}

TEST_F(MovieCameraTest, TargetCyclingRunsThroughThePlayersThreeListsAsOneSequence) {
    Unit ownA("ownA", {0, 0, 0});
    Unit ownB("ownB", {10, 0, 0});
    SEntity notAUnit;
    Unit enemyC("enemyC", {20, 0, 0});
    Unit neutralD("neutralD", {30, 0, 0});
    host.lists = {std::vector<SEntity*>{&ownA, &ownB}, std::vector<SEntity*>{&notAUnit, &enemyC},
                  std::vector<SEntity*>{&neutralD}};
    camera.CycleTarget(false);
    EXPECT_EQ(camera.GetTarget(), &ownA);
    EXPECT_EQ(camera.mode, 1);
    const char* forward[] = {"ownB", "enemyC", "neutralD", "ownA"};
    for (const char* name : forward) {
        camera.CycleTarget(false);
        ASSERT_NE(camera.GetTarget(), nullptr);
        EXPECT_STREQ(camera.GetTarget()->GetName(), name);
    }
    camera.CycleTarget(true);
    EXPECT_EQ(camera.GetTarget(), &neutralD);
    // The buttons do the same from the steering step.
    camera.liveInput.nextTarget = true;
    camera.Steer(MovieCamera::kStep);
    EXPECT_EQ(camera.GetTarget(), &ownA);
    camera.liveInput.previousTarget = true;
    camera.Steer(MovieCamera::kStep);
    EXPECT_EQ(camera.GetTarget(), &neutralD);
    // Without a target and an empty first list the second list's first unit is taken.
    MovieCamera fresh(host, settings);
    host.lists[0].clear();
    fresh.CycleTarget(false);
    EXPECT_EQ(fresh.GetTarget(), &enemyC);
}

TEST_F(MovieCameraTest, ASecondaryTargetIsTheNearestEnemyOfAnOwnTargetThenTheNextInTurn) {
    host.party = 0;
    Unit own("own", {0, 0, 0});
    own.party = 0;
    Unit far("far", {0, 0, 500});
    Unit near("near", {0, 0, 100});
    far.party = near.party = 1;
    Unit ownOther("ownOther", {0, 0, 50});
    ownOther.party = 0;
    host.lists = {std::vector<SEntity*>{&own, &ownOther}, std::vector<SEntity*>{&far, &near}, std::vector<SEntity*>{}};
    camera.SetHandModeTargeted(&own, true, true);
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), &near);
    // Then the next candidate after it, wrapping to the first.
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), &far);
    // An enemy target takes its candidates from the player's own units.
    camera.SetTarget(&far);
    camera.SetSecondaryTarget(nullptr, false);
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), &ownOther);
    // A single candidate with a secondary target set drops it.
    host.lists[0] = {&ownOther};
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), nullptr);
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), &ownOther);
}

TEST_F(MovieCameraTest, OnDeckTheSecondaryTargetWeighsTheAimAndMovesToAPositionThatSeesIt) {
    host.party = 0;
    Unit own("own", {0, 0, 0});
    own.party = 0;
    host.decks = {DeckLooking("Port", 0.5f, 2.5f), DeckLooking("Starboard", -2.5f, -0.5f)};
    // Nearer but to port, against farther and dead on the starboard middle (heading -1.5): 42 x
    // port's aim error of pi/2 + 1.5 outweighs the 100 m.
    Unit port("port", {-100, 2, 0});
    Unit starboard("starboard", {200 * std::sin(1.5f), 2, 200 * std::cos(1.5f)});
    port.party = starboard.party = 1;
    host.lists = {std::vector<SEntity*>{&own}, std::vector<SEntity*>{&port, &starboard}, std::vector<SEntity*>{}};
    camera.SetHandModeDeck(&own, 1);
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), &starboard);
    EXPECT_EQ(camera.modeArg, 1);
    // Next in turn is the port one, which starboard cannot see: the deck moves to port.
    camera.ChooseSecondaryTarget();
    EXPECT_EQ(camera.GetSecondaryTarget(), &port);
    EXPECT_EQ(camera.modeArg, 0);
    EXPECT_EQ(settings.positionName, "Port");
}
