// The projectile views on fixture projectiles: the follow distance by kind and altitude over a
// ground of at least 8, the velocity blender, and a bomb view behind a running torpedo.
#include "core/SingletonRegistry.h"
#include "support/TranslationMatrix.h"
#include "units/Bullet.h"
#include "units/air/PlaneGlobals.h"
#include "units/cameras/BombCamera.h"
#include "units/cameras/TorpedoCamera.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kBomb = 42;

// A launcher flying at a fixed velocity.
class cLauncher : public SEntity {
public:
    void GetVelocity(cVector3& out) override { out = velocity; }
    cVector3 velocity;
};

class ProjectileCamerasTest : public ::testing::Test {
protected:
    ProjectileCamerasTest() {
        sBombCameraTuning& tuning = GetPlaneGlobals()->bombCamera;
        tuning.torpedo = {{40.0f, 0.0f}, 15.0f, 60.0f};
        tuning.rocket = {{100.0f, 0.0f}, 30.0f, 130.0f};
        tuning.bomb = {{24.0f, 0.0f}, 10.0f, 70.0f};
        tuning.finalDist = 55.0f;
        tuning.camVelBlenderAcceleration = 0.25f;
        tuning.maxCamVelBlender = 0.4f;
        tuning.cameraPosSmooth = 2.0f;
    }
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(ProjectileCamerasTest, FollowDistanceByKindAndAltitude) {
    struct sCase {
        int32_t kind;
        float height;
        float expected;
    } cases[] = {
        // Over the sea the ground counts as 8: altitude 0 is the far distance.
        {kBomb, 8.0f, 70.0f},
        {kBomb, 20.0f, 40.0f},
        {kBomb, 32.0f, 10.0f},
        {kBomb, 500.0f, 10.0f},
        {kBomb, 0.0f, 70.0f},
        {EntityType::kRocket, 8.0f, 130.0f},
        {EntityType::kRocket, 58.0f, 80.0f},
        {EntityType::kTorpedo, 48.0f, 15.0f},
        {EntityType::kTorpedo, 28.0f, 37.5f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.height);
        MBullet projectile(c.kind);
        MBombCamera camera;
        camera.Setup(&projectile, nullptr);
        camera.target = {0.0f, c.height, 0.0f};
        EXPECT_FLOAT_EQ(camera.FollowDistance(), c.expected);
    }
    MBombCamera empty;
    empty.Setup(nullptr, nullptr);
    EXPECT_FLOAT_EQ(empty.FollowDistance(), 55.0f);
}

TEST_F(ProjectileCamerasTest, TheBlenderKeepsTheLauncherVelocityFirstAndDecays) {
    MBullet bomb(kBomb);
    bomb.SetLocalMatrix(At(0.0f, 300.0f, 500.0f));
    cLauncher launcher;
    launcher.velocity = {10.0f, 0.0f, 40.0f};
    MBombCamera camera;
    camera.Setup(&bomb, &launcher);
    camera.target = bomb.GetWorldPosition();
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.25f};
    for (size_t i = 0; i < 4; ++i) {
        camera.StepFollow();
        if (i == 0) {
            EXPECT_EQ(camera.velocity, launcher.velocity);
        }
        EXPECT_FLOAT_EQ(camera.velocityBlender, expected[i]);
    }
    // The world update runs the step through the camera's update node.
    ASSERT_NE(camera.GetUpdateCallback(), nullptr);
    camera.GetUpdateCallback()->Advance(0.05f);
    EXPECT_FLOAT_EQ(camera.velocityBlender, 0.25f);
}

