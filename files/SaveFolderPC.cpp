#include "files/SaveFolderPC.h"

#include "platform/file/SysFile.h"
#include "platform/file/SysFolder.h"
#include "platform/folders/UserFolders.h"

#include <cerrno>
#include <string>

namespace {

constexpr const char* kKindNames[cSaveData::kKindCount] = {"quick", "player", "game"};
constexpr const char* kValidName = "valid";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr int32_t kMaxNameLength = 255;

constexpr const char* kLoadFailed = "globals.loadfailed";
constexpr const char* kSaveFailed = "globals.savefailed";
constexpr const char* kSaving = "globals.saving_pc";
constexpr const char* kDeleteSlot = "globals.deleteslot";

bool IsKind(int32_t kind) {
    return kind >= 0 && kind < cSaveData::kKindCount;
}

std::string TemporaryName(int32_t kind) {
    return std::string(kKindNames[kind]) + kTemporarySuffix;
}

bool IsNewer(const platform::cSysTimeStamp& a, const platform::cSysTimeStamp& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.nanoseconds > b.nanoseconds;
}

} // namespace

cSaveFolderPC::cSaveFolderPC() {
    std::string folder;
    if (platform::GetSaveFolder(folder)) saveFolder.AssignText(folder.c_str());
}

cSaveFolderPC::~cSaveFolderPC() = default;

