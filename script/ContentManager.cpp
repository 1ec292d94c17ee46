#include "script/ContentManager.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"

#include <algorithm>
#include <string>
#include <strings.h>

namespace {

constexpr const char* kPackageSuffix = ".mpkg";
constexpr int32_t kPackageSuffixLength = 5;
// Package names are the characters before the suffix, at most this many.
constexpr int32_t kPackageNameLength = 7;

// The name's text runs out first or together with the entry's, every character equal. An entry
// without text matches nothing; an empty name begins every entry that has text.
bool IsPrefixOf(const cString& name, const cString& entry) {
    if (entry.Length() == 0) return false;
    if (name.Length() > entry.Length()) return false;
    for (int32_t i = 0; i < name.Length(); ++i) {
        if (name.CStr()[i] != entry.CStr()[i]) return false;
    }
    return true;
}

bool SameText(const cString& a, const cString& b) {
    return a.Length() == b.Length() && std::string_view(a.CStr()) == std::string_view(b.CStr());
}

bool IsPackageFile(const cString& name) {
    const int32_t n = name.Length();
    return n > kPackageSuffixLength && strcasecmp(name.CStr() + n - kPackageSuffixLength, kPackageSuffix) == 0;
}

// The package name of a package file: the characters before the suffix, the last seven when there
// are more, after the last folder separator.
cString PackageNameOf(const cString& file) {
    const int32_t end = file.Length() - kPackageSuffixLength;
    const int32_t separator = file.FindLastOf("/\\", end - 1);
    const int32_t start = std::max(separator + 1, end - kPackageNameLength);
    return file.Mid(start, end - start);
}

using tTextGetter = uint32_t (platform::cContentService::*)(const platform::sContentRecord&, char16_t*,
                                                            uint32_t&) const;

// A text of the service: its size is asked for first, and it is read only when it fits
// MContentManager::kMaxServiceText characters. False when it cannot be had.
bool ReadServiceText(tTextGetter getter, const platform::sContentRecord& record, cString& text) {
    const platform::cContentService* service = platform::GetContentService();
    uint32_t size = 0;
    if ((service->*getter)(record, nullptr, size) != platform::kContentInsufficientBuffer || size == 0 ||
        size > MContentManager::kMaxServiceText)
        return false;
    std::u16string buffer(size, u'\0');
    if ((service->*getter)(record, buffer.data(), size) != platform::kContentSuccess) return false;
    text = cString::FromWide(buffer.c_str());
    return true;
}

// The installed items' records, or none when the service cannot enumerate them.
std::vector<platform::sContentRecord> EnumerateRecords() {
    std::vector<platform::sContentRecord> found;
    std::unique_ptr<platform::cContentEnumerator> enumerator;
    if (platform::GetContentService()->CreateEnumerator(MContentManager::kMaxItems, enumerator) !=
        platform::kContentSuccess)
        return found;
    if (enumerator->Enumerate(found) != platform::kContentSuccess) found.clear();
    return found;
}

} // namespace

cStringArray& GetNewContentNames() {
    static cStringArray names;
    return names;
}

MContentManager::MContentManager() {
    Enumerate();
    created = true;
}

MContentManager::~MContentManager() {
    UnmountAll();
}

const MContentPackage* MContentManager::Find(const cString& name) const {
    for (const MContentPackage& package : packages) {
        if (package.name.EqualsNoCaseStr(name)) return &package;
    }
    return nullptr;
}

bool MContentManager::IsPackageMounted(const cString& name) const {
    const MContentPackage* package = Find(name);
    return package && package->mounted;
}

bool MContentManager::IsPackageDamaged(const cString& name) const {
    const MContentPackage* package = Find(name);
    return !package || package->damaged;
}

void MContentManager::SetPackageEnabled(const cString& name, bool on) {
    for (MContentPackage& package : packages) {
        if (package.name.EqualsNoCaseStr(name) && !package.damaged) {
            package.enabled = on;
            return;
        }
    }
}

void MContentManager::SetPackageEnabledAt(int32_t index, bool on) {
    if (index < 0 || index >= static_cast<int32_t>(packages.size())) return;
    MContentPackage& package = packages[static_cast<size_t>(index)];
    package.enabled = on && !package.damaged;
}

void MContentManager::EnableOnly(const cStringArray& names) {
    for (MContentPackage& package : packages)
        package.enabled = false;
    for (int32_t i = 0; i < names.Count(); ++i)
        SetPackageEnabled(names[i], true);
}

void MContentManager::EnableAllExcept(const cStringArray& names) {
    for (MContentPackage& package : packages)
        package.enabled = !package.damaged;
    for (int32_t i = 0; i < names.Count(); ++i)
        SetPackageEnabled(names[i], false);
}

