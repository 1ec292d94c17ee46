#include "platform/online/ContentService.h"

#include "platform/file/SysFolder.h"
#include "platform/folders/UserFolders.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

constexpr const char* kContentFolder = "content";

std::mutex g_lock;
std::unique_ptr<cContentService> g_service;

bool IsListableFolder(const std::string& path) {
    std::vector<cSysFolderEntry> entries;
    return ListFolder(path.c_str(), entries) == 0;
}

uint32_t CopyWide(const std::string& text, char16_t* buffer, uint32_t& size) {
    const uint64_t needed = static_cast<uint64_t>(text.size()) + 1;
    if (needed > UINT32_MAX) return kContentFileNotFound;
    if (!buffer || size < needed) {
        size = static_cast<uint32_t>(needed);
        return kContentInsufficientBuffer;
    }
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    buffer[text.size()] = u'\0';
    size = static_cast<uint32_t>(needed);
    return kContentSuccess;
}

} // namespace

uint32_t cContentEnumerator::Enumerate(std::vector<sContentRecord>& records) {
    records.clear();
    if (done || items.empty()) return kContentNoMoreItems;
    done = true;
    records = items;
    return kContentSuccess;
}

cContentService::cContentService(std::string root) : root(std::move(root)) {}

uint32_t cContentService::CreateEnumerator(uint32_t maxItems, std::unique_ptr<cContentEnumerator>& enumerator) const {
    enumerator.reset();
    if (!IsActive()) return kContentFileNotFound;
    std::vector<cSysFolderEntry> entries;
    ListFolder(root.c_str(), entries);
    std::vector<std::string> names;
    for (const cSysFolderEntry& entry : entries)
        if (entry.isFolder && entry.name[0] != '.') names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    std::vector<sContentRecord> items;
    for (const std::string& name : names) {
        if (items.size() >= maxItems) break;
        items.push_back({name});
    }
    enumerator = std::make_unique<cContentEnumerator>(std::move(items));
    return kContentSuccess;
}

std::string cContentService::ItemPath(const sContentRecord& record) const {
    const std::string& name = record.folderName;
    if (!IsActive() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return {};
    return root + "/" + name;
}

uint32_t cContentService::Verify(const sContentRecord& record) const {
    const std::string path = ItemPath(record);
    if (path.empty() || !IsListableFolder(path) || !IsListableFolder(path + "/" + kContentFolder))
        return kContentFileNotFound;
    return kContentSuccess;
}

uint32_t cContentService::GetInstallPath(const sContentRecord& record, char16_t* buffer, uint32_t& size) const {
    const std::string path = ItemPath(record);
    if (path.empty()) return kContentFileNotFound;
    return CopyWide(path, buffer, size);
}

uint32_t cContentService::GetDisplayName(const sContentRecord& record, char16_t* buffer, uint32_t& size) const {
    if (ItemPath(record).empty()) return kContentFileNotFound;
    return CopyWide(record.folderName, buffer, size);
}

std::string GetDefaultContentRoot() {
    std::string folder;
    if (!GetGameFolder(folder)) return {};
    return folder + "/" + kContentFolder;
}

cContentService* GetContentService() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_service) g_service = std::make_unique<cContentService>(GetDefaultContentRoot());
    return g_service.get();
}

void InstallContentService(std::unique_ptr<cContentService> service) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_service = std::move(service);
}

} // namespace platform