bool cSaveFolderPC::IsPlainSlotName(const cString& slot) {
    const int32_t length = slot.Length();
    if (length == 0 || length > kMaxNameLength) return false;
    const char* name = slot.CStr();
    if (name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.'))) return false;
    for (int32_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool cSaveFolderPC::SlotPath(const cString& slot, std::string& path) const {
    if (saveFolder.Length() == 0 || !IsPlainSlotName(slot)) return false;
    path.assign(saveFolder.CStr()).append("/").append(slot.CStr());
    return true;
}

bool cSaveFolderPC::FilePath(const cString& slot, const char* file, std::string& path) const {
    if (!SlotPath(slot, path)) return false;
    path.append("/").append(file);
    return true;
}

bool cSaveFolderPC::FileExists(const cString& slot, const char* file) const {
    std::string path;
    if (!FilePath(slot, file, path)) return false;
    platform::cSysFile handle;
    return handle.Open(path.c_str(), platform::kFileRuleOpenExisting) == 0;
}

bool cSaveFolderPC::Fail() {
    failed = true;
    return false;
}

void cSaveFolderPC::ListSlots(cStringArray& list) const {
    std::vector<platform::cSysFolderEntry> entries;
    if (saveFolder.Length() == 0) return;
    platform::ListFolder(saveFolder.CStr(), entries);
    for (const platform::cSysFolderEntry& entry : entries) {
        const cString name(entry.name.c_str());
        if (entry.isFolder && IsValidSlot(name)) list.Add(name);
    }
}

void cSaveFolderPC::FindNewestSlot(cString& name) const {
    name.Release();
    std::vector<platform::cSysFolderEntry> entries;
    if (saveFolder.Length() == 0) return;
    platform::ListFolder(saveFolder.CStr(), entries);
    bool found = false;
    platform::cSysTimeStamp newest;
    for (const platform::cSysFolderEntry& entry : entries) {
        const cString slot(entry.name.c_str());
        std::string marker;
        platform::cSysPathInfo info;
        if (!entry.isFolder || !IsValidSlot(slot) || !FilePath(slot, kValidName, marker) ||
            platform::GetPathInfo(marker.c_str(), info) != 0)
            continue;
        // On equal times the first found stays.
        if (!found || IsNewer(info.modified, newest)) {
            found = true;
            newest = info.modified;
            name = slot;
        }
    }
}

bool cSaveFolderPC::IsSlotFree(const cString& slot) const {
    return HasFreeSpace() && !IsValidSlot(slot);
}

bool cSaveFolderPC::HasFreeSpace() const {
    uint64_t bytes = 0;
    return saveFolder.Length() > 0 && platform::GetFreeSpace(saveFolder.CStr(), bytes) == 0 && bytes >= kMinFreeSpace;
}

bool cSaveFolderPC::FileExistsInSlot(const cString& slot, int32_t kind) const {
    return IsKind(kind) && IsValidSlot(slot) && FileExists(slot, kKindNames[kind]);
}

bool cSaveFolderPC::IsValidSlot(const cString& slot) const {
    return FileExists(slot, kValidName);
}

bool cSaveFolderPC::CreateSlotFolder(const cString& slot) {
    std::string path;
    if (!SlotPath(slot, path)) return Fail();
    const int error = platform::MakeFolder(path.c_str());
    platform::cSysPathInfo info;
    if (error != 0 && !(error == EEXIST && platform::GetPathInfo(path.c_str(), info) == 0 && info.isFolder))
        return Fail();
    return true;
}

bool cSaveFolderPC::ReadFile(const cString& slot, int32_t kind, std::vector<uint8_t>& data) {
    data.clear();
    std::string path;
    if (!IsKind(kind) || !FilePath(slot, kKindNames[kind], path)) return Fail();
    platform::cSysFile file;
    int64_t size = 0;
    if (file.Open(path.c_str(), platform::kFileRuleOpenExisting, &size) != 0 || size < 0 || size > kMaxFileSize)
        return Fail();
    data.resize(static_cast<size_t>(size));
    int error = 0;
    if (file.Read(data.data(), data.size(), &error) != data.size() || error != 0) {
        std::vector<uint8_t>().swap(data);
        return Fail();
    }
    return true;
}

bool cSaveFolderPC::WriteFile(const cString& slot, int32_t kind, const uint8_t* data, int32_t size) {
    std::string path;
    if (!IsKind(kind) || size < 0 || !FilePath(slot, TemporaryName(kind).c_str(), path)) return Fail();
    platform::cSysFile file;
    int error = 0;
    const bool written = file.Open(path.c_str(), platform::kFileModeWrite | platform::kFileRuleCreateAlways) == 0 &&
                         file.Write(data, static_cast<uint64_t>(size), &error) == static_cast<uint64_t>(size) &&
                         error == 0 && file.Sync() == 0;
    file.Close();
    if (!written) {
        platform::RemoveFile(path.c_str());
        return Fail();
    }
    staged[kind] = true;
    return true;
}

bool cSaveFolderPC::DeleteFileInSlot(const cString& slot, int32_t kind) {
    std::string path;
    if (!IsKind(kind) || !FilePath(slot, kKindNames[kind], path)) return Fail();
    platform::RemoveFile(path.c_str());
    return FileExists(slot, kKindNames[kind]) ? Fail() : true;
}

bool cSaveFolderPC::DeleteSlot(const cString& slot) {
    std::string path;
    if (!SlotPath(slot, path)) return Fail();
    platform::RemoveFile((path + "/" + kValidName).c_str());
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        platform::RemoveFile((path + "/" + kKindNames[kind]).c_str());
        platform::RemoveFile((path + "/" + TemporaryName(kind)).c_str());
    }
    platform::RemoveFolder(path.c_str());
    return IsValidSlot(slot) ? Fail() : true;
}

bool cSaveFolderPC::Invalidate(const cString& slot) {
    std::string path;
    if (!FilePath(slot, kValidName, path)) return Fail();
    platform::RemoveFile(path.c_str());
    return IsValidSlot(slot) ? Fail() : true;
}

bool cSaveFolderPC::MarkValid(const cString& slot) {
    std::string folder;
    if (!SlotPath(slot, folder)) return Fail();
    const std::string path = folder + "/" + kValidName;
    platform::cSysFile marker;
    if (marker.Open(path.c_str(), platform::kFileModeWrite | platform::kFileRuleCreateAlways) != 0) return Fail();
    marker.Close();
    const bool timed = platform::SetModifiedTime(path.c_str(), platform::CurrentTime()) == 0;
    platform::SyncFolder(folder.c_str());
    return timed && IsValidSlot(slot) ? true : Fail();
}

bool cSaveFolderPC::CommitFiles(const cString& slot) {
    std::string folder;
    if (!SlotPath(slot, folder)) {
        DiscardFiles(slot);
        return Fail();
    }
    const bool wasValid = IsValidSlot(slot);
    // The slot stops counting before any of its files changes; the removal of the marker reaches
    // the disk first, so the slot is never seen valid with half its files new.
    if (!Invalidate(slot) || platform::SyncFolder(folder.c_str()) != 0) {
        DiscardFiles(slot);
        if (wasValid && !IsValidSlot(slot)) MarkValid(slot);
        return Fail();
    }
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (!staged[kind]) continue;
        const std::string from = folder + "/" + TemporaryName(kind);
        const std::string to = folder + "/" + kKindNames[kind];
        if (platform::RenamePath(from.c_str(), to.c_str()) != 0) {
            DiscardFiles(slot);
            return Fail();
        }
        staged[kind] = false;
    }
    if (platform::SyncFolder(folder.c_str()) != 0) return Fail();
    return MarkValid(slot);
}

void cSaveFolderPC::DiscardFiles(const cString& slot) {
    for (bool& kind : staged)
        kind = false;
    std::string folder;
    if (!SlotPath(slot, folder)) return;
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        platform::RemoveFile((folder + "/" + TemporaryName(kind)).c_str());
}

void cSaveFolderPC::Update() {
    switch (request) {
    case kRequestCheckStorage:
        storageReady = IsStorageReady();
        status = kStatusIdle;
        request = kRequestNone;
        break;
    case kRequestLoad:
        ParseLoadedFile();
        if (failed) {
            ShowMessage(kLoadFailed, false, false, true);
            status = kStatusFailed;
        } else {
            MarkValid(loadSlot);
            status = failed ? kStatusFailed : kStatusIdle;
        }
        request = kRequestNone;
        break;
    case kRequestSaveNewSlot:
    case kRequestSave:
        UpdateSave();
        break;
    case kRequestDelete:
        UpdateDelete();
        break;
    default:
        break;
    }
}

void cSaveFolderPC::UpdateSave() {
    const bool newSlot = request == kRequestSaveNewSlot;
    if (status == kStatusIdle || status == kStatusFailed) {
        if (newSlot && !CreateSlotFolder(saveSlot)) {
            ShowMessage(kSaveFailed, false, false, true);
            status = kStatusFailed;
            request = kRequestNone;
            return;
        }
        // Files left half-made by an earlier save that never finished are not this save's.
        DiscardFiles(saveSlot);
        ShowMessage(kSaving, false, false, false);
        if (newSlot) saveKind = kKindQuick;
        BeginText();
        status = kStatusReadyForText;
        return;
    }
    if (status != kStatusReadyForText) return;
    FinishContainer();
    WriteNow();
    if (!failed && newSlot && saveKind == kKindQuick) {
        // The text of the second file follows.
        saveKind = kKindPlayer;
        BeginText();
        return;
    }
    if (failed || !CommitFiles(saveSlot)) {
        FreeText();
        DiscardFiles(saveSlot);
        ShowMessage(kSaveFailed, false, false, true);
        status = kStatusFailed;
    } else {
        status = kStatusIdle;
    }
    request = kRequestNone;
}

void cSaveFolderPC::UpdateDelete() {
    if (status == kStatusIdle || status == kStatusFailed) {
        ShowMessage(kDeleteSlot, true, true, false);
        status = kStatusAwaitingAnswer;
        return;
    }
    if (status != kStatusAwaitingAnswer) return;
    if (message.answer == kAnswerYes) {
        DeleteNow();
        status = failed ? kStatusFailed : kStatusIdle;
    } else {
        status = kStatusFailed;
    }
    request = kRequestNone;
}
