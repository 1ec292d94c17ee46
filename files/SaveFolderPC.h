#pragma once
// The save manager's back end on a PC: every slot is a folder in the save folder (the game's
// "save" folder among the user's documents), holding up to three files named by kind ("quick",
// "player", "game"), each a save container, and the empty marker "valid". Only a slot with its
// marker is seen; the marker's last-change time is the slot's time, renewed whenever the slot is
// written or loaded, so the slot used last is the newest.
//
// A save never writes over a live file. Each file of the request goes to "<kind>.tmp" in the slot
// and is flushed to the disk; only when all were written is the slot invalidated, the new files
// renamed over the old ones and the marker set again. A failure before that drops the temporary
// files and leaves the slot as it was, so a crash or a full disk never costs the previous save.
#include "files/SaveData.h"

#include <string>

class cSaveFolderPC : public cSaveData {
public:
    // The least free space, in bytes, for a slot to count as free.
    static constexpr uint64_t kMinFreeSpace = 1048576;

    // Makes the game's folder and its save folder among the user's documents when missing. Without
    // a documents folder every storage operation fails.
    cSaveFolderPC();
    ~cSaveFolderPC() override;

    bool IsStorageReady() const override { return true; }
    void ListSlots(cStringArray& list) const override;
    void FindNewestSlot(cString& name) const override;
    bool IsSlotFree(const cString& slot) const override;
    bool HasFreeSpace() const override;
    bool FileExistsInSlot(const cString& slot, int32_t kind) const override;
    bool IsValidSlot(const cString& slot) const override;
    bool CreateSlotFolder(const cString& slot) override;
    bool ReadFile(const cString& slot, int32_t kind, std::vector<uint8_t>& data) override;
    bool WriteFile(const cString& slot, int32_t kind, const uint8_t* data, int32_t size) override;
    bool DeleteFileInSlot(const cString& slot, int32_t kind) override;
    bool DeleteSlot(const cString& slot) override;
    bool Invalidate(const cString& slot) override;
    bool MarkValid(const cString& slot) override;
    bool CommitFiles(const cString& slot) override;
    void DiscardFiles(const cString& slot) override;
    void Update() override;

    // The save folder, without a trailing "/"; empty when there is no documents folder.
    const cString& GetSaveFolder() const { return saveFolder; }
    // True for a name that stays inside the save folder as one folder: not empty, not "." or "..",
    // no "/" or "\", no control characters, at most 255 bytes.
    static bool IsPlainSlotName(const cString& slot);

private:
    // The slot's folder, or with file the path of that file in it; false for names that are not plain.
    bool SlotPath(const cString& slot, std::string& path) const;
    bool FilePath(const cString& slot, const char* file, std::string& path) const;
    bool FileExists(const cString& slot, const char* file) const;
    // Fails the current step.
    bool Fail();
    void UpdateSave();
    void UpdateDelete();

    cString saveFolder;
    // The kinds written under their temporary names since the current save began.
    bool staged[kKindCount] = {};
};
