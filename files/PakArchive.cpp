#include "files/PakArchive.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "files/FileSystem.h"
#include "files/InflateFile.h"
#include "files/MemoryFile.h"
#include "files/PathName.h"
#include "files/TableCursor.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace {

constexpr int64_t kHeaderSize = 16;
constexpr int64_t kTagSize = 4;
// Tables are read whole into memory: a larger one is refused rather than allocated.
constexpr uint64_t kMaxTableSize = 256u << 20;
constexpr char kExtension[] = ".mpak";

} // namespace

cPakArchive* cPakArchive::Create(const cString& systemPath) {
    DebugPrintf("+PAK begin %s", systemPath.CStr());
    cFileSystem* fileSystem = GetFileSystem();
    cRefPtr<cFile> file;
    if (fileSystem) file.Attach(fileSystem->OpenFile(systemPath, cFileArchive::kModeRead));
    if (!file) {
        DebugPrintf("ERROR: cPakArchive %s: the archive file cannot be opened", systemPath.CStr());
        return nullptr;
    }
    return CreateFromFile(systemPath, file.Get());
}

cPakArchive* cPakArchive::CreateFromFile(const cString& systemPath, cFile* file) {
    if (!file) return nullptr;
    cRefPtr<cPakArchive> archive;
    archive.Attach(new (std::nothrow) cPakArchive(systemPath, file));
    if (!archive || !archive->ReadTable()) return nullptr;
    return archive.Detach();
}

cPakArchive::cPakArchive(const cString& systemPath, cFile* file) : cFileArchive(systemPath), file(file) {}

cPakArchive::~cPakArchive() {
    DebugPrintf("-PAK");
}

bool cPakArchive::Refuse(const char* reason) const {
    DebugPrintf("ERROR: cPakArchive %s: %s; the archive is not mounted", SystemPath().CStr(), reason);
    return false;
}

bool cPakArchive::ReadTable() {
    const int64_t fileSize = file->GetSize64();
    uint8_t header[kHeaderSize];
    if (!file->Seek(0, cFile::kSeekStart) || file->Read(header, sizeof(header), nullptr) != sizeof(header))
        return Refuse("the file is shorter than a header");
    cTableCursor head(header, sizeof(header));
    if (!head.ExpectTag("MPAK", kTagSize)) return Refuse("wrong magic");
    const uint64_t sizeA = head.ReadU32();
    const uint64_t sizeB = head.ReadU32();
    const uint16_t entryCount = head.ReadU16();
    const uint16_t groupCount = head.ReadU16();
    const uint64_t tableSize = sizeA + sizeB + kTagSize;
    if (tableSize > kMaxTableSize || kHeaderSize + static_cast<int64_t>(tableSize) > fileSize)
        return Refuse("the table runs past the end of the file");
    // Data positions count from the "RAWD" tag; the data itself starts after it.
    const int64_t origin = kHeaderSize + static_cast<int64_t>(sizeA + sizeB);
    const int64_t dataStart = origin + kTagSize;

    std::vector<uint8_t> table(tableSize);
    if (file->Read(table.data(), static_cast<uint32_t>(tableSize), nullptr) != tableSize)
        return Refuse("the table cannot be read");
    cTableCursor cursor(table.data(), table.size());
    if (!cursor.ExpectTag("TOC\0", kTagSize)) return Refuse("the TOC tag is missing");

    entries.resize(entryCount);
    for (cPakEntry& entry : entries) {
        cursor.Skip(2);
        entry.packedSize = cursor.ReadU32();
        entry.size = cursor.ReadU32();
        entry.packed = cursor.ReadU8() != 0;
        cursor.ReadName(entry.name);
        const uint16_t copies = cursor.ReadU16();
        if (!cursor.Ok() || cursor.Remaining() / 4 < copies) return Refuse("an entry is cut short or badly named");
        entry.offsets.reserve(copies);
        for (uint16_t i = 0; i < copies; ++i) {
            const int64_t offset = origin + cursor.ReadU32();
            if (offset < dataStart || offset + entry.packedSize > fileSize)
                return Refuse("an entry lies outside the archive's data");
            entry.offsets.push_back(offset);
        }
        if (!entry.packed && entry.packedSize != entry.size) return Refuse("a stored entry's sizes disagree");
        if (entry.size > kMaxEntrySize ||
            (entry.packed && !cInflateFile::IsPlausibleSize(entry.packedSize, entry.size)))
            return Refuse("an entry declares more than its data can hold");
        index.Add(entry.name, static_cast<int32_t>(&entry - entries.data()));
    }
    if (!cursor.ExpectTag("STOC", kTagSize)) return Refuse("the STOC tag is missing");

    aliasGroups.resize(groupCount);
    for (cPakAliasGroup& group : aliasGroups) {
        cursor.ReadName(group.name);
        const uint16_t aliasCount = cursor.ReadU16();
        if (!cursor.Ok() || cursor.Remaining() / 3 < aliasCount) return Refuse("an alias group is cut short");
        group.aliases.resize(aliasCount);
        for (cString& alias : group.aliases)
            if (!cursor.ReadName(alias)) return Refuse("an alias is cut short or badly named");
    }
    if (!cursor.ExpectTag("RAWD", kTagSize) || cursor.Remaining() != 0)
        return Refuse("the RAWD tag does not end the table");
    return true;
}

