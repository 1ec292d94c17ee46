#pragma once
// Finds names below one root folder without regard to case, as the game's data names them, on a
// file system that is case-sensitive; and refuses every name that would leave the root.
//
// The index keeps, for each folder it has been asked about, the folder's entries keyed by their
// lower-cased names together with the folder's change stamp at the time of listing. A lookup walks
// the name's segments through these tables; a folder is listed on first use only. A miss is
// confirmed against the system before it is believed: when the folder's change stamp moved since
// the listing (or the listing was taken so soon after a change that a change in the same clock
// tick could hide in it), the folder is listed again. Files that the device itself creates are
// entered at once. All operations are safe to call from several threads.
#include "platform/file/SysFolder.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class cDirectoryIndex {
public:
    enum class eKind { Refused, Missing, File, Folder };

    // rootPath: the folder's system path, ending in "/".
    explicit cDirectoryIndex(std::string rootPath);

    // What name is below the root. systemPath (when given) receives the root path followed by the
    // name with "/" separators, its existing part in the real spelling and the rest lower-cased; it
    // is left empty for a refused name. A name is refused when it is absolute, holds ':' or NUL, or
    // has a ".." with nothing left to take back. "\" separates like "/", empty and "." segments
    // are dropped.
    eKind Lookup(std::string_view name, std::string* systemPath);
    // The entries of a folder, fresh from the system, sorted by name without regard to case (names
    // equal without case in byte order). False for a refused or missing folder.
    bool List(std::string_view folderName, std::vector<platform::cSysFolderEntry>& entries);
    // Enters a file that was just created under name (and the folders created for it).
    void NoteCreated(std::string_view name);

    const std::string& RootPath() const { return rootPath; }

private:
    struct cEntry {
        std::string realName;
        bool isFolder = false;
    };
    struct cStringHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using cEntryMap = std::unordered_map<std::string, cEntry, cStringHash, std::equal_to<>>;
    struct cFolder {
        cEntryMap entries;
        platform::cSysTimeStamp modified;
        platform::cSysTimeStamp listedAt;
    };

    // Splits name into lowerName (segments joined by "/") and the end offset of each segment.
    static bool Parse(std::string_view name, std::string& lowerName, std::vector<uint32_t>& ends);
    // The folder of the lower-cased relative path key, whose system path is path, listed on first
    // use.
    cFolder& FolderAt(std::string_view key, const std::string& path);
    void Relist(cFolder& folder, const std::string& path);
    // Lists the folder again when the system says it may have changed since the listing.
    bool Revalidate(cFolder& folder, const std::string& path);
    // Walks the parsed name; fills the system path and returns what it names.
    eKind Walk(std::string& path);

    std::string rootPath;
    std::unordered_map<std::string, cFolder, cStringHash, std::equal_to<>> folders;
    std::mutex mutex;
    // Scratch of the walk, reused under the lock.
    std::string lowerName;
    std::vector<uint32_t> segmentEnds;
    std::string scratchPath;
};
