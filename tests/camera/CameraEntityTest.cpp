// The camera entity's shake bookkeeping, its measured speed, its view test, and the game's camera
// mover that hands the game camera from one camera entity to the next.
#include "camera/CameraEntity.h"

#include "app/Game.h"
#include "app/Options.h"
#include "core/SingletonRegistry.h"
#include "core/thread/Job.h"
#include "environment/Environment.h"
#include "environment/WaterEnvironment.h"
#include "core/math/BoundingBox.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "scene/Camera.h"
#include "screens/views/InGameView.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

// The scene drawing's listener job (app/GameDraw.cpp).
cJob* GetSceneJobA();

namespace {

cMatrix4 At(float x, float y, float z) {
    cMatrix4 m;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// A camera that notes which mover it took the view over from.
class cNotingCamera : public MCameraEntity {
public:
    void TakeOverView(MCameraEntity* previous) override {
        tookOver = true;
        from = previous;
    }
    bool tookOver = false;
    MCameraEntity* from = nullptr;
};

// A camera that follows an entity with the clearance mode it is given.
class cFollowingCamera : public MCameraEntity {
public:
    int32_t GetClearanceMode() const override { return mode; }
    SEntity* GetFollowedEntity() override { return followed; }
    int32_t mode = 2;
    SEntity* followed = nullptr;
};

// A box standing in the spatial grid, met where a segment enters it.
struct cWall {
    cWall(const cVector3& low, const cVector3& high) {
        entity.item = &item;
        shape.SetBox(low, high);
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
        GetSpatialGrid()->Insert(&item, nullptr, false);
    }
    ~cWall() { GetSpatialGrid()->Remove(&item); }
    class cBox : public cGridShape {
    public:
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
            cVector3 lo, hi;
            GetBox(lo, hi);
            return SegmentBoxEntry(hit.hitPoint, lo, hi, start, end);
        }
    };
    class cOwner : public SEntity {
    public:
        void* GetGridItem() override { return item; }
        cSpatialGridItem* item = nullptr;
    };
    cOwner entity;
    cSpatialGridItem item{&entity};
    cBox shape;
};

class CameraEntityTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_Options.cameraShake = true;
        DestroySingletons();
    }
    cRefPtr<cCamera> node{};
    void MakeNode() { node.Attach(new cCamera("view")); }
};

} // namespace

TEST_F(CameraEntityTest, ShakeLimits) {
    MCameraEntity camera;
    camera.SetShakeMax(2.0f);
    camera.AddShake(5.0f);
    EXPECT_EQ(camera.ShakeStrength(), 2.0f);
    camera.SetShakeMax(1.0f);
    EXPECT_EQ(camera.ShakeStrength(), 1.0f);
    camera.SetShakeBase(1.5f);
    EXPECT_EQ(camera.ShakeStrength(), 1.5f);
    camera.AddShake(-1.0f);
    EXPECT_EQ(camera.ShakeStrength(), 1.5f);
    camera.RaiseShake(3.0f);
    EXPECT_EQ(camera.ShakeStrength(), 3.0f);
    camera.RaiseShake(0.5f);
    EXPECT_EQ(camera.ShakeStrength(), 1.0f);
    camera.ClearShake();
    EXPECT_EQ(camera.ShakeStrength(), 0.0f);
}

TEST_F(CameraEntityTest, ShakeDecaysOnlyWithTheOptionOn) {
    MakeNode();
    MCameraEntity camera;
    camera.SetNode(node.Get());
    camera.SetShakeMax(10.0f);
    camera.SetShakeDecay(1.0f);
    camera.AddShake(1.0f);
    g_Options.cameraShake = false;
    camera.UpdateCamera(0.05f);
    EXPECT_EQ(camera.ShakeStrength(), 1.0f);
    g_Options.cameraShake = true;
    // A frame counts at most 0.03 s: 1 - 0.03 * 1 * 8.
    camera.UpdateCamera(0.05f);
    EXPECT_NEAR(camera.ShakeStrength(), 0.76f, 1e-6f);
}

TEST_F(CameraEntityTest, MeasuredSpeedIsCappedAt2500) {
    MCameraEntity camera;
    camera.UpdateCamera(0.0f);
    camera.SetLocalMatrix(At(100.0f, 0.0f, 0.0f));
    camera.UpdateCamera(0.01f);
    cVector3 velocity;
    camera.GetVelocity(velocity);
    EXPECT_NEAR(velocity.x, 2500.0f, 0.01f);
    EXPECT_EQ(velocity.y, 0.0f);
    EXPECT_EQ(velocity.z, 0.0f);
}

