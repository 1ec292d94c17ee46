#pragma once
// The content of a ".mpkg" content package: a ZIP archive stored scrambled as a whole. The reader
// loads the package into memory, unscrambles it and reads the ZIP directory; entries are then
// served out of that one unscrambled copy, stored ones as they lie and deflated ones inflated.
//
// The ZIP may follow other bytes (a stub in front of it): every offset the archive stores counts
// from where the ZIP starts, found as the end record's position less the directory's size and
// offset. Everything read from the package is checked against its bounds; entries whose names
// could climb out of a folder, and folders themselves, are left out.
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/EntryIndex.h"
#include "files/MemoryFile.h"

#include <cstdint>
#include <vector>

struct sPackageEntry {
    cString name;
    // Where the entry's local header lies in the package.
    int64_t localHeaderPosition = 0;
    // The data follows the local header, whose lengths are read at the entry's first open.
    bool dataOffsetKnown = false;
    int64_t dataOffset = 0;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint32_t crc = 0;
};

class cPackageReader {
public:
    // ZIP compression methods read: stored and deflated.
    static constexpr uint16_t kMethodStored = 0;
    static constexpr uint16_t kMethodDeflated = 8;
    // Stored entries above this size are served through a window over the package content, not
    // copied.
    static constexpr uint32_t kMaxStoredCopy = 262144;

    // Turns package bytes into ZIP bytes and back: applying it twice gives the bytes back.
    static void Scramble(uint8_t* bytes, size_t size);

    // Loads the package at path through the file system, unscrambles it and reads its directory;
    // false when it cannot be opened or is no sound ZIP archive.
    bool Open(const cString& path);
    // Reads the directory of ZIP bytes already unscrambled (the reader keeps a reference).
    bool OpenContent(cMemoryFile* zip);

    // The index of the first entry of that name (without case), or -1.
    int32_t FindEntry(const cString& name) const;
    // The entry's content in a new file with one reference; null for a bad index, a method other
    // than stored and deflated, encrypted entries and data that is damaged or outside the package.
    cFile* OpenEntry(int32_t entryIndex);

    const std::vector<sPackageEntry>& Entries() const { return entries; }
    const cString& Path() const { return path; }
    // Bytes in front of the ZIP.
    int64_t BaseOffset() const { return baseOffset; }
    // The end record's position; -1 when none was found.
    int64_t EndRecordPosition() const { return endRecordPosition; }

private:
    bool ReadDirectory();
    // Finds the end record among the last bytes of the package.
    bool FindEndRecord();
    // Reads the local header on the entry's first open; false when it is not sound.
    bool LocateData(sPackageEntry& entry);
    const uint8_t* Bytes() const { return content->Buffer()->Data(); }

    cString path;
    cRefPtr<cMemoryFile> content;
    int64_t packageSize = 0;
    uint32_t entryCount = 0;
    int64_t baseOffset = 0;
    int64_t endRecordPosition = -1;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    std::vector<sPackageEntry> entries;
    cEntryIndex index;
};
