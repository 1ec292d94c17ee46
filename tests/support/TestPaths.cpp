#include "support/TestPaths.h"

#include <mutex>
#include <set>
#include <string>

namespace test_paths {

const char* SourcePath(const char* relative) {
    // A node-based set: its strings never move, so the pointers handed out stay valid.
    static std::mutex mutex;
    static std::set<std::string> paths;
    const std::lock_guard<std::mutex> lock(mutex);
    return paths.insert(std::string(SourceDir()) + relative).first->c_str();
}

} // namespace test_paths