TEST_F(CameraEntityTest, PointsInView) {
    MCameraEntity camera;
    EXPECT_FALSE(camera.IsPointInView({0.0f, 0.0f, 10.0f}));
    MakeNode();
    camera.SetNode(node.Get());
    camera.UpdateCamera(0.0f);
    // Without a game camera the far plane is 300 / the node's own field of view.
    const float far = 300.0f / node->GetFov();
    EXPECT_TRUE(camera.IsPointInView({0.0f, 0.0f, far - 1.0f}));
    EXPECT_FALSE(camera.IsPointInView({0.0f, 0.0f, far + 1.0f}));
    EXPECT_FALSE(camera.IsPointInView({0.0f, 0.0f, -10.0f}));
    EXPECT_FALSE(camera.IsPointInView({0.0f, 500.0f, 10.0f}));
    // The planes follow the camera.
    camera.SetLocalMatrix(At(0.0f, 0.0f, -100.0f));
    camera.UpdateCamera(0.0f);
    EXPECT_TRUE(camera.IsPointInView({0.0f, 0.0f, far - 101.0f}));
    EXPECT_FALSE(camera.IsPointInView({0.0f, 0.0f, far - 99.0f}));
}

TEST_F(CameraEntityTest, TheMoverHandsTheGameCameraOn) {
    auto game = std::make_unique<GGame>(cString());
    game->world.camera.Attach(new cCamera("Operator"));
    EXPECT_FALSE(game->IsPointInCameraMoverView({0.0f, 0.0f, 1.0f}));
    cBoundingBox box;
    box.AddPoint({-1.0f, -1.0f, 5.0f});
    box.AddPoint({1.0f, 1.0f, 6.0f});
    EXPECT_FALSE(game->IsBoxInCameraMoverView(box));

    // The scene's environment tunes each new mover's shake (its "Default" view mode at weight 2).
    game->world.environment = std::make_unique<MEnvironment>();
    game->world.environment->baseAmplitudes = {1.0f, 2.0f, 3.0f};
    game->world.environment->shakeFrequencies = {4.0f, 5.0f, 6.0f};
    game->world.environment->viewModeAmpMultipliers[cString("default")] = 2.0f;
    game->world.environment->weatherAmpMultipliers[cString("")] = 1.0f;

    cNotingCamera a;
    cNotingCamera b;
    game->SetCameraMover(&a);
    EXPECT_TRUE(a.tookOver);
    EXPECT_EQ(a.from, nullptr);
    EXPECT_EQ(a.Node(), game->world.camera.Get());
    EXPECT_TRUE(a.active);
    a.tookOver = false;
    game->SetCameraMover(&a);
    EXPECT_FALSE(a.tookOver);
    EXPECT_FALSE(a.removalPending);

    game->SetCameraMover(&b);
    EXPECT_EQ(b.ShakeAmplitudes(), (std::array<float, 3>{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(b.ShakeFrequencies(), (std::array<float, 3>{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(b.from, &a);
    EXPECT_TRUE(a.removalPending);
    EXPECT_EQ(game->CameraMover(), &b);
    EXPECT_EQ(b.Node(), game->world.camera.Get());
    b.UpdateCamera(0.0f);
    EXPECT_TRUE(game->IsPointInCameraMoverView({0.0f, 0.0f, 10.0f}));
    EXPECT_TRUE(game->IsBoxInCameraMoverView(box));

    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->movieCamera = true;
    game->SetCameraMover(nullptr);
    EXPECT_TRUE(b.removalPending);
    EXPECT_FALSE(g_InGameView->movieCamera);
    EXPECT_EQ(game->CameraMover(), nullptr);
    g_InGameView.reset();
    // Out of the removal queue before they go out of scope.
    a.Revive();
    b.Revive();
    game.reset();
}

TEST_F(CameraEntityTest, TheSoundListenerFollowsTheCameraMover) {
    cSoundFixture sound;
    auto game = std::make_unique<GGame>(cString());
    game->world.camera.Attach(new cCamera("Operator"));
    MCameraEntity mover;
    game->SetCameraMover(&mover);
    mover.SetWorldMatrix(At(5.0f, 40.0f, -7.0f));
    GetSceneJobA()->Run(0);
    const cMatrix4& placed = sound.system->listeners.transform;
    EXPECT_EQ(placed.m[3][0], 5.0f);
    EXPECT_EQ(placed.m[3][1], 40.0f);
    EXPECT_EQ(placed.m[3][2], -7.0f);
    game->SetCameraMover(nullptr);
    GetSceneJobA()->Run(0); // without a mover: the in-game view's camera, the origin without one
    EXPECT_EQ(sound.system->listeners.transform.m[3][1], 0.0f);
    mover.Revive();
    game.reset();
}

// Clear of the water (the sea at rest: height 0): the camera at (10, -5, 0) looking along +z behind
// an entity at the origin, so the pivot is (0, 1, 0). Mode 2 raises the eye onto the water and
// halfway to the pivot, (5, 0, 0); the lower left corner, then at (4, -1, 0), goes to (2, 0, 0):
// the camera ends at (3, 1, 0). Mode 1 keeps the eye 1.5 up: (10, 1.5, 0), then the corner at
// (9, 0.5, 0) lifts it by 1 more. Mode 0, a pivot under the water, or nothing followed: it stays.
TEST_F(CameraEntityTest, AFollowingCameraIsKeptClearOfTheWater) {
    GGame game("");
    game.world.waterEnvironment.Attach(new cWaterEnvironment());
    MakeNode();
    SEntity surfaced, awash, dived;
    surfaced.SetLocalMatrix(At(0.0f, 0.0f, 0.0f));
    // Its origin under the surface, the pivot a unit up and so above it.
    awash.SetLocalMatrix(At(0.0f, -0.5f, 0.0f));
    dived.SetLocalMatrix(At(0.0f, -20.0f, 0.0f));
    struct sCase {
        const char* name;
        int32_t mode;
        SEntity* followed;
        cVector3 start, expected;
    } cases[] = {{"mode 2", 2, &surfaced, {10.0f, -5.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
                 {"mode 1", 1, &surfaced, {10.0f, -5.0f, 0.0f}, {10.0f, 2.5f, 0.0f}},
                 {"awash", 2, &awash, {10.0f, -5.0f, 0.0f}, {3.0f, 1.0f, 0.0f}},
                 {"mode 0", 0, &surfaced, {10.0f, -5.0f, 0.0f}, {10.0f, -5.0f, 0.0f}},
                 {"pivot under water", 2, &dived, {10.0f, -25.0f, 0.0f}, {10.0f, -25.0f, 0.0f}},
                 {"nothing followed", 2, nullptr, {10.0f, -5.0f, 0.0f}, {10.0f, -5.0f, 0.0f}}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cFollowingCamera camera;
        camera.SetNode(node.Get());
        camera.mode = c.mode;
        camera.followed = c.followed;
        camera.SetLocalMatrix(At(c.start.x, c.start.y, c.start.z));
        camera.UpdateCamera(0.02f);
        const cVector3 at = node->GetWorldMatrix().Translation();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
    }
}

// Something between the pivot (0, 20, 0) and the camera 30 behind it stops the camera where the
// line meets it; the followed entity's own entry does not. A post that only the line to the lower
// right corner (1, 19, -30) crosses, entered at z = -28.5 (t = 0.95, (0.95, 19.05)), moves the
// camera by that corner's change.
TEST_F(CameraEntityTest, AFollowingCameraStopsAtWhatStandsBetweenItAndTheEntity) {
    MakeNode();
    SEntity followed;
    struct sCase {
        const char* name;
        cVector3 low, high;
        bool ownEntry;
        cVector3 expected;
    } cases[] = {{"a wall", {-10.0f, 0.0f, -20.0f}, {10.0f, 40.0f, -19.0f}, false, {0.0f, 20.0f, -19.0f}},
                 {"its own entry", {-10.0f, 0.0f, -20.0f}, {10.0f, 40.0f, -19.0f}, true, {0.0f, 20.0f, -30.0f}},
                 {"a post", {0.9f, 18.9f, -29.5f}, {1.1f, 19.1f, -28.5f}, false, {-0.05f, 20.05f, -28.5f}}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cWall wall(c.low, c.high);
        cFollowingCamera camera;
        camera.SetNode(node.Get());
        camera.mode = 0;
        camera.followed = c.ownEntry ? static_cast<SEntity*>(&wall.entity) : &followed;
        camera.SetLocalMatrix(At(0.0f, 20.0f, -30.0f));
        camera.UpdateCamera(0.02f);
        const cVector3 at = node->GetWorldMatrix().Translation();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
    }
}
