#include "units/weapons/FlakBulletEntity.h"

#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/BulletGenParam.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

// A unit of the party of the type code standing at the position, in the world's list of its code.
class Unit : public MVehicle {
public:
    Unit(WorldOperator& world, int32_t code, int32_t side, const cVector3& at) : world(world), code(code) {
        SetTypeCode(code);
        party = side;
        active = true;
        SetPosition(at);
        world.JoinTypeList(code, this);
    }
    ~Unit() override { world.LeaveTypeList(code, this); }
    bool IsType(int32_t c) const override { return c == code || MVehicle::IsType(c); }
    WorldOperator& world;
    int32_t code;
};

// An Allied flak shell flying north along the z axis at 200 m/s, blast range 10, with a fuse error
// of half the blast range (5 m).
class FlakBulletEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        shellClass.v0 = 200.0f;
        shellClass.blastRange = 10.0f;
        MFlakGenParam param;
        param.distErr = 0.5f;
        shell.reset(MFlakBulletEntity::Create(shellClass, nullptr, nullptr, Party::kAllied, {}, {0.0f, 0.0f, 1.0f},
                                              false, false, &param));
        shell->world = &world;
    }
    void TearDown() override { shell->world = nullptr; }

    WorldOperator world;
    MBulletClass shellClass{7, cString("Flak 40mm"), ProjectileType::kFlak};
    std::unique_ptr<MFlakBulletEntity> shell;
};

TEST(FlakBulletRuleTest, ArmTimeAndTheSearchRadiusCap) {
    MBulletClass cls(7, cString("Flak"), ProjectileType::kFlak);
    cls.minRange = 500.0f;
    cls.v0 = 250.0f;
    EXPECT_FLOAT_EQ(MFlakBulletEntity::ArmTime(&cls), 2.0f);
    cls.v0 = 0.0f;
    EXPECT_EQ(MFlakBulletEntity::ArmTime(&cls), FLT_MAX);
    EXPECT_FLOAT_EQ(MFlakBulletEntity::SearchRadius2(10.0f, 5.0f), 225.0f);
    EXPECT_FLOAT_EQ(MFlakBulletEntity::SearchRadius2(40.0f, 200.0f), 90000.0f);
    EXPECT_FLOAT_EQ(MFlakBulletEntity::SearchRadius2(600.0f, 10.0f), 90000.0f);
}

TEST_F(FlakBulletEntityTest, LocksOnTheNearestEnemyAndBurstsTheFuseErrorBeyondTheMeetingPoint) {
    EXPECT_FLOAT_EQ(shell->distErr, 5.0f);
    Unit friendly(world, EntityType::kPlane, Party::kAllied, {1.0f, 0.0f, 400.0f});
    Unit ship(world, 7, Party::kAxis, {2.0f, 0.0f, 400.0f});
    Unit plane(world, EntityType::kPlane, Party::kAxis, {20.0f, 0.0f, 400.0f});
    Unit boat(world, 14, Party::kAxis, {5.0f, 0.0f, 400.0f});
    Unit farBoat(world, 14, Party::kAxis, {-15.0f, 0.0f, 400.0f});
    // A step of 12 m (search radius 6 + 20 around z 386): the boat (25 + 196 squared) is nearer
    // than the plane (400 + 196) and the boat found after it (225 + 196); the nearer ship and
    // friend do not count.
    EXPECT_FALSE(shell->StepFuse({0.0f, 0.0f, 380.0f}, {0.0f, 0.0f, 392.0f}));
    ASSERT_TRUE(shell->shouldBlast);
    EXPECT_EQ(shell->FuseTarget(), &boat);
    EXPECT_FLOAT_EQ(shell->minDist2, 25.0f + 196.0f);
    // The meeting point is the standing boat, 20 m beyond the step's start, plus 5: 25 to go, 12 flown.
    EXPECT_FLOAT_EQ(shell->blastDist, 13.0f);
    EXPECT_FALSE(shell->StepFuse({0.0f, 0.0f, 392.0f}, {0.0f, 0.0f, 404.0f}));
    EXPECT_FLOAT_EQ(shell->blastDist, 1.0f);
    EXPECT_TRUE(shell->StepFuse({0.0f, 0.0f, 404.0f}, {0.0f, 0.0f, 416.0f}));
    ASSERT_TRUE(shell->burst);
    EXPECT_FLOAT_EQ(shell->burstPoint.z, 405.0f);
}

TEST_F(FlakBulletEntityTest, ShipsFriendsAndFarUnitsAreNoFuseTargets) {
    Unit friendly(world, EntityType::kPlane, Party::kAllied, {1.0f, 0.0f, 400.0f});
    Unit ship(world, 7, Party::kAxis, {2.0f, 0.0f, 400.0f});
    Unit far(world, EntityType::kPlane, Party::kAxis, {0.0f, 310.0f, 400.0f});
    EXPECT_FALSE(shell->StepFuse({0.0f, 0.0f, 200.0f}, {0.0f, 0.0f, 600.0f}));
    EXPECT_FALSE(shell->shouldBlast);
    EXPECT_EQ(shell->FuseTarget(), nullptr);
}

TEST_F(FlakBulletEntityTest, TheFuseLetsGoOfADeletedTarget) {
    {
        Unit plane(world, EntityType::kPlane, Party::kAxis, {5.0f, 0.0f, 400.0f});
        EXPECT_FALSE(shell->StepFuse({0.0f, 0.0f, 380.0f}, {0.0f, 0.0f, 392.0f}));
        ASSERT_EQ(shell->FuseTarget(), &plane);
        // The world's deletion notice of the plane.
        plane.NotifyRemoved();
        EXPECT_EQ(shell->FuseTarget(), nullptr);
    }
    // The lock holds: the shell still counts its distance down.
    EXPECT_TRUE(shell->shouldBlast);
    EXPECT_FALSE(shell->StepFuse({0.0f, 0.0f, 392.0f}, {0.0f, 0.0f, 404.0f}));
}

} // namespace

// The fuse is armed only once the shell has flown its class's minimum range: 500 m at 200 m/s is
// 2.5 s; before that an enemy beside its path sets nothing off.
TEST_F(FlakBulletEntityTest, TheFuseLooksForTargetsOnlyBeyondTheMinimumRange) {
    shellClass.minRange = 500.0f;
    Unit plane(world, EntityType::kPlane, Party::kAxis, {5.0f, 0.0f, 400.0f});
    cMatrix4 at;
    at.SetTranslation({0.0f, 0.0f, 392.0f});
    shell->SetLocalMatrix(at);
    shell->part.previousPosition = {0.0f, 0.0f, 380.0f};
    shell->part.flyTime = 2.4f;
    shell->Advance(0.05f);
    EXPECT_EQ(shell->FuseTarget(), nullptr);
    EXPECT_FALSE(shell->shouldBlast);
    shell->SetLocalMatrix(at);
    shell->part.previousPosition = {0.0f, 0.0f, 380.0f};
    shell->part.flyTime = 2.6f;
    shell->Advance(0.05f);
    EXPECT_EQ(shell->FuseTarget(), &plane);
}
