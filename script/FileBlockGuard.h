#pragma once
// Closes a file block that a script call opened and left open: it notes the file system's block
// depth when made, and when it ends with the depth grown it ends the innermost block once.
#include <cstdint>

class cFileBlockGuard {
public:
    cFileBlockGuard();
    virtual ~cFileBlockGuard();
    cFileBlockGuard(const cFileBlockGuard&) = delete;
    cFileBlockGuard& operator=(const cFileBlockGuard&) = delete;

private:
    int32_t depth;
};
