#include "platform/cpu/DenormalsFlushed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Read through volatile so that the compiler folds nothing: the products are made at run time,
// under the thread's mode of the moment.
volatile float smallestNormal = 1.17549435e-38f;
volatile float half = 0.5f;
volatile float one = 1.0f;

float HalfOfSmallest() {
    return smallestNormal * half;
}

// A denormal read as an operand: zero when denormals are taken as zero.
float DenormalTimesOne(float denormal) {
    volatile float operand = denormal;
    return operand * one;
}

} // namespace

TEST(DenormalsFlushed, ResultsAndOperandsAreZeroInsideAndDenormalAgainAfter) {
    const float denormal = HalfOfSmallest();
    ASSERT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
    {
        const platform::cDenormalsFlushed flushed;
        EXPECT_EQ(HalfOfSmallest(), 0.0f);
        EXPECT_EQ(DenormalTimesOne(denormal), 0.0f);
        {
            // An inner scope leaves the outer one's mode when it ends.
            const platform::cDenormalsFlushed inner;
            EXPECT_EQ(HalfOfSmallest(), 0.0f);
        }
        EXPECT_EQ(HalfOfSmallest(), 0.0f);
        EXPECT_EQ(DenormalTimesOne(denormal), 0.0f);
    }
    EXPECT_EQ(HalfOfSmallest(), denormal);
    EXPECT_EQ(DenormalTimesOne(denormal), denormal);
}
