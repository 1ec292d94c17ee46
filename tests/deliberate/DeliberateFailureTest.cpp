// Built only with -DVARDECK_DELIBERATE_FAILURE=ON: a test that fails, to see that a failure's name
// and output stand in the log of test.sh and that test.sh then exits with a failure.
#include <gtest/gtest.h>

#include <cstdio>

TEST(DeliberateFailureTest, FailsAndSaysWhat) {
    std::printf("the deliberate failure's own output\n");
    EXPECT_EQ(1 + 1, 3) << "one and one make two, not three";
}
