#pragma once
// What the fuzz targets share: a file system whose only device at the start is the file store, so
// a target hands its input to a reader under a file name without touching the disk.
#include "files/FileStore.h"
#include "files/FileSystem.h"
#include "files/MemoryFile.h"

#include <cstddef>
#include <cstdint>

// The process's file system with the file store mounted at its root; made on first use and owned
// by the singleton registry.
inline cFileSystem& FuzzFileSystem() {
    static cFileSystem* fileSystem = [] {
        auto* made = new cFileSystem();
        made->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
        made->Mount("filestore", ".", 300, false, -1);
        return made;
    }();
    return *fileSystem;
}

// Stores a copy of the bytes under name in the file store, in place of what it held.
inline void StoreInput(const char* name, const uint8_t* data, size_t size) {
    FuzzFileSystem();
    static const uint8_t kNothing = 0;
    cFileStore* store = GetFileStore();
    store->RemoveFile(name);
    cRefPtr<cMemoryFile> file;
    file.Attach(MemoryFileFromBytes(size ? data : &kNothing, static_cast<int32_t>(size)));
    store->AddFile(name, file.Get());
}
