#include "platform/process/ProcessPaths.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace platform {

bool GetProgramPath(std::string& path) {
    path.clear();
    // readlink does not say how long the target is: grow the buffer until the text fits.
    for (size_t size = 256; size <= (1u << 20); size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return false;
        if (static_cast<size_t>(n) < buffer.size()) {
            path.assign(buffer.data(), static_cast<size_t>(n));
            return true;
        }
    }
    return false;
}

bool GetCurrentFolder(std::string& path) {
    path.clear();
    // With a null buffer glibc allocates one as long as the path needs.
    char* folder = ::getcwd(nullptr, 0);
    if (!folder) return false;
    path = folder;
    std::free(folder);
    return !path.empty();
}

} // namespace platform
