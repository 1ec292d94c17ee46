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

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view View(const cString& s) {
    return {s.CStr(), static_cast<size_t>(s.Length())};
}

} // namespace

size_t cPakArchive::cNoCaseHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-cased bytes.
    uint64_t hash = 14695981039346656037ull;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(LowerAscii(c))) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

bool cPakArchive::cNoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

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
        index.emplace(std::string(View(entry.name)), static_cast<int32_t>(&entry - entries.data()));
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
    auto it = index.find(View(name));
    return it == index.end() ? -1 : it->second;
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
    cMemoryFile* memory = nullptr;
    if (!entry.packed) {
        memory = cFile::ReadRangeToMemory(file.Get(), offset, static_cast<int32_t>(entry.size));
    } else {
        cRefPtr<cInflateFile> inflater;
        inflater.Attach(cInflateFile::Create(file.Get(), offset, entry.packedSize, entry.size));
        // A stream that yields less than the entry's size fails the open: no entry is handed out
        // with a tail that was never written.
        if (inflater) memory = LoadToMemoryFile(inflater.Get());
    }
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
