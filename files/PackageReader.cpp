#include "files/PackageReader.h"
#include "core/DebugLog.h"
#include "core/helpers/LittleEndian.h"
#include "files/FileArchive.h"
#include "files/FileRef.h"
#include "files/InflateFile.h"
#include "files/WindowFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <zlib.h>

namespace {

// The ZIP records read, with the sizes of their fixed parts.
constexpr uint32_t kEndRecordSignature = 0x06054B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr int64_t kEndRecordSize = 22;
constexpr int64_t kCentralHeaderSize = 46;
constexpr int64_t kLocalHeaderSize = 30;
constexpr int64_t kMaxCommentLength = 0xFFFF;
constexpr uint16_t kFlagEncrypted = 1;

// The scrambler's key stream: xorshift32 from a fixed seed, four bytes a step.
constexpr uint32_t kScrambleSeed = 0x6D706B67;

// A name that stays inside the folder it is listed in: not empty, not a folder, not absolute, with
// no drive, no zero byte and no ".." segment.
bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

cString MakeString(const uint8_t* bytes, size_t length) {
    cString s;
    if (length > 0 && s.Resize(static_cast<int32_t>(length), false)) std::memcpy(s.Data(), bytes, length);
    return s;
}

uint32_t Crc(const uint8_t* bytes, uint32_t size) {
    return static_cast<uint32_t>(crc32(0, bytes, size));
}

} // namespace

void cPackageReader::Scramble(uint8_t* bytes, size_t size) {
    uint32_t state = kScrambleSeed;
    for (size_t i = 0; i < size; i += 4) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        for (size_t k = 0; k < 4 && i + k < size; ++k)
            bytes[i + k] ^= static_cast<uint8_t>(state >> (8 * k));
    }
}

bool cPackageReader::Open(const cString& packagePath) {
    path = packagePath;
    cRefPtr<cMemoryFile> loaded;
    {
        cFileRef file(path, cFileArchive::kModeRead);
        if (!file) return false;
        loaded.Attach(LoadToMemoryFile(file.Get()));
    }
    if (!loaded) return false;
    // Into a buffer of its own: the loaded one may be shared (a file of the in-memory store).
    const cByteBuffer* scrambled = loaded->Buffer();
    cRefPtr<cByteBuffer> zip;
    zip.Attach(cByteBuffer::Create(scrambled->Size()));
    if (!zip) return false;
    std::memcpy(zip->Data(), scrambled->Data(), static_cast<size_t>(scrambled->Size()));
    Scramble(zip->Data(), static_cast<size_t>(zip->Size()));
    loaded.Reset();
    cRefPtr<cMemoryFile> unscrambled;
    unscrambled.Attach(cMemoryFile::FromBuffer(zip.Get()));
    return OpenContent(unscrambled.Get());
}

bool cPackageReader::OpenContent(cMemoryFile* zip) {
    content.Assign(zip);
    entries.clear();
    index.Clear();
    endRecordPosition = -1;
    if (!content) return false;
    packageSize = content->GetSize64();
    if (!ReadDirectory()) {
        DebugPrintf("ERROR: Package %s is no sound ZIP archive", path.CStr());
        entries.clear();
        index.Clear();
        return false;
    }
    return true;
}

bool cPackageReader::FindEndRecord() {
    // The end record closes the package, followed only by its comment; the search never looks at
    // a position whose record would run past the end.
    const int64_t lowest = std::max<int64_t>(0, packageSize - kEndRecordSize - kMaxCommentLength);
    for (int64_t position = packageSize - kEndRecordSize; position >= lowest; --position) {
        const uint8_t* record = Bytes() + position;
        if (LoadLe32(record) != kEndRecordSignature) continue;
        const uint32_t size = LoadLe32(record + 12);
        const uint32_t offset = LoadLe32(record + 16);
        // A signature inside a comment or inside entry data does not describe a directory that
        // ends before it.
        if (LoadLe16(record + 20) > packageSize - position - kEndRecordSize) continue;
        if (static_cast<int64_t>(size) + offset > position) continue;
        endRecordPosition = position;
        entryCount = LoadLe16(record + 10);
        directorySize = size;
        directoryOffset = offset;
        return true;
    }
    return false;
}

