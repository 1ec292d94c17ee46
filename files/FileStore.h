#pragma once
// Whole files kept in memory under their names and served as a mounted device ("filestore", at
// priority 300, so a stored file is found before any copy on disk or in an archive). Files enter
// by name at once (AddFileByName, AddFile) or by a background request whose completion arrives in
// the file system's Tick; each user removes its files when done. Every open hands out a new memory
// file over the stored data, so many readers share one loaded copy. Names are keys without regard
// to case. Main thread only.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "files/FileArchive.h"

#include <map>

class cFileStore : public cFileArchive {
public:
    // Told when a requested file has been loaded: name is the name the file is stored under (the
    // name the file system found), requestName the name that was asked for. When the load failed
    // nothing is stored under name, which the requester finds absent.
    using RequestCallback = void (*)(const cString& name, const cString& requestName);

    cFileStore();

    // Stored files open for reading only.
    cFile* OpenFile(const cString& name, uint32_t mode) override;
    bool FileExists(const cString& name) override;
    // Stored names below folder that end with suffix (the recurse flag plays no part).
    void EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                        std::vector<cString>& names) override;
    bool ResolveSystemName(cString& name) override;
    // -1 in every field for a stored name, zero otherwise.
    FileDate GetFileDate(const cString& name) override;

    // Starts loading name (as FindFile finds it) into the store in the background. False when the
    // file is not found or the load cannot start; true without a new load (and without a callback)
    // when the name is stored or requested already.
    bool RequestFile(const cString& name, RequestCallback callback);
    // The completion of a request: stores file (when it arrived) and calls the requester.
    void OnFileLoaded(const cString& name, const cString& requestName, cFile* file);
    // Stores one reference to file; a name stored already keeps its entry.
    void AddFile(const cString& name, cFile* file);
    // Opens name through the file system and stores a memory copy; false when it cannot be read.
    bool AddFileByName(const cString& name, uint32_t mode);
    // Drops the store's reference; memory files opened from it stay readable.
    void RemoveFile(const cString& name);
    void RemoveFileObject(cFile* file);
    // Drops every entry, reporting those that someone still holds.
    void ClearStore();
    // Reports every stored name to the diagnostic log.
    void Dump();

    int32_t StoredCount() const { return static_cast<int32_t>(files.size()); }
    bool IsRequested(const cString& name) const { return pending.count(name) > 0; }

protected:
    ~cFileStore() override;

private:
    struct cNoCaseLess {
        bool operator()(const cString& a, const cString& b) const;
    };

    std::map<cString, cRefPtr<cFile>, cNoCaseLess> files;
    std::map<cString, RequestCallback, cNoCaseLess> pending;
};

// The store's device factory, which keeps the one store of the process: mounting "filestore"
// mounts it, and no other name yields it.
class cFileStoreFactory : public cFileArchiveFactory, public cSingleton<cFileStoreFactory> {
public:
    cFileStoreFactory();

    cFileArchive* Create(const cString& systemPath, const cString& virtualPath) override;
    cFileStore* Store() const { return store.Get(); }

private:
    cRefPtr<cFileStore> store;
};

// The store, created on first use.
cFileStore* GetFileStore();
