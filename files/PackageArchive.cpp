#include "files/PackageArchive.h"
#include "files/PathName.h"

#include <new>
#include <strings.h>

cPackageArchive* cPackageArchive::Create(const cString& path) {
    cPackageArchive* archive = new (std::nothrow) cPackageArchive(path);
    if (archive && !archive->reader.Open(path)) ReleaseRef(archive);
    return archive;
}

cFile* cPackageArchive::OpenFile(const cString& name, uint32_t mode) {
    if (mode & 1) return nullptr;
    return reader.OpenEntry(reader.FindEntry(name));
}

bool cPackageArchive::FileExists(const cString& name) {
    return reader.FindEntry(name) >= 0;
}

void cPackageArchive::EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                     std::vector<cString>& names) {
    for (const sPackageEntry& entry : reader.Entries())
        if (IsListedName(entry.name, folder, suffix, recurse)) names.push_back(entry.name);
}

cFileArchive* cPackageArchiveFactory::Create(const cString& systemPath, const cString& virtualPath) {
    const int32_t n = systemPath.Length();
    if (n < 6 || strcasecmp(systemPath.CStr() + n - 5, ".mpkg") != 0) return nullptr;
    return cPackageArchive::Create(systemPath);
}
