// Feeds arbitrary bytes to the pak archive reader as an archive file: reading the table, opening
// every entry (stored and inflated), listing and alias lookups must never crash, hang or read
// outside the bytes given.
#include "files/MemoryFile.h"
#include "files/PakArchive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cMemoryFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    if (!file) return 0;
    cRefPtr<cPakArchive> archive;
    archive.Attach(cPakArchive::CreateFromFile("fuzz.mpak", file.Get()));
    if (!archive) return 0;
    for (int32_t i = 0; i < archive->EntryCount(); ++i) {
        // An entry opens whole or not at all.
        cRefPtr<cMemoryFile> entry;
        entry.Attach(archive->OpenEntry(i));
        if (entry && entry->GetSize64() != archive->Entry(i).size) __builtin_trap();
        cRefPtr<cFile> byName;
        byName.Attach(archive->OpenFile(archive->Entry(i).name, cFileArchive::kModeRead));
    }
    std::vector<cString> names;
    archive->EnumerateFiles("", "", true, names);
    for (const cPakAliasGroup& group : archive->AliasGroups()) {
        cString found;
        for (const cString& alias : group.aliases)
            archive->FindFile(alias, found);
    }
    return 0;
}
