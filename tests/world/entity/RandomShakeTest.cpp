#include "world/entity/RandomShake.h"

#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

cRandomShake MakeShake() {
    cRandomShake shake;
    shake.amplitudeMin = 1.0f;
    shake.amplitudeMax = 2.0f;
    shake.durationMin = 0.2f;
    shake.durationMax = 0.3f;
    shake.fadeTime = 10.0f;
    shake.remainingTime = 100.0f;
    return shake;
}

TEST(RandomShakeTest, NewSegmentsEndOnTheSphereAndTurnTheAzimuth) {
    SeedRandom(0, 1234);
    cRandomShake shake = MakeShake();
    shake.currentOffset = {0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 200; ++i) {
        const float azimuth = shake.azimuth;
        const cVector3 before = shake.currentOffset;
        shake.NewSegment();
        EXPECT_EQ(shake.startPoint, before);
        EXPECT_EQ(shake.timeInSegment, 0.0f);
        EXPECT_GE(shake.segmentDuration, 0.2f);
        EXPECT_LE(shake.segmentDuration, 0.3f);
        const float radius = shake.endPoint.Length();
        EXPECT_GE(radius, 1.0f - 1e-5f);
        EXPECT_LE(radius, 2.0f + 1e-5f);
        EXPECT_GE(std::fabs(AngleDiff(shake.azimuth, azimuth)), 0.5f - 1e-5f);
        shake.currentOffset = shake.endPoint;
    }
}

TEST(RandomShakeTest, EvaluateEasesFromStartToEndAndFades) {
    cRandomShake shake;
    shake.startPoint = {0.0f, 0.0f, 0.0f};
    shake.endPoint = {4.0f, 0.0f, 0.0f};
    shake.segmentDuration = 1.0f;
    shake.fadeTime = 2.0f;
    shake.timeInSegment = 0.5f;
    shake.Evaluate();
    // Half the segment leaves 1 - 0.5^2 of the start's weight: a quarter of the way to the end,
    // faded by 1 - 0.25^2.
    EXPECT_FLOAT_EQ(shake.currentOffset.x, 1.0f * (1.0f - 0.0625f));
    shake.timeInSegment = 5.0f;
    shake.Evaluate();
    EXPECT_EQ(shake.currentOffset.x, 0.0f);
}

TEST(RandomShakeTest, UpdateCrossesSegmentsWhileTimeRemains) {
    SeedRandom(0, 99);
    cRandomShake shake = MakeShake();
    shake.durationMin = shake.durationMax = 0.25f;
    shake.NewSegment();
    shake.Update(0.6f); // crosses two segments of 0.25 s
    EXPECT_FLOAT_EQ(shake.remainingTime, 99.5f);
    EXPECT_NEAR(shake.timeInSegment, 0.1f, 1e-6f);

    // Once the time in the segment is past the fade time nothing moves any more.
    shake.timeInSegment = 11.0f;
    const cVector3 offset = shake.currentOffset;
    shake.Update(1.0f);
    EXPECT_EQ(shake.timeInSegment, 11.0f);
    EXPECT_EQ(shake.currentOffset, offset);

    // Without remaining time the segment runs on past its duration.
    cRandomShake last = MakeShake();
    last.remainingTime = 0.1f;
    last.NewSegment();
    last.Update(1.0f);
    EXPECT_EQ(last.timeInSegment, 1.0f);
    EXPECT_EQ(last.remainingTime, 0.1f);
}

TEST(RandomShakeTest, AZeroDurationRangeDoesNotHang) {
    cRandomShake shake = MakeShake();
    shake.durationMin = shake.durationMax = 0.0f;
    shake.Update(0.5f);
    EXPECT_TRUE(std::isfinite(shake.currentOffset.x));
    EXPECT_TRUE(std::isfinite(shake.currentOffset.y));
    EXPECT_TRUE(std::isfinite(shake.currentOffset.z));
}

} // namespace
