#pragma once
// The device that serves loose files from a folder on disk: the program folder and the persistent
// folder are mounted with it. The game names files in mixed case with either separator, so names
// are found without regard to case and the real spelling is used wherever a system path is made.
// No name may leave the folder: absolute names, ':' , NUL and ".." segments that climb above the
// root are refused.
#include "core/Singleton.h"
#include "files/DirectoryIndex.h"
#include "files/FileArchive.h"

class cPhysicalDirectoryX86 : public cFileArchive {
public:
    // systemPath: the folder, ending in "/". A persistent device claims every name (reads of names
    // it does not hold fail at open).
    cPhysicalDirectoryX86(const cString& systemPath, bool persistent);

    cFile* OpenFile(const cString& name, uint32_t mode) override;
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

    bool IsPersistent() const { return persistent; }

private:
    void Enumerate(const cString& folder, const cString& suffix, bool recurse, std::vector<cString>& names,
                   std::vector<std::pair<uint64_t, uint64_t>>& path);

    cDirectoryIndex index;
    // The last name found on disk: repeated questions about one name cost nothing.
    cString lastFoundName;
    bool persistent;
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
