#include "files/FileStore.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "files/MemoryFile.h"

#include <new>
#include <strings.h>

namespace {

constexpr char kStoreName[] = "filestore";

// The completion of the store's background reads.
void OnStoreReadDone(cMemoryFile* file, const cString& name, const cString& requestName) {
    if (cFileStoreFactory* factory = cFileStoreFactory::Instance()) {
        if (cFileStore* store = factory->Store()) store->OnFileLoaded(name, requestName, file);
    }
}

bool StartsWithNoCase(const cString& text, const cString& prefix) {
    return text.Length() >= prefix.Length() &&
           strncasecmp(text.CStr(), prefix.CStr(), static_cast<size_t>(prefix.Length())) == 0;
}

// True when the first occurrence of suffix (without case) ends at the end of name; an empty
// suffix accepts every name, as the other devices do.
bool FirstOccurrenceEnds(const cString& name, const cString& suffix) {
    const int32_t n = suffix.Length();
    if (n == 0) return true;
    for (int32_t at = 0; at + n <= name.Length(); ++at)
        if (strncasecmp(name.CStr() + at, suffix.CStr(), static_cast<size_t>(n)) == 0) return at + n == name.Length();
    return false;
}

} // namespace

bool cFileStore::cNoCaseLess::operator()(const cString& a, const cString& b) const {
    return strcasecmp(a.CStr(), b.CStr()) < 0;
}

cFileStore::cFileStore() : cFileArchive(kStoreName) {}

cFileStore::~cFileStore() {
    ClearStore();
}

cFile* cFileStore::OpenFile(const cString& name, uint32_t mode) {
    if (mode & 1) return nullptr;
    auto it = files.find(name);
    if (it == files.end()) return nullptr;
    DebugPrintf("cFileStore: opened %s", name.CStr());
    return LoadToMemoryFile(it->second.Get());
}

bool cFileStore::FileExists(const cString& name) {
    return files.count(name) > 0;
}

void cFileStore::EnumerateFiles(const cString& folder, const cString& suffix, bool, std::vector<cString>& names) {
    for (const auto& [name, file] : files)
        if (StartsWithNoCase(name, folder) && FirstOccurrenceEnds(name, suffix)) names.push_back(name);
}

bool cFileStore::ResolveSystemName(cString& name) {
    return FileExists(name);
}

FileDate cFileStore::GetFileDate(const cString& name) {
    if (!FileExists(name)) return {};
    return {-1, -1, -1, -1, -1};
}

bool cFileStore::RequestFile(const cString& name, RequestCallback callback) {
    DebugPrintf("cFileStore::RequestFile entry");
    cFileSystem* fileSystem = GetFileSystem();
    cString found = name;
    const bool exists = fileSystem && fileSystem->FindFile(found);
    DebugPrintf("cFileStore::RequestFile after getfilelocation");
    if (!exists) {
        DebugPrintf("ERROR: cFileStore::RequestFile file %s not found!", name.CStr());
        return false;
    }
    if (files.count(name)) {
        DebugPrintf("WARNING: cFileStore::RequestFile : File %s already in cFileStore", name.CStr());
        return true;
    }
    if (pending.count(name)) {
        DebugPrintf("WARNING: cFileStore::RequestFile : File %s already requested!", name.CStr());
        return true;
    }
    pending.emplace(name, callback);
    if (!fileSystem->OpenFileOverlapped(found, name, OnStoreReadDone, kModeRead)) {
        DebugPrintf("ERROR: cFileStore::RequestFile Overlapped load failed on %s !", name.CStr());
        pending.erase(name);
        fileSystem->ReportFileError(-1);
        return false;
    }
    return true;
}

void cFileStore::OnFileLoaded(const cString& name, const cString& requestName, cFile* file) {
    // The request is settled before its requester hears of it, so the requester may ask again.
    RequestCallback callback = nullptr;
    auto it = pending.find(requestName);
    if (it != pending.end()) {
        callback = it->second;
        pending.erase(it);
    }
    if (file) {
        AddFile(name, file);
    } else {
        DebugPrintf("ERROR: cFileStore::OnFileLoaded load of %s failed!", name.CStr());
    }
    if (callback) callback(name, requestName);
}

void cFileStore::AddFile(const cString& name, cFile* file) {
    if (!file) return;
    if (files.count(name)) {
        DebugPrintf("WARNING: cFileStore::AddFile: File %s added twice to cFileStore", name.CStr());
        return;
    }
    files.emplace(name, cRefPtr<cFile>(file));
}

bool cFileStore::AddFileByName(const cString& name, uint32_t mode) {
    cFileSystem* fileSystem = GetFileSystem();
    cRefPtr<cFile> file;
    if (fileSystem) file.Attach(fileSystem->OpenFile(name, mode));
    cRefPtr<cMemoryFile> memory;
    if (file) memory.Attach(LoadToMemoryFile(file.Get()));
    if (!memory) {
        DebugPrintf("ERROR: cFileStore::AddFileByName file %s cannot be read!", name.CStr());
        return false;
    }
    AddFile(name, memory.Get());
    return true;
}

void cFileStore::RemoveFile(const cString& name) {
    auto it = files.find(name);
    if (it == files.end()) {
        DebugPrintf("WARNING: cFileStore::RemoveFile: remove file %s not in store!", name.CStr());
        return;
    }
    DebugPrintf("cFileStore::RemoveFile: %s removed!", it->first.CStr());
    files.erase(it);
}

void cFileStore::RemoveFileObject(cFile* file) {
    for (auto it = files.begin(); it != files.end();) {
        if (it->second.Get() != file) {
            ++it;
            continue;
        }
        DebugPrintf("cFileStore::RemoveFile: %s removed!", it->first.CStr());
        it = files.erase(it);
    }
}

void cFileStore::ClearStore() {
    for (auto it = files.begin(); it != files.end(); it = files.erase(it)) {
        const int32_t count = it->second->RefCount();
        if (count != 1)
            DebugPrintf("WARNING: cFileStore::ClearStore: remove file %s with refcount %d! Possible error!",
                        it->first.CStr(), count);
    }
}

void cFileStore::Dump() {
    DebugPrintf("cFileStore:");
    for (const auto& [name, file] : files)
        DebugPrintf("  %s", name.CStr());
}

cFileStoreFactory::cFileStoreFactory() {
    store.Attach(new (std::nothrow) cFileStore());
}

cFileArchive* cFileStoreFactory::Create(const cString& systemPath, const cString&) {
    if (!store || systemPath.Length() == 0 || !systemPath.EqualsNoCase(kStoreName)) return nullptr;
    store->AddRef();
    return store.Get();
}

cFileStore* GetFileStore() {
    cFileStoreFactory* factory = cFileStoreFactory::GetOrCreate();
    return factory ? factory->Store() : nullptr;
}
