#include "platform/cpu/DenormalsFlushed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Read through volatile and computed out of line, so that the compiler neither folds the products
// nor moves them across the scope's changes of mode: each is made under the mode of its call.
volatile float smallestNormal = 1.17549435e-38f;
volatile float half = 0.5f;
volatile float large = 1073741824.0f; // 2^30

// A denormal result: zero when results are flushed.
[[gnu::noinline]] float HalfOfSmallest() {
    return smallestNormal * half;
}

// A denormal operand with a normal product: zero only when operands are taken as zero.
[[gnu::noinline]] float TimesLarge(float denormal) {
    volatile float operand = denormal;
    return operand * large;
}

} // namespace

TEST(DenormalsFlushed, ResultsAndOperandsAreZeroInsideAndDenormalAgainAfter) {
    const float denormal = HalfOfSmallest();
    ASSERT_EQ(std::fpclassify(denormal), FP_SUBNORMAL);
    const float product = TimesLarge(denormal);
    ASSERT_EQ(std::fpclassify(product), FP_NORMAL);
    {
        const platform::cDenormalsFlushed flushed;
        EXPECT_EQ(HalfOfSmallest(), 0.0f);
        EXPECT_EQ(TimesLarge(denormal), 0.0f);
        {
            // An inner scope leaves the outer one's mode when it ends.
            const platform::cDenormalsFlushed inner;
            EXPECT_EQ(HalfOfSmallest(), 0.0f);
        }
        EXPECT_EQ(HalfOfSmallest(), 0.0f);
        EXPECT_EQ(TimesLarge(denormal), 0.0f);
    }
    EXPECT_EQ(HalfOfSmallest(), denormal);
    EXPECT_EQ(TimesLarge(denormal), product);
}
