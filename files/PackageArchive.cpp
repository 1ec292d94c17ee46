#include "files/PackageArchive.h"

#include <new>
#include <strings.h>

namespace {

// The listing filter of archives: the name begins with the folder and ends with the suffix; without
// recurse its last "/" stands no further than the folder's length.
bool IsListed(const cString& name, const cString& folder, const cString& suffix, bool recurse) {
    const int32_t n = name.Length();
    if (n < folder.Length() || n < suffix.Length()) return false;
    if (strncasecmp(name.CStr(), folder.CStr(), static_cast<size_t>(folder.Length())) != 0) return false;
    if (strncasecmp(name.CStr() + n - suffix.Length(), suffix.CStr(), static_cast<size_t>(suffix.Length())) != 0)
        return false;
    if (recurse) return true;
    const int32_t lastSlash = name.FindLastOf("/", n - 1);
    return lastSlash >= 0 && lastSlash <= folder.Length();
}

} // namespace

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
        if (IsListed(entry.name, folder, suffix, recurse)) names.push_back(entry.name);
}

cFileArchive* cPackageArchiveFactory::Create(const cString& systemPath, const cString& virtualPath) {
    const int32_t n = systemPath.Length();
    if (n < 6 || strcasecmp(systemPath.CStr() + n - 5, ".mpkg") != 0) return nullptr;
    return cPackageArchive::Create(systemPath);
}
