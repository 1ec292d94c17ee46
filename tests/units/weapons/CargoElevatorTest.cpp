// A carrier's deck lift with a 10 m hangar at 2 m/s: its travel with the overshoot at both ends,
// the plane it carries, and a client that catches up with the host.
#include "../air/PlaneFixture.h"

#include "units/weapons/CargoElevator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float kElevatorStep = 0.05f;

class CargoElevatorTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        planeClass.Attach(MakeClass(kFighterKeys));
        planeClass->boxMin = {-5.0f, -1.0f, -4.0f};
        planeClass->boxMax = {5.0f, 2.0f, 6.0f};
        lift.Init(base, 2.0f, 10.0f, nullptr);
        lift.SetHeightListener([this](float h) { heard.push_back(h); });
    }

    // Frames of dt until the lift stops (at most 20 s); the seconds it moved.
    float RunUntilIdle(float dt = kElevatorStep) {
        float t = 0.0f;
        while (lift.state != MCargoElevator::kIdle && t < 20.0f) {
            lift.Update(dt);
            t += dt;
        }
        return t;
    }

    std::unique_ptr<MPlane> Plane(const cVector3& at) {
        std::unique_ptr<MPlane> plane = MakePlane(planeClass.Get(), at.y, 0.0f);
        cMatrix4 m;
        m.SetTranslation(at);
        plane->SetLocalMatrix(m);
        return plane;
    }

    const cVector3 base{0.0f, 8.0f, 20.0f};
    cRefPtr<MPlaneClass> planeClass;
    MCargoElevator lift;
    std::vector<float> heard;
};

