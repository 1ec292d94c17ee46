// The mount table is a vector ordered by descending priority; a new mount goes after the mounts of
// its priority, so equal priorities are searched in mount order. Every name operation cleans the
// name and walks the table with a visitor of its own; the walk gives each mount whose prefix is a
// leading folder of the name the rest of the name, and stops when the visitor is done.
//
// FindFile's resolution, in order, each candidate tested with FileExists (stem: the name up to
// the first "." after its last "/", base: the stem without its folder, ext: what follows the "."):
//  1. the name itself, as some device finds it;
//  2. folder + name, for each folder registered for ext;
//  3. with a folder in the name: folder + name, for each folder of ext's search group;
//  4. with a folder in the name: folder + base.ext, for each folder registered for ext;
//  5. folder + base.ext, for each folder of the group;
//  then for each other extension X of the group, in order:
//  6. with a folder in the name: folder + stem.X, for each folder registered for X;
//  7. with a folder in the name: stem.X itself, then folder + stem.X for each folder of the group;
//  8. folder + base.X, for each folder registered for X;
//  9. folder + base.X, for each folder of the group.
#include "files/FileSystem.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "files/PathName.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_set>

namespace {

std::atomic<cFileSystem*> g_fileSystem{nullptr};

// True when prefix is a leading folder of name (compared without case): name continues with "/".
bool IsBelowPrefix(const cString& name, const cString& prefix) {
    const int32_t n = prefix.Length();
    return name.Length() > n && strncasecmp(name.CStr(), prefix.CStr(), static_cast<size_t>(n)) == 0 &&
           name.CStr()[n] == '/';
}

// The mount prefix of a virtual path: normalised, without trailing "/" (the first character stays).
cString MountPrefix(const cString& virtualPath) {
    cString prefix = NormalisePath(virtualPath);
    prefix.TrimRight("/");
    return prefix;
}

cString Lowered(const cString& text) {
    cString lowered(text);
    lowered.ToLower();
    return lowered;
}

// Lower case, "/" separators and a trailing "/": the form of search folders.
cString FolderForm(const cString& folder) {
    cString form(folder);
    CleanPathName(form);
    if (form.Length() == 0 || form.CStr()[form.Length() - 1] != '/') form.Append("/");
    return form;
}

// Numbered part files ("name_1234567.ext") are not traced.
bool IsNumberedPart(const cString& name) {
    const int32_t dot = name.FindLastOf(".", name.Length() - 1);
    if (dot < 8 || name.CStr()[dot - 8] != '_') return false;
    for (int32_t i = dot - 7; i < dot; ++i)
        if (name.CStr()[i] < '0' || name.CStr()[i] > '9') return false;
    return true;
}

// The cleaned form of a name; the name is copied only when cleaning changes it, since most names
// that reach the file system are clean already.
class cCleanName {
public:
    explicit cCleanName(const cString& name) : name(&name) {
        if (IsCleanPathName(name)) return;
        copy = name;
        CleanPathName(copy);
        this->name = &copy;
    }
    cCleanName(const cCleanName&) = delete;
    cCleanName& operator=(const cCleanName&) = delete;
    const cString& Get() const { return *name; }
    // Points the name at another text, which must outlive this object.
    void Set(const cString& other) { name = &other; }

private:
    cString copy;
    const cString* name;
};

cString Join3(const cString& a, const cString& b, const cString& c) {
    return a.Concat(b).Concat(c);
}

} // namespace

cFileSystem* GetFileSystem() {
    return g_fileSystem.load(std::memory_order_acquire);
}

cFileSystem::cFileSystem() {
    cSingletonRegistry* registry = GetSingletonRegistry();
    cLockGuard guard(registry->Lock());
    g_fileSystem.store(this, std::memory_order_release);
    registry->Add(this);
}

