#pragma once
// A file that presents the byte range [start, start + length) of another open file, the target,
// as a file of its own: positions are relative to start and the size is the length. Every read,
// write and seek goes to the target. Package readers use it to serve large stored entries straight
// from the package file instead of copying them into memory. The window is a file of its own:
// reads and writes stop at its end (a read there gives 0 bytes, as at the end of any file), and
// seeks are held inside it, so a reader that reads until nothing comes never sees the target's
// bytes beyond the window. It answers kind tests as a plain cFile.
#include "files/File.h"

class cWindowFile : public cFile {
public:
    // Takes over the caller's reference to target, seeks the target to start and places the
    // window's position there. Null for a null target.
    static cWindowFile* Create(cFile* target, int64_t start, int64_t length);

    bool IsValid() override { return target->IsValid(); }
    // Moves to base + offset (base: the window's start, position or end), held to the window, and
    // seeks the target there; false when the position had to be held or the target fails.
    bool Seek(int64_t offset, int32_t origin) override;
    int64_t Tell() override { return current - start; }
    // Both move at most up to the window's end.
    uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    int64_t GetSize64() override { return end - start; }

private:
    cWindowFile(cFile* target, int64_t start, int64_t length);
    // count cut to the bytes left before the window's end.
    uint32_t Limit(uint32_t count) const;

    cRefPtr<cFile> target;
    int64_t start;
    int64_t end;
    // The target's absolute position that the window's position stands for.
    int64_t current;
};
