#pragma once
// A stream archive (".msar") mounted as a device: a table of entries, each stored as it is or as a
// raw deflate stream, behind a header that carries a check value over the whole rest of the file.
// Archives are mounted only when the check passes (see Verify); opening an entry yields a memory
// file of its whole content, already inflated.
//
// Layout (little-endian, unaligned): {"MSAR", u32 check value, u32 table size T, u32 data size D},
// then T bytes of table: "TOC\0", u16 entry count and the entries {u16 reserved, u32 position
// counted from the data's start, u32 packed size, u32 size, u8 packed flag, name field (a byte
// length L and L bytes of name and zero byte)}; then the D bytes of data. The file is exactly
// 16 + T + D bytes long. The check value is the complement of a CRC-32 register (reflected
// polynomial 0xEDB88320) that starts at kCheckStart and runs over every byte from offset 8 on.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "files/EntryIndex.h"
#include "files/FileArchive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cMemoryFile;

struct sStreamEntry {
    cString name;
    uint32_t size = 0;
    uint32_t packedSize = 0;
    bool packed = false;
    // The file offset of the data.
    int64_t position = 0;
};

class cStreamArchive : public cFileArchive {
public:
    // The CRC register's start value, shared by every writer and reader of stream archives.
    static constexpr uint32_t kCheckStart = 0x4D534152;
    static constexpr uint32_t kHeaderSize = 16;

    // The check value of bytes: CheckValue(CheckValue(a), b) is the check value of a followed by b.
    static uint32_t CheckValue(const uint8_t* bytes, size_t size, uint32_t check = ~kCheckStart);

    // The archive at path (a name of the file system) with its table read, when its check passes;
    // null otherwise, and when it cannot be opened.
    static cStreamArchive* Create(const cString& path);
    // Whether the archive at path passes its check.
    static bool Verify(const cString& path);

    // Null for write modes and names the archive does not hold.
    cFile* OpenFile(const cString& name, uint32_t mode) override;
    bool FileExists(const cString& name) override { return FindEntry(name) >= 0; }
    // Entry names in table order that pass IsListedName.
    void EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                        std::vector<cString>& names) override;
    bool ResolveSystemName(cString&) override { return false; }
    FileDate GetFileDate(const cString&) override { return {}; }

    // The index of the first entry of that name (without case), or -1.
    int32_t FindEntry(const cString& name) const;
    // A memory file of the entry's content; null for an index outside the table or data that
    // cannot be read or inflated in full.
    cMemoryFile* OpenEntry(int32_t entryIndex);
    const std::vector<sStreamEntry>& Entries() const { return entries; }

protected:
    ~cStreamArchive() override = default;

private:
    cStreamArchive(const cString& path, cFile* file);
    // Checks the header, the sizes and the check value, then reads the table.
    bool VerifyAndRead();
    bool ReadTable(uint32_t tableSize, uint32_t dataSize);

    cRefPtr<cFile> file;
    std::vector<sStreamEntry> entries;
    cEntryIndex index;
};

// Accepts system paths of at least five characters that end in ".msar" (without case) and whose
// archive passes its check.
class cStreamArchiveFactory : public cFileArchiveFactory, public cSingleton<cStreamArchiveFactory> {
public:
    cFileArchive* Create(const cString& systemPath, const cString& virtualPath) override;
};