cFileSystem::~cFileSystem() {
    mounts.clear();
    cFileSystem* self = this;
    g_fileSystem.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

// Mounts and the walk.

void cFileSystem::AddDeviceFactory(cFileArchiveFactory* factory) {
    if (factory) factories.push_back(factory);
}

cFileArchive* cFileSystem::CallHandlers(const cString& systemPath, const cString& virtualPath) {
    for (cFileArchiveFactory* factory : factories)
        if (cFileArchive* device = factory->Create(systemPath, virtualPath)) return device;
    return nullptr;
}

cFileArchive* cFileSystem::Mount(const cString& systemPath, const cString& virtualPath, int32_t priority,
                                 bool looseFiles, int32_t deviceId) {
    cFileArchive* device = CallHandlers(systemPath, virtualPath);
    if (!device) {
        ReportFileError(-1);
        return nullptr;
    }
    device->SetDeviceId(deviceId);
    DebugPrintf("cFileSystem::Mount(deviceid %d) filearchive=%08" PRIxPTR " sys_path=%s vir_path=%s", deviceId,
                reinterpret_cast<uintptr_t>(device), systemPath.CStr(), virtualPath.CStr());
    AddMount(device, virtualPath, priority, looseFiles);
    device->Release(); // the mount holds its own reference
    return device;
}

void cFileSystem::AddMount(cFileArchive* device, const cString& virtualPath, int32_t priority, bool looseFiles) {
    if (!device) return;
    MountEntry entry;
    entry.priority = priority;
    entry.prefix = MountPrefix(virtualPath);
    entry.device.Assign(device);
    entry.looseFiles = looseFiles;
    auto at = mounts.begin();
    while (at != mounts.end() && at->priority >= priority)
        ++at;
    mounts.insert(at, std::move(entry));
}

bool cFileSystem::Unmount(const cString& systemPath, const cString& virtualPath) {
    const cString prefix = MountPrefix(virtualPath);
    for (auto it = mounts.begin(); it != mounts.end(); ++it) {
        if (it->device->SystemPath().EqualsNoCaseStr(systemPath) && it->prefix.EqualsNoCaseStr(prefix)) {
            mounts.erase(it);
            return true;
        }
    }
    return false;
}

bool cFileSystem::RemoveDevice(cFileArchive* device) {
    for (auto it = mounts.begin(); it != mounts.end(); ++it) {
        if (it->device.Get() == device) {
            mounts.erase(it);
            return true;
        }
    }
    return false;
}

cFileArchive* cFileSystem::FindMountedDevice(const cString& systemPath) const {
    for (const MountEntry& entry : mounts)
        if (entry.device->SystemPath().EqualsNoCaseStr(systemPath)) return entry.device.Get();
    return nullptr;
}

void cFileSystem::GetFileLocation(const cString& name, cMountVisitor& visitor) {
    lastDeviceId = -1;
    for (size_t i = 0; i < mounts.size(); ++i) {
        const MountEntry& entry = mounts[i];
        if (entry.prefix.Length() == 0) {
            visitor.Visit(entry, name);
        } else if (IsBelowPrefix(name, entry.prefix)) {
            visitor.Visit(entry, name.Mid(entry.prefix.Length() + 1, name.Length()));
        } else {
            continue;
        }
        if (visitor.IsDone()) return;
    }
}

// The operations.

cFile* cFileSystem::OpenFile(const cString& name, uint32_t mode) {
    struct cOpenVisitor final : cMountVisitor {
        cFileSystem* fileSystem;
        uint32_t mode;
        cFile* file = nullptr;
        bool looseFiles = false;
        cOpenVisitor(cFileSystem* fileSystem, uint32_t mode) : fileSystem(fileSystem), mode(mode) {}
        void Visit(const MountEntry& entry, const cString& rel) override {
            const bool reading = (mode & 1) == 0;
            if (reading && entry.looseFiles && fileSystem->archiveBlockActive)
                DebugPrintf("ERROR: Missing file from pak files:%s", rel.CStr());
            file = entry.device->OpenFile(rel, mode);
            if (file) looseFiles = entry.looseFiles;
        }
        bool IsDone() const override { return file != nullptr; }
    };

    cCleanName clean(name);
    if (const cString* target = FindRedirect(clean.Get())) clean.Set(*target);
    cOpenVisitor visitor(this, mode);
    GetFileLocation(clean.Get(), visitor);
    if (mode & 1) {
        if (visitor.file) ++filesOpenedForWrite;
        return visitor.file;
    }
    if (!visitor.file) {
        DebugPrintf("ERROR: Failed to open %s", clean.Get().CStr());
        ReportFileError(-1);
        return nullptr;
    }
    if (visitor.looseFiles && Trace() && !IsNumberedPart(clean.Get())) DebugPrintf("<FILE><%s>", clean.Get().CStr());
    ++filesOpenedForRead;
    bytesOpenedForRead += visitor.file->GetSize64();
    return visitor.file;
}

namespace {

struct cExistsVisitor final : cMountVisitor {
    bool looseOnly;
    bool found = false;
    explicit cExistsVisitor(bool looseOnly) : looseOnly(looseOnly) {}
    void Visit(const MountEntry& entry, const cString& rel) override {
        if (!looseOnly || entry.looseFiles) found = entry.device->FileExists(rel);
    }
    bool IsDone() const override { return found; }
};

struct cFindVisitor final : cMountVisitor {
    cString full;
    int32_t deviceId = -1;
    bool found = false;
    void Visit(const MountEntry& entry, const cString& rel) override {
        cString hit;
        found = entry.device->FindFile(rel, hit);
        if (!found) return;
        full = entry.prefix.Length() == 0 ? hit : Join3(entry.prefix, "/", hit);
        deviceId = entry.device->DeviceId();
    }
    bool IsDone() const override { return found; }
};

} // namespace

bool cFileSystem::FileExists(const cString& name) {
    cCleanName clean(name);
    cExistsVisitor visitor(false);
    GetFileLocation(clean.Get(), visitor);
    return visitor.found;
}

bool cFileSystem::FileExistsOnDisk(const cString& name) {
    cCleanName clean(name);
    cExistsVisitor visitor(true);
    GetFileLocation(clean.Get(), visitor);
    return visitor.found;
}

uint8_t* cFileSystem::ReadWholeFile(const cString& name, uint32_t* outSize) {
    if (outSize) *outSize = 0;
    cRefPtr<cFile> file;
    file.Attach(OpenFile(name, cFileArchive::kModeRead));
    if (!file) return nullptr;
    uint32_t high = 0;
    const uint32_t size = file->GetSize(&high);
    if (high != 0) return nullptr;
    auto* data = static_cast<uint8_t*>(std::malloc(size > 0 ? size : 1));
    if (!data) return nullptr;
    // A file that delivers less than its size is not handed out with an uninitialised tail.
    if (size > 0 && file->Read(data, size, nullptr) != size) {
        std::free(data);
        return nullptr;
    }
    if (outSize) *outSize = size;
    return data;
}

void cFileSystem::FreeFileData(uint8_t* data) {
    std::free(data);
}

FileDate cFileSystem::GetFileInfo(const cString& name) {
    struct cDateVisitor final : cMountVisitor {
        FileDate date;
        void Visit(const MountEntry& entry, const cString& rel) override { date = entry.device->GetFileDate(rel); }
        bool IsDone() const override { return date.IsKnown(); }
    };
    cCleanName clean(name);
    cDateVisitor visitor;
    GetFileLocation(clean.Get(), visitor);
    return visitor.date;
}

bool cFileSystem::ResolveSystemName(cString& name) {
    struct cResolveVisitor final : cMountVisitor {
        cString resolved;
        bool found = false;
        void Visit(const MountEntry& entry, const cString& rel) override {
            cString copy(rel);
            found = entry.device->ResolveSystemName(copy);
            if (found) resolved = std::move(copy);
        }
        bool IsDone() const override { return found; }
    };
    cCleanName clean(name);
    cResolveVisitor visitor;
    GetFileLocation(clean.Get(), visitor);
    if (visitor.found) name = std::move(visitor.resolved);
    return visitor.found;
}

bool cFileSystem::FindResolvedName(const cString& name, cString& found) {
    cCleanName clean(name);
    cFindVisitor visitor;
    GetFileLocation(clean.Get(), visitor);
    if (visitor.found) found = std::move(visitor.full);
    return visitor.found;
}

int32_t cFileSystem::GetDeviceId(const cString& name) {
    cCleanName clean(name);
    cFindVisitor visitor;
    GetFileLocation(clean.Get(), visitor);
    return visitor.found ? visitor.deviceId : -1;
}

std::vector<cString>& cFileSystem::EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                                  std::vector<cString>& names) {
    struct cEnumerateVisitor final : cMountVisitor {
        const cString& suffix;
        bool recurse;
        std::vector<cString>& names;
        std::unordered_set<std::string> seen;
        cEnumerateVisitor(const cString& suffix, bool recurse, std::vector<cString>& names)
            : suffix(suffix), recurse(recurse), names(names) {
            for (const cString& name : names)
                seen.insert(Lowered(name).CStr());
        }
        void Visit(const MountEntry& entry, const cString& rel) override {
            std::vector<cString> found;
            entry.device->EnumerateFiles(rel, suffix, recurse, found);
            for (cString& name : found) {
                if (!seen.insert(Lowered(name).CStr()).second) {
                    DebugPrintf("FIND:rejected duplicate filename %s", name.CStr());
                    continue;
                }
                names.push_back(std::move(name));
            }
        }
        bool IsDone() const override { return false; }
    };
    cEnumerateVisitor visitor(suffix, recurse, names);
    GetFileLocation(folder, visitor);
    return names;
}

