#pragma once
// The file-block listener of cached loading: while a block is open, the archive named after it
// ("<block>.mpak") is mounted when it exists, so the block's files are read from one archive.
// Archives of nested blocks stack: each newer one gets the next priority from 101 up and is
// searched first after the in-memory store (300). While any block archive is mounted, reads served
// from loose files are reported as missing from the archives.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "files/FileArchive.h"
#include "files/FileBlockListener.h"

#include <vector>

class cCachedLoadRecorder : public cFileBlockListener, public cSingleton<cCachedLoadRecorder> {
public:
    cCachedLoadRecorder() = default;
    // Takes itself off the file system when it is the listener there.
    ~cCachedLoadRecorder() override;

    // The archive of a block: the name itself when it already ends with ".mpak", else the name
    // followed by ".mpak".
    static cString ArchiveNameFor(const cString& blockName);

    // Mounts the block's archive when the file system finds it. An archive that cannot be mounted
    // is reported and the block runs from the other mounts.
    void OnBlockBegin(const cString& blockName) override;
    // Unmounts the block's archive when one was mounted.
    void OnBlockEnd(const cString& blockName) override;
    // Replaces each block name by the name under which the file system finds its archive.
    void ResolveArchiveNames(std::vector<cString>& blockNames);
    // The archives of the vehicle-class blocks a mission preloads: the list is replaced by the
    // resolved archive names of the blocks, in order.
    void FindClassArchives(std::vector<cString> blockNames);
    const std::vector<cString>& ClassArchives() const { return classArchives; }

    // The priority of the archive mounted last (100 when none is mounted).
    int32_t NextPriority() const { return nextPriority; }
    int32_t MountedArchiveCount() const { return static_cast<int32_t>(mountedArchives.size()); }

private:
    int32_t nextPriority = 100;
    // In mount order.
    std::vector<cRefPtr<cFileArchive>> mountedArchives;
    std::vector<cString> classArchives;
};

// The recorder, created on first use.
cCachedLoadRecorder* GetCachedLoadRecorder();
