#include "platform/file/SysFolder.h"

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

// Folders and links report their kind only through stat on some file systems.
bool IsFolder(const std::string& folderPath, const dirent* entry) {
    if (entry->d_type == DT_DIR) return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
    std::string path = folderPath;
    if (!path.empty() && path.back() != '/') path += '/';
    path += entry->d_name;
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int ListFolder(const char* path, std::vector<cSysFolderEntry>& entries) {
    DIR* folder = ::opendir(path);
    if (!folder) return errno;
    const std::string folderPath = path;
    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) break;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        entries.push_back({name, IsFolder(folderPath, entry)});
    }
    const int error = errno;
    ::closedir(folder);
    return error;
}

int GetPathInfo(const char* path, cSysPathInfo& info) {
    struct stat status {};
    if (::stat(path, &status) != 0) return errno;
    info.isFolder = S_ISDIR(status.st_mode);
    info.size = static_cast<int64_t>(status.st_size);
    info.modified = {static_cast<int64_t>(status.st_mtim.tv_sec), static_cast<int32_t>(status.st_mtim.tv_nsec)};
    info.device = static_cast<uint64_t>(status.st_dev);
    info.inode = static_cast<uint64_t>(status.st_ino);
    return 0;
}

int MakeFolder(const char* path) {
    return ::mkdir(path, 0755) == 0 ? 0 : errno;
}

int RemoveFile(const char* path) {
    return ::unlink(path) == 0 ? 0 : errno;
}

int RemoveFolder(const char* path) {
    return ::rmdir(path) == 0 ? 0 : errno;
}

int RenamePath(const char* from, const char* to) {
    return ::rename(from, to) == 0 ? 0 : errno;
}

int SyncFolder(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
    }
    ::close(fd);
    return error;
}

int SetModifiedTime(const char* path, const cSysTimeStamp& stamp) {
    // The access time is left as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(stamp.seconds), stamp.nanoseconds}};
    return ::utimensat(AT_FDCWD, path, times, 0) == 0 ? 0 : errno;
}

int GetFreeSpace(const char* path, uint64_t& bytes) {
    struct statvfs info {};
    if (::statvfs(path, &info) != 0) return errno;
    bytes = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
    return 0;
}

cSysTimeStamp CurrentTime() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_nsec)};
}

cSysDate ToUtcDate(const cSysTimeStamp& stamp) {
    const time_t seconds = static_cast<time_t>(stamp.seconds);
    tm parts{};
    if (!::gmtime_r(&seconds, &parts)) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1,           parts.tm_mday, parts.tm_hour, parts.tm_min,
            parts.tm_sec,         stamp.nanoseconds / 1000000};
}

} // namespace platform
