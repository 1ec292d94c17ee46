#include "platform/process/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

cInstanceLock::~cInstanceLock() {
    Release();
}

eInstanceLock cInstanceLock::Acquire(const std::string& folder, const std::string& name) {
    Release();
    if (folder.empty() || name.empty()) return eInstanceLock::kFailed;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + name + ".lock";
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) return eInstanceLock::kFailed;
    int result;
    do {
        result = ::flock(file, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(file);
        return held ? eInstanceLock::kAlreadyRunning : eInstanceLock::kFailed;
    }
    fd = file;
    return eInstanceLock::kAcquired;
}

void cInstanceLock::Release() {
    if (fd < 0) return;
    ::close(fd);
    fd = -1;
}

std::string GetLockFolder(const std::string& fallback) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;
    return fallback;
}

bool IsHeadlessRun() {
    const char* headless = std::getenv("VARDECK_HEADLESS");
    return headless && headless[0];
}

} // namespace platform
