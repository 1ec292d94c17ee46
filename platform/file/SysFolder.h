#pragma once
// Folder services in place of the Windows file enumeration, attribute and folder calls: list a
// folder, ask what a path is and when it last changed, create a folder.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct cSysFolderEntry {
    std::string name;
    bool isFolder = false;
};

// A moment of the real-time clock, as file systems stamp changes.
struct cSysTimeStamp {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
    bool operator==(const cSysTimeStamp&) const = default;
};

struct cSysPathInfo {
    bool isFolder = false;
    int64_t size = 0;
    cSysTimeStamp modified;
    // Together they name the file or folder itself, whatever path leads to it.
    uint64_t device = 0;
    uint64_t inode = 0;
};

// A calendar date and time of day in UTC.
struct cSysDate {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// Appends the entries of the folder at path (without "." and ".."; links are followed to tell
// folders from files) in the order the system gives them. 0, or the errno of the failure.
int ListFolder(const char* path, std::vector<cSysFolderEntry>& entries);
// 0 with info filled when path exists, else the errno (ENOENT, ENOTDIR ...).
int GetPathInfo(const char* path, cSysPathInfo& info);
// Creates one folder; 0 on success, EEXIST when something of that name is already there.
int MakeFolder(const char* path);
// Removes a file (not a folder); 0, or the errno (ENOENT when there was none).
int RemoveFile(const char* path);
// Removes an empty folder; 0, or the errno.
int RemoveFolder(const char* path);
// Moves from over to, replacing a file of that name in one step; 0, or the errno.
int RenamePath(const char* from, const char* to);
// Flushes a folder's entries (names created, renamed or removed in it) to the disk; 0, or the errno.
int SyncFolder(const char* path);
// Sets the last-change time of a file or folder; 0, or the errno.
int SetModifiedTime(const char* path, const cSysTimeStamp& stamp);
// The bytes of the file system holding path that an unprivileged caller may still use; 0, or the errno.
int GetFreeSpace(const char* path, uint64_t& bytes);
// The real-time clock now.
cSysTimeStamp CurrentTime();
cSysDate ToUtcDate(const cSysTimeStamp& stamp);

} // namespace platform
