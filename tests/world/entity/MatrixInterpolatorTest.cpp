// The matrix interpolator worked by hand. Row vectors: M = Rz(-f rz) x Ry(-f ry) x Rx(-f rx) x
// T(f t) x initial, so a point turns about Z, then Y, then X, is displaced in the entity's initial
// frame, then carried by the initial matrix.
#include "world/entity/MatrixInterpolator.h"

#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

void ExpectRow(const cMatrix4& m, int32_t row, const cVector3& expected, const char* what) {
    EXPECT_NEAR(m.m[row][0], expected.x, 1e-5f) << what << " row " << row;
    EXPECT_NEAR(m.m[row][1], expected.y, 1e-5f) << what << " row " << row;
    EXPECT_NEAR(m.m[row][2], expected.z, 1e-5f) << what << " row " << row;
}

} // namespace

// Started at 10 s for 2 s. Rows give the initial matrix, the interpolator, the time of the update
// and the entity's x axis (row 0) and position (row 3) afterwards:
// - Rz(-pi/2) sends x to (0, -1, 0) (the end of "rotation (0, 0, pi/2)"), half of pi (at 11 s) too;
// - the displacement (10, 0, 0) in an initial frame turned by Ry(pi/2) lands at (0, 0, -10);
// - angles about X and Y: x goes to Ry(-pi/2) x = (0, 0, 1), then Rx(-pi/2) to (0, 1, 0) (turned in
//   the other order it would stay at (0, 0, 1));
// - angles about Y and Z: x goes to Rz(-pi/2) x = (0, -1, 0), which Ry leaves alone (turned about Y
//   first it would go to (0, 0, 1), which Rz leaves alone).
TEST(MatrixInterpolatorTest, TurnsAndDisplacementsOfWorkedInterpolators) {
    cMatrix4 shifted;
    shifted.SetTranslation({100.0f, 0.0f, 0.0f});
    cMatrix4 turned;
    MatrixRotationY(turned, kHalfPi);
    const struct {
        const char* what;
        cMatrix4 initial;
        cVector3 translation, rotation;
        float now;
        cVector3 xAxis, position;
    } cases[] = {
        {"end of a quarter turn about Z", shifted, {10, 0, 0}, {0, 0, kHalfPi}, 12.0f, {0, -1, 0}, {110, 0, 0}},
        {"half of a half turn about Z", shifted, {10, 0, 0}, {0, 0, 2 * kHalfPi}, 11.0f, {0, -1, 0}, {105, 0, 0}},
        {"displaced in the initial frame", turned, {10, 0, 0}, {0, 0, 0}, 12.0f, {0, 0, -1}, {0, 0, -10}},
        {"about Y, then about X", cMatrix4{}, {0, 0, 0}, {kHalfPi, kHalfPi, 0}, 12.0f, {0, 1, 0}, {0, 0, 0}},
        {"about Z, then about Y", cMatrix4{}, {0, 0, 0}, {0, kHalfPi, kHalfPi}, 12.0f, {0, -1, 0}, {0, 0, 0}},
        {"not started yet", shifted, {10, 0, 0}, {0, 0, kHalfPi}, 9.0f, {1, 0, 0}, {100, 0, 0}},
    };
    for (const auto& c : cases) {
        SEntity entity;
        entity.active = true;
        MatrixInterpolator interpolator;
        interpolator.entity = &entity;
        interpolator.translation = c.translation;
        interpolator.rotation = c.rotation;
        interpolator.time = 2.0f;
        interpolator.initialMatrix = c.initial;
        interpolator.initialTime = 10.0f;
        EXPECT_TRUE(interpolator.Update(c.now)) << c.what;
        ExpectRow(entity.localMatrix, 0, c.xAxis, c.what);
        ExpectRow(entity.localMatrix, 3, c.position, c.what);
    }
}

// At exactly the end the whole way is applied and the interpolator stays for one more update;
// past it the whole way again, and it ends. An inactive entity ends it untouched.
TEST(MatrixInterpolatorTest, TheEndIsAppliedAndKeptOnceAndAnInactiveEntityEndsIt) {
    SEntity entity;
    entity.active = true;
    MatrixInterpolator interpolator;
    interpolator.entity = &entity;
    interpolator.translation = {0.0f, 4.0f, 0.0f};
    interpolator.time = 2.0f;
    interpolator.initialTime = 10.0f;
    EXPECT_TRUE(interpolator.Update(12.0f));
    EXPECT_FLOAT_EQ(entity.localMatrix.m[3][1], 4.0f);
    EXPECT_FALSE(interpolator.Update(12.5f));
    EXPECT_FLOAT_EQ(entity.localMatrix.m[3][1], 4.0f);

    // A time of 0 moves nothing in the step that made it and the whole way once time has passed.
    interpolator.translation = {0.0f, 6.0f, 0.0f};
    interpolator.time = 0.0f;
    EXPECT_TRUE(interpolator.Update(10.0f));
    EXPECT_FLOAT_EQ(entity.localMatrix.m[3][1], 0.0f);
    EXPECT_FALSE(interpolator.Update(10.05f));
    EXPECT_FLOAT_EQ(entity.localMatrix.m[3][1], 6.0f);

    entity.active = false;
    interpolator.translation = {0.0f, 8.0f, 0.0f};
    EXPECT_FALSE(interpolator.Update(11.0f));
    EXPECT_FLOAT_EQ(entity.localMatrix.m[3][1], 6.0f);
}
