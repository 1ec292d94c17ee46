#include "render/NamedResourceCache.h"

#include "core/DebugLog.h"
#include "core/window/Win32Window.h"
#include "files/FileSystem.h"
#include "files/PathName.h"

namespace {

FileDate StampOf(const cString& name) {
    cFileSystem* fileSystem = GetFileSystem();
    return fileSystem ? fileSystem->GetFileInfo(name) : FileDate{};
}

// Word by word from the year, as unsigned numbers.
bool IsOlder(const FileDate& stored, const FileDate& current) {
    const int32_t a[] = {stored.year, stored.month, stored.day, stored.secondsOfDay, stored.milliseconds};
    const int32_t b[] = {current.year, current.month, current.day, current.secondsOfDay, current.milliseconds};
    for (int i = 0; i < 5; ++i)
        if (a[i] != b[i]) return static_cast<uint32_t>(a[i]) < static_cast<uint32_t>(b[i]);
    return false;
}

} // namespace

cNamedResourceCache::~cNamedResourceCache() {
    // Only this class's Release can run here: a derived cache is already gone.
    ReleaseAll();
}

cString cNamedResourceCache::PathForm(const cString& name) {
    cString path(name);
    CleanPathName(path);
    return path;
}

cRefCounted* cNamedResourceCache::AddRef(cRefCounted* resource) {
    resource->AddRef();
    return resource;
}

int32_t cNamedResourceCache::Release(cRefCounted* resource) {
    return resource->Release();
}

int32_t cNamedResourceCache::FindOwn(const cString& name, bool withoutResource) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if ((entries[i].resource == nullptr) == withoutResource && entries[i].name.EqualsNoCaseStr(name))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t cNamedResourceCache::FindAlias(const cString& name, bool withoutResource) const {
    // A name's own entry first: a name that was missing once is an alias of the error resource's
    // entry, and its file may have been loaded since.
    if (const int32_t own = FindOwn(name, withoutResource); own >= 0) return own;
    for (size_t i = 0; i < entries.size(); ++i) {
        if ((entries[i].resource == nullptr) != withoutResource) continue;
        for (const cString& alias : entries[i].aliases)
            if (alias.EqualsNoCaseStr(name)) return static_cast<int32_t>(i);
    }
    return -1;
}

cRefCounted* cNamedResourceCache::Hit(int32_t index, const cString& alias) {
    sEntry& entry = entries[static_cast<size_t>(index)];
    bool known = false;
    for (const cString& name : entry.aliases)
        known = known || name.EqualsNoCaseStr(alias);
    if (!known) entry.aliases.push_back(alias);
    return AddRef(entry.resource);
}

cRefCounted* cNamedResourceCache::Get(const cString& name, const cString& argument, bool addRefOnCreate, bool create) {
    // Long loading sequences keep the window answering.
    if (cWin32Window* window = cWin32Window::Get()) window->PumpMessages();
    const cString asked = PathForm(name);
    if (const int32_t hit = FindAlias(asked); hit >= 0) return Hit(hit, asked);

    // Resolving may itself ask this cache (the texture cache sets up its error texture), so no
    // entry is held across it.
    const cString canonical = PathForm(ResolveName(asked, argument));
    if (!canonical.EqualsNoCaseStr(asked))
        if (const int32_t hit = FindAlias(canonical); hit >= 0) return Hit(hit, asked);
    if (!create) return nullptr;

    uint32_t size = 0;
    cRefCounted* resource = Create(canonical, argument, size);
    if (!resource) size = 0;
    // A name whose creation failed before keeps its one entry: a bad file asked for every frame
    // does not grow the list. Only the entry of that very name: the failed entry of the error
    // resource carries the names of the files that were missing, and a file loaded since must not
    // land in it under the error resource's name.
    int32_t index = FindOwn(canonical, true);
    if (index < 0) {
        sEntry entry;
        entry.name = canonical;
        entry.aliases.push_back(canonical);
        entries.push_back(std::move(entry));
        index = Count() - 1;
    }
    sEntry& entry = entries[static_cast<size_t>(index)];
    if (!canonical.EqualsNoCaseStr(asked)) {
        bool known = false;
        for (const cString& alias : entry.aliases)
            known = known || alias.EqualsNoCaseStr(asked);
        if (!known) entry.aliases.push_back(asked);
    }
    entry.stamp = StampOf(canonical);
    entry.resource = resource;
    entry.size = size;
    total += size;
    if (addRefOnCreate && resource) AddRef(resource);
    return resource;
}

bool cNamedResourceCache::Remove(const cString& name) {
    const cString asked = PathForm(name);
    int32_t index = FindAlias(asked);
    if (index < 0) index = FindAlias(asked, true);
    if (index < 0) {
        DebugPrintf("  WARNING: Resource not in container: %s", asked.CStr());
        return false;
    }
    DebugPrintf("  removing %s", asked.CStr());
    cRefCounted* resource = entries[static_cast<size_t>(index)].resource;
    DropEntry(static_cast<size_t>(index));
    if (!resource) return true;
    // A weak entry's resource outlives it: it must not reach this cache when it goes, which may be
    // after the cache is gone.
    if (ownsResources)
        Release(resource);
    else
        Forget(resource);
    return true;
}

void cNamedResourceCache::DropEntry(size_t index) {
    total -= entries[index].size;
    if (index + 1 != entries.size()) entries[index] = std::move(entries.back());
    entries.pop_back();
}

bool cNamedResourceCache::RemoveResource(const cRefCounted* resource) {
    for (size_t i = 0; resource && i < entries.size(); ++i) {
        if (entries[i].resource != resource) continue;
        DropEntry(i);
        return true;
    }
    return false;
}

void cNamedResourceCache::ReloadChanged() {
    // A reload may add or drop entries (a texture that is made again), so the walk goes over a
    // copy of the names and finds each entry again before touching it.
    std::vector<cString> names;
    names.reserve(entries.size());
    for (const sEntry& entry : entries)
        names.push_back(entry.name);
    for (const cString& name : names) {
        const FileDate current = StampOf(name);
        int32_t index = -1;
        for (size_t i = 0; i < entries.size() && index < 0; ++i)
            if (entries[i].name.EqualsNoCaseStr(name)) index = static_cast<int32_t>(i);
        if (index < 0) continue;
        sEntry& entry = entries[static_cast<size_t>(index)];
        if (!IsOlder(entry.stamp, current)) continue;
        entry.stamp = current;
        if (entry.resource) Reload(entry.resource);
    }
}

void cNamedResourceCache::ReleaseAll() {
    while (!entries.empty()) {
        cRefCounted* resource = entries.back().resource;
        total -= entries.back().size;
        entries.pop_back();
        if (resource && ownsResources) Release(resource);
    }
}
