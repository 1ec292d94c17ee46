#include "files/CachedLoadRecorder.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kArchiveExtension[] = ".mpak";

} // namespace

cCachedLoadRecorder* GetCachedLoadRecorder() {
    return cCachedLoadRecorder::GetOrCreate();
}

cCachedLoadRecorder::~cCachedLoadRecorder() {
    cFileSystem* fileSystem = GetFileSystem();
    if (fileSystem && fileSystem->FileBlockListener() == this) fileSystem->SetFileBlockListener(nullptr);
}

cString cCachedLoadRecorder::ArchiveNameFor(const cString& blockName) {
    const char* text = blockName.CStr();
    const char* found = std::strstr(text, kArchiveExtension);
    const size_t extension = sizeof(kArchiveExtension) - 1;
    if (found && found + extension == text + blockName.Length()) return blockName;
    return blockName.Concat(kArchiveExtension);
}

void cCachedLoadRecorder::OnBlockBegin(const cString& blockName) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    cString archive = ArchiveNameFor(blockName);
    // No missing-from-archive reports while the archive is looked for.
    fileSystem->SetArchiveBlockFlag(false);
    if (fileSystem->FindFile(archive)) {
        const int32_t deviceId = fileSystem->GetDeviceId(archive);
        cFileArchive* device = fileSystem->Mount(archive, ".", nextPriority + 1, false, deviceId);
        // Only a mounted archive counts: a bad one would otherwise leave the archive-block flag
        // raised and the priorities climbing for the rest of the run.
        if (device) {
            ++nextPriority;
            mountedArchives.emplace_back(device);
            fileSystem->BeginArchiveBlock();
        } else {
            DebugPrintf("ERROR: cCachedLoadRecorder: archive %s of block %s cannot be mounted", archive.CStr(),
                        blockName.CStr());
        }
    }
    fileSystem->RefreshArchiveBlockFlag();
}

void cCachedLoadRecorder::OnBlockEnd(const cString& blockName) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    cString archive = ArchiveNameFor(blockName);
    fileSystem->FindFile(archive);
    std::erase_if(mountedArchives,
                  [&](const cRefPtr<cFileArchive>& device) { return device->SystemPath().EqualsNoCaseStr(archive); });
    if (fileSystem->Unmount(archive, ".")) {
        fileSystem->EndArchiveBlock();
        --nextPriority;
    }
    fileSystem->RefreshArchiveBlockFlag();
}

void cCachedLoadRecorder::ResolveArchiveNames(std::vector<cString>& blockNames) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    for (cString& name : blockNames) {
        name = ArchiveNameFor(name);
        fileSystem->FindFile(name);
    }
}

void cCachedLoadRecorder::FindClassArchives(std::vector<cString> blockNames) {
    ResolveArchiveNames(blockNames);
    classArchives = std::move(blockNames);
}