void MContentManager::DropUnknownNames(cStringArray& names) const {
    int32_t i = 0;
    while (i < names.Count()) {
        bool known = false;
        for (const MContentPackage& package : packages) {
            if (IsPrefixOf(names[i], package.name)) {
                known = true;
                break;
            }
        }
        if (known) {
            ++i;
        } else {
            names.RemoveAtSwap(i); // the name moved into place i is examined next
        }
    }
}

void MContentManager::Enumerate() {
    records = EnumerateRecords();
}

bool MContentManager::HasNewContent() {
    if (!platform::GetContentService()->IsActive()) return false;
    bool added = false;
    for (const platform::sContentRecord& record : EnumerateRecords()) {
        cString name;
        if (!ReadServiceText(&platform::cContentService::GetDisplayName, record, name)) continue;
        const bool known = std::any_of(packages.begin(), packages.end(), [&name](const MContentPackage& package) {
            return SameText(package.name, name);
        });
        if (known) continue;
        GetNewContentNames().Add(name);
        added = true;
    }
    return added;
}

bool MContentManager::RefreshEntries() {
    if (!platform::GetContentService()->IsActive()) return false;
    Enumerate();
    std::vector<MContentPackage> previous = std::move(packages);
    std::vector<bool> carried(previous.size(), false);
    packages.clear();
    // Records whose name cannot be read are dropped, so that records and entries stay parallel.
    std::vector<platform::sContentRecord> named;
    for (const platform::sContentRecord& record : records) {
        cString name;
        if (!ReadServiceText(&platform::cContentService::GetDisplayName, record, name)) continue;
        named.push_back(record);
        MContentPackage entry;
        entry.name = name;
        for (size_t i = 0; i < previous.size(); ++i) {
            if (carried[i] || !SameText(previous[i].name, name)) continue;
            entry = previous[i];
            carried[i] = true;
            break;
        }
        packages.push_back(entry);
    }
    records = std::move(named);
    // An item that is no longer installed takes its mounts along.
    for (size_t i = 0; i < previous.size(); ++i)
        if (!carried[i] && previous[i].mountedFolder.Length() > 0) Unmount(previous[i]);
    return true;
}

bool MContentManager::Mount(MContentPackage& package, const platform::sContentRecord& record) {
    cFileSystem* fs = GetFileSystem();
    cString installPath;
    if (!ReadServiceText(&platform::cContentService::GetInstallPath, record, installPath)) installPath.Release();
    const cString folder = installPath.Concat("/content");
    const cString folderPath = folder.Concat("/");
    cFileArchive* device = installPath.Length() > 0 ? fs->Mount(folderPath, ".", kMountPriority, true, -1) : nullptr;
    std::vector<cString> names;
    if (device) device->EnumerateFiles("", "", false, names);
    for (size_t i = 0; i < names.size(); ++i)
        DebugPrintf("%d    %s", static_cast<int32_t>(i), names[i].CStr());
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!IsPackageFile(*name)) continue;
        if (!fs->Mount(*name, ".", kMountPriority, false, -1)) break;
        package.mountName = PackageNameOf(*name);
        package.mountedFolder = folder;
        package.mountedFile = *name;
        fs->AddContentName(package.mountName);
        return true;
    }
    DebugPrintf("Damaged content %s", package.name.CStr());
    if (device) fs->Unmount(folderPath, ".");
    fs->RemoveContentName(package.mountName);
    return false;
}

void MContentManager::Unmount(MContentPackage& package) {
    if (cFileSystem* fs = GetFileSystem(); fs && package.mountedFolder.Length() > 0) {
        DebugPrintf("Unmount active content (dir: %s)(mpkg: %s)", package.mountedFolder.CStr(),
                    package.mountedFile.CStr());
        fs->Unmount(package.mountedFolder.Concat("/"), ".");
        fs->Unmount(package.mountedFile, ".");
        DebugPrintf("Remove active content package (%s)", package.mountName.CStr());
        fs->RemoveContentName(package.mountName);
    }
    package.mountedFolder.Release();
    package.mountedFile.Release();
    package.mounted = false;
}

void MContentManager::MountAll() {
    const platform::cContentService* service = platform::GetContentService();
    const size_t count = std::min(records.size(), packages.size());
    for (size_t i = 0; i < count; ++i) {
        MContentPackage& package = packages[i];
        package.damaged = service->Verify(records[i]) != platform::kContentSuccess;
        const bool wanted = package.enabled && !package.damaged;
        if (package.mounted && !wanted) Unmount(package);
        if (wanted && !package.mounted && GetFileSystem() && !Mount(package, records[i])) package.damaged = true;
        package.mounted = package.enabled && !package.damaged && package.mountedFolder.Length() > 0;
    }
}

void MContentManager::UnmountAll() {
    for (MContentPackage& package : packages)
        Unmount(package);
}

void MContentManager::GetMountedPackageNames(cStringArray& names) const {
    for (const MContentPackage& package : packages)
        if (package.mounted && package.mountedFolder.Length() > 0) names.Add(package.mountName);
}