bool cPackageReader::ReadDirectory() {
    if (!FindEndRecord()) return false;
    baseOffset = endRecordPosition - directoryOffset - directorySize;
    // The stored offset counts from the start of the ZIP, which need not be the package's start.
    int64_t position = baseOffset + directoryOffset;
    const int64_t directoryEnd = position + directorySize;
    entries.reserve(std::min<size_t>(entryCount, directorySize / kCentralHeaderSize));
    for (uint32_t i = 0; i < entryCount; ++i) {
        if (directoryEnd - position < kCentralHeaderSize) return false;
        const uint8_t* header = Bytes() + position;
        if (LoadLe32(header) != kCentralHeaderSignature) return false;
        const uint16_t nameLength = LoadLe16(header + 28);
        const int64_t recordSize = kCentralHeaderSize + nameLength + LoadLe16(header + 30) + LoadLe16(header + 32);
        if (directoryEnd - position < recordSize) return false;
        position += recordSize;

        std::string name(reinterpret_cast<const char*>(header + kCentralHeaderSize), nameLength);
        std::replace(name.begin(), name.end(), '\\', '/');
        if (!IsSafeEntryName(name)) {
            DebugPrintf("ERROR: Package %s: entry %.*s left out", path.CStr(), static_cast<int>(name.size()),
                        name.data());
            continue;
        }
        sPackageEntry entry;
        entry.name = MakeString(reinterpret_cast<const uint8_t*>(name.data()), name.size());
        entry.flags = LoadLe16(header + 8);
        entry.method = LoadLe16(header + 10);
        entry.crc = LoadLe32(header + 16);
        entry.compressedSize = LoadLe32(header + 20);
        entry.uncompressedSize = LoadLe32(header + 24);
        entry.localHeaderPosition = baseOffset + LoadLe32(header + 42);
        // An estimate from the directory's lengths until the local header is read.
        entry.dataOffset = entry.localHeaderPosition + kLocalHeaderSize + nameLength + LoadLe16(header + 30);
        index.Add(entry.name, static_cast<int32_t>(entries.size()));
        entries.push_back(std::move(entry));
    }
    return true;
}

int32_t cPackageReader::FindEntry(const cString& name) const {
    return index.Find(name);
}

bool cPackageReader::LocateData(sPackageEntry& entry) {
    if (!entry.dataOffsetKnown) {
        const int64_t position = entry.localHeaderPosition;
        if (packageSize - position < kLocalHeaderSize) return false;
        const uint8_t* header = Bytes() + position;
        if (LoadLe32(header) != kLocalHeaderSignature) return false;
        entry.dataOffset = position + kLocalHeaderSize + LoadLe16(header + 26) + LoadLe16(header + 28);
        entry.dataOffsetKnown = true;
    }
    return entry.dataOffset <= packageSize && packageSize - entry.dataOffset >= entry.compressedSize;
}

cFile* cPackageReader::OpenEntry(int32_t entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int32_t>(entries.size())) return nullptr;
    sPackageEntry& entry = entries[static_cast<size_t>(entryIndex)];
    static_assert(cInflateFile::kMaxInflatedSize == 64u << 20, "the refusal below names the cap");
    const char* refusal = nullptr;
    if (entry.flags & kFlagEncrypted)
        refusal = "is encrypted";
    else if (entry.method != kMethodStored && entry.method != kMethodDeflated)
        refusal = "uses a compression method that is not read";
    else if (entry.method == kMethodDeflated && entry.uncompressedSize > cInflateFile::kMaxInflatedSize)
        refusal = "is larger than the 64 MiB a packed entry may hold";
    else if (entry.uncompressedSize > static_cast<uint32_t>(INT32_MAX) ||
             (entry.method == kMethodStored && entry.compressedSize != entry.uncompressedSize) ||
             (entry.method == kMethodDeflated &&
              !cInflateFile::IsPlausibleSize(entry.compressedSize, entry.uncompressedSize)))
        refusal = "declares impossible sizes";
    else if (!LocateData(entry))
        refusal = "lies outside the package";
    if (refusal) {
        DebugPrintf("ERROR: Package %s: %s %s", path.CStr(), entry.name.CStr(), refusal);
        return nullptr;
    }

    const uint8_t* data = Bytes() + entry.dataOffset;
    const uint32_t size = entry.uncompressedSize;
    cRefPtr<cFile> file;
    if (entry.method == kMethodDeflated) {
        cRefPtr<cMemoryFile> inflated;
        inflated.Attach(LoadEntryToMemory(content.Get(), entry.dataOffset, entry.compressedSize, size, true));
        if (inflated && Crc(inflated->Buffer()->Data(), size) == entry.crc) file.Assign(inflated.Get());
    } else if (Crc(data, size) == entry.crc) {
        // Large stored entries are read where they lie in the unscrambled content, not copied.
        file.Attach(size > kMaxStoredCopy
                        ? static_cast<cFile*>(
                              cWindowFile::Create(cMemoryFile::FromBuffer(content->Buffer()), entry.dataOffset, size))
                        : cFile::ReadRangeToMemory(content.Get(), entry.dataOffset, static_cast<int32_t>(size)));
    }
    if (!file) DebugPrintf("ERROR: Package %s: %s is damaged", path.CStr(), entry.name.CStr());
    return file.Detach();
}
