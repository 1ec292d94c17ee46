#include "files/FileX86.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "platform/file/SysFolder.h"

#include <cerrno>
#include <new>
#include <string>

namespace {

// Creates every missing folder of path, from the first one below the root on.
void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const int error = platform::MakeFolder(path.substr(0, slash).c_str());
        if (error != 0 && error != EEXIST) return;
    }
}

} // namespace

DEFINE_CLASS_INFO(cFileX86, cFile, "cFileX86")

cFileX86* cFileX86::Acquire() {
    return new (std::nothrow) cFileX86();
}

bool cFileX86::Open(const char* path, uint32_t mode) {
    int error = handle.Open(path, mode, &size);
    if (error != 0) DebugPrintf("Error code=%d(%s)", error, path);
    if (error == ENOENT && (mode & platform::kFileModeWrite)) {
        MakeFolders(path);
        error = handle.Open(path, mode, &size);
        if (error != 0) DebugPrintf("Error code=%d(%s)", error, path);
    }
    if (error != 0) return false;
    position = 0;
    return true;
}

bool cFileX86::Seek(int64_t offset, int32_t origin) {
    const int64_t moved = handle.Seek(offset, origin);
    if (moved < 0) return false;
    position = moved;
    return true;
}

uint32_t cFileX86::Read(void* buffer, uint32_t count, uint32_t* outCount) {
    int error = 0;
    const uint32_t got = handle.IsOpen() ? static_cast<uint32_t>(handle.Read(buffer, count, &error)) : 0;
    if (error != 0 || !handle.IsOpen()) {
        if (cFileSystem* fileSystem = GetFileSystem()) fileSystem->ReportFileError(fileSystem->LastDeviceId());
    }
    position += got;
    if (outCount) *outCount = got;
    return got;
}

uint32_t cFileX86::Write(const void* buffer, uint32_t count, uint32_t* outCount) {
    int error = 0;
    const uint32_t put = handle.IsOpen() ? static_cast<uint32_t>(handle.Write(buffer, count, &error)) : 0;
    position += put;
    if (outCount) *outCount = put;
    return put;
}