std::vector<cString> cFileSystem::FindFiles(const cString& folder, const cString& extension, bool recurse) {
    cString cleaned(folder);
    CleanPathName(cleaned);
    std::vector<cString> names;
    EnumerateFiles(cleaned, extension, recurse, names);
    return names;
}

bool cFileSystem::OpenFileOverlapped(const cString& name, const cString& requestName, OverlappedCallback callback,
                                     uint32_t mode) {
    struct cOverlappedVisitor final : cMountVisitor {
        const cString& name;
        const cString& requestName;
        OverlappedCallback callback;
        uint32_t mode;
        bool accepted = false;
        cOverlappedVisitor(const cString& name, const cString& requestName, OverlappedCallback callback, uint32_t mode)
            : name(name), requestName(requestName), callback(callback), mode(mode) {}
        void Visit(const MountEntry& entry, const cString&) override {
            accepted = entry.device->OpenFileOverlapped(name, requestName, callback, mode);
        }
        bool IsDone() const override { return accepted; }
    };
    DebugPrintf("cFileSystem::OpenFileOverlapped entry");
    cCleanName walkName(requestName);
    cOverlappedVisitor visitor(name, requestName, callback, mode);
    GetFileLocation(walkName.Get(), visitor);
    return visitor.accepted;
}

