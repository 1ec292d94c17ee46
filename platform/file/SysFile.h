#pragma once
// An open operating-system file, in place of a Windows file handle: opened by the engine's mode
// word, read, written and positioned with 64-bit offsets, closed when the object ends.
#include <cstdint>

namespace platform {

// Bits of the engine's open mode: bit 0 asks for write access, bits 1-3 pick the creation rule.
constexpr uint32_t kFileModeWrite = 0x1;
constexpr uint32_t kFileModeRuleMask = 0xE;
constexpr uint32_t kFileRuleOpenAlways = 0;
constexpr uint32_t kFileRuleOpenExisting = 2;
constexpr uint32_t kFileRuleCreateAlways = 4;
constexpr uint32_t kFileRuleCreateNew = 6;
constexpr uint32_t kFileRuleTruncateExisting = 8;

class cSysFile {
public:
    cSysFile() = default;
    ~cSysFile() { Close(); }
    cSysFile(const cSysFile&) = delete;
    cSysFile& operator=(const cSysFile&) = delete;
    // Hands the open file over (to a background reader, say); the source is left closed.
    cSysFile(cSysFile&& other) noexcept : descriptor(other.descriptor) { other.descriptor = -1; }
    cSysFile& operator=(cSysFile&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor = other.descriptor;
            other.descriptor = -1;
        }
        return *this;
    }

    // Opens path by the mode word; 0 on success, else the errno of the failure (ENOENT when a folder
    // of the path is missing, EISDIR for a folder, which is never opened as a file). The size at
    // opening goes to *outSize when given.
    int Open(const char* path, uint32_t mode, int64_t* outSize = nullptr);
    void Close();
    bool IsOpen() const { return descriptor >= 0; }

    // Reads up to count bytes, retrying partial transfers; the bytes transferred, and in *error the
    // errno of a failure (0 when the end of the file ended the read).
    uint64_t Read(void* buffer, uint64_t count, int* error);
    uint64_t Write(const void* buffer, uint64_t count, int* error);
    // Moves to offset from the start (origin 0), the current position (1) or the end (2); the new
    // position, or -1 on failure (which leaves the position unchanged).
    int64_t Seek(int64_t offset, int origin);
    // Flushes what was written to the disk itself; 0, or the errno of the failure.
    int Sync();

private:
    int descriptor = -1;
};

} // namespace platform
