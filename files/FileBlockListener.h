#pragma once
// Told when a file block begins and ends (see cFileSystem::BeginFileBlock). The file system does
// not own its listener: a listener that ends before the file system takes itself off it.
#include "core/String.h"

class cFileBlockListener {
public:
    virtual void OnBlockBegin(const cString& name) = 0;
    virtual void OnBlockEnd(const cString& name) = 0;

protected:
    ~cFileBlockListener() = default;
};
