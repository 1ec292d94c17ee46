#pragma once
// An open file: what every open of the virtual file system hands out, whether the bytes come from
// a folder on disk, an archive entry or memory. Readers of every format work through these
// operations, so one reader serves loose files, archive entries and memory copies alike.
//
// Subclasses supply IsValid, Seek, Tell, Read, Write and GetSize64; the typed reads and writes
// are built once here on Read and Write. Multi-byte values are little-endian. Nothing raises an
// error: a read reports the bytes it delivered through its optional out count, and a typed value
// is meaningful only when that count equals the value's size (a short typed read gives 0).
#include "core/ByteStream.h"
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/classes/Root.h"

#include <cstdint>

class cMemoryFile;

class cFile : public cRefCounted, public cRoot, public cByteStream {
    DECLARE_CLASS_INFO()

public:
    // Origins of Seek.
    static constexpr int32_t kSeekStart = 0;
    static constexpr int32_t kSeekCurrent = 1;
    static constexpr int32_t kSeekEnd = 2;
    // The longest string that ReadString pads with blanks when the file ends early: a longer
    // declared length must be held by the file in full.
    static constexpr uint32_t kMaxPaddedString = 1u << 20;

    virtual bool IsValid() = 0;
    virtual bool Seek(int64_t offset, int32_t origin) = 0;
    virtual int64_t Tell() = 0;
    // Reads up to count bytes; returns the count delivered, also stored in *outCount when given.
    uint32_t Read(void* buffer, uint32_t count, uint32_t* outCount = nullptr) override = 0;
    uint32_t Write(const void* buffer, uint32_t count, uint32_t* outCount = nullptr) override = 0;
    int64_t GetSize64() override = 0;

    // The low 32 bits of the size; the high half goes to *outHigh when given.
    uint32_t GetSize(uint32_t* outHigh = nullptr);

    int32_t ReadInt32(uint32_t* outCount = nullptr);
    uint32_t ReadUInt32(uint32_t* outCount = nullptr);
    int16_t ReadInt16(uint32_t* outCount = nullptr);
    uint16_t ReadUInt16(uint32_t* outCount = nullptr);
    float ReadFloat(uint32_t* outCount = nullptr);
    // A 32-bit length n, then n bytes. When the file ends early the string still has length n and
    // ends in blanks, for lengths up to kMaxPaddedString; a longer length that the rest of the file
    // cannot hold gives the empty string. The out count is 4 plus the bytes read.
    cString ReadString(uint32_t* outCount = nullptr);
    cString& ReadStringInto(cString& s, uint32_t* outCount = nullptr);
    // Every remaining byte, zero bytes included.
    cString ReadToEnd(uint32_t* outCount = nullptr);

    void WriteInt32(int32_t value, uint32_t* outCount = nullptr);
    void WriteUInt32(uint32_t value, uint32_t* outCount = nullptr);
    void WriteFloat(float value, uint32_t* outCount = nullptr);
    // The characters only: no length, no terminator.
    void WriteText(const cString& text, uint32_t* outCount = nullptr);
    // What ReadString reads: the 32-bit length, then the characters. The out count is that of the
    // last write.
    void WriteString(const cString& text, uint32_t* outCount = nullptr);

    // A memory file over a copy of count bytes at position; null for a null file, a failed seek or
    // a short read.
    static cMemoryFile* ReadRangeToMemory(cFile* file, int64_t position, int32_t count);

protected:
    cFile() = default;
    ~cFile() override = default;
};