// The chase aims 1.6 s ahead of the projectile and asks for the speed that closes the gap to the
// follow distance in those 1.6 s; the blender mixes it into the last velocity. Without a projectile
// the view closes to "FinalDist" at 0.8 of that speed and climbs at least half as fast as it closes.
TEST_F(ProjectileCamerasTest, TheChaseClosesToTheFollowDistanceInOnePointSixSeconds) {
    MBullet bomb(kBomb);
    bomb.part.velocity = {0.0f, 0.0f, 25.0f};
    MBombCamera camera;
    camera.Setup(&bomb, nullptr);
    camera.SetLocalMatrix(At(0.0f, 300.0f, 0.0f));
    camera.target = {0.0f, 300.0f, 200.0f};
    camera.velocity = {4.0f, 0.0f, 0.0f};
    camera.velocityBlender = 0.5f;
    camera.StepFollow();
    // Aim (0, 300, 240), 240 away; the bomb is high, so the distance is the near 10: (240 - 10) / 1.6
    // = 143.75 along z, half of it mixed into half of (4, 0, 0).
    EXPECT_FLOAT_EQ(camera.velocity.x, 2.0f);
    EXPECT_FLOAT_EQ(camera.velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(camera.velocity.z, 71.875f);
    EXPECT_FLOAT_EQ(camera.velocityBlender, 0.25f);

    MBombCamera lost;
    lost.Setup(nullptr, nullptr);
    lost.target = {0.0f, 0.0f, 155.0f};
    lost.velocityBlender = 0.0f;
    lost.StepFollow();
    // (155 - 55) / 1.6 = 62.5, times 0.8 is 50 along z; it climbs at 25.
    EXPECT_FLOAT_EQ(lost.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(lost.velocity.y, 25.0f);
    EXPECT_FLOAT_EQ(lost.velocity.z, 50.0f);
}

// The torpedo view moves in slices of 0.03 s, each by 0.08 of the way scaled to the slice: one
// 0.01 s frame moves the smoothed aim 170 x 0.08 / 3 toward the point 30 behind a torpedo at 200,
// and the camera that part again of the smoothed aim; the height by 0.04 of the way each slice.
TEST_F(ProjectileCamerasTest, TheTorpedoViewMovesBySlicesOfItsFrame) {
    MBullet torpedo(EntityType::kTorpedo);
    torpedo.SetLocalMatrix(At(0.0f, -5.0f, 200.0f));
    MTorpedoCamera camera;
    camera.Setup(&torpedo);
    camera.UpdateFrame(0.01f);
    const float k = 0.08f / 3.0f;
    const cVector3 at = camera.GetWorldPosition();
    EXPECT_NEAR(at.z, 170.0f * k * k, 1e-4f);
    EXPECT_NEAR(at.y, 3.0f * 0.04f * 0.04f, 1e-6f);
    EXPECT_NEAR(at.x, 0.0f, 1e-6f);
}

TEST_F(ProjectileCamerasTest, ARunningTorpedoKeepsTheViewUnderWater) {
    struct sCase {
        float depth;
        float run;
        float target;
        bool underwater;
    } cases[] = {{-20.0f, 1.0f, -20.0f, true}, {-10.0f, 1.0f, 3.0f, false}, {-20.0f, 0.0f, 3.0f, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.depth);
        MBullet torpedo(EntityType::kTorpedo);
        torpedo.runValue = c.run;
        torpedo.SetLocalMatrix(At(0.0f, c.depth, 100.0f));
        MBombCamera camera;
        camera.Setup(&torpedo, nullptr);
        camera.UpdateFrame(0.1f);
        EXPECT_FLOAT_EQ(camera.target.y, c.target);
        if (c.underwater) {
            EXPECT_LE(camera.GetWorldPosition().y, -3.0f);
        } else {
            EXPECT_FLOAT_EQ(camera.GetWorldPosition().y, 0.0f);
        }
    }
}

TEST_F(ProjectileCamerasTest, TheTorpedoViewFollowsLowBehind) {
    MBullet torpedo(EntityType::kTorpedo);
    torpedo.SetLocalMatrix(At(0.0f, -5.0f, 200.0f));
    MTorpedoCamera camera;
    camera.Setup(&torpedo);
    for (int i = 0; i < 400; ++i)
        camera.UpdateFrame(0.07f);
    // 30 behind the torpedo (it heads along +z) at height 3, since it runs under water.
    const cVector3 at = camera.GetWorldPosition();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    EXPECT_NEAR(at.z, 170.0f, 0.1f);
    EXPECT_NEAR(at.y, 3.0f, 0.1f);
    EXPECT_GT(camera.GetWorldMatrix().m[2][2], 0.9f);
}
