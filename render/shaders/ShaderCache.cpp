#include "render/shaders/ShaderCache.h"

#include "core/DebugLog.h"
#include "files/File.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"

#include <cstdio>
#include <cstring>

namespace {

bool EntryNameEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Reads a little-endian 32-bit number at *at when four bytes remain.
bool ReadU32(std::span<const uint8_t> bytes, size_t& at, uint32_t& value) {
    if (bytes.size() - at < 4) return false;
    value = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
            static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    at += 4;
    return true;
}

} // namespace

cShaderCache::cShaderCache() {
    Open();
}

cShaderCache::~cShaderCache() {
    Close();
}

void cShaderCache::BeginSession() {
    // The registry owns the cache until EndSession deletes it.
    if (!Instance()) new cShaderCache();
}

void cShaderCache::EndSession() {
    delete Instance();
}

void cShaderCache::Open() {
    if (devShaders) {
        mode = eMode::kDevelop;
        return;
    }
    cFileSystem* files = GetFileSystem();
    if (genShaders) {
        mode = eMode::kGenerate;
        if (files) file.Attach(files->OpenFile(cString(kFileName), cFileArchive::kModeWrite));
        if (file) {
            file->WriteUInt32(0); // the count, written over by Close
        } else {
            DebugPrintf("cannot write the shader cache %s\n", kFileName);
        }
        return;
    }
    mode = eMode::kRead;
    if (!ReadAll()) {
        // Reported once; every pass is then generated and compiled.
        DebugPrintf("shader cache %s is missing or damaged: shaders are compiled instead\n", kFileName);
        entries.clear();
        count = 0;
        mode = eMode::kDevelop;
    }
}

bool cShaderCache::ReadAll() {
    cFileSystem* files = GetFileSystem();
    if (!files) return false;
    cRefPtr<cFile> in;
    in.Attach(files->OpenFile(cString(kFileName), cFileArchive::kModeRead));
    if (!in) return false;
    const int64_t size = in->GetSize64();
    if (size < 4 || size > int64_t{1} << 30) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    uint32_t read = 0;
    in->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    if (read != bytes.size()) return false;
    if (!Parse(bytes, entries)) return false;
    count = static_cast<uint32_t>(entries.size());
    return true;
}

bool cShaderCache::Parse(std::span<const uint8_t> bytes, std::vector<sEntry>& out) {
    out.clear();
    size_t at = 0;
    uint32_t entryCount = 0;
    // An entry takes at least its two lengths: a count the file cannot hold is refused before
    // anything is allocated for it.
    if (!ReadU32(bytes, at, entryCount) || entryCount > (bytes.size() - at) / 8) return false;
    out.reserve(entryCount);
    for (uint32_t i = 0; i < entryCount; ++i) {
        uint32_t nameLength = 0, dataSize = 0;
        if (!ReadU32(bytes, at, nameLength) || nameLength > bytes.size() - at) break;
        sEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(bytes.data() + at), nameLength);
        at += nameLength;
        if (!ReadU32(bytes, at, dataSize) || dataSize > bytes.size() - at) break;
        entry.data.assign(bytes.begin() + static_cast<ptrdiff_t>(at),
                          bytes.begin() + static_cast<ptrdiff_t>(at + dataSize));
        at += dataSize;
        out.push_back(std::move(entry));
    }
    if (out.size() != entryCount || at != bytes.size()) {
        out.clear();
        return false;
    }
    return true;
}

const cShaderCache::sEntry* cShaderCache::Find(std::string_view name) {
    if (mode != eMode::kRead) return nullptr;
    while (cursor < count) {
        const sEntry& entry = entries[cursor++];
        if (EntryNameEqualNoCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

void cShaderCache::Write(const cString& name, const void* data, uint32_t size) {
    if (mode != eMode::kGenerate || !file) return;
    file->WriteString(name);
    file->WriteUInt32(size);
    if (size) file->Write(data, size);
    ++count;
}

void cShaderCache::Close() {
    if (mode == eMode::kGenerate && file) {
        file->Seek(0, SEEK_SET);
        file->WriteUInt32(count);
    }
    file.Reset();
    entries.clear();
    count = 0;
    cursor = 0;
}
