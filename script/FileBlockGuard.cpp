#include "script/FileBlockGuard.h"

#include "files/FileSystem.h"

cFileBlockGuard::cFileBlockGuard() {
    const cFileSystem* fileSystem = GetFileSystem();
    depth = fileSystem ? fileSystem->BlockDepth() : 0;
}

cFileBlockGuard::~cFileBlockGuard() {
    cFileSystem* fileSystem = GetFileSystem();
    if (fileSystem && fileSystem->BlockDepth() > depth) fileSystem->EndFileBlock(cString());
}