TEST_F(CargoElevatorTest, AFullLoweringRunsFromTheOvershootAboveToTheOneBelowInSixSeconds) {
    EXPECT_FLOAT_EQ(lift.overshoot, 1.0f);
    EXPECT_FLOAT_EQ(lift.height, -1.0f);
    EXPECT_FLOAT_EQ(lift.TravelTime(), 6.0f);
    lift.LowerEmpty();
    EXPECT_EQ(lift.state, MCargoElevator::kLowering);
    EXPECT_FLOAT_EQ(lift.soundParameter, 1.0f);
    // 12 m at 2 m/s in frames of 0.25 s (0.5 m each, exact): 24 frames.
    constexpr float kFrame = 0.25f;
    for (int32_t i = 0; i < 21; ++i)
        lift.Update(kFrame);
    EXPECT_FLOAT_EQ(lift.height, 9.5f);
    EXPECT_FLOAT_EQ(lift.soundParameter, 1.0f);
    // The sound stops when the platform reaches the hangar floor; the lift runs on.
    lift.Update(kFrame);
    EXPECT_FLOAT_EQ(lift.soundParameter, 0.0f);
    lift.Update(kFrame);
    EXPECT_EQ(lift.state, MCargoElevator::kLowering);
    lift.Update(kFrame);
    EXPECT_EQ(lift.state, MCargoElevator::kIdle);
    EXPECT_FLOAT_EQ(lift.height, 11.0f);
    // The listener sees the platform: 0 until it passes deck level, 10 once below the floor.
    const std::vector<float> expected = {0.0f, 0.0f, 0.5f, 1.0f};
    ASSERT_EQ(heard.size(), 24u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(heard[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(heard[20], 9.5f);
    EXPECT_FLOAT_EQ(heard[21], 10.0f);
    EXPECT_FLOAT_EQ(heard[22], 10.0f);
    EXPECT_FLOAT_EQ(heard[23], 10.0f);
    // Idle, the listener hears nothing more.
    lift.Update(kFrame);
    EXPECT_EQ(heard.size(), 24u);

    // Raising: back to -1 in 6 s; the sound stops at deck level (after 5.5 s).
    lift.RaiseEmpty();
    EXPECT_FLOAT_EQ(lift.height, 11.0f);
    EXPECT_EQ(lift.state, MCargoElevator::kRising);
    // Rising, it stops once past the overshoot: within a frame of 6 s.
    EXPECT_NEAR(RunUntilIdle(kFrame), 6.0f, kFrame + 1e-4f);
    EXPECT_FLOAT_EQ(lift.height, -1.0f);
    EXPECT_FLOAT_EQ(lift.soundParameter, 0.0f);
}

TEST_F(CargoElevatorTest, AClientThatLearnsLateCatchesUpWithTheHost) {
    struct Case {
        bool raising;
        float elapsed;
        float speedMul;
    };
    // T = 6 s for the 12 m; r = T - elapsed, at least 2.4 s; from the start 12 m remain.
    const Case cases[] = {
        {false, 4.0f, 12.0f / 2.4f / 2.0f}, // r = max(2, 2.4)
        {false, 1.0f, 12.0f / 5.0f / 2.0f},
        {true, 4.0f, 2.5f},
        {false, 0.0f, 1.0f}, // a client at the start moves at normal speed
        {false, -3.0f, 1.0f},
        {false, 9.0f, 2.5f},
    };
    for (const Case& c : cases) {
        if (c.raising)
            lift.RaiseEmpty();
        else
            lift.LowerEmpty();
        lift.SyncClientSpeed(c.raising, c.elapsed);
        EXPECT_NEAR(lift.speedMul, c.speedMul, 1e-5f) << c.raising << " " << c.elapsed;
    }
    // 4 s late, it arrives 2.4 s later with the host; idle, it moves at normal speed again.
    lift.LowerEmpty();
    lift.SyncClientSpeed(false, 4.0f);
    EXPECT_NEAR(RunUntilIdle(), 2.4f, kElevatorStep + 1e-3f);
    EXPECT_FLOAT_EQ(lift.height, 11.0f);
    lift.Update(kElevatorStep);
    EXPECT_FLOAT_EQ(lift.speedMul, 1.0f);
    // Part-way down, only the rest of the way counts: 6 m left in 2.4 s.
    lift.height = 5.0f;
    lift.state = MCargoElevator::kLowering;
    lift.SyncClientSpeed(false, 4.0f);
    EXPECT_NEAR(lift.speedMul, 6.0f / 2.4f / 2.0f, 1e-5f);
    // Past the end nothing is left: the smallest multiplier.
    lift.height = 11.5f;
    lift.SyncClientSpeed(false, 0.0f);
    EXPECT_FLOAT_EQ(lift.speedMul, 0.01f);
    // A lift tuned with speed 0 has no travel time: the multiplier stays 1.
    MCargoElevator still;
    still.Init(base, 0.0f, 10.0f, nullptr);
    still.LowerEmpty();
    still.SyncClientSpeed(false, 4.0f);
    EXPECT_FLOAT_EQ(still.speedMul, 1.0f);
}

TEST_F(CargoElevatorTest, ARaisedPlaneRidesThePlatformUpInSight) {
    std::unique_ptr<MPlane> plane = Plane({0.0f, -2.0f, 20.0f});
    plane->SetVisible(false);
    lift.RaiseWithCargo(plane.get());
    EXPECT_EQ(lift.Cargo(), plane.get());
    EXPECT_EQ(lift.state, MCargoElevator::kRising);
    // On the platform at the hangar floor: its wheels (1.6) above it, centred along its length.
    const cVector3 below = plane->localMatrix.Translation();
    EXPECT_FLOAT_EQ(below.x, 0.0f);
    EXPECT_FLOAT_EQ(below.y, 8.0f + 1.6f - 10.0f);
    EXPECT_FLOAT_EQ(below.z, 20.0f - 1.0f);
    EXPECT_TRUE(plane->IsVisible());
    for (int32_t i = 0; i < 40; ++i)
        lift.Update(kElevatorStep);
    // 2 s up: 4 m, from 11 to 7.
    EXPECT_NEAR(plane->localMatrix.Translation().y, 8.0f + 1.6f - 7.0f, 1e-4f);
    // Asked again for the same plane: no restart.
    lift.RaiseWithCargo(plane.get());
    EXPECT_NEAR(lift.height, 7.0f, 1e-4f);
    RunUntilIdle();
    EXPECT_NEAR(plane->localMatrix.Translation().y, 8.0f + 1.6f, 1e-4f);
    EXPECT_EQ(lift.ReleaseCargo(), plane.get());
    EXPECT_TRUE(plane->IsVisible());
    EXPECT_EQ(lift.Cargo(), nullptr);
}

TEST_F(CargoElevatorTest, ALoweredPlaneIsLockedAndHiddenWhenLeftBelow) {
    std::unique_ptr<MPlane> plane = Plane({3.0f, 9.6f, 24.0f});
    lift.LowerWithCargo(plane.get());
    EXPECT_EQ(plane->State(), 2);
    EXPECT_EQ(lift.state, MCargoElevator::kLowering);
    // It keeps its place on the platform and goes down with it.
    lift.Update(kElevatorStep);
    EXPECT_NEAR(plane->localMatrix.Translation().x, 3.0f, 1e-5f);
    EXPECT_NEAR(plane->localMatrix.Translation().z, 24.0f, 1e-5f);
    RunUntilIdle();
    EXPECT_NEAR(plane->localMatrix.Translation().y, 9.6f - 10.0f, 1e-4f);
    EXPECT_EQ(lift.ReleaseCargo(), plane.get());
    EXPECT_FALSE(plane->IsVisible());

    // A plane that dies on the ride is dropped at the next frame; the lift finishes empty.
    std::unique_ptr<MPlane> doomed = Plane({0.0f, 9.6f, 20.0f});
    lift.RaiseWithCargo(doomed.get());
    lift.Update(kElevatorStep);
    doomed->deadMeat = true;
    lift.Update(kElevatorStep);
    EXPECT_EQ(lift.Cargo(), nullptr);
    EXPECT_NEAR(RunUntilIdle() + 2 * kElevatorStep, 6.0f, kElevatorStep + 1e-3f);
}

} // namespace
