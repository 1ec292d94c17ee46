#include "files/StreamArchive.h"
#include "core/DebugLog.h"
#include "core/helpers/LittleEndian.h"
#include "files/FileRef.h"
#include "files/InflateFile.h"
#include "files/MemoryFile.h"
#include "files/PathName.h"
#include "files/TableCursor.h"

#include <cstring>
#include <memory>
#include <new>
#include <strings.h>
#include <zlib.h>

namespace {

// The check runs over the data in blocks of this size.
constexpr uint32_t kCheckBlockSize = 65536;

} // namespace

uint32_t cStreamArchive::CheckValue(const uint8_t* bytes, size_t size, uint32_t check) {
    // zlib keeps its register complemented between calls: passing it the complement of the start
    // value starts the register there, and its answer is the complement of the final register.
    return static_cast<uint32_t>(crc32_z(check, bytes, size));
}

cStreamArchive::cStreamArchive(const cString& path, cFile* file) : cFileArchive(path), file(file) {}

cStreamArchive* cStreamArchive::Create(const cString& path) {
    cFileRef opened(path, cFileArchive::kModeRead);
    if (!opened) return nullptr;
    cStreamArchive* archive = new (std::nothrow) cStreamArchive(path, opened.Get());
    if (archive && !archive->VerifyAndRead()) {
        DebugPrintf("ERROR: Stream archive %s fails its check", path.CStr());
        ReleaseRef(archive);
    }
    return archive;
}

bool cStreamArchive::Verify(const cString& path) {
    cStreamArchive* archive = Create(path);
    const bool passed = archive != nullptr;
    ReleaseRef(archive);
    return passed;
}

bool cStreamArchive::VerifyAndRead() {
    uint8_t header[kHeaderSize];
    if (!file->Seek(0, cFile::kSeekStart) || file->Read(header, kHeaderSize, nullptr) != kHeaderSize ||
        std::memcmp(header, "MSAR", 4) != 0)
        return false;
    const uint32_t tableSize = LoadLe32(header + 8);
    const uint32_t dataSize = LoadLe32(header + 12);
    // The sizes must add up to the file's size exactly, counted in 64 bits where they cannot wrap.
    const int64_t total = int64_t{kHeaderSize} + tableSize + dataSize;
    if (total != file->GetSize64()) return false;
    uint32_t check = CheckValue(header + 8, 8);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kCheckBlockSize]);
    if (!block) return false;
    for (int64_t left = total - kHeaderSize; left > 0;) {
        const uint32_t wanted = static_cast<uint32_t>(std::min<int64_t>(left, kCheckBlockSize));
        if (file->Read(block.get(), wanted, nullptr) != wanted) return false;
        check = CheckValue(block.get(), wanted, check);
        left -= wanted;
    }
    return check == LoadLe32(header + 4) && ReadTable(tableSize, dataSize);
}

bool cStreamArchive::ReadTable(uint32_t tableSize, uint32_t dataSize) {
    // Only the table itself is read: the file may end right after it (no entries, no data).
    if (tableSize > static_cast<uint32_t>(INT32_MAX)) return false;
    cRefPtr<cMemoryFile> table;
    table.Attach(cFile::ReadRangeToMemory(file.Get(), kHeaderSize, static_cast<int32_t>(tableSize)));
    if (!table) return false;
    cTableCursor cursor(table->Buffer()->Data(), tableSize);
    cursor.ExpectTag("TOC", 4);
    const uint16_t count = cursor.ReadU16();
    const int64_t dataStart = int64_t{kHeaderSize} + tableSize;
    entries.clear();
    index.Clear();
    for (uint16_t i = 0; i < count && cursor.Ok(); ++i) {
        sStreamEntry entry;
        cursor.Skip(2);
        const uint32_t position = cursor.ReadU32();
        entry.packedSize = cursor.ReadU32();
        entry.size = cursor.ReadU32();
        entry.packed = cursor.ReadU8() != 0;
        if (!cursor.ReadName(entry.name)) return false;
        entry.position = dataStart + position;
        // The data must lie inside the data area, and the sizes must be ones the data can give.
        const bool sizesAgree =
            entry.packed ? cInflateFile::IsPlausibleSize(entry.packedSize, entry.size) : entry.packedSize == entry.size;
        if (uint64_t{position} + entry.packedSize > dataSize || !sizesAgree ||
            entry.size > static_cast<uint32_t>(INT32_MAX))
            return false;
        index.Add(entry.name, static_cast<int32_t>(entries.size()));
        entries.push_back(std::move(entry));
    }
    return cursor.Ok();
}

cFile* cStreamArchive::OpenFile(const cString& name, uint32_t mode) {
    if (mode & 1) return nullptr;
    return OpenEntry(FindEntry(name));
}

int32_t cStreamArchive::FindEntry(const cString& name) const {
    return index.Find(name);
}

cMemoryFile* cStreamArchive::OpenEntry(int32_t entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int32_t>(entries.size())) return nullptr;
    const sStreamEntry& entry = entries[static_cast<size_t>(entryIndex)];
    cMemoryFile* memory = LoadEntryToMemory(file.Get(), entry.position, entry.packedSize, entry.size, entry.packed);
    if (!memory)
        DebugPrintf("ERROR: Stream archive %s: entry %s cannot be read", SystemPath().CStr(), entry.name.CStr());
    return memory;
}

void cStreamArchive::EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                    std::vector<cString>& names) {
    for (const sStreamEntry& entry : entries)
        if (IsListedName(entry.name, folder, suffix, recurse)) names.push_back(entry.name);
}

cFileArchive* cStreamArchiveFactory::Create(const cString& systemPath, const cString& virtualPath) {
    const int32_t n = systemPath.Length();
    if (n < 5 || strcasecmp(systemPath.CStr() + n - 5, ".msar") != 0) return nullptr;
    return cStreamArchive::Create(systemPath);
}
