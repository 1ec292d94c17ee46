// The position-list movie camera: its record lists (insertion, pairing, blending, smoothing),
// the records' script tables, parents and events, the modifiers' motion, the camera's clock,
// matrix, field of view and fly-altitude lift, and the record editor of a paused game, against a
// host that stands in for the game around it and real Lua for the tables.
#include "camera/MovieCameraNew.h"
#include "camera/MovieCameraEvent.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraModifiers.h"
#include "camera/MovieCameraPositionList.h"
#include "camera/MovieCameraUnitCameras.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/link/LinkRegistry.h"
#include "core/random/RandomThreads.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DebugLogCapture.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityLink4.h"
#include "world/entity/GameEntity.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDegrees = 0.017453292f;

class FakeHost : public cMovieCameraHost {
public:
    cMatrix4 GameCameraMatrix() override { return cMatrix4{}; }
    float ClassLength(SEntity*) override { return 0.0f; }
    float ClassWidth(SEntity*) override { return 0.0f; }
    std::string ClassName(SEntity*) override { return ""; }
    void DeckPositions(SEntity*, std::vector<sMovieCameraDeck>& out) override { out = decks; }
    void StoreDeckLimit(SEntity*, int32_t, int32_t, float) override {}
    bool GroundHeight(const float point[3], float& height) override {
        height = point[2] > hillFrom && point[2] < hillTo ? hill : 0.0f;
        return hasGround;
    }
    bool IsPaused() override { return false; }
    bool ActionDown(int32_t action) override { return down.count(action) != 0 && down[action]; }
    float ActionValue(int32_t action) override { return values.count(action) ? values[action] : 0.0f; }
    float BaseFov() override { return 1.0f; }
    float RealFrameTime() override { return realFrameTime; }
    void CallScript(const std::string& name, const cScriptValueArray*) override { calls.push_back(name); }
    bool MountedNodeMatrix(SEntity*, cMatrix4& out) override {
        if (!hasMountedNode) return false;
        out = mountedNode;
        return true;
    }

    bool hasGround = false;
    float hill = 0.0f;
    float hillFrom = 1e9f;
    float hillTo = 1e9f;
    bool debugDisplay = false;
    bool DebugDisplay() override { return debugDisplay; }
    float realFrameTime = 0.0f;
    std::map<int32_t, bool> down;
    std::map<int32_t, float> values;
    std::vector<std::string> calls;
    std::vector<sMovieCameraDeck> decks;
    bool hasMountedNode = false;
    cMatrix4 mountedNode;
};

std::unique_ptr<MovieCameraPosition> Record(bool isCamera, cVector3 position, float start, float blend = 0.0f) {
    auto record = std::make_unique<MovieCameraPosition>();
    record->isCamera = isCamera;
    record->position = position;
    record->startTime = start;
    record->blendTime = blend;
    record->blendShape = 0.0f;
    record->smoothTime = 0.0f;
    record->transformType = 0;
    return record;
}

// A camera at the origin looking at a target 100 ahead, both from the start.
void AddStill(MovieCameraNew& camera) {
    camera.InsertPosition(Record(true, {0, 0, 0}, 0));
    camera.InsertPosition(Record(false, {0, 0, 100}, 0));
}

// Starts the clock the way the world step does.
void StartPlaying(MovieCameraNew& camera) {
    camera.Step(0.05f);
    camera.PostStep(0.05f);
}

class MovieCameraTables : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    void Add(MovieCameraNew& camera, const char* table) {
        ASSERT_EQ(context.DoString((std::string("t = ") + table).c_str()), 0) << table;
        camera.AddPositionTable(context.Globals().Field("t"));
    }
    cScriptContext context;
};

TEST(MovieCameraPositionList, InsertionMovesStartsOntoTheClockAndApartFromTheLast) {
    MovieCameraNew camera;
    // The first record starts at once and cuts, whatever it asks for.
    MovieCameraPosition& first = camera.cameraList.Insert(Record(true, {}, 5.0f, 3.0f));
    EXPECT_EQ(first.startTime, 0.0f);
    EXPECT_EQ(first.blendTime, 0.0f);
    // With one record an equal start stays; from two on it moves 1 ms later.
    EXPECT_EQ(camera.cameraList.Insert(Record(true, {}, 0.0f)).startTime, 0.0f);
    camera.clock = 2.0f;
    EXPECT_FLOAT_EQ(camera.cameraList.Insert(Record(true, {}, 1.0f)).startTime, 3.0f);
    EXPECT_FLOAT_EQ(camera.cameraList.Insert(Record(true, {}, 1.0f)).startTime, 3.001f);
    EXPECT_FLOAT_EQ(camera.cameraList.Insert(Record(true, {}, 1.5f)).startTime, 3.5f);
}

TEST(MovieCameraPositionList, RecordsOfOneStartTimePairAcrossTheLists) {
    MovieCameraNew camera;
    MovieCameraPosition& camera0 = camera.InsertPosition(Record(true, {}, 0));
    MovieCameraPosition& camera1 = camera.InsertPosition(Record(true, {}, 4));
    MovieCameraPosition& target0 = camera.InsertPosition(Record(false, {}, 0));
    EXPECT_EQ(camera0.pairId, 0);
    EXPECT_EQ(target0.pairId, 0);
    // A lone target at another time stays unpaired; the next at 4 s takes the next number.
    MovieCameraPosition& target1 = camera.InsertPosition(Record(false, {}, 2));
    EXPECT_EQ(target1.pairId, -1);
    MovieCameraPosition& target2 = camera.InsertPosition(Record(false, {}, 4));
    EXPECT_EQ(target2.pairId, 1);
    EXPECT_EQ(camera1.pairId, 1);
    EXPECT_EQ(camera.pairCounter, 2u);
    // A record already paired keeps its partner: a second camera at 0 s stays alone.
    MovieCameraPosition& camera2 = camera.InsertPosition(Record(true, {}, 0));
    EXPECT_EQ(camera2.pairId, -1);
    EXPECT_EQ(target0.pairId, 0);
    EXPECT_EQ(camera.pairCounter, 2u);
}

TEST(MovieCameraPositionList, BlendShapesMixTheirEases) {
    // A blend over 2 s seen 0.5 s in: f = 0.25, one ease 0.125, two eases 0.03125.
    const struct {
        float shape;
        float weight;
    } kCases[] = {{0.0f, 0.25f}, {0.5f, 0.1875f}, {1.0f, 0.125f}, {1.5f, 0.078125f}, {2.0f, 0.03125f}};
    for (const auto& c : kCases) {
        MovieCameraNew camera;
        camera.cameraList.Insert(Record(true, {}, 0));
        camera.cameraList.Insert(Record(true, {}, 0));
        MovieCameraPosition& record = camera.cameraList.Insert(Record(true, {}, 1.0f, 2.0f));
        record.blendShape = c.shape;
        camera.clock = 1.5f;
        EXPECT_NEAR(camera.cameraList.Weight(record, 0.0f), c.weight, 1e-6f) << c.shape;
        // Before its start a record weighs nothing; past its blend, fully.
        EXPECT_EQ(camera.cameraList.Weight(record, -0.6f), 0.0f);
        EXPECT_EQ(camera.cameraList.Weight(record, 1.6f), 1.0f);
        // A cut (no blend time) weighs fully from the moment it starts.
        MovieCameraPosition& cut = camera.cameraList.Insert(Record(true, {}, 0.0f, 0.0f));
        cut.startTime = 1.5f;
        EXPECT_EQ(camera.cameraList.Weight(cut, 0.0f), 1.0f);
    }
}

