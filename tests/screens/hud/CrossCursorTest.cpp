// The pointing of the HUD's cross menus: the stick's snap to an arm with the wait in the middle
// when it swings to the other side of an axis, relative motion that sits on an arm past 0.55, the
// direct axis pair, and the field a cursor position points at.
#include "screens/CrossCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

sCrossInput Stick(float x, float y) {
    sCrossInput in;
    in.stickX = x;
    in.stickY = y;
    return in;
}

// The arms of a run of frames of one input.
std::vector<cCrossCursor::Arm> Frames(cCrossCursor& cursor, const sCrossInput& in, int frames, float dt) {
    std::vector<cCrossCursor::Arm> arms;
    for (int i = 0; i < frames; ++i) {
        cursor.Step(in, dt);
        arms.push_back(cursor.Pointed());
    }
    return arms;
}

using Arms = std::vector<cCrossCursor::Arm>;
constexpr auto M = cCrossCursor::kMiddle;
constexpr auto N = cCrossCursor::kNorth;
constexpr auto S = cCrossCursor::kSouth;
constexpr auto W = cCrossCursor::kWest;
constexpr auto E = cCrossCursor::kEast;

} // namespace

TEST(CrossCursorTest, AStickSwungToTheOtherSideWaitsInTheMiddleUntilItsTimerHasRunBack) {
    // 1/16 s frames: the timers step by exact binary fractions.
    const float dt = 0.0625f;
    // West, then east: the middle shows for 8 frames (0.5 s; the timer runs from 0.5 to below
    // 0.01) before the east arm.
    cCrossCursor cursor;
    EXPECT_EQ(Frames(cursor, Stick(-1.0f, 0.0f), 1, dt), (Arms{W}));
    EXPECT_FLOAT_EQ(cursor.x, -0.9f);
    EXPECT_EQ(Frames(cursor, Stick(1.0f, 0.0f), 9, dt), (Arms{M, M, M, M, M, M, M, M, E}));
    EXPECT_FLOAT_EQ(cursor.x, 0.9f);
    // And back west: the same wait.
    EXPECT_EQ(Frames(cursor, Stick(-1.0f, 0.0f), 9, dt), (Arms{M, M, M, M, M, M, M, M, W}));

    // South, then north: the threshold is 0.1, so north comes a frame sooner (7 frames, 0.4375 s).
    cursor.Reset();
    EXPECT_EQ(Frames(cursor, Stick(0.0f, 1.0f), 1, dt), (Arms{S}));
    EXPECT_EQ(Frames(cursor, Stick(0.0f, -1.0f), 8, dt), (Arms{M, M, M, M, M, M, M, N}));
    EXPECT_FLOAT_EQ(cursor.y, -0.9f);
    // North back to south waits the longer time.
    EXPECT_EQ(Frames(cursor, Stick(0.0f, 1.0f), 9, dt), (Arms{M, M, M, M, M, M, M, M, S}));
}

TEST(CrossCursorTest, AnyVerticalValueDecidesAndAReleasedStickStaysOnItsArm) {
    cCrossCursor cursor;
    // East with a slight downward lean reads as south.
    cursor.Step(Stick(1.0f, 0.05f), 0.1f);
    EXPECT_EQ(cursor.Pointed(), cCrossCursor::kSouth);
    EXPECT_FLOAT_EQ(cursor.x, 0.0f);
    // A push below 0.8 in all is no stick push; a released stick leaves the cursor on the arm.
    cursor.Step(Stick(0.3f, 0.3f), 0.1f);
    cursor.Step(sCrossInput{}, 0.1f);
    EXPECT_EQ(cursor.Pointed(), cCrossCursor::kSouth);
    EXPECT_TRUE(cursor.stickMode);

    // Released while waiting in the middle: the timers clear, so the next push snaps at once.
    cursor.Step(Stick(0.0f, -1.0f), 0.1f);
    ASSERT_EQ(cursor.Pointed(), cCrossCursor::kMiddle);
    cursor.Step(sCrossInput{}, 0.1f);
    EXPECT_FLOAT_EQ(cursor.timerY, 0.0f);
    cursor.Step(Stick(0.0f, -1.0f), 0.1f);
    EXPECT_EQ(cursor.Pointed(), cCrossCursor::kNorth);
}

