// The test program's entry. Run plainly it is an ordinary GoogleTest program (all tests, or those of
// --gtest_filter, in this one process); with --fork_shard=I/N it runs the I-th of N shares of the
// tests, each in a fork of its own (support/ForkingTestRunner.h), as the test suite does.
#include "support/ForkingTestRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // The tests' pictures and battles are made at the full settings: a first start on llvmpipe
    // would otherwise take the lowest ones, in this process and in the game programs it starts.
    setenv("VARDECK_QUALITY", "full", 0);
    test_support::cForkingTestRunner::sOptions options;
    const bool forking = test_support::ParseForkingOptions(argc, argv, options);
    ::testing::InitGoogleMock(&argc, argv);
    if (!forking) return RUN_ALL_TESTS();
    return test_support::cForkingTestRunner(options).Run();
}
