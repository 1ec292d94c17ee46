#include "scene/CompressedFileSnapshot.h"

#include "core/DebugLog.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"

#include <zlib.h>

#include <cstring>

namespace {

// Larger files than this cannot have an int32 bound.
constexpr uint32_t kMaxSourceSize = 0x7F000000u;

} // namespace

CompressedFileSnapshot& CompressedFileSnapshot::Instance() {
    static CompressedFileSnapshot snapshot;
    return snapshot;
}

void CompressedFileSnapshot::Update(const std::vector<cString>& fileList) {
    CompressedFileSnapshot& self = Instance();
    if (fileList.size() == self.fileList.size()) {
        bool same = true;
        for (size_t i = 0; i < fileList.size() && same; ++i)
            same = std::strcmp(fileList[i].CStr(), self.fileList[i].CStr()) == 0;
        if (same) return;
    }
    Clear();
    self.fileList = fileList;
    self.Rebuild();
}

void CompressedFileSnapshot::Clear() {
    Instance().entries.clear();
}

void CompressedFileSnapshot::Reset() {
    CompressedFileSnapshot& self = Instance();
    self.entries.clear();
    self.entries.shrink_to_fit();
    self.fileList.clear();
    self.fileList.shrink_to_fit();
}

void CompressedFileSnapshot::Rebuild() {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    std::vector<cString> resolved;
    for (const cString& name : fileList)
        fileSystem->GetContentFileName(name, resolved);
    for (const cString& name : resolved)
        AddEntry(name);
}

void CompressedFileSnapshot::AddEntry(const cString& name) {
    cFile* file = GetFileSystem()->OpenFile(name, cFileArchive::kModeRead);
    if (!file) {
        DebugPrintf("Snapshot: cannot open %s", name.CStr());
        return;
    }
    uint32_t high = 0;
    const uint32_t size = file->IsValid() ? file->GetSize(&high) : 0;
    bool readable = file->IsValid() && high == 0 && size <= kMaxSourceSize;
    std::unique_ptr<uint8_t[]> source(new uint8_t[size > 0 ? size : 1]);
    if (readable && size > 0) readable = file->Read(source.get(), size) == size;
    file->Release();
    if (!readable) {
        DebugPrintf("Snapshot: cannot read %s", name.CStr());
        return;
    }

    const int32_t bound = BoundFor(static_cast<int32_t>(size));
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(bound)]);
    uLongf compressedSize = static_cast<uLongf>(bound);
    ++compressions;
    if (compress(buffer.get(), &compressedSize, source.get(), size) != Z_OK) {
        DebugPrintf("Snapshot: cannot compress %s", name.CStr());
        return;
    }
    sEntry entry;
    entry.data.reset(new uint8_t[compressedSize]);
    std::memcpy(entry.data.get(), buffer.get(), compressedSize);
    entry.compressedSize = static_cast<int32_t>(compressedSize);
    entry.bound = bound;
    entries.push_back(std::move(entry));
}
