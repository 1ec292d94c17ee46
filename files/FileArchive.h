#pragma once
// A device mounted into the virtual file system: a folder on disk, the in-memory store or an
// archive. The file system hands each device names relative to the device's mount prefix, already
// cleaned (lower case, "/" separators). Devices are reference-counted; a mount holds one reference.
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/File.h"

#include <cstdint>
#include <vector>

// When a file last changed, in UTC; all zero when no date is known.
class cMemoryFile;

// Told, on the main thread during cFileSystem::Tick, how a background read ended: file holds the
// whole content (null when the read failed), name is the name the device opened and requestName
// the name under which the request was made. The callback takes a reference of its own to keep
// the file; the caller releases its reference after the call.
using OverlappedCallback = void (*)(cMemoryFile* file, const cString& name, const cString& requestName);

struct FileDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t secondsOfDay = 0;
    int32_t milliseconds = 0;

    bool IsKnown() const { return year != 0 || month != 0 || day != 0 || secondsOfDay != 0 || milliseconds != 0; }
};

class cFileArchive : public cRefCounted {
public:
    // Open modes: bit 0 asks for write access, bits 1-3 pick the creation rule.
    static constexpr uint32_t kModeRead = 2;  // read an existing file
    static constexpr uint32_t kModeWrite = 5; // write: create, or truncate an existing file

    explicit cFileArchive(const cString& systemPath) : systemPath(systemPath) {}

    // A new file with one reference for the caller, or null.
    virtual cFile* OpenFile(const cString& name, uint32_t mode) = 0;
    // Starts a background read of the whole file; true when the device accepted the request, whose
    // callback then runs in a later Tick. By default devices serve nothing in the background.
    virtual bool OpenFileOverlapped(const cString& name, const cString& requestName, OverlappedCallback callback,
                                    uint32_t mode) {
        return false;
    }
    virtual bool FileExists(const cString& name) = 0;
    // Appends the names found in folder (joined with the folder) that end with suffix; with
    // recurse, also those of its sub-folders.
    virtual void EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                std::vector<cString>& names) = 0;
    // True when the device holds the file; name then becomes the device's system name of it.
    virtual bool ResolveSystemName(cString& name) = 0;
    // The system name of a name; by default the name itself. False when the device refuses it.
    virtual bool MakeSystemPath(cString& out, const cString& name);
    virtual FileDate GetFileDate(const cString& name) = 0;
    // True when the device holds the file; found receives its name on the device.
    virtual bool FindFile(const cString& name, cString& found);
    // Per-frame work of the device: completing background reads.
    virtual void Tick() {}

    const cString& SystemPath() const { return systemPath; }
    int32_t DeviceId() const { return deviceId; }
    void SetDeviceId(int32_t id) { deviceId = id; }

protected:
    ~cFileArchive() override = default;

private:
    cString systemPath;
    int32_t deviceId = -1;
};

// Creates devices for the mounts it recognises. The file system asks its factories in
// registration order; the first device wins.
class cFileArchiveFactory {
public:
    // A new device with one reference, or null when the paths are not of this factory's kind.
    virtual cFileArchive* Create(const cString& systemPath, const cString& virtualPath) = 0;

protected:
    ~cFileArchiveFactory() = default;
};