void cFileSystem::Tick() {
    // A callback may unmount the device that calls it: every device is held while the tick runs.
    std::vector<cRefPtr<cFileArchive>> devices;
    devices.reserve(mounts.size());
    for (const MountEntry& entry : mounts)
        devices.push_back(entry.device);
    for (const cRefPtr<cFileArchive>& device : devices)
        device->Tick();
}

// File blocks.

void cFileSystem::BeginFileBlock(const cString& name, bool traceFlag) {
    traceEnabledStack.push_back(traceEnabled);
    traceEnabled = traceEnabled && traceFlag;
    if (blockListenerEnabled && blockListener) blockListener->OnBlockBegin(name);
    blockNames.push_back(name);
    if (traceEnabled) DebugPrintf("+FileBlock %s", name.CStr());
}

void cFileSystem::EndFileBlock(const cString& name) {
    if (blockNames.empty()) return;
    // Each block ends under its own name, so that an outer block ended without a name still
    // unmounts its own archive.
    if (blockListenerEnabled && blockListener) {
        const cString ending = name.Length() > 0 ? name : blockNames.back();
        blockListener->OnBlockEnd(ending);
    }
    blockNames.pop_back();
    if (traceEnabled) DebugPrintf("-FileBlock %s", name.CStr());
    traceEnabled = traceEnabledStack.back();
    traceEnabledStack.pop_back();
}

const cString& cFileSystem::CurrentBlockName() const {
    static const cString kNoBlock;
    return blockNames.empty() ? kNoBlock : blockNames.back();
}

void cFileSystem::BeginArchiveBlock() {
    ++archiveBlockCount;
    archiveBlockActive = true;
}

void cFileSystem::EndArchiveBlock() {
    if (archiveBlockCount > 0) --archiveBlockCount;
    RefreshArchiveBlockFlag();
}

