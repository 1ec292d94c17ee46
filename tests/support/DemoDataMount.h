#pragma once
// The demo data mounted as the game mounts it, with the shader folders a drawing test reads its
// shaders from. The file system is owned by the singleton registry.
#include "support/TestPaths.h"
#include "files/FileSystemX86.h"

#include <initializer_list>

inline cFileSystemX86* MountDemoData(std::initializer_list<const char*> shaderFolders) {
    auto* files = new cFileSystemX86;
    files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
    files->AddSearchGroupExtension("shaderfx", "shfx");
    for (const char* folder : shaderFolders)
        files->AddSearchGroupFolder("shaderfx", folder);
    return files;
}
