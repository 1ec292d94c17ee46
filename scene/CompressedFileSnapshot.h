#pragma once
// zlib-compressed copies of a short list of script files, kept in memory so that a script state can
// be refilled later without the file system (the front end's interface scripts, listed by
// GGame::OnInit). The copies are rebuilt only when the list of names changes; the game object's
// destruction frees them. Each name is resolved to its content files as the file system lists them
// (cFileSystem::GetContentFileName); a file that cannot be opened, read or compressed gives no entry
// and its name goes to the debug trace.
//
// A consumer inflates an entry into a buffer of the entry's bound: source size + source size / 1000
// + 12 bytes, never less than the source.
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CompressedFileSnapshot {
public:
    struct sEntry {
        std::unique_ptr<uint8_t[]> data;
        int32_t compressedSize = 0;
        int32_t bound = 0;
    };

    // Nothing happens when the list equals the stored one (same count, equal names); otherwise the
    // snapshot is cleared, the list stored and the entries rebuilt.
    static void Update(const std::vector<cString>& fileList);
    // Frees every entry; the stored list stays.
    static void Clear();
    // Frees the entries and forgets the list: the application's shutdown calls it, because the
    // list's names live in the memory manager's blocks, which go with the singletons.
    static void Reset();

    static const std::vector<cString>& FileList() { return Instance().fileList; }
    static const std::vector<sEntry>& Entries() { return Instance().entries; }
    // How many files were compressed since the process started (the rebuilds' work).
    static int32_t CompressionCount() { return Instance().compressions; }
    // The bound of a source of that size.
    static int32_t BoundFor(int32_t sourceSize) { return sourceSize + sourceSize / 1000 + 12; }

private:
    static CompressedFileSnapshot& Instance();
    void Rebuild();
    void AddEntry(const cString& name);

    std::vector<cString> fileList;
    std::vector<sEntry> entries;
    int32_t compressions = 0;
};
