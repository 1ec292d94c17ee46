#include "files/DirectoryIndex.h"

#include "files/AsciiCase.h"

#include <algorithm>

namespace {

// Changes within this time of a listing may share its change stamp on coarse-grained file systems.
constexpr int64_t kRacyNanoseconds = 2'000'000'000;

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

int64_t NanosecondsBetween(const platform::cSysTimeStamp& from, const platform::cSysTimeStamp& to) {
    return (to.seconds - from.seconds) * 1'000'000'000 + (to.nanoseconds - from.nanoseconds);
}

} // namespace

cDirectoryIndex::cDirectoryIndex(std::string rootPath) : rootPath(std::move(rootPath)) {}

bool cDirectoryIndex::Parse(std::string_view name, std::string& lowerName, std::vector<uint32_t>& ends) {
    ends.clear();
    if (!name.empty() && IsSeparator(name[0])) return false;
    // The lowered name is never longer than the name itself.
    lowerName.resize(name.size());
    char* out = lowerName.data();
    size_t length = 0;
    size_t at = 0;
    while (at <= name.size()) {
        size_t stop = at;
        while (stop < name.size() && !IsSeparator(name[stop])) {
            if (name[stop] == ':' || name[stop] == '\0') return false;
            ++stop;
        }
        const std::string_view segment = name.substr(at, stop - at);
        if (segment == "..") {
            if (ends.empty()) return false;
            ends.pop_back();
            length = ends.empty() ? 0 : ends.back();
        } else if (!segment.empty() && segment != ".") {
            if (!ends.empty()) out[length++] = '/';
            for (char c : segment)
                out[length++] = files_ascii::LowerAscii(c);
            ends.push_back(static_cast<uint32_t>(length));
        }
        at = stop + 1;
    }
    lowerName.resize(length);
    return true;
}

cDirectoryIndex::eKind cDirectoryIndex::Lookup(std::string_view name, std::string* systemPath) {
    std::lock_guard<std::mutex> guard(mutex);
    std::string& path = systemPath ? *systemPath : scratchPath;
    path.clear();
    if (!Parse(name, lowerName, segmentEnds)) return eKind::Refused;
    return Walk(path);
}

cDirectoryIndex::eKind cDirectoryIndex::Walk(std::string& path) {
    path = rootPath;
    uint32_t start = 0;
    for (size_t i = 0; i < segmentEnds.size(); ++i) {
        const std::string_view key = std::string_view(lowerName).substr(0, start == 0 ? 0 : start - 1);
        const std::string_view segment = std::string_view(lowerName).substr(start, segmentEnds[i] - start);
        cFolder& folder = FolderAt(key, path);
        auto it = folder.entries.find(segment);
        if (it == folder.entries.end() && Revalidate(folder, path)) it = folder.entries.find(segment);
        if (it == folder.entries.end()) {
            path.append(lowerName, start);
            return eKind::Missing;
        }
        path += it->second.realName;
        if (i + 1 == segmentEnds.size()) return it->second.isFolder ? eKind::Folder : eKind::File;
        if (!it->second.isFolder) {
            path.append(lowerName, segmentEnds[i]);
            return eKind::Missing;
        }
        path += '/';
        start = segmentEnds[i] + 1;
    }
    return eKind::Folder;
}

cDirectoryIndex::cFolder& cDirectoryIndex::FolderAt(std::string_view key, const std::string& path) {
    auto it = folders.find(key);
    if (it != folders.end()) return it->second;
    cFolder& folder = folders.emplace(std::string(key), cFolder{}).first->second;
    Relist(folder, path);
    return folder;
}

void cDirectoryIndex::Relist(cFolder& folder, const std::string& path) {
    folder.listedAt = platform::CurrentTime();
    platform::cSysPathInfo info;
    folder.modified = platform::GetPathInfo(path.c_str(), info) == 0 ? info.modified : platform::cSysTimeStamp{};
    folder.entries.clear();
    std::vector<platform::cSysFolderEntry> listing;
    platform::ListFolder(path.c_str(), listing);
    std::string key;
    for (platform::cSysFolderEntry& entry : listing) {
        key.clear();
        for (char c : entry.name)
            key += files_ascii::LowerAscii(c);
        auto [it, added] = folder.entries.try_emplace(key, cEntry{entry.name, entry.isFolder});
        // Two names equal without case: the one already in lower case wins, else the smaller one,
        // so the choice never depends on the order of the listing.
        if (!added && it->second.realName != key && (entry.name == key || entry.name < it->second.realName))
            it->second = cEntry{std::move(entry.name), entry.isFolder};
    }
}

bool cDirectoryIndex::Revalidate(cFolder& folder, const std::string& path) {
    platform::cSysPathInfo info;
    if (platform::GetPathInfo(path.c_str(), info) != 0) {
        folder.entries.clear();
        folder.modified = {};
        return false;
    }
    const bool racy = NanosecondsBetween(folder.modified, folder.listedAt) < kRacyNanoseconds;
    if (info.modified == folder.modified && !racy) return false;
    Relist(folder, path);
    return true;
}

bool cDirectoryIndex::List(std::string_view folderName, std::vector<platform::cSysFolderEntry>& entries) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!Parse(folderName, lowerName, segmentEnds)) return false;
    std::string path;
    if (Walk(path) != eKind::Folder) return false;
    if (path.back() != '/') path += '/';
    cFolder& folder = FolderAt(lowerName, path);
    Revalidate(folder, path);
    std::vector<std::pair<std::string_view, const cEntry*>> sorted;
    sorted.reserve(folder.entries.size());
    for (const auto& [key, entry] : folder.entries)
        sorted.emplace_back(key, &entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->realName < b.second->realName;
    });
    for (const auto& [key, entry] : sorted)
        entries.push_back({entry->realName, entry->isFolder});
    return true;
}

void cDirectoryIndex::NoteCreated(std::string_view name) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!Parse(name, lowerName, segmentEnds)) return;
    uint32_t start = 0;
    for (size_t i = 0; i < segmentEnds.size(); ++i) {
        const std::string_view key = std::string_view(lowerName).substr(0, start == 0 ? 0 : start - 1);
        const std::string_view segment = std::string_view(lowerName).substr(start, segmentEnds[i] - start);
        auto it = folders.find(key);
        if (it != folders.end())
            it->second.entries.try_emplace(std::string(segment),
                                           cEntry{std::string(segment), i + 1 < segmentEnds.size()});
        start = segmentEnds[i] + 1;
    }
}