TEST(CrossCursorTest, RelativeMotionAddsAThirdAndSitsOnAnArmBeyondPointFiftyFive) {
    struct sCase {
        float dx, dy;
        float x, y;
        cCrossCursor::Arm arm;
    } cases[] = {
        // 0.5: east, left where it is.
        {1.5f, 0.0f, 0.5f, 0.0f, E},
        // 0.6 past 0.55 along x: 0.6 with the other axis cleared (it had 0.1).
        {1.8f, 0.3f, 0.6f, 0.0f, E},
        {-1.8f, 0.0f, -0.6f, 0.0f, W},
        // Mostly vertical: the snap works on y.
        {0.3f, 2.4f, 0.0f, 0.6f, S},
        {0.0f, -0.9f, 0.0f, -0.3f, M},
    };
    for (const sCase& c : cases) {
        cCrossCursor cursor;
        sCrossInput in;
        in.relativeX = c.dx;
        in.relativeY = c.dy;
        cursor.Step(in, 0.1f);
        EXPECT_FLOAT_EQ(cursor.x, c.x) << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(cursor.y, c.y) << c.dx << "," << c.dy;
        EXPECT_EQ(cursor.Pointed(), c.arm) << c.dx << "," << c.dy;
        EXPECT_TRUE(cursor.relativeMode);
        // Relative motion that stops leaves the cursor where it is.
        cursor.Step(sCrossInput{}, 0.1f);
        EXPECT_FLOAT_EQ(cursor.x, c.x);
    }
    // Two small moves add up: 0.5 then 0.5 + 0.3 = 0.8 snaps to 0.6.
    cCrossCursor cursor;
    sCrossInput in;
    in.relativeX = 1.5f;
    cursor.Step(in, 0.1f);
    in.relativeX = 0.9f;
    cursor.Step(in, 0.1f);
    EXPECT_FLOAT_EQ(cursor.x, 0.6f);
}

TEST(CrossCursorTest, TheDirectPairPlacesTheCursorAndLettingGoReturnsItToTheMiddle) {
    cCrossCursor cursor;
    sCrossInput in;
    in.directX = 0.5f;
    in.directY = -0.7f;
    // Relative motion loses against the larger direct input.
    in.relativeX = 0.2f;
    cursor.Step(in, 0.1f);
    EXPECT_TRUE(cursor.directMode);
    EXPECT_FLOAT_EQ(cursor.x, 0.5f);
    EXPECT_EQ(cursor.Pointed(), cCrossCursor::kNorth);
    cursor.Step(sCrossInput{}, 0.1f);
    EXPECT_FLOAT_EQ(cursor.x, 0.0f);
    EXPECT_FLOAT_EQ(cursor.y, 0.0f);
}

TEST(CrossCursorTest, TheLargerComponentPointsAndExactlyPointFourKeepsThePreviousField) {
    struct sCase {
        float x, y;
        cCrossCursor::Arm arm;
    } cases[] = {
        {0.39f, -0.39f, M},
        {0.0f, 0.41f, S},
        {0.0f, -0.41f, N},
        {0.41f, 0.0f, E},
        {-0.41f, 0.2f, W},
        {0.5f, 0.5f, E},
        {-0.5f, 0.6f, S},
        {0.4f, 0.1f, cCrossCursor::kKeep},
        {0.1f, -0.4f, cCrossCursor::kKeep},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cCrossCursor::PointedAt(c.x, c.y), c.arm) << c.x << "," << c.y;
}
