#include "online/stdnet/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace xqstdnet {

ZFileWriter::ZFileWriter(const char* path, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC);
    file = path ? ::open(path, flags, 0644) : -1;
    if (file < 0) {
        failed = true;
        return;
    }
    if (append) {
        const off_t end = ::lseek(file, 0, SEEK_END);
        if (end > 0 && end <= static_cast<off_t>(UINT32_MAX)) position = size = static_cast<uint32_t>(end);
    }
}

ZFileWriter::~ZFileWriter() {
    if (file >= 0) ::close(file);
}

void ZFileWriter::Write(const void* data, uint32_t length) {
    if (file < 0 || !data || length == 0) return;
    const ssize_t written = ::write(file, data, length);
    if (written != static_cast<ssize_t>(length) || length > UINT32_MAX - position) return;
    position += length;
    if (position > size) size = position;
}

bool ZFileWriter::Seek(uint32_t newPosition) {
    position = newPosition;
    return file >= 0 && ::lseek(file, static_cast<off_t>(newPosition), SEEK_SET) == static_cast<off_t>(newPosition);
}

void ZFileWriter::Flush() {
    if (file >= 0) ::fsync(file);
}

} // namespace xqstdnet
