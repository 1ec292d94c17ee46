#pragma once
// The device that serves loose files from a folder on disk: the program folder and the persistent
// folder are mounted with it. The game names files in mixed case with either separator, so names
// are found without regard to case and the real spelling is used wherever a system path is made.
// No name may leave the folder: absolute names, ':' , NUL and ".." segments that climb above the
// root are refused.
//
// Whole files are also read in the background: the device's reader thread fills a buffer of the
// file's size, and Tick, on the main thread, hands each finished read to its callback as a memory
// file over that buffer, in start order.
#include "core/ByteBuffer.h"
#include "core/Singleton.h"
#include "files/DirectoryIndex.h"
#include "files/FileArchive.h"
#include "platform/file/SysFileReader.h"

#include <memory>

class cPhysicalDirectoryX86 : public cFileArchive {
public:
    // systemPath: the folder, ending in "/". A persistent device claims every name (reads of names
    // it does not hold fail at open).
    cPhysicalDirectoryX86(const cString& systemPath, bool persistent);

    cFile* OpenFile(const cString& name, uint32_t mode) override;
    // Opens the file at once and queues the read of its whole content; only the read mode of an
    // existing file is served. False, with nothing queued, when the file cannot be opened.
    bool OpenFileOverlapped(const cString& name, const cString& requestName, OverlappedCallback callback,
                            uint32_t mode) override;
    bool FileExists(const cString& name) override;
    // Files sorted by name without regard to case, so that script folders run in a stable order.
    // Names beginning with "." are skipped; a file must be longer than the suffix.
    void EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                        std::vector<cString>& names) override;
    bool ResolveSystemName(cString& name) override;
    // The folder's path followed by the name in its real spelling (the part that exists).
    bool MakeSystemPath(cString& out, const cString& name) override;
    // All zero while the file system's block listener is enabled, and when the file is missing.
    FileDate GetFileDate(const cString& name) override;
    // Delivers every finished background read, in start order: its callback gets a memory file of
    // the whole content, or null when the read failed or the file changed size meanwhile.
    void Tick() override;

    bool IsPersistent() const { return persistent; }
    int32_t PendingReadCount() const { return static_cast<int32_t>(pendingReads.size()); }
    // Blocks until the reader thread has nothing left to do; the results still wait for Tick.
    void WaitForPendingReads() { reader.WaitIdle(); }
    // While held, background reads stay queued without starting.
    void HoldReads(bool hold) { reader.Hold(hold); }

protected:
    // Reads still pending are cancelled, and the reader stopped, before their buffers go.
    ~cPhysicalDirectoryX86() override;

private:
    struct PendingRead {
        std::shared_ptr<platform::cSysFileReader::cRead> read;
        cRefPtr<cByteBuffer> buffer;
        cString name;
        cString requestName;
        OverlappedCallback callback = nullptr;
    };

    void Complete(PendingRead& done);
    void Enumerate(const cString& folder, const cString& suffix, bool recurse, std::vector<cString>& names,
                   std::vector<std::pair<uint64_t, uint64_t>>& path);

    // In start order.
    std::vector<PendingRead> pendingReads;
    cDirectoryIndex index;
    // The last name found on disk: repeated questions about one name cost nothing.
    cString lastFoundName;
    bool persistent;
    platform::cSysFileReader reader;
};

// The folder device for systemPath when it ends in "/", else null; persistent for the virtual
// path "persistent_data".
cFileArchive* CreatePhysicalDirectory(const cString& systemPath, const cString& virtualPath);

// The platform's device factory: CreatePhysicalDirectory.
class cPhysicalDirectoryFactory : public cFileArchiveFactory, public cSingleton<cPhysicalDirectoryFactory> {
public:
    cFileArchive* Create(const cString& systemPath, const cString& virtualPath) override {
        return CreatePhysicalDirectory(systemPath, virtualPath);
    }
};