TEST(MovieCameraPositionList, EvaluateBlendsTheReachedRecordsAndSmoothsAcrossTheWindow) {
    MovieCameraNew camera;
    MovieCameraPositionList& list = camera.cameraList;
    list.Insert(Record(true, {0, 0, 0}, 0));
    MovieCameraPosition& moving = list.Insert(Record(true, {100, 0, 0}, 1.0f, 2.0f));
    moving.upVector = {1, 0, 0};
    moving.zoom = 3.0f;
    camera.clock = 2.0f;
    list.Evaluate();
    // The start of the last record closes the window.
    EXPECT_EQ(list.smoothWindow, 0.0f);
    list.Insert(Record(true, {0, 0, 0}, 10.0f, 1.0f));
    list.Evaluate();
    // Halfway through a linear blend: half the way, the mean up vector, the mean zoom.
    EXPECT_NEAR(list.blendedPosition.x, 50.0f, 1e-4f);
    EXPECT_NEAR(list.blendedUp.x, 0.5f, 1e-6f);
    EXPECT_NEAR(list.blendedUp.y, 0.5f, 1e-6f);
    EXPECT_NEAR(list.blendedZoom, 2.0f, 1e-6f);
    EXPECT_EQ(list.current, &moving);
    EXPECT_EQ(list.currentIndex, 2);
    EXPECT_EQ(moving.listState, MovieCameraPosition::kStarted);

    // A smoothing window of 0.4 s: the eased blend is sampled at -0.4, -0.2, 0, 0.2, 0.4 around
    // 1.5 s and weighted 1, 4, 6, 4, 1 (sixteenths).
    moving.blendShape = 1.0f;
    list.smoothWindow = 0.4f;
    camera.clock = 1.5f;
    list.Rewind(1.5f);
    list.Evaluate();
    // Samples at 1.1, 1.3, 1.5, 1.7, 1.9 s: f = 0.05, 0.15, 0.25, 0.35, 0.45, eased 2f^2.
    const float eased[5] = {0.005f, 0.045f, 0.125f, 0.245f, 0.405f};
    const float weights[5] = {1, 4, 6, 4, 1};
    float expected = 0.0f;
    for (int i = 0; i < 5; ++i)
        expected += 100.0f * eased[i] * weights[i] / 16.0f;
    EXPECT_NEAR(list.blendedPosition.x, expected, 1e-3f);
    // The window of the next frame is the blended smoothing time of the records (0 here).
    EXPECT_EQ(list.smoothWindow, 0.0f);

    // Once the last record has started the window is shut: the same blend is taken at 1.5 s
    // alone, 100 EaseInOut(0.25) = 12.5.
    MovieCameraNew lastCamera;
    MovieCameraPositionList& two = lastCamera.cameraList;
    two.Insert(Record(true, {0, 0, 0}, 0));
    two.Insert(Record(true, {100, 0, 0}, 1.0f, 2.0f)).blendShape = 1.0f;
    two.smoothWindow = 0.4f;
    lastCamera.clock = 1.5f;
    two.Evaluate();
    EXPECT_NEAR(two.blendedPosition.x, 12.5f, 1e-4f);
}

TEST(MovieCameraPositionList, RecordsWithoutPositionKeepThePreviousPlacementAndRewindRestarts) {
    MovieCameraNew camera;
    MovieCameraPositionList& list = camera.cameraList;
    MovieCameraPosition& first = list.Insert(Record(true, {0, 0, 0}, 0));
    first.hasPosition = false;
    list.blendedPosition = {7, 8, 9};
    list.Evaluate();
    EXPECT_EQ(list.blendedPosition, (cVector3{7, 8, 9}));

    MovieCameraPosition& late = list.Insert(Record(true, {1, 0, 0}, 3.0f));
    camera.clock = 4.0f;
    list.Evaluate();
    EXPECT_EQ(late.listState, MovieCameraPosition::kFinished);
    list.Rewind(2.0f);
    EXPECT_EQ(late.listState, MovieCameraPosition::kWaiting);
    EXPECT_EQ(first.listState, MovieCameraPosition::kFinished);
}

