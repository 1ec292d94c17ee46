#pragma once
// The file system of this platform: the one that registers the folder device's factory first.
#include "files/FileSystem.h"

class cFileSystemX86 : public cFileSystem {
public:
    cFileSystemX86();
};
