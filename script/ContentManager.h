#pragma once
// The downloadable-content manager: one entry per content item that the online service has
// installed, in the order of its enumeration. The options switch items on and off by name; the
// manager mounts the package of every enabled item into the file system beneath the game's own
// data, so that the item's files are found like any other, and unmounts them again when an item
// is switched off and when the manager goes.
//
// Mounting an item: its "content" folder is mounted at the root (priority -10, loose files), and
// the ".mpkg" package listed last in it is mounted too; its name (the seven characters before
// ".mpkg") joins the file system's content names, which select the content variants of data files.
// An item that fails the service's verification, or whose folder holds no package that mounts, is
// damaged: it stays unmounted whatever the enable calls say.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/StringArray.h"
#include "platform/online/ContentService.h"

#include <cstdint>
#include <vector>

struct MContentPackage {
    // The item's display name as the enumeration found it.
    cString name;
    // The name of the item's package once the mount step found it; empty before.
    cString mountName;
    bool enabled = false;
    bool mounted = false;
    // The package failed its verification, or no package was found for it.
    bool damaged = false;
    // While mounted: the content folder and the package file that were mounted.
    cString mountedFolder;
    cString mountedFile;
};

class MContentManager : public cRegisteredSingleton<MContentManager> {
public:
    // The service is asked for at most this many items.
    static constexpr uint32_t kMaxItems = 64;
    // Install paths and display names longer than this (in characters) are left empty.
    static constexpr uint32_t kMaxServiceText = 256;
    static constexpr int32_t kMountPriority = -10;

    // Registers the manager and enumerates the installed items; the entries stay empty until
    // RefreshEntries.
    MContentManager();
    // Unmounts every mounted package.
    ~MContentManager() override;

    // Sets enabled in the first entry of that name (same length, ignoring case) that is not
    // damaged; nothing when there is none.
    virtual void SetPackageEnabled(const cString& name, bool on);
    // enabled = on and not damaged, for entry index (0 <= index < count).
    virtual void SetPackageEnabledAt(int32_t index, bool on);
    // Disables every entry, then enables the listed names in list order.
    virtual void EnableOnly(const cStringArray& names);
    // Enables every entry that is not damaged, then disables the listed names in list order.
    virtual void EnableAllExcept(const cStringArray& names);

    // True when an installed item's display name matches no entry; such names are appended to
    // GetNewContentNames. False while the service is not active.
    virtual bool HasNewContent();
    // Reads the service's records of the installed items (none when it fails).
    virtual void Enumerate();
    // Verifies every item and mounts the enabled ones not yet mounted; a mounted item that was
    // switched off or became damaged is unmounted.
    virtual void MountAll();
    // Enumerates afresh and rebuilds the entries in record order: an item seen before keeps its
    // entry (flags included), a new one gets a disabled entry. False, changing nothing, while the
    // service is not active.
    virtual bool RefreshEntries();
    // Appends the package name of every mounted entry.
    virtual void GetMountedPackageNames(cStringArray& names) const;

    // The mounted flag of the first entry of that name; false when none has it.
    bool IsPackageMounted(const cString& name) const;
    // The damaged flag of the first entry of that name; true when none has it.
    bool IsPackageDamaged(const cString& name) const;
    // Removes from names every name that is not a prefix (letter case counts) of some entry's
    // name. A removed name's place is taken by the last name, so the order changes.
    void DropUnknownNames(cStringArray& names) const;

    // Set by the constructor; the options drive the manager while it is set.
    bool IsCreated() const { return created; }
    std::vector<MContentPackage>& Packages() { return packages; }
    const std::vector<MContentPackage>& Packages() const { return packages; }
    const std::vector<platform::sContentRecord>& Records() const { return records; }

private:
    const MContentPackage* Find(const cString& name) const;
    // Unmounts the entry's folder and package and forgets them.
    void Unmount(MContentPackage& package);
    // Mounts the entry of record; false (nothing left mounted) when no package mounts.
    bool Mount(MContentPackage& package, const platform::sContentRecord& record);
    // Unmounts every mounted entry.
    void UnmountAll();

    std::vector<MContentPackage> packages;
    bool created = false;
    std::vector<platform::sContentRecord> records;
};

// Display names of items that HasNewContent found, for the whole process.
cStringArray& GetNewContentNames();