TEST(MovieCameraPositionList, ParentFramesByTransformType) {
    // A parent at (10, 0, 0) heading along +x with its nose raised (forward (0.6, 0.8, 0)).
    SEntity parent;
    cMatrix4 frame;
    frame.SetAxis(0, {0, 0, -1});
    frame.SetAxis(1, {-0.8f, 0.6f, 0});
    frame.SetAxis(2, {0.6f, 0.8f, 0});
    frame.SetTranslation({10, 0, 0});
    parent.SetLocalMatrix(frame);
    MovieCameraNew camera;
    const struct {
        int32_t type;
        cVector3 world;
    } kCases[] = {{0, {10, 0, 5}}, {1, {15, 0, 0}}, {2, {13, 4, 0}}, {3, {13, 4, 0}}};
    for (const auto& c : kCases) {
        MovieCameraPosition record;
        MovieCameraPositionList::LinkParent(record, &parent);
        record.transformType = c.type;
        record.evaluatedPosition = {0, 0, 5};
        camera.cameraList.ResolveWorldPosition(record);
        EXPECT_NEAR(record.auxVector.x, c.world.x, 1e-5f) << c.type;
        EXPECT_NEAR(record.auxVector.y, c.world.y, 1e-5f) << c.type;
        EXPECT_NEAR(record.auxVector.z, c.world.z, 1e-5f) << c.type;
    }
    // With "then none" the frame is used once and the offset becomes a plain one.
    MovieCameraPosition once;
    MovieCameraPositionList::LinkParent(once, &parent);
    once.transformType = 3;
    once.thenNone = true;
    once.evaluatedPosition = {0, 0, 5};
    camera.cameraList.ResolveWorldPosition(once);
    EXPECT_EQ(once.transformType, 0);
    EXPECT_FALSE(once.thenNone);
    EXPECT_NEAR(once.position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(once.position.y, 4.0f, 1e-5f);
}

// A record parented to a gun (type 32) takes the world matrix of the node the gun is mounted on
// as its frame, in place of the gun's own, also when the frame would turn toward the target;
// other parents, and a gun without a node, keep their own frame.
TEST(MovieCameraPositionList, AGunsRecordsRideTheNodeItIsMountedOn) {
    class cGunLike : public SEntity {
    public:
        explicit cGunLike(bool gun) : gun(gun) {}
        bool IsType(int32_t code) const override { return (gun && code == 32) || SEntity::IsType(code); }
        bool gun;
    };
    cMatrix4 own;
    own.SetTranslation({10, 0, 0});
    // The turret at (0, 0, 50), turned to look along +x.
    FakeHost host;
    host.mountedNode.SetAxis(0, {0, 0, -1});
    host.mountedNode.SetAxis(2, {1, 0, 0});
    host.mountedNode.SetTranslation({0, 0, 50});
    MovieCameraNew camera(&host);
    camera.lookPoint = {10, 0, -100};
    const struct {
        bool gun;
        bool hasNode;
        bool relativeToTarget;
        cVector3 world;
    } kCases[] = {
        {true, true, false, {5, 0, 50}},   {true, true, true, {5, 0, 50}},
        {true, false, false, {10, 0, 5}},  {false, true, false, {10, 0, 5}},
        {false, true, true, {10, 0, -5}},
    };
    for (const auto& c : kCases) {
        cGunLike parent(c.gun);
        parent.SetLocalMatrix(own);
        host.hasMountedNode = c.hasNode;
        MovieCameraPosition record;
        MovieCameraPositionList::LinkParent(record, &parent);
        record.transformType = 3;
        record.relativeToTarget = c.relativeToTarget;
        record.evaluatedPosition = {0, 0, 5};
        camera.cameraList.ResolveWorldPosition(record);
        EXPECT_NEAR(record.auxVector.x, c.world.x, 1e-5f) << c.gun << c.hasNode << c.relativeToTarget;
        EXPECT_NEAR(record.auxVector.y, c.world.y, 1e-5f) << c.gun << c.hasNode << c.relativeToTarget;
        EXPECT_NEAR(record.auxVector.z, c.world.z, 1e-5f) << c.gun << c.hasNode << c.relativeToTarget;
        GetLinkRegistry()->NotifyDeleted(&parent);
    }
}

TEST(MovieCameraPositionList, ALostParentLeavesTheLastWorldPosition) {
    MovieCameraNew camera;
    MovieCameraPosition record;
    record.transformType = 0;
    record.evaluatedPosition = {1, 2, 3};
    {
        SEntity parent;
        cMatrix4 at;
        at.SetTranslation({100, 0, 0});
        parent.SetLocalMatrix(at);
        MovieCameraPositionList::LinkParent(record, &parent);
        camera.cameraList.ResolveWorldPosition(record);
        EXPECT_EQ(record.auxVector, (cVector3{101, 2, 3}));
        GetLinkRegistry()->NotifyDeleted(&parent);
    }
    record.evaluatedPosition = {0, 0, 0};
    camera.cameraList.ResolveWorldPosition(record);
    EXPECT_EQ(MovieCameraPositionList::Parent(record), nullptr);
    EXPECT_EQ(record.auxVector, (cVector3{101, 2, 3}));
}

TEST(MovieCameraNew, TheClockRunsFromTheFirstWorldStepAndNeedsBothLists) {
    FakeHost host;
    MovieCameraNew camera(&host);
    camera.InsertPosition(Record(true, {0, 0, 0}, 0));
    // One camera record and no target: nothing moves, the clock stays 0.
    StartPlaying(camera);
    camera.UpdateCamera(0.1f);
    EXPECT_EQ(camera.clock, 0.0f);
    EXPECT_EQ(camera.CameraMatrix(), cMatrix4{});

    MovieCameraNew fresh(&host);
    AddStill(fresh);
    fresh.UpdateCamera(0.1f);
    // Before the first step the lists are seen at time 0 whatever the frame time.
    EXPECT_EQ(fresh.clock, 0.0f);
    StartPlaying(fresh);
    fresh.UpdateCamera(0.1f);
    EXPECT_FLOAT_EQ(fresh.clock, 0.1f);
}

TEST(MovieCameraNew, ZoomNarrowsTheViewAndACoincidentLookPointLooksAlongZ) {
    FakeHost host;
    MovieCameraNew camera(&host);
    MovieCameraPosition& eye = camera.InsertPosition(Record(true, {5, 6, 7}, 0));
    eye.zoom = 2.0f;
    camera.InsertPosition(Record(false, {5, 6, 7}, 0));
    camera.UpdateCamera(0.02f);
    EXPECT_NEAR(camera.fieldOfView, 20.0f * kDegrees, 1e-6f);
    EXPECT_EQ(camera.CameraMatrix().Axis(2), (cVector3{0, 0, 1}));
    EXPECT_EQ(camera.CameraMatrix().Translation(), (cVector3{5, 6, 7}));

    MovieCameraNew looking(&host);
    looking.InsertPosition(Record(true, {0, 0, 0}, 0));
    looking.InsertPosition(Record(false, {100, 0, 0}, 0));
    looking.UpdateCamera(0.02f);
    EXPECT_NEAR(looking.CameraMatrix().m[2][0], 1.0f, 1e-6f);
    EXPECT_NEAR(looking.fieldOfView, 40.0f * kDegrees, 1e-6f);
}

TEST(MovieCameraNew, EveryPlaybackDrawsTheSameNumbers) {
    auto play = [] {
        MovieCameraNew camera;
        AddStill(camera);
        for (int i = 0; i < 20; ++i)
            camera.PostStep(0.05f);
        EXPECT_EQ(camera.stepCount, 19);
        return camera.randomLog;
    };
    const std::array<int32_t, 16> first = play();
    EXPECT_EQ(play(), first);
    // The first step after the start logs the first draw of stream 1 seeded with 12345, whatever
    // was drawn from it before. Streams of their own need a registered thread (the game's threads
    // are; an unregistered one draws both streams from one fallback).
    InitRandomThreads();
    ASSERT_NE(RegisterRandomThread(), 0u);
    {
        MovieCameraNew camera;
        AddStill(camera);
        RandomFloat(1, 0.0f, 1.0f);
        camera.PostStep(0.05f);
        camera.PostStep(0.05f);
        SeedRandom(1, 12345);
        EXPECT_EQ(camera.randomLog[0], static_cast<int32_t>(RandomFloat(1, 0.0f, 65535.0f)));
    }
    UnregisterRandomThread();
    ShutdownRandomThreads();
    int32_t distinct = 0;
    for (int32_t v : first)
        distinct += v != first[0];
    EXPECT_GT(distinct, 0);
}

TEST(MovieCameraNew, TheLiftRisesBeforeAHillAndSettlesWithoutOvershoot) {
    FakeHost host;
    host.hasGround = true;
    host.hill = 300.0f;
    host.hillFrom = 400.0f;
    MovieCameraNew camera(&host);
    camera.InsertPosition(Record(true, {0, 50, 0}, 0));
    MovieCameraPosition& flying = camera.InsertPosition(Record(true, {0, 50, 2000}, 0.5f, 20.0f));
    flying.flyAlt = true;
    camera.InsertPosition(Record(false, {0, 50, 5000}, 0));
    StartPlaying(camera);
    float liftBeforeHill = 0.0f;
    for (int i = 0; i < 300; ++i) {
        camera.UpdateCamera(1.0f / 60.0f);
        if (camera.CameraMatrix().m[3][2] < 300.0f) liftBeforeHill = camera.flyOffset;
    }
    // The ground 100 ahead of the camera's path pulls it up before it gets there.
    EXPECT_GT(liftBeforeHill, 10.0f);

    // Without flying records the lift returns to 0 from above and never dips below.
    MovieCameraNew settling(&host);
    AddStill(settling);
    StartPlaying(settling);
    settling.flyOffset = 80.0f;
    float lowest = 80.0f;
    for (int i = 0; i < 1200; ++i) {
        settling.UpdateCamera(1.0f / 60.0f);
        lowest = std::min(lowest, settling.flyOffset);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LT(settling.flyOffset, 1.0f);
}

// One lift step from a last place v toward the blended place p, worked by hand. The motion
// carried on for 1 / 0.33 s reaches L = |p - v| (horizontal) / (0.33 dt); the ground is sampled
// every 50 units of it and weighted 1 - f^3 at the fraction f, and the wanted height is 100 above
// the highest; the vertical speed springs toward the wanted speed by 1.4 |gap| dt.
TEST(MovieCameraNew, TheLiftStepWantsTheWeightedGroundAheadAndSpringsTowardIt) {
    const struct {
        const char* name;
        bool active;
        bool ground;
        cVector3 v;
        cVector3 p;
        float speed;
        float offset;
        float dt;
        float targetSpeed;
        float newSpeed;
        float newOffset;
    } kCases[] = {
        // L = 660 / 0.033 = 20000: only the sample at 1050 (f = 0.0525) meets the spire between
        // 1010 and 1060; h = 300 (1 - 0.0525^3) + 100 = 399.95659, wanted (h - 10) 1.8.
        {"spire", true, true, {0, 10, 0}, {0, 20, 660}, 0, 0, 0.1f, 701.92186f, 98.269060f, 9.8269060f},
        // No ground anywhere (-999): h = max(1, -999 (1 - f^3)) + 100 = 101.
        {"no ground", true, false, {0, 10, 0}, {0, 20, 660}, 0, 0, 0.1f, 163.8f, 22.932f, 2.2932f},
        // Below the sea and slow (L = 30 < 100): h = p.y = -20; e = -20 < q = 0 pulls at 0.6.
        {"under water", true, true, {0, 0, 0}, {0, -20, 1}, 0, 0, 0.1f, -12.0f, -1.68f, -0.168f},
        // Below the sea but fast (L = 2000): the ground ahead counts, h = 101.
        {"under water, fast", true, false, {0, 0, 0}, {0, -20, 66}, 0, 0, 0.1f, 181.8f, 25.452f, 2.5452f},
        // Above the wanted height h = p.y = 200: e = -300, q = 2 5 + 30 = 40 > e.
        {"coming down", true, false, {0, 500, 0}, {0, 200, 66}, 5, 30, 0.1f, -204.0f, -24.26f, 27.574f},
        // Falling faster than wanted: q = -400 <= e = -300 takes the whole gap e - q.
        {"braking", true, false, {0, 500, 0}, {0, 200, 66}, -200, 0, 0.1f, 100.0f, -158.0f, -15.8f},
        // No flying record: q = 40 > 0 brings the offset back at 0.6 q.
        {"settling", false, true, {0, 10, 0}, {0, 20, 660}, 5, 30, 0.1f, -24.0f, 0.94f, 30.094f},
        // A long step would pass the wanted speed: it stops there.
        {"no overshoot", false, true, {0, 10, 0}, {0, 20, 660}, 5, 30, 1.0f, -24.0f, -24.0f, 6.0f},
    };
    for (const auto& c : kCases) {
        FakeHost host;
        host.hasGround = c.ground;
        host.hill = 300.0f;
        host.hillFrom = 1010.0f;
        host.hillTo = 1060.0f;
        MovieCameraNew camera(&host);
        cMatrix4 last;
        last.SetTranslation(c.v);
        camera.CreateInitialPositions(last);
        camera.cameraList.flyAltActive = c.active;
        camera.flyVerticalSpeed = c.speed;
        camera.flyOffset = c.offset;
        camera.UpdateFlyAltitude(c.p, c.dt);
        EXPECT_NEAR(camera.flyTargetSpeed, c.targetSpeed, 2e-3f) << c.name;
        EXPECT_NEAR(camera.flyVerticalSpeed, c.newSpeed, 2e-4f) << c.name;
        EXPECT_NEAR(camera.flyOffset, c.newOffset, 2e-5f) << c.name;
    }
    // Without frame time the wanted speed stays and nothing moves.
    FakeHost host;
    MovieCameraNew still(&host);
    still.cameraList.flyAltActive = true;
    still.flyTargetSpeed = 7.0f;
    still.flyOffset = 3.0f;
    still.UpdateFlyAltitude({0, 0, 100}, 0.0f);
    EXPECT_EQ(still.flyTargetSpeed, 7.0f);
    EXPECT_EQ(still.flyOffset, 3.0f);
}

// Halfway (w = 0.5) through a flying blend from (0, y, 0) toward (x, y, 0) the sample stands at
// (x / 2, y, 0) and rises by D 0.35 w times a factor of 1 up to height 600, 0 from 1200 and linear
// between, with D = x / 2 at most 3500.
TEST(MovieCameraPositionList, AFlyingBlendLiftsLowCamerasAndNotHighOnes) {
    const struct {
        float x;
        float y;
        float lifted;
    } kCases[] = {
        {1000, 300, 387.5f},    // 500 0.35 0.5 = 87.5, factor 1
        {1000, 600, 687.5f},    // the factor's first end
        {1000, 900, 943.75f},   // halfway: factor 0.5
        {1000, 1500, 1500.0f},  // factor 0
        {10000, 300, 912.5f},   // D = 5000 is cut to 3500: 612.5
    };
    for (const auto& c : kCases) {
        MovieCameraNew camera;
        MovieCameraPositionList& list = camera.cameraList;
        list.Insert(Record(true, {0, c.y, 0}, 0));
        MovieCameraPosition& flying = list.Insert(Record(true, {c.x, c.y, 0}, 1.0f, 2.0f));
        flying.flyAlt = true;
        camera.clock = 2.0f;
        list.Evaluate();
        EXPECT_NEAR(list.blendedPosition.x, c.x / 2.0f, 1e-3f) << c.x << " " << c.y;
        EXPECT_NEAR(list.blendedPosition.y, c.lifted, 1e-3f) << c.x << " " << c.y;
        EXPECT_TRUE(list.flyAltActive);
    }
}

// With the game's debug display on, every frame prints the current records' placements: parent,
// offset, world place and transform type of the camera list, then of the target list.
TEST(MovieCameraNew, TheDebugDisplayPrintsTheCurrentRecordsPlacements) {
    FakeHost host;
    SEntity parent;
    cMatrix4 at;
    at.SetTranslation({100, 0, 50});
    parent.SetLocalMatrix(at);
    MovieCameraNew camera(&host);
    camera.InsertPosition(Record(true, {12.5f, -3, 0}, 0)).transformType = 3;
    MovieCameraPosition& target = camera.InsertPosition(Record(false, {0, 5, 0}, 0));
    MovieCameraPositionList::LinkParent(target, &parent);
    // Frames of a running game (a paused one, frame time 0, would enter the editor, which prints
    // its own lines).
    cDebugLogCapture log;
    camera.UpdateCamera(0.05f);
    EXPECT_TRUE(log.Lines().empty());

    host.debugDisplay = true;
    camera.UpdateCamera(0.05f);
    const std::vector<std::string> expected = {
        "NO CAM_PARENT\n",
        "CAM_OFFSET: 00012.50 -0003.00 00000.00\n",
        "CAM_WORLD: 00012.50 -0003.00 00000.00\n",
        "CAM_trans: 3\n",
        "TRG_PARENT: 00100.00 00000.00 00050.00\n",
        "TRG_OFFSET: 00000.00 00005.00 00000.00\n",
        "TRG_WORLD: 00100.00 00005.00 00050.00\n",
        "TRG_trans: 0\n",
    };
    EXPECT_EQ(log.Lines(), expected);
    GetLinkRegistry()->NotifyDeleted(&parent);
}

TEST(MovieCameraModifiers, GoAroundOrbitsByItsKeys) {
    MovieCameraNew camera;
    const struct {
        std::vector<MovieCameraKey> radius, theta, rho;
        float t;
        cVector3 expected;
    } kCases[] = {
        // No radius key: 100 straight ahead along +z.
        {{}, {}, {}, 1.0f, {0, 0, 100}},
        {{{0, 250}}, {}, {}, 7.0f, {0, 0, 250}},
        // theta {0, 2, 90}: w = 0.4 E(d) + 0.6 d; at 1 s 45 degrees, at 0.5 s 18 degrees.
        {{}, {{0, 0}, {2, 90 * kDegrees}}, {}, 1.0f, {0, 100 * std::sin(45 * kDegrees), 100 * std::cos(45 * kDegrees)}},
        {{}, {{0, 0}, {2, 90 * kDegrees}}, {}, 0.5f, {0, 100 * std::sin(18 * kDegrees), 100 * std::cos(18 * kDegrees)}},
        {{}, {{0, 0}, {2, 90 * kDegrees}}, {}, 3.0f, {0, 100, 0}},
        // rho {0, 4, 360, 8, 0}: half a turn after 2 s puts the camera behind, toward -z.
        {{}, {}, {{0, 0}, {4, 360 * kDegrees}, {8, 0}}, 2.0f, {0, 0, -100}},
        {{}, {}, {{0, 0}, {4, 360 * kDegrees}, {8, 0}}, 5.0f, {}},
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const auto& c = kCases[i];
        MovieCameraPosition record;
        record.position = {0, 0, 0};
        record.modifier = std::make_unique<GoAroundModifier>();
        record.modifier->keys[0] = c.radius;
        record.modifier->keys[1] = c.theta;
        record.modifier->keys[2] = c.rho;
        EvaluateModifier(record, camera, c.t, 0.0f);
        if (i == 6) {
            // 1 s into the way back: d = 0.25, w = 0.4 x 0.125 + 0.6 x 0.25 = 0.2 of the turn back.
            const float rho = 0.8f * 360.0f * kDegrees;
            EXPECT_NEAR(record.evaluatedPosition.x, -100.0f * std::sin(rho), 1e-3f);
            EXPECT_NEAR(record.evaluatedPosition.z, 100.0f * std::cos(rho), 1e-3f);
            continue;
        }
        EXPECT_NEAR(record.evaluatedPosition.x, c.expected.x, 1e-3f) << i;
        EXPECT_NEAR(record.evaluatedPosition.y, c.expected.y, 1e-3f) << i;
        EXPECT_NEAR(record.evaluatedPosition.z, c.expected.z, 1e-3f) << i;
    }
    // Each angle takes its own blend (slots: radius, rho, theta): theta {0, 2, 90} eased (blend 0)
    // and rho {0, 4, 360} linear (blend 1) at 0.5 s give 90 E(0.25) = 11.25 and 360 0.125 = 45.
    MovieCameraPosition record;
    record.modifier = std::make_unique<GoAroundModifier>();
    record.modifier->keys[1] = {{0, 0}, {2, 90 * kDegrees}};
    record.modifier->keys[2] = {{0, 0}, {4, 360 * kDegrees}};
    record.modifier->blends[1] = 1.0f;
    record.modifier->blends[2] = 0.0f;
    EvaluateModifier(record, camera, 0.5f, 0.0f);
    const float theta = 11.25f * kDegrees;
    const float rho = 45.0f * kDegrees;
    EXPECT_NEAR(record.evaluatedPosition.x, -100.0f * std::sin(rho) * std::cos(theta), 1e-3f);
    EXPECT_NEAR(record.evaluatedPosition.y, 100.0f * std::sin(theta), 1e-3f);
    EXPECT_NEAR(record.evaluatedPosition.z, 100.0f * std::cos(rho) * std::cos(theta), 1e-3f);
}

TEST(MovieCameraModifiers, TheStickOrbitClampsItsPitchAndWrapsItsDecks) {
    FakeHost host;
    host.decks.resize(3);
    host.decks[2].frame.SetTranslation({1, 2, 3});
    SEntity parent;
    MovieCameraNew camera(&host);
    MovieCameraPosition record;
    MovieCameraPositionList::LinkParent(record, &parent);
    auto orbit = std::make_unique<OrbitInputModifier>();
    OrbitInputModifier& state = *orbit;
    record.modifier = std::move(orbit);
    ActivateModifier(record, camera, 0.0f);
    EXPECT_EQ(state.deckCount, 3);
    // Held up for a minute, and down for a minute.
    camera.inputBlock.axes[3] = 1.0f;
    for (int i = 0; i <= 60; ++i)
        UpdateModifier(record, camera, static_cast<float>(i));
    EXPECT_FLOAT_EQ(state.pitch, 3.1315928f);
    camera.inputBlock.axes[3] = -1.0f;
    for (int i = 61; i <= 120; ++i)
        UpdateModifier(record, camera, static_cast<float>(i));
    EXPECT_FLOAT_EQ(state.pitch, 0.01f);
    // The "previous" button from the free orbit takes the last deck position.
    camera.inputBlock.axes[3] = 0.0f;
    camera.inputBlock.down[0] = true;
    camera.inputBlock.changed[0] = true;
    UpdateModifier(record, camera, 121.0f);
    EXPECT_EQ(state.deckIndex, 2);
    EXPECT_EQ(record.transformType, 3);
    EXPECT_EQ(record.position, (cVector3{1, 2, 3}));
}

TEST(MovieCameraRecordWire, RecordsWithEachModifierTravelWithinTheirSteps) {
    for (int32_t kind = 0; kind <= 3; ++kind) {
        MovieCameraPosition sent;
        sent.terrainAvoid = true;
        sent.smoothTime = 2.5f;
        sent.position = {1.25f, -2000.5f, 3.0f};
        sent.upVector = {0.0f, 0.6f, 0.8f};
        sent.zoom = 3.3f;
        sent.blendTime = 4.2f;
        sent.startTime = -1.7f;
        sent.blendShape = 0.75f;
        sent.isCamera = false;
        sent.transformType = 2;
        sent.thenNone = true;
        sent.flyAlt = true;
        sent.hasParent = true;
        sent.parentId = 4095;
        sent.modifier = MovieCameraPosition::CreateModifier(kind);
        if (sent.modifier) {
            sent.modifier->keys[0] = {{1.5f, 2500.0f}, {3.0f, -0.5f}};
            sent.modifier->keys[1] = {{0.0f, 1.25f}};
        }
        std::vector<uint8_t> buffer(512);
        cBitWriter writer(buffer.data(), static_cast<int32_t>(buffer.size()));
        sent.WriteBits(writer);
        // Asking the writer brings the last bits into the buffer.
        ASSERT_FALSE(writer.HasOverflowed());
        cBitReader reader(buffer.data(), static_cast<int32_t>(buffer.size()));
        MovieCameraPosition received;
        ASSERT_TRUE(received.ReadBits(reader)) << kind;
        EXPECT_TRUE(received.terrainAvoid);
        // Quantised fields land within one step of their range.
        EXPECT_NEAR(received.smoothTime, 2.5f, 8.0f / 65535.0f);
        EXPECT_EQ(received.position, sent.position);
        EXPECT_EQ(received.upVector, sent.upVector);
        EXPECT_NEAR(received.zoom, 3.3f, 64.0f / 65535.0f);
        EXPECT_NEAR(received.blendTime, 4.2f, 256.0f / 32767.0f);
        EXPECT_NEAR(received.startTime, -1.7f, 256.0f / 32767.0f);
        EXPECT_NEAR(received.blendShape, 0.75f, 8.0f / 1023.0f);
        EXPECT_FALSE(received.isCamera);
        EXPECT_EQ(received.transformType, 2);
        EXPECT_TRUE(received.thenNone);
        EXPECT_TRUE(received.flyAlt);
        EXPECT_TRUE(received.hasParent);
        EXPECT_EQ(received.parentId, 4095);
        if (kind == 0) {
            EXPECT_EQ(received.modifier, nullptr);
            continue;
        }
        ASSERT_NE(received.modifier, nullptr);
        ASSERT_EQ(received.modifier->GetKind(), kind);
        if (kind == 1) continue;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(received.modifier->blends[i], sent.modifier->blends[i], 1.0f / 255.0f);
        ASSERT_EQ(received.modifier->keys[0].size(), 2u);
        const float range = kind == 2 ? 10000.0f : 100.0f;
        EXPECT_NEAR(received.modifier->keys[0][0].value, std::min(2500.0f, range), range / 131071.0f);
        EXPECT_NEAR(received.modifier->keys[0][1].time, 3.0f, 256.0f / 131071.0f);
        EXPECT_NEAR(received.modifier->keys[1][0].value, 1.25f, 100.0f / 131071.0f);
    }
}

TEST_F(MovieCameraTables, KindsDefaultsAndPairs) {
    MovieCameraNew camera;
    Add(camera, "{postype = 'cameraandtarget', position = {}}");
    ASSERT_EQ(camera.cameraList.Count(), 1);
    ASSERT_EQ(camera.targetList.Count(), 1);
    EXPECT_EQ(camera.cameraList.At(0).pairId, 0);
    EXPECT_EQ(camera.targetList.At(0).pairId, 0);
    EXPECT_TRUE(camera.cameraList.At(0).keepCurrentPosition);
    EXPECT_TRUE(camera.targetList.At(0).keepCurrentPosition);
    EXPECT_EQ(camera.cameraList.At(0).pairedRecord, &camera.targetList.At(0));
    EXPECT_EQ(camera.pairCounter, 1u);
    // A camera that keeps the view brings its target along.
    Add(camera, "{postype = 'Camera', position = {}, starttime = 2}");
    EXPECT_EQ(camera.targetList.Count(), 2);
    // Unknown kinds and tables without a kind add nothing.
    Add(camera, "{postype = 'dolly', position = {}}");
    Add(camera, "{position = {}}");
    EXPECT_EQ(camera.cameraList.Count(), 2);
    // The first record starts at once whatever the table says.
    EXPECT_EQ(camera.cameraList.At(0).startTime, 0.0f);
    EXPECT_FLOAT_EQ(camera.cameraList.At(1).startTime, 2.0f);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(MovieCameraTables, BlendShapesPolarPositionsAndParentIds) {
    MovieCameraNew camera;
    const struct {
        const char* table;
        float shape;
        cVector3 position;
        bool keeps;
    } kCases[] = {
        {"{postype = 'camera', linearblend = 0.25, position = {pos = {1, 2, 3}}}", 0.75f, {1, 2, 3}, false},
        {"{postype = 'camera', linearblend = 2, position = {pos = {x = 4, Y = 5, z = 6}}}", 0.0f, {4, 5, 6}, false},
        {"{postype = 'camera', linearblend = 2, nonlinearblend = 0.3, position = {polar = {100, 90, 0}}}",
         0.3f,
         {0, 100, 0},
         false},
        {"{postype = 'camera', position = {polar = {100, 0, 90}}}", 0.5f, {-100, 0, 0}, false},
        {"{postype = 'camera', position = {parentID = '-1'}}", 0.5f, {0, 0, 0}, true},
        {"{postype = 'camera', position = {parentID = -3}}", 0.5f, {0, 0, 0}, true},
    };
    for (const auto& c : kCases) {
        MovieCameraPosition record;
        ASSERT_EQ(context.DoString((std::string("t = ") + c.table).c_str()), 0);
        camera.ReadTable(record, context.Globals().Field("t"));
        EXPECT_FLOAT_EQ(record.blendShape, c.shape) << c.table;
        EXPECT_NEAR(record.position.x, c.position.x, 1e-4f) << c.table;
        EXPECT_NEAR(record.position.y, c.position.y, 1e-4f) << c.table;
        EXPECT_NEAR(record.position.z, c.position.z, 1e-4f) << c.table;
        EXPECT_FALSE(record.hasParent) << c.table;
        EXPECT_EQ(record.keepCurrentPosition, c.keeps) << c.table;
    }
    // A target record ignores the camera's keys unless the table says "camera".
    MovieCameraPosition target;
    target.isCamera = false;
    ASSERT_EQ(context.DoString("t = {postype = 'target', position = {pos = {1, 2, 3}}, event = {type = 'killed'}}"), 0);
    camera.ReadTable(target, context.Globals().Field("t"));
    EXPECT_EQ(target.position, (cVector3{0, 0, 0}));
    EXPECT_TRUE(target.keepCurrentPosition);
    EXPECT_EQ(target.event, nullptr);
    // A table that is no position marks the record as having none.
    ASSERT_EQ(context.DoString("t = {postype = 'camera', position = 3}"), 0);
    camera.ReadTable(target, context.Globals().Field("t"));
    EXPECT_FALSE(target.hasPosition);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(MovieCameraTables, ModifierKeysComeInDegreesAndOnlyAbsentThetaReadsVlook) {
    MovieCameraNew camera;
    MovieCameraPosition record;
    ASSERT_EQ(context.DoString("t = {postype = 'camera', position = {modifier = {name = 'GoAround', radius = {},"
                               " theta = {0, 2, 90}, rhoLinearBlend = 1, rholinearblend = 0.25}}}"),
              0);
    camera.ReadTable(record, context.Globals().Field("t"));
    ASSERT_NE(record.modifier, nullptr);
    ASSERT_EQ(record.modifier->GetKind(), MovieCameraModifier::kGoAround);
    ASSERT_EQ(record.modifier->keys[0].size(), 1u);
    EXPECT_EQ(record.modifier->keys[0][0].value, 0.0f);
    ASSERT_EQ(record.modifier->keys[1].size(), 2u);
    EXPECT_FLOAT_EQ(record.modifier->keys[1][1].time, 2.0f);
    EXPECT_FLOAT_EQ(record.modifier->keys[1][1].value, 90.0f * kDegrees);
    EXPECT_FLOAT_EQ(record.modifier->blends[1], 0.25f);
    EXPECT_FALSE(record.keepCurrentPosition);

    MovieCameraPosition game;
    ASSERT_EQ(context.DoString("t = {postype = 'camera', position = {modifier = {name = 'gamecamera', theta = 10,"
                               " Vlook = 20, Hlook = 30}}}"),
              0);
    camera.ReadTable(game, context.Globals().Field("t"));
    ASSERT_NE(game.modifier, nullptr);
    EXPECT_EQ(game.modifier->GetKind(), MovieCameraModifier::kGameCamera);
    EXPECT_FLOAT_EQ(game.modifier->keys[0][0].value, 10.0f * kDegrees);
    EXPECT_FLOAT_EQ(game.modifier->keys[1][0].value, 30.0f * kDegrees);
    EXPECT_TRUE(game.followsGameCamera);
    EXPECT_EQ(game.smoothTime, 0.0f);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST(MovieCameraNew, AReceivedRecordWithADeadParentKeepsItsLastPlace) {
    SGameEntity parent(true, 37);
    cMatrix4 at;
    at.SetTranslation({100, 0, 0});
    parent.SetLocalMatrix(at);
    MovieCameraNew camera;
    const struct {
        bool dead;
        bool hasParent;
        cVector3 position;
    } kCases[] = {{false, true, {1, 2, 3}}, {true, false, {101, 2, 3}}};
    for (const auto& c : kCases) {
        parent.deadMeat = c.dead;
        auto record = Record(true, {1, 2, 3}, 1.0f);
        record->hasParent = true;
        record->parentId = parent.Id();
        MovieCameraPosition& inserted = camera.InsertReceivedPosition(std::move(record), -3.0f);
        EXPECT_EQ(inserted.hasParent, c.hasParent);
        EXPECT_EQ(MovieCameraPositionList::Parent(inserted) != nullptr, c.hasParent);
        EXPECT_EQ(inserted.position, c.position);
    }
    // An old message never starts before 0.
    EXPECT_EQ(camera.cameraList.At(1).startTime, 0.0f);
}

TEST(MovieCameraNew, EventsFireOnceWhileTheirRecordPlays) {
    FakeHost host;
    MovieCameraNew camera(&host);
    AddStill(camera);
    SEntity unit;
    auto killed = cMovieCameraEvent::Create("KILLED", &unit, &host);
    ASSERT_NE(killed, nullptr);
    killed->function = "OnShotEnds";
    EXPECT_EQ(cMovieCameraEvent::Create("burnt", &unit, &host), nullptr);
    MovieCameraPosition& record = camera.InsertPosition(Record(true, {}, 1.0f));
    record.event = std::move(killed);
    unit.killed = true;
    // A waiting record does not look; a started one fires once.
    StartPlaying(camera);
    camera.PostStep(0.05f);
    EXPECT_TRUE(host.calls.empty());
    camera.clock = 1.0f;
    camera.cameraList.Evaluate();
    camera.PostStep(0.05f);
    camera.PostStep(0.05f);
    EXPECT_EQ(host.calls, std::vector<std::string>{"OnShotEnds"});
    EXPECT_EQ(record.event, nullptr);

    const struct {
        const char* type;
        bool alive;
        float y;
        bool due;
    } kCases[] = {{"noparent", true, 0, true},
                  {"noentity", true, 0, false},
                  {"sunk", true, -11, true},
                  {"sunk", true, -9, false}};
    for (const auto& c : kCases) {
        SEntity subject;
        cMatrix4 at;
        at.SetTranslation({0, c.y, 0});
        subject.SetLocalMatrix(at);
        auto event = cMovieCameraEvent::Create(c.type, &subject, &host);
        EXPECT_EQ(event->Check(), c.due) << c.type;
    }
}

TEST(MovieCameraEditor, EntersOnlyWithRecordsWhilePaused) {
    FakeHost host;
    MovieCameraNew empty(&host);
    empty.UpdateCamera(0.0f);
    EXPECT_FALSE(empty.editorMode);

    MovieCameraNew camera(&host);
    AddStill(camera);
    camera.InsertPosition(Record(true, {0, 0, 50}, 3.0f, 2.0f));
    StartPlaying(camera);
    camera.UpdateCamera(4.0f);
    cDebugLogCapture log;
    camera.UpdateCamera(0.0f);
    EXPECT_TRUE(camera.editorMode);
    EXPECT_EQ(camera.overlay.front(), "CAMERA EDITOR");
    // The overlay goes to the debug log: the title, the clock, the record, then its fields.
    ASSERT_EQ(log.Lines().size(), camera.overlay.size());
    EXPECT_EQ(log.Lines()[0], "CAMERA EDITOR\n");
    EXPECT_EQ(log.Lines()[1], "BlendTime : 4.00\n");
    EXPECT_EQ(log.Lines()[2], "Camera Pos #2:\n");
    EXPECT_EQ(log.Lines().back(), "SmoothTime: 0.00\n");
    // Line 1 with the value axis full for one real second: 2 s back, never below 0.
    host.down[133] = true;
    host.realFrameTime = 1.0f;
    host.values[125] = 1.0f;
    camera.UpdateCamera(0.0f);
    EXPECT_EQ(camera.editorLine, 1);
    EXPECT_FLOAT_EQ(camera.clock, 2.0f);
    host.down[133] = false;
    camera.UpdateCamera(0.0f);
    camera.UpdateCamera(0.0f);
    EXPECT_EQ(camera.clock, 0.0f);
    // Leaving goes on from the entry time plus the frame.
    camera.UpdateCamera(0.5f);
    EXPECT_FALSE(camera.editorMode);
    EXPECT_FLOAT_EQ(camera.clock, 4.5f);
}

TEST(MovieCameraEditor, LinesEditTheCurrentRecordWithinTheirLimits) {
    FakeHost host;
    MovieCameraNew camera(&host);
    camera.InsertPosition(Record(true, {0, 0, 0}, 0));
    camera.InsertPosition(Record(false, {0, 0, 100}, 0));
    camera.InsertPosition(Record(true, {0, 0, 10}, 1.0f, 0.5f));
    MovieCameraPosition& middle = camera.InsertPosition(Record(true, {0, 0, 20}, 2.0f, 0.5f));
    middle.smoothTime = 0.3f;
    camera.InsertPosition(Record(true, {0, 0, 30}, 3.0f, 0.5f));
    StartPlaying(camera);
    camera.UpdateCamera(2.6f);
    camera.UpdateCamera(0.0f);
    ASSERT_TRUE(camera.editorMode);
    ASSERT_EQ(camera.cameraList.current, &middle);
    auto toLine = [&](int32_t line) {
        host.values[125] = 0.0f;
        while (camera.editorLine != line) {
            host.down[camera.editorLine < line ? 133 : 132] = true;
            camera.UpdateCamera(0.0f);
            host.down[132] = host.down[133] = false;
        }
    };
    // Line 4: the start stops 0.1 ms short of each neighbour.
    toLine(4);
    host.values[125] = -1.0f;
    for (int i = 0; i < 30; ++i)
        camera.UpdateCamera(0.0f);
    EXPECT_FLOAT_EQ(middle.startTime, 2.9999f);
    host.values[125] = 1.0f;
    for (int i = 0; i < 40; ++i)
        camera.UpdateCamera(0.0f);
    EXPECT_FLOAT_EQ(middle.startTime, 1.0001f);
    // Line 6: the zoom stops at 0.2.
    toLine(6);
    host.values[125] = 1.0f;
    for (int i = 0; i < 20; ++i)
        camera.UpdateCamera(0.0f);
    EXPECT_FLOAT_EQ(middle.zoom, 0.2f);
    // Line 7: the blend shape may grow above 1; line 8: the smoothing time stops at 0.
    toLine(7);
    host.values[125] = -1.0f;
    for (int i = 0; i < 20; ++i)
        camera.UpdateCamera(0.0f);
    EXPECT_NEAR(middle.blendShape, 2.0f, 1e-5f);
    toLine(8);
    host.values[125] = 1.0f;
    for (int i = 0; i < 5; ++i)
        camera.UpdateCamera(0.0f);
    EXPECT_EQ(middle.smoothTime, 0.0f);
}

TEST(MovieCameraEditor, TheTransformLineStepsOncePerPushOfTheAxis) {
    FakeHost host;
    SEntity parent;
    cMatrix4 at;
    at.SetTranslation({100, 0, 0});
    parent.SetLocalMatrix(at);
    MovieCameraNew camera(&host);
    MovieCameraPosition& record = camera.InsertPosition(Record(true, {0, 0, 5}, 0));
    MovieCameraPositionList::LinkParent(record, &parent);
    camera.InsertPosition(Record(false, {0, 0, 100}, 0));
    // The first frame finds the current record, the next enters the editor.
    camera.UpdateCamera(0.0f);
    EXPECT_FALSE(camera.editorMode);
    camera.UpdateCamera(0.0f);
    ASSERT_TRUE(camera.editorMode);
    for (int i = 0; i < 3; ++i) {
        host.down[133] = true;
        camera.UpdateCamera(0.0f);
    }
    host.down[133] = false;
    ASSERT_EQ(camera.editorLine, 3);
    // Held for six frames, the push steps once (a step per frame would end at type 2).
    host.values[125] = 0.7f;
    for (int i = 0; i < 6; ++i)
        camera.UpdateCamera(0.0f);
    // From no frame to the heading frame: the world place is kept as an offset in it.
    EXPECT_EQ(record.transformType, 1);
    EXPECT_NEAR(record.position.z, 5.0f, 1e-5f);
    EXPECT_NEAR(record.auxVector.x, 100.0f, 1e-4f);
}

} // namespace

namespace {

// Stands in for the units' cameras: each made camera is a plain camera whose matrix the test sets,
// and the aims and seats are written down.
class FakeUnitCameras : public cMovieCameraUnitCameras {
public:
    MCameraEntity* Create(SEntity& parent, bool firstPerson) override {
        if (!makes) return nullptr;
        ++made;
        madeFor = &parent;
        madeFirstPerson = firstPerson;
        auto* camera = new MCameraEntity();
        last = camera;
        return camera;
    }
    void Aim(MCameraEntity&, SEntity&, bool, float heading, float pitch) override { aims.push_back({heading, pitch}); }
    void Seat(MCameraEntity&, SEntity&) override { ++seats; }
    float CockpitFieldOfViewFactor() override { return 0.65f; }
    cMatrix4 WorldMatrix(MCameraEntity&) override { return matrix; }

    bool makes = true;
    int32_t made = 0;
    int32_t seats = 0;
    SEntity* madeFor = nullptr;
    bool madeFirstPerson = false;
    MCameraEntity* last = nullptr;
    std::vector<std::array<float, 2>> aims;
    cMatrix4 matrix;
};

// An entity as scripts hold it (a network entity, type 2) of the given kind.
class ScriptUnit : public SGameEntity {
public:
    ScriptUnit(int32_t id, int32_t type) : SGameEntity(true, id) { SetTypeCode(type); }
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || SGameEntity::IsType(code); }
};

std::unique_ptr<SGameEntity> Typed(int32_t id, int32_t type) {
    return std::make_unique<ScriptUnit>(id, type);
}

std::unique_ptr<cLinkObserver> LinkTo(SEntity* entity) {
    auto link = std::make_unique<cEntityLink4>(true);
    link->SetTarget(entity);
    return link;
}

} // namespace

// A game-camera record views through its parent's unit camera: made once, aimed by its keys (an
// entity key aims at that entity, seen from the parent), its matrix taken as the record's and its
// paired target record looking 200 ahead along it; a step of no time leaves it alone.
TEST(MovieCameraNew, AGameCameraRecordViewsThroughItsParentsUnitCameraAimedByItsKeys) {
    SGameEntity parent(true, 37);
    cMatrix4 at;
    at.SetTranslation({100, 0, 50});
    parent.SetLocalMatrix(at);
    auto seen = std::make_unique<SGameEntity>(true, 38);
    cMatrix4 there;
    there.SetTranslation({110, -10, 60});
    seen->SetLocalMatrix(there);

    FakeUnitCameras units;
    units.matrix.SetAxis(2, {0, 0, 1});
    units.matrix.SetTranslation({5, 6, 7});
    MovieCameraNew camera;
    camera.SetUnitCameras(&units);
    auto record = Record(true, {}, 0);
    record->followsGameCamera = true;
    auto game = std::make_unique<GameCameraModifier>();
    GameCameraModifier& modifier = *game;
    // Theta names the entity (its elevation), rho turns from 0 to 90 degrees over 2 s, linearly.
    modifier.keys[0] = {{0.0f, GameCameraModifier::kReferenceBase}};
    modifier.keys[1] = {{0.0f, 0.0f}, {2.0f, 90.0f * kDegrees}};
    modifier.blends = {1.0f, 1.0f, 0.0f};
    modifier.thetaReferences.push_back(LinkTo(seen.get()));
    record->modifier = std::move(game);
    MovieCameraPositionList::LinkParent(*record, &parent);
    MovieCameraPosition& placed = camera.InsertPosition(std::move(record));
    MovieCameraPosition& target = camera.InsertPosition(Record(false, {}, 0));
    placed.pairedRecord = &target;
    target.pairedRecord = &placed;

    camera.cameraList.Start(placed, 0.0f);
    EXPECT_EQ(units.made, 1);
    EXPECT_EQ(units.madeFor, &parent);
    EXPECT_FALSE(units.madeFirstPerson);
    EXPECT_EQ(camera.GetFirstInternalCamera(), units.last);
    EXPECT_EQ(modifier.lastTime, 0.0f);

    // At time 0 nothing has passed since the activation.
    EvaluateModifier(placed, camera, 0.0f, 0.0f);
    EXPECT_TRUE(units.aims.empty());
    EXPECT_FALSE(placed.evaluatedMatrixValid);

    EvaluateModifier(placed, camera, 0.5f, 0.5f);
    ASSERT_EQ(units.aims.size(), 1u);
    // The entity lies 10 below the parent and sqrt(200) off: pitch atan(10 / sqrt(200)) downward.
    EXPECT_NEAR(units.aims[0][1], std::atan2(10.0f, std::sqrt(200.0f)), 1e-5f);
    EXPECT_NEAR(units.aims[0][0], 45.0f * kDegrees, 1e-5f);
    EXPECT_EQ(placed.smoothTime, 0.0f);
    EXPECT_TRUE(placed.evaluatedMatrixValid);
    EXPECT_EQ(placed.evaluatedPosition, (cVector3{5, 6, 7}));
    EXPECT_FLOAT_EQ(modifier.lastTime, 1.0f);
    EXPECT_TRUE(target.followsGameCamera);
    EXPECT_EQ(target.position, (cVector3{5, 6, 207}));
    EXPECT_EQ(target.evaluatedPosition, (cVector3{5, 6, 207}));

    // The entity gone, its key reads 0; the same time again does nothing.
    seen.reset();
    EvaluateModifier(placed, camera, 1.0f, 0.0f);
    EXPECT_EQ(units.aims.size(), 1u);
    EvaluateModifier(placed, camera, 1.5f, 0.0f);
    ASSERT_EQ(units.aims.size(), 2u);
    EXPECT_EQ(units.aims[1][1], 0.0f);
    EXPECT_NEAR(units.aims[1][0], 67.5f * kDegrees, 1e-5f);
    // A key naming a place past the references reads 0 too, beside a live one that does not.
    SGameEntity below(true, 39);
    cMatrix4 under;
    under.SetTranslation({100, -10, 60});
    below.SetLocalMatrix(under);
    modifier.thetaReferences[0] = LinkTo(&below);
    modifier.keys[0] = {{0.0f, GameCameraModifier::kReferenceBase + 1.0f}};
    EvaluateModifier(placed, camera, 1.75f, 0.0f);
    ASSERT_EQ(units.aims.size(), 3u);
    EXPECT_EQ(units.aims[2][1], 0.0f);
    modifier.keys[0] = {{0.0f, GameCameraModifier::kReferenceBase}};
    EvaluateModifier(placed, camera, 1.8f, 0.0f);
    ASSERT_EQ(units.aims.size(), 4u);
    EXPECT_NEAR(units.aims[3][1], 45.0f * kDegrees, 1e-5f);

    // A second start keeps the camera it made.
    camera.cameraList.Start(placed, 0.0f);
    EXPECT_EQ(units.made, 1);
}

// Without a unit camera for the parent (or without a parent) the record has nothing to view
// through and keeps its place; a first-person plane record seats its camera before each look and
// aims at its target entity, whatever its keys say.
TEST(MovieCameraNew, AFirstPersonPlaneRecordAimsAtItsTargetAndOtherParentsMakeNoCamera) {
    auto planeEntity = Typed(37, 15);
    SGameEntity& plane = *planeEntity;
    SGameEntity aimed(true, 38);
    cMatrix4 ahead;
    ahead.SetTranslation({0, 10, 10});
    aimed.SetLocalMatrix(ahead);
    FakeUnitCameras units;
    MovieCameraNew camera;
    camera.SetUnitCameras(&units);

    auto record = Record(true, {1, 2, 3}, 0);
    auto game = std::make_unique<GameCameraModifier>(true);
    game->keys[1] = {{0.0f, 1.0f}};
    game->targetEntity = LinkTo(&aimed);
    record->modifier = std::move(game);
    MovieCameraPositionList::LinkParent(*record, &plane);
    MovieCameraPosition& placed = camera.InsertPosition(std::move(record));
    camera.cameraList.Start(placed, 0.0f);
    ASSERT_EQ(units.made, 1);
    EXPECT_TRUE(units.madeFirstPerson);
    EvaluateModifier(placed, camera, 0.25f, 0.0f);
    ASSERT_EQ(units.aims.size(), 1u);
    EXPECT_NEAR(units.aims[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(units.aims[0][1], -45.0f * kDegrees, 1e-5f);
    EXPECT_EQ(units.seats, 1);

    // No camera for this kind of parent: the record keeps its own place.
    units.makes = false;
    auto other = Record(true, {1, 2, 3}, 0);
    other->modifier = std::make_unique<GameCameraModifier>();
    MovieCameraPositionList::LinkParent(*other, &aimed);
    MovieCameraPosition& kept = camera.InsertPosition(std::move(other));
    camera.cameraList.Start(kept, 0.0f);
    EvaluateModifier(kept, camera, 0.5f, 0.0f);
    EXPECT_FALSE(kept.evaluatedMatrixValid);
    EXPECT_EQ(kept.evaluatedPosition, (cVector3{1, 2, 3}));
    EXPECT_EQ(InternalCameraOf(kept.modifier.get()), nullptr);
}

// Entities in a game camera's theta and rho tables become references: 10,000 plus their place;
// "targetentity" is the entity to aim at; a first-person plane record's view is the planes'
// cockpit share of 40 degrees.
TEST_F(MovieCameraTables, AGameCamerasEntityKeysBecomeReferencesAndItsTargetIsLinked) {
    auto planeEntity = Typed(37, 15);
    auto shipEntity = Typed(38, 6);
    SGameEntity& plane = *planeEntity;
    SGameEntity& ship = *shipEntity;
    FakeUnitCameras units;
    MovieCameraNew camera;
    camera.SetUnitCameras(&units);
    for (auto [name, entity] : {std::pair<const char*, SEntity*>{"plane", &plane}, {"ship", &ship}}) {
        lua_pushlightuserdata(context.State(), entity);
        lua_setglobal(context.State(), (std::string(name) + "Ptr").c_str());
    }
    ASSERT_EQ(context.DoString("p = {Ptr = planePtr} s = {Ptr = shipPtr}"
                               " t = {postype = 'camera', position = {parent = p, modifier = {name = 'fpscamera',"
                               " theta = {s, 2, 30, 4, s}, rho = {10, 1, {}}, targetentity = s}}}"),
              0);
    MovieCameraPosition record;
    camera.ReadTable(record, context.Globals().Field("t"));
    auto* game = dynamic_cast<GameCameraModifier*>(record.modifier.get());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->firstPerson);
    ASSERT_EQ(game->keys[0].size(), 3u);
    EXPECT_EQ(game->keys[0][0].value, 10000.0f);
    EXPECT_FLOAT_EQ(game->keys[0][1].value, 30.0f * kDegrees);
    EXPECT_EQ(game->keys[0][2].value, 10001.0f);
    EXPECT_EQ(game->thetaReferences.size(), 2u);
    // A table without an entity repeats the key before it.
    ASSERT_EQ(game->keys[1].size(), 2u);
    EXPECT_FLOAT_EQ(game->keys[1][1].value, 10.0f * kDegrees);
    EXPECT_TRUE(game->rhoReferences.empty());
    ASSERT_NE(game->targetEntity, nullptr);
    EXPECT_EQ(dynamic_cast<cEntityLink4*>(game->targetEntity.get())->Target(), &ship);
    EXPECT_FLOAT_EQ(record.fieldOfView, 0.69813174f * 0.65f);
}
