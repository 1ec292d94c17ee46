#pragma once
// The device of a ".mpkg" content package (see cPackageReader): the package is loaded and
// unscrambled once, and every entry opened is handed out as a file of its own. Read-only.
#include "core/Singleton.h"
#include "files/FileArchive.h"
#include "files/PackageReader.h"

class cPackageArchive : public cFileArchive {
public:
    // The device of the package at path (a name of the file system), or null when the package
    // cannot be read.
    static cPackageArchive* Create(const cString& path);

    // Null for write modes and names the package does not hold.
    cFile* OpenFile(const cString& name, uint32_t mode) override;
    bool FileExists(const cString& name) override;
    // The entry names in directory order that lie in folder and end with suffix.
    void EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                        std::vector<cString>& names) override;
    bool ResolveSystemName(cString&) override { return false; }
    FileDate GetFileDate(const cString&) override { return {}; }

    const cPackageReader& Reader() const { return reader; }

private:
    explicit cPackageArchive(const cString& path) : cFileArchive(path) {}

    cPackageReader reader;
};

// Accepts system paths of at least six characters that end in ".mpkg" (without case).
class cPackageArchiveFactory : public cFileArchiveFactory, public cSingleton<cPackageArchiveFactory> {
public:
    cFileArchive* Create(const cString& systemPath, const cString& virtualPath) override;
};
