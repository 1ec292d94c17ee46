#include "core/TimeValue.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TimeValueTest, OtherRatesAreConvertedToTheLeftOperandsRate) {
    const cTimeValue ms(1500, 1000);                         // 1.5 s
    const cTimeValue ticks(300, 1000000);                    // 0.0003 s
    EXPECT_EQ(ms.Difference(ticks), cTimeValue(1500, 1000)); // 300 us truncate to 0 ms
    EXPECT_EQ(ticks.Difference(ms), cTimeValue(300 - 1500000, 1000000));
    EXPECT_EQ(ms.Sum(cTimeValue(2, 1)), cTimeValue(3500, 1000));
    cTimeValue sum(1, 10);
    sum.AddInPlace(cTimeValue(5, 100));
    EXPECT_EQ(sum, cTimeValue(1, 10)); // 0.05 s is 0.5 tenths, truncated
    EXPECT_EQ(cTimeValue(), cTimeValue(0, 1));
}

TEST(TimeValueTest, LargeCountsConvertWithoutOverflow) {
    // A day of nanoseconds at a microsecond rate: the product needs more than 64 bits.
    const int64_t day = 86400LL * 1000000000LL;
    EXPECT_EQ(cTimeValue(0, 1000000).Sum(cTimeValue(day, 1000000000)), cTimeValue(86400LL * 1000000, 1000000));
    EXPECT_EQ(cTimeValue(0, 1000000000).Sum(cTimeValue(86400LL * 1000000, 1000000)), cTimeValue(day, 1000000000));
    // A result beyond 64 bits is clamped, not wrapped.
    const int64_t big = std::numeric_limits<int64_t>::max() / 2;
    EXPECT_EQ(cTimeValue(0, 1000000000).Sum(cTimeValue(big, 1)).Ticks(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(cTimeValue(0, 1000).Difference(cTimeValue(big, 1)).Ticks(), -std::numeric_limits<int64_t>::max());
}

TEST(TimeValueTest, IsBeforeComparesWholeSecondsAcrossRates) {
    const cTimeValue a(1900, 1000);       // 1.9 s
    const cTimeValue b(1200000, 1000000); // 1.2 s
    EXPECT_FALSE(a.IsBefore(b));
    EXPECT_FALSE(b.IsBefore(a));
    EXPECT_TRUE(cTimeValue(1200, 1000).IsBefore(cTimeValue(1900, 1000)));
    // At one rate the ticks count, and a stamp is not before itself.
    EXPECT_TRUE(cTimeValue(1899, 1000).IsBefore(cTimeValue(1900, 1000)));
    EXPECT_FALSE(a.IsBefore(a));
    EXPECT_TRUE(b.IsBefore(cTimeValue(2000, 1000)));
    EXPECT_TRUE(cTimeValue(-5, 1).IsBefore(cTimeValue(0, 1))); // signed
}

TEST(TimeValueTest, SecondsInSinglePrecision) {
    EXPECT_EQ(cTimeValue(178977, 3579545).ToSeconds(), 0.04999993f); // not 0.05
    EXPECT_EQ(cTimeValue(5, 0).ToSeconds(), 0.0f);
}
