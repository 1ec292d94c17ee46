#pragma once
// A file that presents the byte range [start, start + length) of another open file, the target,
// as a file of its own: positions are relative to start and the size is the length. Every read,
// write and seek goes to the target. Package readers use it to serve large stored entries straight
// from the package file instead of copying them into memory. Reads are not cut at the window's
// end; the readers stay inside their entries. It answers kind tests as a plain cFile.
#include "files/File.h"

class cWindowFile : public cFile {
public:
    // Takes over the caller's reference to target, seeks the target to start and places the
    // window's position there. Null for a null target.
    static cWindowFile* Create(cFile* target, int64_t start, int64_t length);

    bool IsValid() override { return target->IsValid(); }
    // Moves to base + offset (base: the window's start, position or end) and seeks the target
    // there; the target's answer.
    bool Seek(int64_t offset, int32_t origin) override;
    int64_t Tell() override { return current - start; }
    uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    int64_t GetSize64() override { return end - start; }

private:
    cWindowFile(cFile* target, int64_t start, int64_t length);

    cRefPtr<cFile> target;
    int64_t start;
    int64_t end;
    // The target's absolute position that the window's position stands for.
    int64_t current;
};