void cFileSystem::ReportFileError(int32_t deviceId) {
    if (fileErrorHook) fileErrorHook(deviceId);
}

// Search rules.

bool cFileSystem::FindFile(cString& name) {
    CleanPathName(name);
    cString requested;
    if (Trace()) requested = name;
    if (!ResolveName(name)) return false;
    if (Trace()) DebugPrintf("<SRCH><%s|%s>", requested.CStr(), name.CStr());
    return true;
}

bool cFileSystem::TryCandidate(cString& name, const cString& candidate) {
    if (!FileExists(candidate)) return false;
    name = candidate;
    return true;
}

bool cFileSystem::ResolveName(cString& name) {
    CleanPathName(name);
    cString hit;
    if (FindResolvedName(name, hit)) {
        name = std::move(hit);
        return true;
    }
    const int32_t lastSlash = name.FindLastOf("/", name.Length() - 1);
    const char* dotAt = std::strchr(name.CStr() + (lastSlash > 0 ? lastSlash : 0), '.');
    const int32_t dot = dotAt ? static_cast<int32_t>(dotAt - name.CStr()) : -1;
    if (dot <= 0) return false;
    const cString stem = name.Mid(0, dot);
    const cString base = name.Mid(lastSlash + 1, dot - lastSlash - 1);
    const cString ext = name.Mid(dot + 1, name.Length());
    const bool hasFolder = !stem.EqualsNoCaseStr(base);
    const cString dotExt = cString(".").Concat(ext);
    const SearchGroup* group = FindGroupForExtension(ext);

    auto tryRegistered = [&](const cString& extension, const cString& rest) {
        for (const ExtensionFolder& pair : extensionFolders)
            if (pair.extension.EqualsNoCaseStr(extension) && TryCandidate(name, pair.folder.Concat(rest))) return true;
        return false;
    };
    auto tryGroupFolders = [&](const cString& rest) {
        for (const cString& folder : group->folders)
            if (TryCandidate(name, folder.Concat(rest))) return true;
        return false;
    };

    if (tryRegistered(ext, stem.Concat(dotExt))) return true;
    if (group && hasFolder && tryGroupFolders(stem.Concat(dotExt))) return true;
    if (hasFolder && tryRegistered(ext, base.Concat(dotExt))) return true;
    if (group && tryGroupFolders(base.Concat(dotExt))) return true;
    if (!group) return false;

    // The group's other extensions, each with its ".".
    std::vector<cString> others;
    for (const cString& x : group->extensions)
        if (!x.EqualsNoCaseStr(ext)) others.push_back(cString(".").Concat(x));
    if (hasFolder) {
        for (const cString& dotX : others)
            if (tryRegistered(dotX.Mid(1, dotX.Length()), stem.Concat(dotX))) return true;
        for (const cString& dotX : others)
            if (TryCandidate(name, stem.Concat(dotX)) || tryGroupFolders(stem.Concat(dotX))) return true;
    }
    for (const cString& dotX : others)
        if (tryRegistered(dotX.Mid(1, dotX.Length()), base.Concat(dotX))) return true;
    for (const cString& dotX : others)
        if (tryGroupFolders(base.Concat(dotX))) return true;
    return false;
}

void cFileSystem::AddExtensionFolder(const cString& extension, const cString& folder) {
    const ExtensionFolder pair{Lowered(extension), FolderForm(folder)};
    for (const ExtensionFolder& existing : extensionFolders)
        if (existing.extension.EqualsNoCaseStr(pair.extension) && existing.folder.EqualsNoCaseStr(pair.folder)) return;
    // Equal extensions stay together, each run in insertion order.
    auto at = extensionFolders.end();
    for (auto it = extensionFolders.begin(); it != extensionFolders.end(); ++it)
        if (it->extension.EqualsNoCaseStr(pair.extension)) at = it + 1;
    extensionFolders.insert(at, pair);
}

void cFileSystem::RemoveExtensionFolder(const cString& extension, const cString& folder) {
    const cString ext = Lowered(extension);
    const cString form = FolderForm(folder);
    for (auto it = extensionFolders.begin(); it != extensionFolders.end(); ++it) {
        if (it->extension.EqualsNoCaseStr(ext) && it->folder.EqualsNoCaseStr(form)) {
            extensionFolders.erase(it);
            return;
        }
    }
}

