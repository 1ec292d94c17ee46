#pragma once
// The one virtual file system of the process. Every file the game reads or writes is named by a
// virtual name and reached through a table of mounted devices (folders on disk, the in-memory store,
// archives), asked in order of descending priority. Names are cleaned first (lower case, "/"
// separators, no blanks at the ends); a mount with a prefix serves only the names below it.
//
// FindFile turns loosely given names into the names under which a device really holds the file:
// through folders registered for an extension, named search groups of interchangeable extensions
// and folders, and alternative extensions. OpenFile applies the current scene's redirects. The
// content variants of a file are the files that content packages add beside it.
//
// Loading is grouped into named file blocks that nest strictly; a listener is told when each block
// begins and ends (the cached-load recorder mounts each block's archive for its duration). Whole
// files can be read in the background; their completions run in Tick, once per frame, on the main
// thread.
#include "core/SingletonBase.h"
#include "core/String.h"
#include "files/File.h"
#include "files/FileArchive.h"
#include "files/FileBlockListener.h"

#include <cstdint>
#include <vector>

// One mount: a device reached through a prefix of the virtual names, at a priority.
struct MountEntry {
    int32_t priority = 0;
    // The normalised virtual path without a trailing "/"; empty for a mount at the root.
    cString prefix;
    cRefPtr<cFileArchive> device;
    // The device holds loose files (the program folder and the persistent folder).
    bool looseFiles = false;
};

// One operation of the mount walk: visited with each matching mount until it is done.
class cMountVisitor {
public:
    virtual void Visit(const MountEntry& entry, const cString& relativeName) = 0;
    virtual bool IsDone() const = 0;

protected:
    ~cMountVisitor() = default;
};

// A named set of interchangeable extensions and the folders where files of them lie.
struct SearchGroup {
    cString name;
    std::vector<cString> extensions;
    // Lower-cased, "/" separators, each ending in "/".
    std::vector<cString> folders;
};

class cFileSystem : public cSingletonBase {
public:
    // Told the id of the device whose read failed, or -1 when no device is concerned.
    using FileErrorHook = void (*)(int32_t deviceId);

    // Kinds of AddToSearchGroup items.
    static constexpr int32_t kSearchExtension = 0;
    static constexpr int32_t kSearchFolder = 1;

    // Becomes the process's file system (see GetFileSystem) and registers with the singleton registry.
    cFileSystem();
    // Drops the mounts' references to their devices; a device still referenced elsewhere lives on.
    ~cFileSystem() override;

    // Opens a file by mode (cFileArchive::kModeRead or kModeWrite) through the first mount whose
    // device holds it; null when none does. Cleans the name and applies the redirects.
    virtual cFile* OpenFile(const cString& name, uint32_t mode);
    virtual bool FileExists(const cString& name);
    // Asks only the mounts that hold loose files.
    virtual bool FileExistsOnDisk(const cString& name);
    // The whole file in a new buffer (free it with FreeFileData) and its size in *outSize; null,
    // with size 0, when the file cannot be opened or read in full.
    virtual uint8_t* ReadWholeFile(const cString& name, uint32_t* outSize);
    virtual void FreeFileData(uint8_t* data);
    // The first device that a factory creates for the paths, or null.
    virtual cFileArchive* CallHandlers(const cString& systemPath, const cString& virtualPath);

    // Factories are asked in the order they are added; the file system does not own them.
    void AddDeviceFactory(cFileArchiveFactory* factory);
    // Mounts the device that a factory creates for systemPath at virtualPath; the device, or null
    // (the file-error hook is then told) when no factory knows the paths.
    cFileArchive* Mount(const cString& systemPath, const cString& virtualPath, int32_t priority, bool looseFiles,
                        int32_t deviceId);
    // Inserts a created device (taking a reference of its own) after the mounts of equal priority.
    void AddMount(cFileArchive* device, const cString& virtualPath, int32_t priority, bool looseFiles);
    // Removes the first mount of that device system path and prefix (both without case).
    bool Unmount(const cString& systemPath, const cString& virtualPath);
    bool RemoveDevice(cFileArchive* device);
    cFileArchive* FindMountedDevice(const cString& systemPath) const;
    const std::vector<MountEntry>& Mounts() const { return mounts; }

