#pragma once
// A pak archive (".mpak") mounted as a device: one file holding many game files, each stored
// as it is or as a raw deflate stream, and a table of alias names. Opening an entry yields a memory
// file of its whole content, already inflated; the memory files do not depend on the archive.
//
// Layout (little-endian, unaligned): a 16-byte header {"MPAK", u32 A, u32 B, u16 entry count, u16
// alias-group count}; then A + B + 4 bytes of table: "TOC\0", the entries, "STOC", the alias
// groups, and "RAWD", whose position 16 + A + B is the origin of the data positions. An entry is
// {u16 reserved, u32 packed size, u32 size, u8 packed flag, name field, u16 copy count, u32
// position of each copy}; a name field is a byte length L and L bytes of name and zero byte. An
// alias group is {name field, u16 alias count, the aliases' name fields}.
//
// Archives are untrusted: the magic and the tags must match, every copy of an entry must lie in
// the data area, a stored entry's sizes must agree and a packed entry's size must be one its
// packed bytes can inflate to. An archive that breaks a rule is refused as a whole.
#include "core/RecursiveLock.h"
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "files/EntryIndex.h"
#include "files/FileArchive.h"

#include <vector>

class cMemoryFile;

struct cPakEntry {
    cString name;
    uint32_t packedSize = 0;
    uint32_t size = 0;
    bool packed = false;
    // File offsets of identical copies of the data, in stored order.
    std::vector<int64_t> offsets;
};

struct cPakAliasGroup {
    // The name the aliases stand for.
    cString name;
    std::vector<cString> aliases;
};

class cPakArchive : public cFileArchive {
public:
    // The largest entry content an archive may declare.
    static constexpr uint32_t kMaxEntrySize = 1u << 30;

    // Opens systemPath through the file system and reads its table; null, with the reason in the
    // diagnostic log, when the file cannot be opened or the table is bad.
    static cPakArchive* Create(const cString& systemPath);
    // Reads the table of an archive file that is open already (the archive takes a reference).
    static cPakArchive* CreateFromFile(const cString& systemPath, cFile* file);

    // Opens an entry by name for reading; the device id of the read is published to the file
    // system (see cFileSystem::LastDeviceId).
    cFile* OpenFile(const cString& name, uint32_t mode) override;
    bool FileExists(const cString& name) override { return FindEntry(name) >= 0; }
    // Entry names in table order that pass IsListedName.
    void EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                        std::vector<cString>& names) override;
    bool ResolveSystemName(cString&) override { return false; }
    FileDate GetFileDate(const cString&) override { return {}; }
    // Resolves aliases only: the name of the first group that lists name as an alias.
    bool FindFile(const cString& name, cString& found) override;

    // The index of the first entry of that name (without case), or -1.
    int32_t FindEntry(const cString& name) const;
    // A memory file of the entry's content; null for an index outside the table, an entry without
    // copies or data that cannot be read or inflated in full. Of several copies, the first at or
    // after the archive file's position is read, so loads in archive order never seek back.
    cMemoryFile* OpenEntry(int32_t index);

    int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }
    const cPakEntry& Entry(int32_t index) const { return entries[static_cast<size_t>(index)]; }
    const std::vector<cPakAliasGroup>& AliasGroups() const { return aliasGroups; }

protected:
    ~cPakArchive() override;

private:
    cPakArchive(const cString& systemPath, cFile* file);
    // Reads the header and the table; false, with the reason logged, when they break a rule.
    bool ReadTable();
    bool Refuse(const char* reason) const;

    cRefPtr<cFile> file;
    std::vector<cPakEntry> entries;
    std::vector<cPakAliasGroup> aliasGroups;
    cEntryIndex index;
    int32_t lastOpened = -1;
};

// The device factory of ".mpak" paths. It can hold one archive opened ahead of its mount, which
// the next Create of any pak path hands out instead of opening a new one.
class cPakArchiveFactory : public cFileArchiveFactory, public cSingleton<cPakArchiveFactory> {
public:
    // A new archive for a path ending in ".mpak" (without case), or null.
    cFileArchive* Create(const cString& systemPath, const cString& virtualPath) override;
    // Opens the archive at path into the slot; an empty path empties it.
    void SetPreopenedArchive(const cString& path);

private:
    cRecursiveLock lock;
    cRefPtr<cPakArchive> preopened;
};
