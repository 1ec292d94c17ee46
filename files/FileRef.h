#pragma once
// Holds one open file for the life of a scope or an object: opening asks the file system, and the
// file is released when the holder re-opens or ends.
#include "core/RefCounted.h"
#include "files/File.h"
#include "files/FileSystem.h"

class cFileRef {
public:
    cFileRef() = default;
    cFileRef(const cString& name, uint32_t mode) { Open(name, mode); }

    // Releases the held file, then opens name; false (holding nothing) when the open fails.
    bool Open(const cString& name, uint32_t mode) {
        file.Reset();
        if (cFileSystem* fileSystem = GetFileSystem()) file.Attach(fileSystem->OpenFile(name, mode));
        return static_cast<bool>(file);
    }

    cFile* Get() const { return file.Get(); }
    cFile* operator->() const { return file.Get(); }
    explicit operator bool() const { return static_cast<bool>(file); }

private:
    cRefPtr<cFile> file;
};
