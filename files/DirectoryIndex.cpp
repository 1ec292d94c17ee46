#include "files/DirectoryIndex.h"

#include <algorithm>

namespace {

// Changes within this time of a listing may share its change stamp on coarse-grained file systems.
constexpr int64_t kRacyNanoseconds = 2'000'000'000;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

int64_t NanosecondsBetween(const platform::cSysTimeStamp& from, const platform::cSysTimeStamp& to) {
    return (to.seconds - from.seconds) * 1'000'000'000 + (to.nanoseconds - from.nanoseconds);
}

} // namespace

cDirectoryIndex::cDirectoryIndex(std::string rootPath) : rootPath(std::move(rootPath)) {}

bool cDirectoryIndex::Parse(std::string_view name, std::string& lowerName, std::vector<uint32_t>& ends) {
    lowerName.clear();
    ends.clear();
    if (!name.empty() && IsSeparator(name[0])) return false;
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
            lowerName.resize(ends.empty() ? 0 : ends.back());
        } else if (!segment.empty() && segment != ".") {
            if (!ends.empty()) lowerName += '/';
            for (char c : segment)
                lowerName += LowerAscii(c);
            ends.push_back(static_cast<uint32_t>(lowerName.size()));
        }
        at = stop + 1;
    }
    return true;
}

cDirectoryIndex::eKind cDirectoryIndex::Lookup(std::string_view name, std::string* realPath) {
    std::lock_guard<std::mutex> guard(mutex);
    std::string scratch;
    std::string& path = realPath ? *realPath : scratch;
    path.clear();
    if (!Parse(name, lowerName, segmentEnds)) return eKind::Refused;
    return Walk(path);
}

cDirectoryIndex::eKind cDirectoryIndex::Walk(std::string& realPath) {
    realPath.clear();
    uint32_t start = 0;
    for (size_t i = 0; i < segmentEnds.size(); ++i) {
        const std::string_view key = std::string_view(lowerName).substr(0, start == 0 ? 0 : start - 1);
        const std::string_view segment = std::string_view(lowerName).substr(start, segmentEnds[i] - start);
        cFolder& folder = FolderAt(key, realPath);
        auto it = folder.entries.find(segment);
        if (it == folder.entries.end() && Revalidate(folder, realPath)) it = folder.entries.find(segment);
        if (it == folder.entries.end()) {
            realPath.append(lowerName, start);
            return eKind::Missing;
        }
        realPath += it->second.realName;
        if (i + 1 == segmentEnds.size()) return it->second.isFolder ? eKind::Folder : eKind::File;
        if (!it->second.isFolder) {
            realPath.append(lowerName, segmentEnds[i]);
            return eKind::Missing;
        }
        realPath += '/';
        start = segmentEnds[i] + 1;
    }
    return eKind::Folder;
}

cDirectoryIndex::cFolder& cDirectoryIndex::FolderAt(std::string_view key, const std::string& realPath) {
    auto it = folders.find(key);
    if (it != folders.end()) return it->second;
    cFolder& folder = folders.emplace(std::string(key), cFolder{}).first->second;
    Relist(folder, realPath);
    return folder;
}

void cDirectoryIndex::Relist(cFolder& folder, const std::string& realPath) {
    const std::string path = rootPath + realPath;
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
            key += LowerAscii(c);
        auto [it, added] = folder.entries.try_emplace(key, cEntry{entry.name, entry.isFolder});
        // Two names equal without case: the one already in lower case wins, else the smaller one,
        // so the choice never depends on the order of the listing.
        if (!added && it->second.realName != key && (entry.name == key || entry.name < it->second.realName))
            it->second = cEntry{std::move(entry.name), entry.isFolder};
    }
}

bool cDirectoryIndex::Revalidate(cFolder& folder, const std::string& realPath) {
    platform::cSysPathInfo info;
    if (platform::GetPathInfo((rootPath + realPath).c_str(), info) != 0) {
        folder.entries.clear();
        folder.modified = {};
        return false;
    }
    const bool racy = NanosecondsBetween(folder.modified, folder.listedAt) < kRacyNanoseconds;
    if (info.modified == folder.modified && !racy) return false;
    Relist(folder, realPath);
    return true;
}

bool cDirectoryIndex::List(std::string_view folderName, std::vector<platform::cSysFolderEntry>& entries) {
    std::lock_guard<std::mutex> guard(mutex);
    if (!Parse(folderName, lowerName, segmentEnds)) return false;
    std::string realPath;
    if (Walk(realPath) != eKind::Folder) return false;
    if (!realPath.empty()) realPath += '/';
    cFolder& folder = FolderAt(lowerName, realPath);
    Revalidate(folder, realPath);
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