int32_t cPakArchive::FindEntry(const cString& name) const {
    return index.Find(name);
}

cFile* cPakArchive::OpenFile(const cString& name, uint32_t mode) {
    if (mode & 1) return nullptr;
    int32_t deviceId = DeviceId();
    cFileSystem* fileSystem = GetFileSystem();
    if (fileSystem) {
        if (deviceId == -1 && std::strstr(name.CStr(), "_0000")) deviceId = fileSystem->GetDeviceId(name);
        fileSystem->SetLastDeviceId(deviceId);
    }
    DebugPrintf(">PAK open %s deviceid:%d", name.CStr(), deviceId);
    const bool again = lastOpened > 0 && entries[static_cast<size_t>(lastOpened)].name.EqualsNoCaseStr(name);
    return OpenEntry(again ? lastOpened : FindEntry(name));
}

cMemoryFile* cPakArchive::OpenEntry(int32_t entryIndex) {
    if (entryIndex < 0 || entryIndex >= EntryCount()) return nullptr;
    lastOpened = entryIndex;
    const cPakEntry& entry = entries[static_cast<size_t>(entryIndex)];
    if (entry.offsets.empty()) return nullptr;
    const int64_t here = file->Tell();
    int64_t offset = entry.offsets.front();
    for (int64_t copy : entry.offsets) {
        if (copy >= here) {
            offset = copy;
            break;
        }
    }
    cMemoryFile* memory = LoadEntryToMemory(file.Get(), offset, entry.packedSize, entry.size, entry.packed);
    if (!memory) DebugPrintf("ERROR: cPakArchive %s: entry %s cannot be read", SystemPath().CStr(), entry.name.CStr());
    return memory;
}

void cPakArchive::EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                 std::vector<cString>& names) {
    for (const cPakEntry& entry : entries)
        if (IsListedName(entry.name, folder, suffix, recurse)) names.push_back(entry.name);
}

bool cPakArchive::FindFile(const cString& name, cString& found) {
    for (const cPakAliasGroup& group : aliasGroups) {
        for (const cString& alias : group.aliases) {
            if (alias.EqualsNoCaseStr(name)) {
                found = group.name;
                return true;
            }
        }
    }
    return false;
}

cFileArchive* cPakArchiveFactory::Create(const cString& systemPath, const cString&) {
    const int32_t n = systemPath.Length();
    const int32_t extension = static_cast<int32_t>(sizeof(kExtension)) - 1;
    if (n < extension || strcasecmp(systemPath.CStr() + n - extension, kExtension) != 0) return nullptr;
    {
        cLockGuard guard(lock);
        if (preopened) return preopened.Detach();
    }
    return cPakArchive::Create(systemPath);
}

void cPakArchiveFactory::SetPreopenedArchive(const cString& path) {
    cLockGuard guard(lock);
    if (path.Length() == 0) {
        preopened.Reset();
        return;
    }
    preopened.Attach(cPakArchive::Create(path));
}