    // The mount walk: visits each mount that serves name, highest priority first, until the
    // visitor is done.
    void GetFileLocation(const cString& name, cMountVisitor& visitor);
    // The first known date of the file, all zero when no device knows one.
    FileDate GetFileInfo(const cString& name);
    // On a hit, name becomes the device's system name of the file (for a folder device, its path).
    bool ResolveSystemName(cString& name);
    // found receives the full virtual name under which a device holds name.
    bool FindResolvedName(const cString& name, cString& found);
    // The device id of the first mount whose device holds name, or -1.
    int32_t GetDeviceId(const cString& name);
    // Appends the files of every mount serving folder that end with suffix; a name found by an
    // earlier mount hides equal ones (without case) of later mounts. Returns names.
    std::vector<cString>& EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                         std::vector<cString>& names);
    // EnumerateFiles of the cleaned folder with the extension as the suffix, into a new list.
    std::vector<cString> FindFiles(const cString& folder, const cString& extension, bool recurse);

    // Hands a background read of the whole file name to the first device that accepts it, asking
    // the mounts that serve requestName in priority order; both names reach the device unchanged.
    // callback runs in a later Tick. False when no device accepts (missing file, write mode).
    bool OpenFileOverlapped(const cString& name, const cString& requestName, OverlappedCallback callback,
                            uint32_t mode);
    // The per-frame work of every mounted device, highest priority first; the completions of
    // background reads run here. Callbacks may mount and unmount devices.
    void Tick();

    // Begins a block: the listener (when enabled) hears of it, and a block begun with traceFlag
    // clear silences the block trace lines of every block nested in it.
    void BeginFileBlock(const cString& name, bool traceFlag);
    // Ends the innermost block; the listener hears name, or the innermost block's own name when
    // name is empty. Without an open block nothing happens.
    void EndFileBlock(const cString& name);
    int32_t BlockDepth() const { return static_cast<int32_t>(blockNames.size()); }
    // The innermost open block's name; empty when no block is open.
    const cString& CurrentBlockName() const;
    // The listener is not owned; null removes it.
    void SetFileBlockListener(cFileBlockListener* listener) { blockListener = listener; }
    cFileBlockListener* FileBlockListener() const { return blockListener; }
    // The count of blocks whose archive is mounted; while it is positive, reads served from loose
    // files are reported as missing from the archives.
    void BeginArchiveBlock();
    void EndArchiveBlock();
    void RefreshArchiveBlockFlag() { archiveBlockActive = archiveBlockCount > 0; }
    int32_t ArchiveBlockCount() const { return archiveBlockCount; }

    // Resolves a loosely given name; see the rules in FileSystem.cpp. On success name becomes the
    // found name; in every case it has been cleaned.
    bool FindFile(cString& name);
    void AddExtensionFolder(const cString& extension, const cString& folder);
    void RemoveExtensionFolder(const cString& extension, const cString& folder);
    void AddSearchGroupExtension(const cString& group, const cString& extension);
    void AddSearchGroupFolder(const cString& group, const cString& folder);
    void AddToSearchGroup(const cString& group, const cString& item, int32_t kind);
    // Removes an item; a group whose lists both become empty goes too.
    void RemoveFromSearchGroup(const cString& group, const cString& item, int32_t kind);
    const SearchGroup* FindSearchGroup(const cString& name) const;
    const SearchGroup* FindGroupForExtension(const cString& extension) const;

    void AddRedirect(const cString& name, const cString& newName);
    void ClearRedirects();
    // The first redirect of name (without case) replaces it.
    void ApplyRedirect(cString& name) const;

    void AddContentName(const cString& package);
    void RemoveContentName(const cString& package);
    // Appends every existing variant stem + "_" + package + suffix of name, in package order.
    void GetContentFileName(const cString& name, std::vector<cString>& variants);

    void SetFileErrorHook(FileErrorHook hook) { fileErrorHook = hook; }
    void ReportFileError(int32_t deviceId);
    // The device id that a failed read reports; archives set it when they open an entry.
    int32_t LastDeviceId() const { return lastDeviceId; }
    void SetLastDeviceId(int32_t id) { lastDeviceId = id; }

    // The file-access log switches the trace lines on while it exists.
    void SetFileAccessLog(bool exists) { fileAccessLog = exists; }
    bool IsTraceEnabled() const { return traceEnabled; }
    void SetTraceEnabled(bool enabled) { traceEnabled = enabled; }
    // While set, reads served from loose files are reported as missing from the block's archive.
    void SetArchiveBlockFlag(bool active) { archiveBlockActive = active; }
    bool IsArchiveBlockActive() const { return archiveBlockActive; }
    void EnableFileBlockListener(bool enabled) { blockListenerEnabled = enabled; }
    bool IsFileBlockListenerEnabled() const { return blockListenerEnabled; }

    int32_t FilesOpenedForRead() const { return filesOpenedForRead; }
    int32_t FilesOpenedForWrite() const { return filesOpenedForWrite; }
    int64_t BytesOpenedForRead() const { return bytesOpenedForRead; }

private:
    struct ExtensionFolder {
        cString extension;
        cString folder;
    };
    struct Redirect {
        cString name;
        cString newName;
    };

    bool ResolveName(cString& name);
    // The new name of the first redirect of name (without case), or null.
    const cString* FindRedirect(const cString& name) const;
    // True, with name replaced, when candidate exists.
    bool TryCandidate(cString& name, const cString& candidate);
    bool Trace() const { return fileAccessLog && traceEnabled; }

    // The open blocks' names, innermost last, and the trace switch of each block's parent.
    std::vector<cString> blockNames;
    std::vector<bool> traceEnabledStack;
    int32_t lastDeviceId = -1;
    int32_t archiveBlockCount = 0;
    bool archiveBlockActive = false;
    int32_t filesOpenedForWrite = 0;
    int32_t filesOpenedForRead = 0;
    int64_t bytesOpenedForRead = 0;
    std::vector<cFileArchiveFactory*> factories;
    // Ordered by descending priority; equal priorities in mount order.
    std::vector<MountEntry> mounts;
    std::vector<cString> contentNames;
    std::vector<ExtensionFolder> extensionFolders;
    std::vector<SearchGroup> searchGroups;
    bool blockListenerEnabled = false;
    bool traceEnabled = true;
    cFileBlockListener* blockListener = nullptr;
    bool fileAccessLog = false;
    FileErrorHook fileErrorHook = nullptr;
    std::vector<Redirect> redirects;
};

// The process's file system, or null before one is created.
cFileSystem* GetFileSystem();
