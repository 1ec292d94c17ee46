#include "platform/file/ReplaceFile.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {

int ReplaceFileContents(const char* path, const void* data, size_t size) {
    if (!path || !*path) return ENOENT;
    std::string temporary = std::string(path) + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) return errno;
    int error = 0;
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size && error == 0) {
        const ssize_t written = ::write(descriptor, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0)
            error = errno;
        else if (written == 0)
            error = EIO;
        else
            done += static_cast<size_t>(written);
    }
    if (error == 0 && ::fsync(descriptor) != 0) error = errno;
    if (::close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

} // namespace platform