void cFileSystem::AddSearchGroupExtension(const cString& group, const cString& extension) {
    AddToSearchGroup(group, extension, kSearchExtension);
}

void cFileSystem::AddSearchGroupFolder(const cString& group, const cString& folder) {
    AddToSearchGroup(group, folder, kSearchFolder);
}

void cFileSystem::AddToSearchGroup(const cString& group, const cString& item, int32_t kind) {
    const cString form = kind == kSearchFolder ? FolderForm(item) : Lowered(item);
    auto target = std::find_if(searchGroups.begin(), searchGroups.end(),
                               [&](const SearchGroup& g) { return g.name.EqualsNoCaseStr(group); });
    if (target == searchGroups.end()) target = searchGroups.insert(target, SearchGroup{Lowered(group), {}, {}});
    std::vector<cString>& list = kind == kSearchFolder ? target->folders : target->extensions;
    for (const cString& existing : list)
        if (existing.EqualsNoCaseStr(form)) return;
    list.push_back(form);
}

void cFileSystem::RemoveFromSearchGroup(const cString& group, const cString& item, int32_t kind) {
    const cString form = kind == kSearchFolder ? FolderForm(item) : Lowered(item);
    for (auto it = searchGroups.begin(); it != searchGroups.end(); ++it) {
        if (!it->name.EqualsNoCaseStr(group)) continue;
        std::vector<cString>& list = kind == kSearchFolder ? it->folders : it->extensions;
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
            if (entry->EqualsNoCaseStr(form)) {
                list.erase(entry);
                break;
            }
        }
        if (it->folders.empty() && it->extensions.empty()) searchGroups.erase(it);
        return;
    }
}

const SearchGroup* cFileSystem::FindSearchGroup(const cString& name) const {
    for (const SearchGroup& group : searchGroups)
        if (group.name.EqualsNoCaseStr(name)) return &group;
    return nullptr;
}

const SearchGroup* cFileSystem::FindGroupForExtension(const cString& extension) const {
    for (const SearchGroup& group : searchGroups)
        for (const cString& x : group.extensions)
            if (x.EqualsNoCaseStr(extension)) return &group;
    return nullptr;
}

// Redirects and content variants.

void cFileSystem::AddRedirect(const cString& name, const cString& newName) {
    Redirect redirect{name, newName};
    CleanPathName(redirect.name);
    CleanPathName(redirect.newName);
    redirects.push_back(std::move(redirect));
}

void cFileSystem::ClearRedirects() {
    redirects.clear();
}

const cString* cFileSystem::FindRedirect(const cString& name) const {
    for (const Redirect& redirect : redirects)
        if (redirect.name.EqualsNoCaseStr(name)) return &redirect.newName;
    return nullptr;
}

void cFileSystem::ApplyRedirect(cString& name) const {
    if (const cString* target = FindRedirect(name)) name = *target;
}

void cFileSystem::AddContentName(const cString& package) {
    contentNames.push_back(package);
}

void cFileSystem::RemoveContentName(const cString& package) {
    std::erase_if(contentNames, [&](const cString& name) { return name.EqualsNoCaseStr(package); });
}

void cFileSystem::GetContentFileName(const cString& name, std::vector<cString>& variants) {
    const int32_t lastSlash = name.FindLastOf("/", name.Length() - 1);
    const char* dotAt = std::strchr(name.CStr() + (lastSlash > 0 ? lastSlash : 0), '.');
    const int32_t dot = dotAt ? static_cast<int32_t>(dotAt - name.CStr()) : name.Length();
    const cString stem = name.Mid(0, dot);
    const cString suffix = name.Mid(dot, name.Length());
    bool first = true;
    for (const cString& package : contentNames) {
        const cString candidate = Join3(stem, "_", package).Concat(suffix);
        if (!FileExists(candidate)) continue;
        if (first) DebugPrintf("Content file name for %s", name.CStr());
        first = false;
        DebugPrintf("              %s", candidate.CStr());
        variants.push_back(candidate);
    }
}
