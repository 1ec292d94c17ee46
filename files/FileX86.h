#pragma once
// The file that the folder device hands out: an operating-system file with its position and the
// size it had when it was opened.
#include "files/File.h"
#include "platform/file/SysFile.h"

class cFileX86 : public cFile {
    DECLARE_CLASS_INFO()

public:
    // A new, closed file with one reference; null when memory runs out.
    static cFileX86* Acquire();

    // Opens path by the mode word (bit 0 write; bits 1-3 the creation rule). A write whose folders
    // are missing creates them and tries once more. Failures are logged as "Error code=%d(%s)".
    bool Open(const char* path, uint32_t mode);

    bool IsValid() override { return handle.IsOpen(); }
    bool Seek(int64_t offset, int32_t origin) override;
    int64_t Tell() override { return position; }
    // A failed read tells the file system's file-error hook, and still reports what arrived.
    uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override;
    int64_t GetSize64() override { return size; }

private:
    cFileX86() = default;
    ~cFileX86() override = default;

    platform::cSysFile handle;
    int64_t position = 0;
    int64_t size = 0;
};
