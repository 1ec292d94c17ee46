#include "platform/file/SysFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The largest single transfer Linux performs; longer requests are split.
constexpr uint64_t kMaxTransfer = 0x7FFFF000;

int OpenFlags(uint32_t mode) {
    int flags = (mode & kFileModeWrite) ? O_WRONLY : O_RDONLY;
    switch (mode & kFileModeRuleMask) {
    case kFileRuleOpenAlways:
        flags |= O_CREAT;
        break;
    case kFileRuleCreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
    case kFileRuleCreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
    case kFileRuleTruncateExisting:
        flags |= O_TRUNC;
        break;
    default: // open existing
        break;
    }
    return flags | O_CLOEXEC;
}

// Moves count bytes with move(at, n), retrying interrupted and partial transfers, until all are
// done, the file ends (a transfer of 0) or an error is reported in *error.
template <class Byte, class Move> uint64_t Transfer(Byte* buffer, uint64_t count, int* error, Move move) {
    *error = 0;
    uint64_t done = 0;
    while (done < count) {
        const uint64_t chunk = count - done < kMaxTransfer ? count - done : kMaxTransfer;
        const ssize_t moved = move(buffer + done, static_cast<size_t>(chunk));
        if (moved < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            break;
        }
        if (moved == 0) break;
        done += static_cast<uint64_t>(moved);
    }
    return done;
}

} // namespace

int cSysFile::Open(const char* path, uint32_t mode, int64_t* outSize) {
    Close();
    const int fd = ::open(path, OpenFlags(mode), 0644);
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A folder opens for reading on Linux but never as a file on the platform we mirror.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
        ::close(fd);
        return error;
    }
    descriptor = fd;
    if (outSize) *outSize = static_cast<int64_t>(info.st_size);
    return 0;
}

void cSysFile::Close() {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

uint64_t cSysFile::Read(void* buffer, uint64_t count, int* error) {
    return Transfer(static_cast<char*>(buffer), count, error,
                    [this](char* at, size_t n) { return ::read(descriptor, at, n); });
}

uint64_t cSysFile::Write(const void* buffer, uint64_t count, int* error) {
    return Transfer(static_cast<const char*>(buffer), count, error,
                    [this](const char* at, size_t n) { return ::write(descriptor, at, n); });
}

int64_t cSysFile::Seek(int64_t offset, int origin) {
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(descriptor, static_cast<off_t>(offset), whence);
    return position < 0 ? -1 : static_cast<int64_t>(position);
}

int cSysFile::Sync() {
    if (descriptor < 0) return EBADF;
    while (::fsync(descriptor) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

} // namespace platform
