#pragma once
// Where the checkout and the programs the tests start are. The folders are known at run time, from a
// small object the build generates, so that no other test object holds a path of the checkout and a
// clone in another folder reuses every other object from the compiler cache.

namespace test_paths {

// The folder of the checkout, without a trailing slash.
const char* SourceDir();
// SourceDir() followed by `relative` (which starts with a slash, or is empty); the text stays valid
// until the process ends.
const char* SourcePath(const char* relative);

const char* GameBinary();
const char* LoadTestHelper();
const char* OnlinePeer();
const char* MetricsPoster();
const char* PhysicsDemo();
const char* NetTest();

} // namespace test_paths

#define VARDECK_SOURCE_DIR (::test_paths::SourceDir())
#define VARDECK_SOURCE_PATH(relative) (::test_paths::SourcePath(relative))
#define VARDECK_BINARY (::test_paths::GameBinary())
#define VARDECK_LOAD_TEST_HELPER (::test_paths::LoadTestHelper())
#define VARDECK_ONLINE_PEER (::test_paths::OnlinePeer())
#define VARDECK_METRICS_POSTER (::test_paths::MetricsPoster())
#define VARDECK_PHYSICS_DEMO (::test_paths::PhysicsDemo())
#define VARDECK_NETTEST (::test_paths::NetTest())
